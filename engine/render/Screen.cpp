#include "engine/render/Screen.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Before any engine runs (a benchmark building draw lists by hand) the input's own default holds.
constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;

}  // namespace

int Screen::width() {
    Engine* engine = Engine::TryCurrent();
    const int w = engine ? engine->input().screenWidth() : kFallbackWidth;
    return w > 0 ? w : 1;
}

int Screen::height() {
    Engine* engine = Engine::TryCurrent();
    const int h = engine ? engine->input().screenHeight() : kFallbackHeight;
    return h > 0 ? h : 1;
}

}  // namespace engine
