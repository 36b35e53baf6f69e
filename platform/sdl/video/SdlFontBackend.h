#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/render/FontBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts through SDL_ttf. A family's styles are separate files under the assets' Fonts folder,
// as DejaVu ships them: "<family>", "<family>-Bold", "<family>-Oblique" (or "-Italic") and
// "<family>-BoldOblique" (or "-BoldItalic"). A style without its own file is synthesised from
// the regular one; a family without any file is logged once and draws nothing. Opened fonts are
// kept per file and size.
class SdlFontBackend : public FontBackend {
public:
    SdlFontBackend();
    ~SdlFontBackend() override;
    SdlFontBackend(const SdlFontBackend&) = delete;
    SdlFontBackend& operator=(const SdlFontBackend&) = delete;

    bool Metrics(const FontFace& face, FontMetrics& out) override;
    int MeasureWidth(const FontFace& face, std::string_view utf8) override;
    bool Rasterise(const FontFace& face, std::string_view utf8, AlphaBitmap& out) override;

    // Where font files are looked for; the assets' Fonts folder by default.
    void SetFontFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    size_t openFontCount() const { return fonts_.size(); }

    // The process-wide backend, made the current one if none is installed yet.
    static void Install();
    static SdlFontBackend& Shared();

private:
    TTF_Font* Open(const FontFace& face);
    std::filesystem::path FolderOrDefault() const;

    bool ready_ = false;
    std::filesystem::path folder_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // (file, pixel size)
    std::set<std::string> reported_;
};

}  // namespace engine
