#pragma once

#include "engine/core/Component.h"

namespace game {

// The loading cover shown when the app comes back from the background. What the game state needs
// of it is the switch the splash arms; the cover itself is built with the ads and the cover.
class FakeLoading : public engine::Component {
public:
    // Armed by the splash when it hands over to the main menu; the cover shows only once armed.
    static bool showFakeLoading;

    static void ResetStatics() { showFakeLoading = false; }
};

}  // namespace game
