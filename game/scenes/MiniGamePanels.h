#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace game {

class LevelControler;

// The two mini-game panels of the level screen, built into its play panel: the memory game's
// "CardGame" (30 cards of six columns by five rows, the easy and medium layouts, the pair
// counter) and the mosaic game's "MosaicGame/MosaicGamePanel" (13 tiles over their dark
// sockets, a light rim per slot, the board behind them). The set-up removes the one the mode
// does not play.
class MiniGamePanels {
public:
    static constexpr const char* kCardGame = "CardGame";
    static constexpr const char* kMosaicGame = "MosaicGame";
    static constexpr const char* kMosaicGamePanel = "MosaicGamePanel";
    static constexpr int kTiles = 13;
    // One card on the panel, in canvas units (the skin's card is 220 x 290).
    static constexpr float kCardWidth = 132, kCardHeight = 174;

    // Both under the play panel, beneath its buttons and pop-ups. Returns the card panel (the
    // play controller's cardGamePanelHolder); the mosaic panel goes into the registry.
    static engine::GameObject* BuildCardGame(engine::GameObject* playPanel);
    static engine::GameObject* BuildMosaicGame(engine::GameObject* playPanel, LevelControler& registry);

    // Card states: "CardIdle" (the default), "TurnFront", "TurnBack", "DoneAnimation",
    // "CardHintedAnimation"; on the card's "AnimationHolder".
    static engine::ControllerRef CardAnimations();
    // Tile states: "Empty" (the default), "PuzzlePartCorrect", "PuzzleFinished"; on the tile.
    static engine::ControllerRef TileAnimations();
    // The selection marker of a tile: "PartSelected".
    static engine::ControllerRef TileMarker();
    // The panel: "Empty" and "MosaicBackgroundDepart" (its board and slots fade away, the
    // finished picture stays).
    static engine::ControllerRef MosaicPanel();
};

}  // namespace game
