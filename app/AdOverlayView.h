#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace desktop {
class FullScreenAdOverlay;
}
namespace engine {
class Engine;
class GameObject;
class Text;
}

namespace app {

// Shows the stand-in's full-screen ads: a dark screen above everything with the ad's caption,
// for as long as the stand-in holds it up.
class AdOverlayView : public engine::Component {
public:
    // Made once in the scene kept across loads.
    static AdOverlayView* Create(engine::Engine& engine, desktop::FullScreenAdOverlay& overlay);

protected:
    void LateUpdate() override;

private:
    desktop::FullScreenAdOverlay* overlay_ = nullptr;
    engine::GameObject* screen_ = nullptr;
    engine::Text* caption_ = nullptr;
};

// While a full-screen ad is up the player's presses and keys reach nothing, as on a phone.
class SwallowingInput : public engine::InputBackend {
public:
    SwallowingInput(engine::InputBackend& inner, std::function<bool()> swallow)
        : inner_(inner), swallow_(std::move(swallow)) {}
    void Poll(engine::InputFrame& frame) override;

private:
    engine::InputBackend& inner_;
    std::function<bool()> swallow_;
};

}  // namespace app
