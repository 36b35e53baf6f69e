#include "platform/sdl/video/SdlRenderer.h"

#include <SDL_image.h>
#include <emmintrin.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "platform/sdl/video/SdlFontBackend.h"
#include "platform/sdl/video/SdlImageDecoder.h"

namespace engine {
namespace {

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated)
    : renderer_(renderer), surface_(surface), accelerated_(accelerated),
      textures_(std::make_unique<SdlTextureCache>(renderer)) {
    SdlImageDecoder::Install();
    SdlFontBackend::Install();
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer: they go first.
    textures_.reset();
    system_.textCache().Clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window) {
    if (!window) {
        Log::Error("No window to draw into");
        return nullptr;
    }
    bool accelerated = true;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        accelerated = false;
        Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        Log::Error(std::string("No renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, accelerated));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        Log::Error("Off-screen size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("No off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("No software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, false));
}

const char* SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::RenderFrame(Engine& engine) {
    // A scene just switched to is first drawn once its components have started: until then
    // the previous frame stays on the screen.
    if (engine.sceneAwaitsStart()) return;
    system_.Render(engine, *this);
    if (!surface_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::SetTarget(SDL_Texture* target, int width, int height) {
    SDL_SetRenderTarget(renderer_, target);
    onTexture_ = target != nullptr;
    targetBounds_ = {0, 0, width, height};
    SetClip(nullptr);
}

void SdlRenderer::SetClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) {
        clip_ = *clip;
        if (!SDL_IntersectRect(&targetBounds_, clip, &visible_)) visible_ = {0, 0, 0, 0};
    } else {
        visible_ = targetBounds_;
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

void SdlRenderer::Execute(const DrawList& list) {
    // The output's size before any render target is set: SDL reports the target's size while
    // one is.
    SDL_SetRenderTarget(renderer_, nullptr);
    const int screenWidth = outputWidth(), screenHeight = outputHeight();
    SetTarget(nullptr, screenWidth, screenHeight);
    for (const DrawList::Command& c : list.commands()) {
        switch (c.kind) {
            case DrawList::Kind::SetTarget: {
                if (c.target)
                    SetTarget(textures_->Target(c.target), c.target->width(), c.target->height());
                else
                    SetTarget(nullptr, screenWidth, screenHeight);
                break;
            }
            case DrawList::Kind::Fill: {
                const SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(renderer_, &r);
                break;
            }
            case DrawList::Kind::SetClip: {
                const SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                SetClip(c.clip ? &r : nullptr);
                break;
            }
            case DrawList::Kind::Triangles: DrawBatch(list, c); break;
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    textures_->Sweep();
}

void SdlRenderer::DrawQuad(const DrawList& list, const DrawList::Command& c) {
    const SDL_BlendMode blend = ToSdl(c.blend);
    const Vertex& tl = list.vertices()[c.firstVertex];
    const Vertex& br = list.vertices()[c.firstVertex + 2];
    // Both edges of the rectangle rounded the same way, so panels that abut in the scene
    // abut on the screen: no gap, and no seam drawn twice.
    const int x0 = static_cast<int>(std::lround(tl.x)), x1 = static_cast<int>(std::lround(br.x));
    const int y0 = static_cast<int>(std::lround(tl.y)), y1 = static_cast<int>(std::lround(br.y));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect shown = dst;
    if (!plain_ && !SDL_IntersectRect(&dst, &visible_, &shown)) return;  // nothing of it on the target

    // A rectangle of one colour, with no picture or a picture of one colour, is a fill.
    auto fill = [&](Color32 colour, SDL_BlendMode mode) {
        if (mode == SDL_BLENDMODE_BLEND && BlendFill(shown, colour)) return;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer_, &shown);
    };
    if (!c.texture) {
        fill(tl.color, blend);
        return;
    }
    const int flip = (tl.u > br.u ? SDL_FLIP_HORIZONTAL : 0) | (tl.v > br.v ? SDL_FLIP_VERTICAL : 0);
    const SdlTextureCache::Copy copy = textures_->Get(c.texture, flip);
    if (!copy.texture) return;
    if (copy.uniform && !plain_) {
        auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
        const Color32 colour{mul(copy.colour.r, tl.color.r), mul(copy.colour.g, tl.color.g),
                             mul(copy.colour.b, tl.color.b), mul(copy.colour.a, tl.color.a)};
        if (colour.a == 0 && blend != SDL_BLENDMODE_NONE) return;
        fill(colour, blend == SDL_BLENDMODE_BLEND && colour.a == 255 ? SDL_BLENDMODE_NONE : blend);
        return;
    }
    const float tw = static_cast<float>(c.texture->width()), th = static_cast<float>(c.texture->height());
    float u0 = std::min(tl.u, br.u), u1 = std::max(tl.u, br.u);
    float v0 = std::min(tl.v, br.v), v1 = std::max(tl.v, br.v);
    // The mirrored copy holds the picture the other way round: its rectangle is mirrored too.
    if (flip & SDL_FLIP_HORIZONTAL) std::tie(u0, u1) = std::make_pair(1 - u1, 1 - u0);
    if (flip & SDL_FLIP_VERTICAL) std::tie(v0, v1) = std::make_pair(1 - v1, 1 - v0);
    const int sx = static_cast<int>(std::lround(u0 * tw)), sy = static_cast<int>(std::lround(v0 * th));
    SDL_Rect src{sx, sy, std::max(1, static_cast<int>(std::lround(u1 * tw)) - sx),
                 std::max(1, static_cast<int>(std::lround(v1 * th)) - sy)};
    SDL_Texture* texture = copy.texture;
    bool opaque = copy.opaque;
    SDL_Rect to = dst;
    Color32 tint = tl.color;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    if (!accelerated_ && !plain_ && (scaled || tinted)) {
        // Scaling or tinting in software costs a scratch picture and a slow pass over all of it
        // on every frame: a picture is prepared once instead, unless it is drawn far larger than
        // the target (a deep zoom) or is a render target (drawn anew each frame), where only the
        // part that shows is scaled.
        const double area = static_cast<double>(dst.w) * dst.h;
        const double targetArea = static_cast<double>(targetBounds_.w) * targetBounds_.h;
        const SdlTextureCache::Prepare prepared =
            area <= 4 * targetArea
                ? textures_->Prepared(c.texture, flip, src, dst.w, dst.h, tint, clipped_ ? &clip_ : nullptr)
                : SdlTextureCache::Prepare{};
        if (prepared.texture) {
            texture = prepared.texture;
            opaque = prepared.opaque;
            src = {0, 0, dst.w, dst.h};
            tint = {255, 255, 255, 255};
        } else if (scaled && (shown.w != dst.w || shown.h != dst.h)) {
            // The source pixels under what shows, widened to whole pixels, and where they land.
            const double kx = static_cast<double>(src.w) / dst.w, ky = static_cast<double>(src.h) / dst.h;
            const int sx0 = src.x + static_cast<int>(std::floor((shown.x - dst.x) * kx));
            const int sy0 = src.y + static_cast<int>(std::floor((shown.y - dst.y) * ky));
            const int sx1 = std::min(src.x + src.w, src.x + static_cast<int>(std::ceil((shown.x + shown.w - dst.x) * kx)));
            const int sy1 = std::min(src.y + src.h, src.y + static_cast<int>(std::ceil((shown.y + shown.h - dst.y) * ky)));
            const int dx0 = dst.x + static_cast<int>(std::lround((sx0 - src.x) / kx));
            const int dy0 = dst.y + static_cast<int>(std::lround((sy0 - src.y) / ky));
            const int dx1 = dst.x + static_cast<int>(std::lround((sx1 - src.x) / kx));
            const int dy1 = dst.y + static_cast<int>(std::lround((sy1 - src.y) / ky));
            if (sx1 > sx0 && sy1 > sy0 && dx1 > dx0 && dy1 > dy0) {
                src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
                to = {dx0, dy0, dx1 - dx0, dy1 - dy0};
            }
        }
    }
    // An opaque picture drawn at full alpha needs no blending: a straight copy is faster.
    const bool straight = blend == SDL_BLENDMODE_BLEND && opaque && tl.color.a == 255;
    SDL_SetTextureBlendMode(texture, straight ? SDL_BLENDMODE_NONE : blend);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(renderer_, texture, &src, &to);
}

bool SdlRenderer::BlendFill(const SDL_Rect& area, Color32 colour) {
    // SDL blends a fill one channel of one pixel at a time: a dark shade over the whole screen
    // then costs more than the rest of the frame. On our own off-screen picture the same sum is
    // done four pixels at once.
    if (!surface_ || onTexture_ || surface_->format->BytesPerPixel != 4 || colour.a == 0 || colour.a == 255) return false;
    if (SDL_RenderFlush(renderer_) != 0) return false;  // what SDL still holds is drawn first
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return false;
    const SDL_PixelFormat& f = *surface_->format;
    const uint16_t a = colour.a, keep = 255 - colour.a;
    // Each channel's premultiplied colour, plus the half that rounds, at its byte in a pixel.
    uint16_t lanes[4] = {0, 0, 0, 0};
    auto place = [&](Uint32 mask, Uint8 shift, uint8_t value) {
        if (mask) lanes[shift / 8] = static_cast<uint16_t>(value * a + 128);
    };
    place(f.Rmask, f.Rshift, colour.r);
    place(f.Gmask, f.Gshift, colour.g);
    place(f.Bmask, f.Bshift, colour.b);
    place(f.Amask, f.Ashift, 255);
    for (uint16_t& lane : lanes)
        if (lane == 0) lane = 128;
    const __m128i add = _mm_set_epi16(static_cast<short>(lanes[3]), static_cast<short>(lanes[2]),
                                      static_cast<short>(lanes[1]), static_cast<short>(lanes[0]),
                                      static_cast<short>(lanes[3]), static_cast<short>(lanes[2]),
                                      static_cast<short>(lanes[1]), static_cast<short>(lanes[0]));
    const __m128i times = _mm_set1_epi16(static_cast<short>(keep)), zero = _mm_setzero_si128();
    auto blend = [&](__m128i wide) {
        wide = _mm_add_epi16(_mm_mullo_epi16(wide, times), add);
        return _mm_srli_epi16(_mm_add_epi16(wide, _mm_srli_epi16(wide, 8)), 8);  // divided by 255, rounded
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch) +
                    static_cast<size_t>(area.x) * 4;
        int x = 0;
        for (; x + 4 <= area.w; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<size_t>(x) * 4));
            const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + static_cast<size_t>(x) * 4), out);
        }
        for (; x < area.w; ++x) {
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            for (int k = 0; k < 4; ++k) {
                const unsigned v = p[k] * keep + lanes[k];
                p[k] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
            }
        }
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return true;
}

void SdlRenderer::DrawBatch(const DrawList& list, const DrawList::Command& c) {
    if (c.indexCount == 0) return;
    if (c.quad && (c.texture || !plain_)) {
        DrawQuad(list, c);
        return;
    }
    const SDL_BlendMode blend = ToSdl(c.blend);
    SDL_Texture* texture = nullptr;
    if (c.texture) {
        texture = textures_->Get(c.texture).texture;
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    const Vertex* v = list.vertices().data();
    SDL_RenderGeometryRaw(renderer_, texture, &v->x, sizeof(Vertex), reinterpret_cast<const SDL_Color*>(&v->color),
                          sizeof(Vertex), &v->u, sizeof(Vertex), static_cast<int>(list.vertices().size()),
                          list.indices().data() + c.firstIndex, static_cast<int>(c.indexCount), sizeof(uint32_t));
}

Color32 SdlRenderer::Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

SdlRenderer::Pixels SdlRenderer::ReadPixels() {
    Pixels p;
    p.width = outputWidth();
    p.height = outputHeight();
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.width * 4) != 0) {
        Log::Error(std::string("The frame could not be read back: ") + SDL_GetError());
        p.rgba.assign(p.rgba.size(), 0);
    }
    return p;
}

Color32 SdlRenderer::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= outputWidth() || y >= outputHeight()) return {};
    Color32 c;
    const SDL_Rect r{x, y, 1, 1};
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, &c, 4) != 0) return {};
    return c;
}

bool SdlRenderer::SavePng(const std::string& path) {
    Pixels p = ReadPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("No surface for the screenshot: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("The screenshot '" + path + "' could not be written: " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool SdlRenderer::Screenshot(const std::string& path) {
    if (!surface_) Execute(system_.lastFrame());
    return SavePng(path);
}

}  // namespace engine
