#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Color32.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureKeeper.h"

namespace engine {

class RenderTexture;

// The renderer's copies of engine textures, made on first use in the renderer's own pixel
// format (so the software renderer copies rows instead of converting every pixel) and renewed
// when a texture's pixels change. Mirrored copies are kept for pictures drawn mirrored: SDL's
// software renderer turns a flipped copy into a full rotation, far slower than a plain copy.
// Copies of textures nobody holds any more are destroyed after each frame; all of them go with
// the cache, before the SDL renderer they belong to.
//
// Once a decoded picture is uploaded, what the cache needs of its pixels later (where they are
// opaque) is kept beside the copy and the texture lets its own pixels go: a picture is held once,
// by the renderer. Mirrored copies asked for later have the pixels decoded again for them.
//
// For a renderer that scales in software, pictures are also prepared at the size and tint they
// are drawn with: scaling or tinting a picture on every frame is most of a software frame's cost,
// while a prepared one is a plain copy of the pixels that show. Prepared pictures live while they are drawn; those not
// drawn for a while, or beyond a memory budget, go after the frame.
//
// The first cache made keeps the pictures scenes read (TextureKeeper) until it goes.
class SdlTextureCache final : public TextureKeeper {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache() override;
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    struct Copy {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel fully opaque: blending can be skipped
        bool uniform = false;  // every pixel the same colour, `colour`: the picture is a fill
        Color32 colour;
    };
    // flip: SDL_FLIP_HORIZONTAL / SDL_FLIP_VERTICAL bits for a mirrored copy. A none texture
    // when the copy cannot be made (the reason is logged once per texture).
    Copy Get(const std::shared_ptr<Texture>& texture, int flip = 0);
    SDL_Texture* Target(const std::shared_ptr<RenderTexture>& texture);
    // The unmirrored copy made now, as a first draw would make it.
    void Keep(const std::shared_ptr<Texture>& texture) override;
    // The `source` part of the texture's (mirrored) copy scaled once to width x height and
    // tinted by `tint`, scaled and tinted as the renderer itself does it; none when it cannot be
    // made. Call with the renderer's target set for drawing: the call sets it again, with
    // `clip`, before it returns.
    // `opaque` tells that every pixel of the prepared picture is opaque: the part of a picture
    // drawn (the middle of a framed panel, say) often is when the whole picture is not.
    struct Prepare {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    Prepare Prepared(const std::shared_ptr<Texture>& texture, int flip, const SDL_Rect& source, int width,
                     int height, Color32 tint, const SDL_Rect* clip);
    // After each frame: copies of textures gone, prepared pictures no longer drawn.
    void Sweep();
    void Clear();
    size_t size() const { return entries_.size(); }
    size_t preparedCount() const { return prepared_.size(); }
    size_t preparedBytes() const { return preparedBytes_; }

    // Prepared pictures not drawn for this many frames go; beyond the budget, every one not
    // drawn in the last frame goes. A level's pictures prepared at their sizes take about half
    // the budget at 1280 x 720; a picture zooming (a story's figures) makes one a frame, which
    // the budget holds back.
    static constexpr uint64_t kPreparedFrames = 30;
    static constexpr size_t kPreparedBudget = size_t{24} << 20;
    // Of a large picture (a part of one) prepared at several sizes or tints, those beyond the
    // latest drawn few go after the frame unless drawn in it.
    static constexpr size_t kLargePreparedBytes = size_t{64} << 10;
    static constexpr size_t kPreparedSizesKept = 2;

private:
    // Per row of the unmirrored picture, the runs of fully opaque pixels, as [begin, end) pairs.
    struct OpaqueRuns {
        std::vector<uint32_t> rowStart;  // into runs, height + 1 of them
        std::vector<uint16_t> runs;
        void Measure(const std::vector<uint8_t>& rgba, int width, int height);
        bool Covers(const SDL_Rect& rect) const;
    };
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* copies[4] = {nullptr, nullptr, nullptr, nullptr};  // by flip bits
        uint64_t versions[4] = {0, 0, 0, 0};
        bool opaque = false;
        bool uniform = false;
        Color32 colour;
        OpaqueRuns runs;  // none when opaque or uniform
        bool failed = false;
    };
    struct PreparedKey {
        uint64_t id, version;
        int flip, sx, sy, sw, sh, w, h;
        uint32_t tint;
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedHash {
        size_t operator()(const PreparedKey& k) const;
    };
    struct PreparedEntry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        uint64_t lastFrame = 0;
        size_t bytes = 0;
    };
    SDL_Texture* Make(Entry& e, const Texture& texture, int flip);
    void Upload(Entry& e, const Texture& texture, int flip);
    // Every pixel of the rectangle (in the texture's own pixels) is opaque.
    static bool OpaqueIn(const Entry& e, const Texture& texture, const SDL_Rect& rect);

    SDL_Renderer* renderer_;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<PreparedKey, PreparedEntry, PreparedHash> prepared_;
    size_t preparedBytes_ = 0;
    uint64_t frame_ = 0;
    // Bands of rows on their way to a copy.
    static constexpr size_t kBandBytes = size_t{256} << 10;
    std::vector<uint8_t> mirrored_;
    std::vector<uint8_t> converted_;
};

}  // namespace engine
