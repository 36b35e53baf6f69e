#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Color32.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "platform/sdl/video/SdlTextureCache.h"

namespace engine {

class Engine;

// The game's drawing on an SDL_Renderer: for a window (accelerated where the machine has it,
// else SDL's software renderer) or off-screen (the software renderer drawing into a surface,
// with no window and no video device, for headless runs, tests and screenshots). Textured,
// coloured triangles go through SDL_RenderGeometry; upright single-colour quads are copied as
// rectangles, which the software renderer does much faster: only the part inside the clip, a
// picture of one colour (or none) as a fill, and in software a picture prepared at the size it
// is drawn, so that no frame scales it again.
//
// In software a frame draws only what changed since the last one: the output is cut into tiles
// of kTile pixels, every drawing command's footprint (narrowed by its clip) folds a hash of what
// it draws (picture and its version, blend, clip, corners, colour) into the tiles it touches, in
// order, and only tiles whose hash moved are drawn again: merged into a few rectangles, the list
// replayed once per rectangle with the clip narrowed to it. The pixels kept are what a full
// redraw would give, since the output is never cleared between frames either way. The first
// frame, a new output size, SetPlainDrawing, and RedrawAll (the window calls it when it is
// exposed or resized) draw everything. A render texture's part of the list (from SetTarget(it)
// to the next SetTarget) is skipped when it is the one last drawn into that texture: the texture
// keeps its picture, and the screen tiles that show it count it as changed only when it is drawn
// again. Render textures are drawn before the screen's rectangles, as the render system orders
// them. An accelerated renderer draws every frame whole: its back buffer is not kept between
// presents.
//
// An output narrower than 4:3 shows the game in its landscape area (LandscapeArea), between
// black bars above and below: the default target's viewport is that area, so the screen's
// coordinates, tiles and clips are the area's, and the bars are filled black on every frame
// drawn whole. outputWidth() and outputHeight() are the area's size; reading pixels back and
// screenshots take the whole output, bars included.
//
// Making one installs the SDL_image decoder and the SDL_ttf fonts as the engine's, if none are
// installed yet.
class SdlRenderer : public Renderer {
public:
    // None, with the reason logged, when no renderer can be made.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window);
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the engine's loaded scenes and, for a window, shows the frame.
    void RenderFrame(Engine& engine);
    // Writes the last frame to a PNG file: for a window the frame is drawn again first, since a
    // shown frame cannot be read back. False, logged, when the file cannot be written.
    bool Screenshot(const std::string& path);
    // Writes what the output holds now.
    bool SavePng(const std::string& path);

    // The output's pixels now, rows from the top, bars included.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        Color32 At(int x, int y) const;
    };
    Pixels ReadPixels();
    Color32 ReadPixel(int x, int y);

    // The game's area of the output.
    int outputWidth() const override;
    int outputHeight() const override;
    // Where the game's area lies in the whole output, in its pixels from the top left.
    SDL_Rect pictureArea() const;
    void Execute(const DrawList& list) override;

    // Plain drawing hands every picture to SDL whole, to be scaled and clipped by it on each
    // frame: slow, but the plainest road to the picture, which the fast one is held against.
    // Plain drawing draws every frame whole too.
    void SetPlainDrawing(bool plain);
    // The next frame is drawn whole, render textures included: for when the output's pixels were
    // lost or changed behind the renderer (a window exposed, resized, or its device reset).
    void RedrawAll() { redrawAll_ = true; }

    // What the last frame drew.
    struct DrawingStats {
        int tiles = 0;         // of the output
        int tilesDrawn = 0;    // changed since the frame before
        int64_t pixels = 0;    // of the output
        int64_t pixelsDrawn = 0;  // inside the rectangles drawn, which may take in unchanged tiles
        int targetsDrawn = 0;  // render textures drawn anew
        int targetsKept = 0;   // render textures whose part of the list was skipped
        std::vector<PixelRect> areas;  // the rectangles of the output drawn
    };
    const DrawingStats& lastDrawing() const { return drawing_; }
    static constexpr int kTile = 64;

    bool offscreen() const { return surface_ != nullptr; }
    bool accelerated() const { return accelerated_; }
    const char* driverName() const;
    RenderSystem& renderSystem() { return system_; }
    SdlTextureCache& textures() { return *textures_; }

private:
    // Which part of the list a replay draws: all of it, the render textures' parts, or the
    // screen's, within one rectangle.
    enum class Pass { Whole, Targets, Screen };
    // What the planning of a frame found out about one command.
    struct Planned {
        SDL_Rect bounds{0, 0, 0, 0};  // on its target, clip included
        uint64_t hash = 0;
        bool onScreen = false;
        bool touched = false;  // falls into a rectangle drawn
    };
    // What a render texture's drawing leaves in it so far: nothing known, opaque pixels over all
    // of it, or pixels that may be translucent.
    enum class Cover { None, Opaque, Mixed };
    // A render texture's last drawn part of the list.
    struct TargetMemory {
        std::weak_ptr<RenderTexture> texture;
        SDL_Texture* drawnInto = nullptr;
        uint64_t hash = 0, pending = 0;
        uint64_t content = 0;  // moves each time the texture is drawn anew
        int parts = 0;         // of the list drawn into it this frame
        Cover cover = Cover::None;
        bool opaque = false;   // its picture is opaque all over
        bool seen = false, draw = false, volatileContent = false;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated);
    // The frame's hashes, tiles and render-texture decisions; fills areas_ with what to draw.
    void Plan(const DrawList& list, int screenWidth, int screenHeight);
    // `whole`: the command's footprint is all of the texture.
    Cover CoverAfter(Cover cover, const DrawList& list, const DrawList::Command& command, bool whole);
    void MergeChangedTiles(const std::vector<uint8_t>& changed, int screenWidth, int screenHeight);
    // `area` narrows the screen's drawing; with `touchMissed`, commands that no rectangle of this
    // frame draws still mark their prepared pictures as in use, so an unchanged picture keeps
    // its prepared copy.
    void Replay(const DrawList& list, Pass pass, const SDL_Rect* area, bool touchMissed);
    // With `touchOnly` nothing is drawn: the picture's copies are only looked up.
    void DrawBatch(const DrawList& list, const DrawList::Command& command, bool touchOnly = false);
    void DrawQuad(const DrawList& list, const DrawList::Command& command, bool touchOnly);
    // The whole output, bars included (SDL tells a render target's size while one is set).
    void WholeOutput(int& width, int& height) const;
    // Every pixel of the output black, the bars' colour; the area is drawn over it.
    void ClearBars();
    // SDL_RenderReadPixels over the whole output, bars included; `rect` in its pixels.
    bool ReadWhole(const SDL_Rect* rect, void* pixels, int pitch);
    void SetTarget(SDL_Texture* target, bool onTexture, int width, int height);
    void SetClip(const SDL_Rect* clip);
    // A render target of at least this size, for a scaled picture drawn in part.
    SDL_Texture* Scratch(int width, int height);
    // A translucent fill of the off-screen picture, blended by us; false when SDL must do it.
    bool BlendFill(const SDL_Rect& area, Color32 colour);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the off-screen picture; none for a window
    bool accelerated_ = false;
    std::unique_ptr<SdlTextureCache> textures_;
    RenderSystem system_;
    // What the current target shows of a draw: its bounds, narrowed by the clip when one is set
    // and, on the screen, by the rectangle being redrawn.
    SDL_Rect targetBounds_{0, 0, 0, 0};
    SDL_Rect visible_{0, 0, 0, 0};
    // The same without the rectangle being redrawn: a picture scaled in part is cut by it, so that
    // it samples the same source pixels whichever rectangle draws it.
    SDL_Rect clipWindow_{0, 0, 0, 0};
    SDL_Rect clip_{0, 0, 0, 0};  // the clip SDL draws with, when clipped_
    bool clipped_ = false;
    bool plain_ = false;
    bool onTexture_ = false;  // drawing into a render target, not the output
    bool applying_ = true;    // target and clip changes reach SDL (not while a part is skipped)
    SDL_Rect area_{0, 0, 0, 0};  // the screen rectangle being redrawn, when narrowing_
    bool narrowing_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
    SDL_Rect shownArea_{0, 0, 0, 0};  // the game's area the last frame was drawn in
    SDL_Texture* scratch_ = nullptr;
    int scratchWidth_ = 0, scratchHeight_ = 0;
    bool scratchUsed_ = false;

    bool redrawAll_ = true;
    int tiledWidth_ = 0, tiledHeight_ = 0;
    std::vector<uint64_t> tiles_;  // last frame's hash of each tile, rows from the top
    std::vector<uint64_t> nextTiles_;
    std::vector<Planned> planned_;
    std::unordered_map<uint64_t, TargetMemory> targets_;  // by texture id
    std::vector<SDL_Rect> areas_;
    DrawingStats drawing_;
};

}  // namespace engine
