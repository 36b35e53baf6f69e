#pragma once

#include "engine/core/GameObject.h"

namespace game {

class LevelSelectControler;

// The two screens of the maker's other games: the start screen's rotating game and the panel
// with the grid of games (the exit screen, reached from the quit pop-up).
class CrossPromotionScreensBuilder {
public:
    static constexpr int kGridCells = 8;

    // Fills the start screen's promotion holder: the game's icon in a frame, its name, the
    // header, and the rotation.
    static void BuildStartPromotion(engine::GameObject* holder, LevelSelectControler& registry);
    // The panel as a menu of the manager: the grid of games, a close and a quit button.
    static engine::GameObject* BuildPanel(engine::GameObject* canvas, LevelSelectControler& registry);
};

}  // namespace game
