#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/FontBackend.h"
#include "engine/render/Texture.h"

namespace engine {

// Rasterised text runs kept between frames, so unchanged labels cost a texture lookup and
// nothing else. Runs are white with the glyph coverage as alpha; labels tint them. Runs unused
// for a while are dropped once the cache grows large, in runs or in pixels (a running clock
// leaves one run a second; every level leaves its own long lines, each held twice, here and by
// the renderer).
class TextRunCache {
public:
    struct Entry {
        TextureRef texture;  // none for a run that rasterised to nothing
        int width = 0;
        int height = 0;
        uint64_t lastFrame = 0;
    };

    // The run's texture, rasterised on first use.
    const Entry& Get(FontBackend& fonts, const FontFace& face, std::string_view text);
    // Advances the frame counter and drops stale runs when over the limit.
    void BeginFrame();
    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }

    size_t size() const { return entries_.size(); }
    // What the runs' pixels take, 4 bytes a pixel.
    size_t bytes() const { return bytes_; }
    // Runs rasterised since the cache was made: stays put while labels do not change.
    uint64_t rasterisedCount() const { return rasterised_; }

    static constexpr size_t kSoftLimit = 768;
    static constexpr size_t kSoftBytes = size_t{2} << 20;
    static constexpr uint64_t kStaleFrames = 180;

private:
    static std::string Key(const FontFace& face, std::string_view text);
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
    size_t bytes_ = 0;
};

}  // namespace engine
