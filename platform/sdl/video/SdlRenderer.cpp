#include "platform/sdl/video/SdlRenderer.h"

#include <SDL_image.h>
#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "platform/sdl/video/LandscapeArea.h"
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

constexpr uint64_t kSeed = 0x6a09e667f3bcc909ull;

// Order matters: the same draws in another order fold to another hash.
uint64_t Mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 29);
}

uint64_t MixVertex(uint64_t h, const Vertex& v) {
    uint32_t words[5];
    static_assert(sizeof(Vertex) == sizeof(words), "a vertex hashes as its five words");
    std::memcpy(words, &v, sizeof(words));
    h = Mix(h, (uint64_t{words[0]} << 32) | words[1]);
    h = Mix(h, (uint64_t{words[2]} << 32) | words[3]);
    return Mix(h, words[4]);
}

uint64_t MixRect(uint64_t h, const SDL_Rect& r) {
    h = Mix(h, (uint64_t{static_cast<uint32_t>(r.x)} << 32) | static_cast<uint32_t>(r.y));
    return Mix(h, (uint64_t{static_cast<uint32_t>(r.w)} << 32) | static_cast<uint32_t>(r.h));
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const SDL_Rect& r) { return Empty(r) ? 0 : int64_t{r.w} * r.h; }

// The rectangle an upright quad covers. Both edges are rounded the same way, so panels that
// abut in the scene abut on the screen: no gap, and no seam drawn twice.
SDL_Rect QuadRect(const DrawList& list, const DrawList::Command& c) {
    const Vertex& tl = list.vertices()[c.firstVertex];
    const Vertex& br = list.vertices()[c.firstVertex + 2];
    const int x0 = static_cast<int>(std::lround(tl.x)), x1 = static_cast<int>(std::lround(br.x));
    const int y0 = static_cast<int>(std::lround(tl.y)), y1 = static_cast<int>(std::lround(br.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every pixel a batch of triangles may touch, with a pixel to spare for the rasteriser's edges.
SDL_Rect TriangleBounds(const DrawList& list, const DrawList::Command& c) {
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount && k < indices.size(); ++k) {
        if (indices[k] >= vertices.size()) continue;
        const Vertex& v = vertices[indices[k]];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    if (x1 < x0 || y1 < y0) return {0, 0, 0, 0};
    auto clamp = [](float f) { return static_cast<int>(std::clamp(f, -1e6f, 1e6f)); };
    const int left = clamp(std::floor(x0)) - 1, top = clamp(std::floor(y0)) - 1;
    return {left, top, clamp(std::ceil(x1)) + 1 - left, clamp(std::ceil(y1)) + 1 - top};
}

// What a command draws where it lands: two commands of one hash draw the same pixels there.
// The footprint stands for the clip, since a command draws nothing outside it.
uint64_t CommandHash(const DrawList& list, const DrawList::Command& c, const SDL_Rect& footprint) {
    uint64_t h = Mix(kSeed, static_cast<uint64_t>(c.kind) | (uint64_t{c.quad} << 8) | (static_cast<uint64_t>(c.blend) << 16));
    h = MixRect(h, footprint);
    if (c.kind == DrawList::Kind::Fill) {
        h = MixRect(h, {c.rect.x, c.rect.y, c.rect.width, c.rect.height});
        return Mix(h, (uint64_t{c.color.r} << 24) | (uint64_t{c.color.g} << 16) | (uint64_t{c.color.b} << 8) | c.color.a);
    }
    if (c.texture) {
        h = Mix(h, c.texture->id());
        // A render texture's picture is told by how often it was drawn, which the screen mixes in.
        if (!c.texture->isRenderTarget()) h = Mix(h, c.texture->version());
    }
    h = Mix(h, c.indexCount);
    if (c.quad) {
        for (uint32_t k = 0; k < 4 && c.firstVertex + k < list.vertices().size(); ++k)
            h = MixVertex(h, list.vertices()[c.firstVertex + k]);
        return h;
    }
    const auto& indices = list.indices();
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount && k < indices.size(); ++k)
        if (indices[k] < list.vertices().size()) h = MixVertex(h, list.vertices()[indices[k]]);
    return h;
}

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
    if (scratch_) SDL_DestroyTexture(scratch_);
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

void SdlRenderer::WholeOutput(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

SDL_Rect SdlRenderer::pictureArea() const {
    int w = 0, h = 0;
    WholeOutput(w, h);
    return LandscapeArea(w, h);
}

int SdlRenderer::outputWidth() const { return pictureArea().w; }

int SdlRenderer::outputHeight() const { return pictureArea().h; }

void SdlRenderer::ClearBars() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the whole target, whatever the viewport
}

void SdlRenderer::RenderFrame(Engine& engine) {
    // A scene just switched to is first drawn once its components have started: until then
    // the previous frame stays on the screen.
    if (engine.sceneAwaitsStart()) return;
    system_.Render(engine, *this);
    if (!surface_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::SetPlainDrawing(bool plain) {
    if (plain == plain_) return;
    plain_ = plain;
    redrawAll_ = true;
}

void SdlRenderer::SetTarget(SDL_Texture* target, bool onTexture, int width, int height) {
    if (applying_) SDL_SetRenderTarget(renderer_, target);
    onTexture_ = onTexture;
    targetBounds_ = {0, 0, width, height};
    SetClip(nullptr);
}

void SdlRenderer::SetClip(const SDL_Rect* clip) {
    clipWindow_ = clip ? Intersection(targetBounds_, *clip) : targetBounds_;
    const bool narrow = narrowing_ && !onTexture_;
    visible_ = narrow ? Intersection(clipWindow_, area_) : clipWindow_;
    clipped_ = clip != nullptr || narrow;
    if (clipped_) clip_ = narrow ? visible_ : *clip;
    if (applying_) SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
}

void SdlRenderer::Execute(const DrawList& list) {
    // The output's size before any render target is set: SDL reports the target's size while
    // one is.
    SDL_SetRenderTarget(renderer_, nullptr);
    int wholeWidth = 0, wholeHeight = 0;
    WholeOutput(wholeWidth, wholeHeight);
    const SDL_Rect area = LandscapeArea(wholeWidth, wholeHeight);
    // Set on every frame: SDL puts a window's viewport back to all of it when the window resizes.
    // A render target set later keeps it for the output, and clips are taken within it.
    SDL_RenderSetViewport(renderer_, &area);
    if (SDL_RectEquals(&area, &shownArea_) == SDL_FALSE) {
        shownArea_ = area;
        redrawAll_ = true;
    }
    // The bars are drawn by no command; an accelerated output loses them with each present.
    const bool bars = area.w != wholeWidth || area.h != wholeHeight;
    if (bars && (redrawAll_ || accelerated_ || plain_)) ClearBars();
    screenWidth_ = area.w;
    screenHeight_ = area.h;
    drawing_ = DrawingStats{};
    if (accelerated_ || plain_) {
        Replay(list, Pass::Whole, nullptr, false);
        drawing_.tiles = drawing_.tilesDrawn = ((screenWidth_ + kTile - 1) / kTile) * ((screenHeight_ + kTile - 1) / kTile);
        drawing_.pixels = drawing_.pixelsDrawn = int64_t{screenWidth_} * screenHeight_;
        drawing_.areas = {PixelRect{0, 0, screenWidth_, screenHeight_}};
        for (const DrawList::Command& c : list.commands()) drawing_.targetsDrawn += c.kind == DrawList::Kind::SetTarget && c.target;
        // Should the renderer draw in part again, it starts from a whole frame.
        redrawAll_ = true;
    } else {
        Plan(list, screenWidth_, screenHeight_);
        Replay(list, Pass::Targets, nullptr, false);
        for (size_t i = 0; i < planned_.size(); ++i) {
            Planned& p = planned_[i];
            if (!p.onScreen || Empty(p.bounds)) continue;
            for (const SDL_Rect& a : areas_) p.touched = p.touched || Overlap(p.bounds, a);
        }
        const SDL_Rect none{0, 0, 0, 0};
        if (areas_.empty()) Replay(list, Pass::Screen, &none, true);
        for (size_t k = 0; k < areas_.size(); ++k) Replay(list, Pass::Screen, &areas_[k], k == 0);
    }
    applying_ = true;
    narrowing_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    // The scratch picture is wanted while a scaled picture is redrawn in part: not kept past it.
    if (scratch_ && !scratchUsed_) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
        scratchWidth_ = scratchHeight_ = 0;
    }
    scratchUsed_ = false;
    textures_->Sweep();
}

void SdlRenderer::Plan(const DrawList& list, int screenWidth, int screenHeight) {
    const auto& commands = list.commands();
    planned_.assign(commands.size(), Planned{});
    for (auto& [id, m] : targets_) {
        m.seen = false;
        m.parts = 0;
        m.volatileContent = false;
        m.pending = kSeed;
    }
    const SDL_Rect screen{0, 0, screenWidth, screenHeight};
    SDL_Rect bounds = screen, visible = screen;
    TargetMemory* memory = nullptr;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        Planned& p = planned_[i];
        switch (c.kind) {
            case DrawList::Kind::SetTarget:
                memory = nullptr;
                bounds = screen;
                if (c.target) {
                    bounds = {0, 0, c.target->width(), c.target->height()};
                    memory = &targets_[c.target->id()];
                    memory->seen = true;
                    memory->texture = c.target;
                    // Two parts drawn into one texture in a frame are one picture: both are drawn or neither.
                    memory->pending = Mix(memory->pending, static_cast<uint64_t>(++memory->parts));
                    if (memory->parts == 1) memory->cover = Cover::None;
                }
                visible = bounds;
                continue;
            case DrawList::Kind::SetClip: {
                const SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                visible = c.clip ? Intersection(bounds, r) : bounds;
                continue;
            }
            case DrawList::Kind::Fill:
                p.bounds = Intersection({c.rect.x, c.rect.y, c.rect.width, c.rect.height}, visible);
                break;
            case DrawList::Kind::Triangles:
                if (c.indexCount == 0) break;
                p.bounds = Intersection(c.quad ? QuadRect(list, c) : TriangleBounds(list, c), visible);
                break;
        }
        p.hash = CommandHash(list, c, p.bounds);
        if (memory) {
            memory->pending = Mix(memory->pending, p.hash);
            if (!Empty(p.bounds)) memory->cover = CoverAfter(memory->cover, list, c, SDL_RectEquals(&p.bounds, &bounds) == SDL_TRUE);
            // A render texture drawn into another follows its own version, not known here.
            if (c.texture && c.texture->isRenderTarget()) memory->volatileContent = true;
        } else {
            p.onScreen = true;
        }
    }

    for (auto it = targets_.begin(); it != targets_.end();) {
        TargetMemory& m = it->second;
        const std::shared_ptr<RenderTexture> texture = m.texture.lock();
        if (!texture) {
            it = targets_.erase(it);
            continue;
        }
        m.draw = false;
        if (m.seen) {
            // A texture made anew (its copy lost) starts empty: it is drawn whatever its part says.
            // One that cannot be made is not drawn at all.
            SDL_Texture* into = textures_->Target(texture);
            m.draw = into && (redrawAll_ || m.volatileContent || into != m.drawnInto || m.pending != m.hash);
            m.opaque = into && m.cover == Cover::Opaque;
            if (!into) {
                m.drawnInto = nullptr;
            } else if (m.draw) {
                m.hash = m.pending;
                m.drawnInto = into;
                ++m.content;
                ++drawing_.targetsDrawn;
            } else {
                ++drawing_.targetsKept;
            }
        }
        ++it;
    }

    const int columns = (screenWidth + kTile - 1) / kTile, rows = (screenHeight + kTile - 1) / kTile;
    nextTiles_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), kSeed);
    for (size_t i = 0; i < commands.size(); ++i) {
        const Planned& p = planned_[i];
        if (!p.onScreen || Empty(p.bounds)) continue;
        const DrawList::Command& c = commands[i];
        uint64_t h = p.hash;
        if (c.texture && c.texture->isRenderTarget()) {
            const auto m = targets_.find(c.texture->id());
            h = Mix(h, m == targets_.end() ? 0 : m->second.content);
        }
        const int tx0 = p.bounds.x / kTile, tx1 = (p.bounds.x + p.bounds.w - 1) / kTile;
        const int ty0 = p.bounds.y / kTile, ty1 = (p.bounds.y + p.bounds.h - 1) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) {
                uint64_t& tile = nextTiles_[static_cast<size_t>(ty) * static_cast<size_t>(columns) + static_cast<size_t>(tx)];
                tile = Mix(tile, h);
            }
    }
    const bool whole = redrawAll_ || screenWidth != tiledWidth_ || screenHeight != tiledHeight_ || tiles_.size() != nextTiles_.size();
    std::vector<uint8_t> changed(nextTiles_.size());
    for (size_t k = 0; k < changed.size(); ++k) {
        changed[k] = whole || nextTiles_[k] != tiles_[k];
        drawing_.tilesDrawn += changed[k];
    }
    tiles_.swap(nextTiles_);
    tiledWidth_ = screenWidth;
    tiledHeight_ = screenHeight;
    redrawAll_ = false;
    drawing_.tiles = static_cast<int>(changed.size());
    drawing_.pixels = int64_t{screenWidth} * screenHeight;
    MergeChangedTiles(changed, screenWidth, screenHeight);
    for (const SDL_Rect& a : areas_) {
        drawing_.pixelsDrawn += Area(a);
        drawing_.areas.push_back({a.x, a.y, a.w, a.h});
    }
}

SdlRenderer::Cover SdlRenderer::CoverAfter(Cover cover, const DrawList& list, const DrawList::Command& c, bool whole) {
    if (cover == Cover::Mixed) return cover;
    if (c.kind == DrawList::Kind::Fill) {
        if (c.color.a == 255) return whole && cover == Cover::None ? Cover::Opaque : cover;
        return cover == Cover::Opaque ? Cover::Mixed : cover;
    }
    if (c.kind != DrawList::Kind::Triangles) return cover;
    const Color32 colour = c.quad ? list.vertices()[c.firstVertex].color : Color32{};
    // Drawn at full alpha from opaque pixels, a draw leaves its pixels opaque whatever its blend.
    const bool solid = c.quad && colour.a == 255 &&
                       (!c.texture || (!c.texture->isRenderTarget() && textures_->Get(c.texture).opaque));
    if (cover == Cover::None) return solid && whole && c.blend != BlendMode::Additive ? Cover::Opaque : cover;
    // Over opaque pixels, blending keeps them opaque; only a plain copy can bring alpha in.
    return c.blend == BlendMode::None && !solid ? Cover::Mixed : cover;
}

void SdlRenderer::MergeChangedTiles(const std::vector<uint8_t>& changed, int screenWidth, int screenHeight) {
    const int columns = (screenWidth + kTile - 1) / kTile, rows = (screenHeight + kTile - 1) / kTile;
    // Runs of changed tiles in a row, grown down while the row below has the same run; in tiles.
    std::vector<SDL_Rect> done, open, next;
    for (int y = 0; y < rows; ++y) {
        next.clear();
        for (int x = 0; x < columns;) {
            if (!changed[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && changed[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(end)]) ++end;
            const auto above = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& r) { return r.x == x && r.w == end - x; });
            if (above != open.end()) {
                ++above->h;
                next.push_back(*above);
                open.erase(above);
            } else {
                next.push_back({x, y, end - x, 1});
            }
            x = end;
        }
        done.insert(done.end(), open.begin(), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    // Every rectangle replays the list: a few of them, each merged with the one that costs the
    // fewest unchanged pixels, and then with every one the merge overlaps, so no pixel is drawn twice.
    constexpr size_t kMaxAreas = 6;
    while (done.size() > kMaxAreas) {
        size_t bestA = 0, bestB = 1;
        int64_t best = INT64_MAX;
        for (size_t a = 0; a < done.size(); ++a)
            for (size_t b = a + 1; b < done.size(); ++b) {
                const int64_t waste = Area(Union(done[a], done[b])) - Area(done[a]) - Area(done[b]);
                if (waste < best) {
                    best = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        SDL_Rect merged = Union(done[bestA], done[bestB]);
        done.erase(done.begin() + static_cast<std::ptrdiff_t>(bestB));
        done.erase(done.begin() + static_cast<std::ptrdiff_t>(bestA));
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < done.size(); ++k)
                if (Overlap(merged, done[k])) {
                    merged = Union(merged, done[k]);
                    done.erase(done.begin() + static_cast<std::ptrdiff_t>(k));
                    grew = true;
                    break;
                }
        }
        done.push_back(merged);
    }
    areas_.clear();
    for (const SDL_Rect& r : done)
        areas_.push_back(Intersection({r.x * kTile, r.y * kTile, r.w * kTile, r.h * kTile}, {0, 0, screenWidth, screenHeight}));
}

void SdlRenderer::Replay(const DrawList& list, Pass pass, const SDL_Rect* area, bool touchMissed) {
    const auto& commands = list.commands();
    if (area) area_ = *area;
    bool drawn = true, touch = false, screen = true;
    auto enter = [&](const std::shared_ptr<RenderTexture>& target) {
        screen = !target;
        if (target) {
            const auto m = targets_.find(target->id());
            drawn = pass == Pass::Whole || (pass == Pass::Targets && m != targets_.end() && m->second.draw);
            touch = pass == Pass::Targets && !drawn;
            // A texture that cannot be made takes nothing: its part is not drawn onto the screen.
            SDL_Texture* into = drawn ? textures_->Target(target) : nullptr;
            drawn = drawn && into;
            applying_ = drawn;
            narrowing_ = false;
            SetTarget(into, true, target->width(), target->height());
        } else {
            drawn = pass != Pass::Targets;
            touch = false;
            applying_ = drawn;
            narrowing_ = pass == Pass::Screen;
            SetTarget(nullptr, false, screenWidth_, screenHeight_);
        }
    };
    enter(nullptr);
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        switch (c.kind) {
            case DrawList::Kind::SetTarget: enter(c.target); continue;
            case DrawList::Kind::SetClip: {
                const SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                SetClip(c.clip ? &r : nullptr);
                continue;
            }
            default: break;
        }
        if (!drawn) {
            if (touch && c.kind == DrawList::Kind::Triangles) DrawBatch(list, c, true);
            continue;
        }
        if (screen && pass == Pass::Screen) {
            const Planned& p = planned_[i];
            if (Empty(p.bounds)) continue;
            if (!Overlap(p.bounds, area_)) {
                if (touchMissed && !p.touched && c.kind == DrawList::Kind::Triangles) DrawBatch(list, c, true);
                continue;
            }
        }
        if (c.kind == DrawList::Kind::Fill) {
            const SDL_Rect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer_, &r);
        } else {
            DrawBatch(list, c);
        }
    }
}

void SdlRenderer::DrawQuad(const DrawList& list, const DrawList::Command& c, bool touchOnly) {
    const SDL_BlendMode blend = ToSdl(c.blend);
    const Vertex& tl = list.vertices()[c.firstVertex];
    const Vertex& br = list.vertices()[c.firstVertex + 2];
    const SDL_Rect dst = QuadRect(list, c);
    if (Empty(dst)) return;
    SDL_Rect shown = dst;
    // A command only looked up lies outside the rectangle being drawn, not off its target.
    const SDL_Rect& window = touchOnly ? clipWindow_ : visible_;
    if (!plain_ && !SDL_IntersectRect(&dst, &window, &shown)) return;  // nothing of it on the target

    // A rectangle of one colour, with no picture or a picture of one colour, is a fill.
    auto fill = [&](Color32 colour, SDL_BlendMode mode) {
        if (mode == SDL_BLENDMODE_BLEND && BlendFill(shown, colour)) return;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(renderer_, &shown);
    };
    if (!c.texture) {
        if (!touchOnly) fill(tl.color, blend);
        return;
    }
    const int flip = (tl.u > br.u ? SDL_FLIP_HORIZONTAL : 0) | (tl.v > br.v ? SDL_FLIP_VERTICAL : 0);
    const SdlTextureCache::Copy copy = textures_->Get(c.texture, flip);
    if (!copy.texture) return;
    if (copy.uniform && !plain_) {
        auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
        const Color32 colour{mul(copy.colour.r, tl.color.r), mul(copy.colour.g, tl.color.g),
                             mul(copy.colour.b, tl.color.b), mul(copy.colour.a, tl.color.a)};
        if (touchOnly || (colour.a == 0 && blend != SDL_BLENDMODE_NONE)) return;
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
    if (c.texture->isRenderTarget() && !accelerated_ && !plain_) {
        // A render texture whose drawing covered it with opaque pixels is copied without blending.
        const auto m = targets_.find(c.texture->id());
        opaque = m != targets_.end() && m->second.opaque;
    }
    SDL_Rect to = dst;
    Color32 tint = tl.color;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    bool scaledNow = false;  // scaled by this draw, not prepared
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
        } else if (const SDL_Rect seen = Intersection(dst, clipWindow_); scaled && (seen.w != dst.w || seen.h != dst.h)) {
            // The source pixels under what shows, widened to whole pixels, and where they land.
            const double kx = static_cast<double>(src.w) / dst.w, ky = static_cast<double>(src.h) / dst.h;
            const int sx0 = src.x + static_cast<int>(std::floor((seen.x - dst.x) * kx));
            const int sy0 = src.y + static_cast<int>(std::floor((seen.y - dst.y) * ky));
            const int sx1 = std::min(src.x + src.w, src.x + static_cast<int>(std::ceil((seen.x + seen.w - dst.x) * kx)));
            const int sy1 = std::min(src.y + src.h, src.y + static_cast<int>(std::ceil((seen.y + seen.h - dst.y) * ky)));
            const int dx0 = dst.x + static_cast<int>(std::lround((sx0 - src.x) / kx));
            const int dy0 = dst.y + static_cast<int>(std::lround((sy0 - src.y) / ky));
            const int dx1 = dst.x + static_cast<int>(std::lround((sx1 - src.x) / kx));
            const int dy1 = dst.y + static_cast<int>(std::lround((sy1 - src.y) / ky));
            if (sx1 > sx0 && sy1 > sy0 && dx1 > dx0 && dy1 > dy0) {
                src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
                to = {dx0, dy0, dx1 - dx0, dy1 - dy0};
            }
        }
        scaledNow = !prepared.texture && scaled;
    }
    if (touchOnly) return;
    const SDL_Rect drawn = Intersection(to, visible_), ownClip = Intersection(to, clipWindow_);
    if (scaledNow && narrowing_ && !onTexture_ && SDL_RectEquals(&drawn, &ownClip) == SDL_FALSE) {
        // SDL shifts a scaled copy's samples to the clip it is cut by: cut by the rectangle being
        // redrawn, it would not meet its own pixels drawn by another rectangle or an earlier
        // frame. It is scaled whole aside, as SDL itself does for a blended copy, and copied
        // from there pixel for pixel.
        if (SDL_Texture* scratch = Scratch(to.w, to.h)) {
            SDL_Texture* target = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, scratch);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            const SDL_Rect whole{0, 0, to.w, to.h};
            SDL_RenderCopy(renderer_, texture, &src, &whole);
            SDL_SetRenderTarget(renderer_, target);
            SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
            texture = scratch;
            src = whole;
        }
    }
    // An opaque picture drawn at full alpha needs no blending: a straight copy is faster.
    const bool straight = blend == SDL_BLENDMODE_BLEND && opaque && tl.color.a == 255;
    SDL_SetTextureBlendMode(texture, straight ? SDL_BLENDMODE_NONE : blend);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopy(renderer_, texture, &src, &to);
}

SDL_Texture* SdlRenderer::Scratch(int width, int height) {
    scratchUsed_ = true;
    if (scratch_ && scratchWidth_ >= width && scratchHeight_ >= height) return scratch_;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchWidth_ = std::max(width, scratchWidth_);
    scratchHeight_ = std::max(height, scratchHeight_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchWidth_, scratchHeight_);
    if (!scratch_) scratchWidth_ = scratchHeight_ = 0;
    return scratch_;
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
    // The area is on the screen, whose pixels start at the viewport's corner of the picture.
    const int left = shownArea_.x + area.x, top = shownArea_.y + area.y;
    for (int y = top; y < top + area.h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch) +
                    static_cast<size_t>(left) * 4;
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

void SdlRenderer::DrawBatch(const DrawList& list, const DrawList::Command& c, bool touchOnly) {
    if (c.indexCount == 0) return;
    if (c.quad && (c.texture || !plain_)) {
        DrawQuad(list, c, touchOnly);
        return;
    }
    const SDL_BlendMode blend = ToSdl(c.blend);
    SDL_Texture* texture = nullptr;
    if (c.texture) {
        texture = textures_->Get(c.texture).texture;
        if (!texture || touchOnly) return;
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
    SDL_SetRenderTarget(renderer_, nullptr);
    WholeOutput(p.width, p.height);
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    if (!ReadWhole(nullptr, p.rgba.data(), p.width * 4)) {
        Log::Error(std::string("The frame could not be read back: ") + SDL_GetError());
        p.rgba.assign(p.rgba.size(), 0);
    }
    return p;
}

Color32 SdlRenderer::ReadPixel(int x, int y) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    WholeOutput(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    Color32 c;
    const SDL_Rect r{x, y, 1, 1};
    if (!ReadWhole(&r, &c, 4)) return {};
    return c;
}

bool SdlRenderer::ReadWhole(const SDL_Rect* rect, void* pixels, int pitch) {
    // SDL reads within the viewport: the bars are read with the viewport opened to all of it.
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderSetViewport(renderer_, nullptr);
    const bool ok = SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    SDL_RenderSetViewport(renderer_, &viewport);
    return ok;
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
    if (!surface_) {
        RedrawAll();
        Execute(system_.lastFrame());
    }
    return SavePng(path);
}

}  // namespace engine
