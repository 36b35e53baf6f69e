/*
 * Turns engine pictures into SDL textures and keeps them until their owners die or their contents
 * move on. A picture is uploaded on first request and again when its version differs from the one
 * stored with the copy; pixel data is then scanned for opacity and single colour so that drawing
 * can take shortcuts. A second store, built on top of the first, holds pictures already scaled and
 * tinted to the size they are drawn at. Both stores share one frame counter, which the sweep
 * advances, so the sweep belongs after a frame's drawing.
 */
#include "platform/sdl/video/SdlTextureCache.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Looks at the alpha byte, the fourth of each pixel, and stops at the first that is not 255. An
// empty buffer counts as opaque.
bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// Whether every pixel is the first one; stops at the first that differs.
bool AllSame(const std::vector<uint8_t>& rgba) {
    // With no whole pixel there is nothing to compare against, and the caller reads the first
    // pixel's four bytes on a true result.
    if (rgba.size() < 4) return false;
    uint32_t first;
    std::memcpy(&first, rgba.data(), 4);
    for (size_t i = 4; i + 4 <= rgba.size(); i += 4) {
        uint32_t p;
        std::memcpy(&p, rgba.data() + i, 4);
        if (p != first) return false;
    }
    return true;
}

// RGBA bytes into the software renderer's ARGB8888 words: red and blue trade places. SDL's
// general converter takes several times as long, and a level uploads tens of megabytes.
bool SwapRedAndBlue(Uint32 format, const uint8_t* from, uint8_t* to, size_t pixels) {
    // The masks below rely on little-endian words. On false nothing has been written, and the
    // caller falls back to SDL's converter.
    if (format != SDL_PIXELFORMAT_ARGB8888 || SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
    size_t i = 0;
#if defined(__SSE2__)
    // Green and alpha already sit where ARGB8888 wants them. Bytes 11 22 33 80 load as 0x80332211;
    // keeping 0x80002200 and swapping the other two gives 0x80112233.
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= pixels; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 4));
        const __m128i red = _mm_and_si128(p, low);
        const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
        const __m128i q = _mm_or_si128(_mm_and_si128(p, greenAlpha), _mm_or_si128(blue, _mm_slli_epi32(red, 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4), q);
    }
#endif
    // Takes the up to three pixels left over by the four-at-a-time loop, or the whole run where
    // SSE2 is not compiled in.
    for (; i < pixels; ++i) {
        uint32_t p;
        std::memcpy(&p, from + i * 4, 4);
        p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        std::memcpy(to + i * 4, &p, 4);
    }
    return true;
}

}  // namespace

size_t SdlTextureCache::PreparedHash::operator()(const PreparedKey& k) const {
    size_t h = std::hash<uint64_t>{}(k.id) ^ (std::hash<uint64_t>{}(k.version) << 1);
    // Multiplying before each xor makes the order of the fields count, so a picture drawn 64 x 32
    // and one drawn 32 x 64 do not collide merely by holding the same numbers.
    for (int v : {k.flip, k.sx, k.sy, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
    h = h * 1000003u ^ k.tint;
    return h;
}

// The first cache made becomes the current keeper and later ones leave it in place. If the
// renderer reports no fitting format, format_ keeps its initial value.
SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TextureKeeper::Current()) TextureKeeper::SetCurrent(this);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // The first 32-bit format with alpha the renderer takes natively.
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            const Uint32 f = info.texture_formats[i];
            // FOURCC formats are ruled out first, because their codes do not carry the bit depth
            // and alpha layout that the other two macros read.
            if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) {
                format_ = f;
                break;
            }
        }
    }
}

// Must run while the renderer still exists, since Clear destroys textures that belong to it.
// Another cache's registration as keeper is left alone.
SdlTextureCache::~SdlTextureCache() {
    if (TextureKeeper::Current() == this) TextureKeeper::SetCurrent(nullptr);
    Clear();
}

void SdlTextureCache::Keep(const std::shared_ptr<Texture>& texture) {
    if (texture && !texture->isRenderTarget()) Get(texture, 0);
}

// Returns the existing copy for this mirroring or creates an empty one; filling it is Upload's
// job. A failure is remembered for the whole entry, so it is logged once and not retried on every
// draw until the entry is dropped.
SDL_Texture* SdlTextureCache::Make(Entry& e, const Texture& texture, int flip) {
    if (e.failed) return nullptr;
    // A reference into the entry, so the assignment below also stores the new texture there.
    SDL_Texture*& copy = e.copies[flip & 3];
    if (copy) return copy;
    const bool target = texture.isRenderTarget();
    copy = SDL_CreateTexture(renderer_, format_,
                             target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
    if (!copy) {
        e.failed = true;
        Log::Error("The texture '" + texture.name() + "' (" + std::to_string(texture.width()) + " x " +
                   std::to_string(texture.height()) + ") could not be made: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    // Marks the copy as not yet filled: Get uploads when this number differs from the texture's
    // version.
    e.versions[flip & 3] = 0;
    if (target) {
        // A new render texture starts transparent, not with whatever memory held.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        // The caller may be in the middle of drawing to another target, so that one is put back
        // after the clear. The draw colour is not restored and stays transparent black.
        SDL_SetRenderTarget(renderer_, copy);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        e.versions[0] = texture.version();
    }
    return copy;
}

// Needs the copy already made by Make. If the pixel buffer does not match the size, it returns
// without recording the version, so the next Get tries again.
void SdlTextureCache::Upload(Entry& e, const Texture& texture, int flip) {
    const auto& pixels = texture.pixels();
    const int w = texture.width(), h = texture.height();
    if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    SDL_Texture* copy = e.copies[flip & 3];
    const size_t row = static_cast<size_t>(w) * 4;
    if (format_ == SDL_PIXELFORMAT_RGBA32 && flip == 0) {
        SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4);
    } else {
        // Mirrored and converted a band of rows at a time: a whole mirrored or converted picture
        // would be one more copy of the largest picture at the moment memory is fullest.
        const int band = std::max(1, static_cast<int>(kBandBytes / row));
        const size_t bandBytes = static_cast<size_t>(std::min(band, h)) * row;
        // An empty buffer means its step is not needed: no mirroring for flip 0, no conversion for
        // RGBA32. The conversion step below tests for exactly that.
        mirrored_.resize(flip ? bandBytes : 0);
        converted_.resize(format_ == SDL_PIXELFORMAT_RGBA32 ? 0 : bandBytes);
        for (int y0 = 0; y0 < h; y0 += band) {
            // The last band may be short: 10 rows in bands of 4 go up as 4, 4 and 2.
            const SDL_Rect rows{0, y0, w, std::min(band, h - y0)};
            const uint8_t* source = pixels.data() + static_cast<size_t>(y0) * row;
            if (flip) {
                for (int y = 0; y < rows.h; ++y) {
                    // The source row is counted over the whole picture, not within the band. With
                    // 10 rows mirrored vertically, row 1 of the band starting at 8 comes from row
                    // 10 - 1 - 9 = 0.
                    const int sy = (flip & SDL_FLIP_VERTICAL) ? h - 1 - (y0 + y) : y0 + y;
                    const uint8_t* from = pixels.data() + static_cast<size_t>(sy) * row;
                    uint8_t* to = mirrored_.data() + static_cast<size_t>(y) * row;
                    if (flip & SDL_FLIP_HORIZONTAL) {
                        for (int x = 0; x < w; ++x)
                            std::memcpy(to + static_cast<size_t>(x) * 4, from + static_cast<size_t>(w - 1 - x) * 4, 4);
                    } else {
                        std::memcpy(to, from, row);
                    }
                }
                source = mirrored_.data();
            }
            if (!converted_.empty()) {
                if (!SwapRedAndBlue(format_, source, converted_.data(), static_cast<size_t>(w) * static_cast<size_t>(rows.h)))
                    SDL_ConvertPixels(w, rows.h, SDL_PIXELFORMAT_RGBA32, source, w * 4, format_, converted_.data(), w * 4);
                source = converted_.data();
            }
            SDL_UpdateTexture(copy, &rows, source, w * 4);
        }
    }
    e.versions[flip & 3] = texture.version();
    // Measured from the unmirrored pixels alone, as mirroring changes neither opacity nor
    // uniformity. The runs are therefore in the texture's own coordinates, which is why Prepared
    // mirrors its rectangle back before asking. They are skipped when one of the two flags already
    // answers.
    if (flip == 0) {
        e.opaque = AllOpaque(pixels);
        e.uniform = AllSame(pixels);
        if (e.uniform) e.colour = {pixels[0], pixels[1], pixels[2], pixels[3]};
        e.runs = {};
        if (!e.opaque && !e.uniform) e.runs.Measure(pixels, w, h);
    }
}

// Stores the opaque spans of all rows in one list as pairs of first column and column past the
// end. Row y owns the entries from rowStart[y] up to rowStart[y + 1]. A row with alphas 255, 255,
// 0, 255 yields 0, 2, 3, 4.
void SdlTextureCache::OpaqueRuns::Measure(const std::vector<uint8_t>& rgba, int width, int height) {
    rowStart.assign(static_cast<size_t>(height) + 1, 0);
    runs.clear();
    for (int y = 0; y < height; ++y) {
        rowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width;) {
            if (row[static_cast<size_t>(x) * 4 + 3] != 255) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < width && row[static_cast<size_t>(x) * 4 + 3] == 255) ++x;
            // Columns are stored in 16 bits, so the width must not exceed 65535.
            runs.push_back(static_cast<uint16_t>(begin));
            runs.push_back(static_cast<uint16_t>(x));
        }
    }
    // The extra entry closes the last row, so readers can use y + 1 without a special case.
    rowStart[static_cast<size_t>(height)] = static_cast<uint32_t>(runs.size());
}

bool SdlTextureCache::OpaqueRuns::Covers(const SDL_Rect& r) const {
    // rowStart has one entry more than there are rows, so a rectangle ending exactly at the bottom
    // edge passes. Without measured runs the table is empty and the answer is no.
    if (r.y < 0 || r.y + r.h >= static_cast<int>(rowStart.size())) return false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        // Runs in a row are in order and apart: only the last one starting at or before x can
        // hold the rectangle's span.
        const auto first = runs.begin() + rowStart[static_cast<size_t>(y)];
        const auto last = runs.begin() + rowStart[static_cast<size_t>(y) + 1];
        bool covered = false;
        for (auto run = first; run != last; run += 2) {
            if (run[0] > r.x) break;
            // Overwritten by each later run that still starts in time. For runs 0-2 and 3-8 and a
            // span from 4 to 7, the first gives 2 >= 7, false, and the second 8 >= 7, true.
            covered = run[1] >= r.x + r.w;
        }
        if (!covered) return false;
    }
    return true;
}

// Brings the unmirrored copy up to date first, then the requested one; for flip 0 the second Make
// just returns the same copy. An empty result means there is no texture or SDL could not make one.
SdlTextureCache::Copy SdlTextureCache::Get(const std::shared_ptr<Texture>& texture, int flip) {
    if (!texture) return {};
    if (texture->isRenderTarget()) flip = 0;  // targets are drawn into and never mirrored
    Entry& e = entries_[texture->id()];
    // Held weakly, so the cache does not keep the picture alive; Sweep uses its expiry to free the
    // copies.
    e.owner = texture;
    if (!texture->isRenderTarget() && e.versions[0] != texture->version()) {
        // The unmirrored copy also tells whether the picture is opaque.
        if (!Make(e, *texture, 0)) return {};
        Upload(e, *texture, 0);
    }
    SDL_Texture* copy = Make(e, *texture, flip);
    if (!copy) return {};
    if (!texture->isRenderTarget() && e.versions[flip & 3] != texture->version()) Upload(e, *texture, flip);
    // Has to follow both uploads, which read these pixels.
    texture->ReleasePixels();
    return {copy, e.opaque, e.uniform, e.colour};
}

// Looks up a picture scaled and tinted to the drawn size, or renders it into a new target texture.
// The source rectangle is in the coordinates of the mirrored copy. An empty result leaves nothing
// cached, so a later call tries again.
SdlTextureCache::Prepare SdlTextureCache::Prepared(const std::shared_ptr<Texture>& texture, int flip,
                                                   const SDL_Rect& source, int width, int height, Color32 tint,
                                                   const SDL_Rect* clip) {
    if (!texture || texture->isRenderTarget() || width < 1 || height < 1) return {};
    // Packs the tint into one word for the key: 255, 128, 0, 255 becomes 0xFF8000FF.
    const uint32_t tintKey = (uint32_t{tint.r} << 24) | (uint32_t{tint.g} << 16) | (uint32_t{tint.b} << 8) | tint.a;
    const PreparedKey key{texture->id(), texture->version(), flip & 3, source.x, source.y, source.w, source.h,
                          width, height, tintKey};
    if (auto it = prepared_.find(key); it != prepared_.end()) {
        // Marks the picture as used in this frame, which restarts the idle count Sweep goes by.
        it->second.lastFrame = frame_;
        return {it->second.texture, it->second.opaque};
    }
    const Copy copy = Get(texture, flip);
    SDL_Texture* from = copy.texture;
    if (!from) return {};
    SDL_Texture* to = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!to) return {};
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // The picture's own pixels, alpha included, scaled and tinted by the renderer as it would
    // scale and tint them while drawing: drawn prepared, it looks the same.
    SDL_SetRenderTarget(renderer_, to);
    // Without blending, the copy replaces the new target's undefined contents, alpha included. The
    // blend mode and tint remain set on the shared copy, so later drawing cannot assume their
    // earlier values.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(from, tint.a);
    SDL_RenderCopy(renderer_, from, &source, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    // Set after the previous target is back, because the clip applies to the current target. A
    // null clip switches clipping off.
    SDL_RenderSetClipRect(renderer_, clip);
    SDL_SetTextureScaleMode(to, SDL_ScaleModeLinear);
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Scaled from opaque pixels only, the picture is opaque; the copy's rectangle is mirrored
    // back onto the texture's own pixels to look.
    SDL_Rect own = source;
    // In a texture 100 wide, a mirrored source at x 10, width 30, lies at 100 - 10 - 30 = 60 in
    // the original.
    if (flip & SDL_FLIP_HORIZONTAL) own.x = texture->width() - source.x - source.w;
    if (flip & SDL_FLIP_VERTICAL) own.y = texture->height() - source.y - source.h;
    const bool opaque = tint.a == 255 && (copy.opaque || OpaqueIn(entries_[texture->id()], *texture, own));
    prepared_.emplace(key, PreparedEntry{to, opaque, frame_, bytes});
    preparedBytes_ += bytes;
    return {to, opaque};
}

// A rectangle reaching outside the texture or empty is refused before the flags are consulted. The
// runs come last, being measured just for pictures that are neither opaque nor uniform.
bool SdlTextureCache::OpaqueIn(const Entry& e, const Texture& texture, const SDL_Rect& r) {
    if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.x + r.w > texture.width() || r.y + r.h > texture.height())
        return false;
    if (e.opaque) return true;
    if (e.uniform) return e.colour.a == 255;
    return e.runs.Covers(r);
}

SDL_Texture* SdlTextureCache::Target(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    Entry& e = entries_[texture->id()];
    e.owner = texture;
    return Make(e, *texture, 0);
}

// Ends a frame: drops surplus large pictures, then outdated or idle ones, and last the copies of
// textures that no longer exist. Called before the drawing is done, it would count that frame's
// later pictures towards the next.
void SdlTextureCache::Sweep() {
    const bool over = preparedBytes_ > kPreparedBudget;
    // A large picture whose drawn size or tint keeps changing (a figure zooming or fading in) is
    // prepared anew every frame; of those only the latest few are worth their memory.
    std::vector<const PreparedKey*> surplus;
    {
        std::vector<std::pair<const PreparedKey*, uint64_t>> large;
        for (const auto& [key, p] : prepared_)
            if (p.bytes >= kLargePreparedBytes) large.emplace_back(&key, p.lastFrame);
        const auto picture = [](const PreparedKey& k) { return std::tie(k.id, k.version, k.flip, k.sx, k.sy, k.sw, k.sh); };
        // Groups the sizes and tints of one picture together, latest used first, so that a
        // position within a group is a rank by age.
        std::sort(large.begin(), large.end(), [&](const auto& a, const auto& b) {
            if (picture(*a.first) != picture(*b.first)) return picture(*a.first) < picture(*b.first);
            return a.second > b.second;
        });
        for (size_t i = 0, n = 0; i < large.size(); ++i) {
            // Restarts at 0 with each new picture. Versions of one picture last used in frames 9,
            // 8 and 7 rank 0, 1 and 2; those ranked kPreparedSizesKept or beyond go, unless used
            // in the current frame.
            n = i > 0 && picture(*large[i].first) == picture(*large[i - 1].first) ? n + 1 : 0;
            if (n >= kPreparedSizesKept && large[i].second != frame_) surplus.push_back(large[i].first);
        }
    }
    for (const PreparedKey* key : surplus) {
        // The key pointer refers into the map itself, so it must not be read once its element is
        // erased.
        auto it = prepared_.find(*key);
        SDL_DestroyTexture(it->second.texture);
        preparedBytes_ -= it->second.bytes;
        prepared_.erase(it);
    }
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        const uint64_t idle = frame_ - it->second.lastFrame;
        const auto owner = entries_.find(it->first.id);
        const std::shared_ptr<Texture> texture = owner == entries_.end() ? nullptr : owner->second.owner.lock();
        const bool stale = !texture || texture->version() != it->first.version;
        // Over budget, whatever this frame did not use goes at once, without waiting out
        // kPreparedFrames. A picture whose texture died or changed version goes even if it was
        // just drawn.
        if (stale || idle >= kPreparedFrames || (over && idle > 0)) {
            SDL_DestroyTexture(it->second.texture);
            preparedBytes_ -= it->second.bytes;
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
    // Advanced after the idle times are taken, so pictures used in the frame just ended count as
    // idle 0.
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            for (SDL_Texture* t : it->second.copies)
                if (t) SDL_DestroyTexture(t);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Frees both stores. The failure marks go with the entries, so a texture that could not be made
// before is tried again on its next use.
void SdlTextureCache::Clear() {
    for (auto& [key, p] : prepared_) SDL_DestroyTexture(p.texture);
    prepared_.clear();
    preparedBytes_ = 0;
    for (auto& [id, e] : entries_)
        for (SDL_Texture* t : e.copies)
            if (t) SDL_DestroyTexture(t);
    entries_.clear();
}

}  // namespace engine
