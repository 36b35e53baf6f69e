#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class MosaicPartScript;

// The mosaic game of mode 8, on the level scene's panel "MosaicGamePanel": the level picture cut
// into 7, 10 or 13 tiles in three rows (by the level's object-count difficulty). The tiles are
// laid out when the scene starts, shuffled when the play starts and put back by the player's
// swaps; the last tile home sets the play's score and coins and, after the finishing
// animations, ends the play through the play controller's game over.
class MosaicGameManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kLayoutDelaySeconds = 0.04f;
    static constexpr float kShuffleDelaySeconds = 0.1f;
    static constexpr float kShuffleSeconds = 2;
    static constexpr const char* kDepartState = "MosaicBackgroundDepart";
    // The picture window of a tile, in parts of the rendered picture.
    static constexpr float kWindowWidth = 0.2f, kWindowHeight = 0.153f;

    // ---- Statics.
    // The puzzle accepts input: after the shuffle, until the finish.
    static bool gameStarted;
    // Published at the end of the layout.
    static engine::Ref<MosaicGameManager> mosaicGameManager;
    static void ResetStatics();

    // ---- Set on the scene object.
    int mixNumber = 12;
    engine::Ref<engine::Transform> mosaicPartsHolder;
    engine::Ref<engine::Transform> mosaicDarkPartsHolder;
    engine::Ref<engine::Transform> mosaicLightPartsHolder;
    engine::Ref<engine::Transform> backdrop;  // the board behind the puzzle, sized to it
    float partSizeX = 300, partSizeY = 230;
    float yOffset = -20;

    // ---- The play.
    std::vector<engine::Ref<MosaicPartScript>> mosaicParts;
    engine::Ref<MosaicPartScript> selectedPart;
    int difficulty = 0;

    engine::Routine SetGameParameters();
    void StartGame();
    engine::Routine StartGameCoroutine();
    void SwapElements(MosaicPartScript* element1, MosaicPartScript* element2);
    bool CheckIfAllElementsAreSet() const;
    // Whether the play's hint may ask for a hint now: the puzzle plays and is not yet whole.
    static bool HintPossible();
    void ShowHint();
    void GameFinished();
    engine::Routine GameFinishedCoroutine();
    // Tile count, score and coins by difficulty.
    static int TilesFor(int difficulty);
    static int CoinsFor(int tiles);

    // Where slot i of a puzzle of n tiles lies (panel units) and its picture window's corner.
    struct Slot {
        float x = 0, y = 0;      // in units of partSizeX, and the row (1 top, 0, -1 bottom)
        float uvX = 0, uvY = 0;  // lower left of the window
    };
    static Slot SlotOf(int tiles, int slot);

protected:
    void Start() override;
    void OnEnable() override;

private:
    // The shuffle runs under the play's panel, which a pause hides: a routine ended that way is
    // taken up again, with the swaps it still owes, once the panel shows.
    bool shuffling_ = false;
    int swapsDone_ = 0;
    // Fits the tiles to the picture the texture camera renders, so its parts keep their shape.
    void FitTilesToPicture();
    void SwapRandomPair();

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kGameFinishedCoroutine =
        engine::Named("GameFinishedCoroutine", &MosaicGameManager::GameFinishedCoroutine);
    static constexpr auto kSetGameParameters =
        engine::Named("SetGameParameters", &MosaicGameManager::SetGameParameters);
    static constexpr auto kStartGameCoroutine =
        engine::Named("StartGameCoroutine", &MosaicGameManager::StartGameCoroutine);
};

}  // namespace game
