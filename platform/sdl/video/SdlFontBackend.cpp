/*
 * Turns a font face and UTF-8 text into metrics, widths and 8-bit coverage bitmaps. The three
 * queries go through Open, which picks a file for the face, clamps the pixel size and returns a
 * font from a cache they share. When Open gives null, a query reports failure or a zero width. The
 * cache owns the fonts until the destructor closes them, and callers only borrow the pointers.
 */
#include "platform/sdl/video/SdlFontBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Fonts larger than this would only come from a runaway best fit or a broken scale.
constexpr int kMaxPixelSize = 512;

}  // namespace

SdlFontBackend::SdlFontBackend() {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::Error(std::string("Fonts are unavailable: ") + TTF_GetError());
}

// The current-backend pointer is cleared first so that it cannot dangle. Fonts have to be closed
// while SDL_ttf is still running, so TTF_Quit comes last, and only if TTF_Init succeeded.
SdlFontBackend::~SdlFontBackend() {
    if (FontBackend::Current() == this) FontBackend::SetCurrent(nullptr);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

std::filesystem::path SdlFontBackend::FolderOrDefault() const {
    return folder_.empty() ? Resources::Root() / "Fonts" : folder_;
}

TTF_Font* SdlFontBackend::Open(const FontFace& face) {
    if (!ready_ || face.family.empty() || !Resources::IsSafeName(face.family)) return nullptr;
    const int size = face.pixelSize < 1 ? 1 : (face.pixelSize > kMaxPixelSize ? kMaxPixelSize : face.pixelSize);
    const std::filesystem::path folder = FolderOrDefault();
    std::vector<std::string> candidates;
    if (face.bold && face.italic) candidates = {"-BoldOblique", "-BoldItalic"};
    else if (face.bold) candidates = {"-Bold"};
    else if (face.italic) candidates = {"-Oblique", "-Italic"};
    std::string file;
    // The first file found wins. A bold italic face does not step down to "-Bold": with neither of
    // its two files it takes the regular one and has both styles synthesised.
    for (const auto& suffix : candidates) {
        const auto path = folder / (face.family + suffix + ".ttf");
        if (std::filesystem::is_regular_file(path)) {
            file = path.string();
            break;
        }
    }
    bool synthetic = false;
    if (file.empty()) {
        const auto regular = folder / (face.family + ".ttf");
        if (!std::filesystem::is_regular_file(regular)) {
            if (reported_.insert(face.family).second)
                Log::Error("The font '" + face.family + "' is not in " + folder.string());
            return nullptr;
        }
        file = regular.string();
        synthetic = face.bold || face.italic;
    }
    // A synthesised style is its own entry: SDL_ttf's style is a property of the opened font.
    const std::string key = synthetic ? file + (face.bold ? "#b" : "#") + (face.italic ? "i" : "") : file;
    // One regular file at one size can have four entries: the plain path, and the path with "#b",
    // "#i" or "#bi" added.
    auto it = fonts_.find({key, size});
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        if (reported_.insert(file).second) Log::Error("The font file '" + file + "' could not be opened: " + TTF_GetError());
    } else if (synthetic) {
        TTF_SetFontStyle(font, (face.bold ? TTF_STYLE_BOLD : 0) | (face.italic ? TTF_STYLE_ITALIC : 0));
    }
    // A failed open is stored as null, so the same file and size is not tried again.
    fonts_[{key, size}] = font;
    return font;
}

bool SdlFontBackend::Metrics(const FontFace& face, FontMetrics& out) {
    TTF_Font* font = Open(face);
    if (!font) {
        out = {};
        return false;
    }
    out.ascent = TTF_FontAscent(font);
    // SDL_ttf gives the descent as a negative offset from the baseline; here -5 becomes 5.
    out.descent = -TTF_FontDescent(font);
    out.lineSkip = TTF_FontLineSkip(font);
    return true;
}

int SdlFontBackend::MeasureWidth(const FontFace& face, std::string_view utf8) {
    if (utf8.empty()) return 0;
    TTF_Font* font = Open(face);
    if (!font) return 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    const std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool SdlFontBackend::Rasterise(const FontFace& face, std::string_view utf8, AlphaBitmap& out) {
    out = {};
    if (utf8.empty()) return false;
    TTF_Font* font = Open(face);
    if (!font) return false;
    const std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return false;
    // Blended text carries its antialiased coverage in alpha. In ARGB8888 that is the top byte of
    // each 32-bit pixel. When no conversion is needed argb is the same surface, hence the
    // comparison before it is freed below.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(surface);
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows lie pitch bytes apart, which may be more than four times the width, while coverage
        // is packed without gaps.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
        for (int x = 0; x < argb->w; ++x)
            out.coverage[static_cast<size_t>(y) * static_cast<size_t>(argb->w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    if (argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return true;
}

SdlFontBackend& SdlFontBackend::Shared() {
    static SdlFontBackend fonts;
    return fonts;
}

void SdlFontBackend::Install() {
    if (!FontBackend::Current()) FontBackend::SetCurrent(&Shared());
}

}  // namespace engine
