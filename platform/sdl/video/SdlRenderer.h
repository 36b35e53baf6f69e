#pragma once

#include <SDL.h>

#include <memory>
#include <string>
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

    // The output's pixels now, rows from the top.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        Color32 At(int x, int y) const;
    };
    Pixels ReadPixels();
    Color32 ReadPixel(int x, int y);

    int outputWidth() const override;
    int outputHeight() const override;
    void Execute(const DrawList& list) override;

    // Plain drawing hands every picture to SDL whole, to be scaled and clipped by it on each
    // frame: slow, but the plainest road to the picture, which the fast one is held against.
    void SetPlainDrawing(bool plain) { plain_ = plain; }

    bool offscreen() const { return surface_ != nullptr; }
    bool accelerated() const { return accelerated_; }
    const char* driverName() const;
    RenderSystem& renderSystem() { return system_; }
    SdlTextureCache& textures() { return *textures_; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated);
    void DrawBatch(const DrawList& list, const DrawList::Command& command);
    void DrawQuad(const DrawList& list, const DrawList::Command& command);
    void SetTarget(SDL_Texture* target, int width, int height);
    void SetClip(const SDL_Rect* clip);
    // A translucent fill of the off-screen picture, blended by us; false when SDL must do it.
    bool BlendFill(const SDL_Rect& area, Color32 colour);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the off-screen picture; none for a window
    bool accelerated_ = false;
    std::unique_ptr<SdlTextureCache> textures_;
    RenderSystem system_;
    // What the current target shows of a draw: its bounds, narrowed by the clip when one is set.
    SDL_Rect targetBounds_{0, 0, 0, 0};
    SDL_Rect visible_{0, 0, 0, 0};
    SDL_Rect clip_{0, 0, 0, 0};
    bool clipped_ = false;
    bool plain_ = false;
    bool onTexture_ = false;  // drawing into a render target, not the output
};

}  // namespace engine
