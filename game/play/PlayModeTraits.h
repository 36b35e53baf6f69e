#pragma once

// What each game mode is made of, in one table: the questions the level's set-up, its finds,
// hints, pause and results ask of the mode are answered here, so that a mode's shape is read in
// one row instead of gathered from the branches of the play.

namespace game {

// The game modes by the number the selection and the progress tables store.
namespace modes {
inline constexpr int kClassic = 0, kTimeAttack = 1, kPictureSearch = 2, kSilhouettes = 3, kScrambledWords = 4,
                     kNightMode = 5, kPictureParts = 6, kFindTheDifference = 7, kMosaic = 8, kMemoryGame = 9,
                     kStory = 10;
inline constexpr int kCount = 11;
}  // namespace modes

// The bar of offered objects: which holder and slot the level's registry gives the mode.
enum class BarKind { None, Words, Pictures, Silhouettes, SceneParts };

// What a slot of the bar shows of the object it offers.
enum class SlotShows { Name, Anagram, Picture, Silhouette, Piece };

// A mode whose play is a game of its own manager.
enum class MiniGame { None, Mosaic, Cards };

// Which of the configured counts of objects on offer at once the mode takes.
enum class OfferCount { Words, Pictures, Pieces };

// What a hint does.
enum class HintRule {
    None,
    // The marker over the object (with the flashlight flown to it in Night Mode).
    Marker,
    // The slot's scrambled word turns into the name; the marker once the name shows.
    RevealWord,
    // The mosaic swaps a wrong tile home.
    MosaicSwap,
    // The card game turns a pair.
    CardPair,
};

struct PlayModeTraits {
    // ---- Where the objects are and how a tap reaches them.
    // The objects are cut-out pieces on the interface's canvas (their collider "ScenePartImage",
    // their pop-up at the animation holder's pivot, no sound or particles of their own).
    bool piecesOnCanvas = false;
    // Levels from a collider up to its object.
    int colliderDepth = 2;
    // Finds are made by taps on the picture (the mini games and the story take their own input).
    bool findsByTap = true;
    // The camera control pinches and pans.
    bool cameraControl = true;

    // ---- The objects of the play.
    // Hidden objects are chosen from the picture.
    bool choosesObjects = true;
    // Every candidate is queued and the bar is refilled until the clock runs out.
    bool offersEveryCandidate = false;
    // The two first objects of the last play come again when the same level is replayed.
    bool remembersLastTwo = false;
    // Every object is offered at once, without a bar (the halves of Find The Difference).
    bool allOfferedAtOnce = false;
    OfferCount offerCount = OfferCount::Words;

    // ---- The screen.
    BarKind bar = BarKind::Words;
    SlotShows slotShows = SlotShows::Name;
    // The bar's own panel stays (without it the picture reaches the screen's bottom).
    bool barPanel = true;
    bool bonusBar = true;
    bool clock = false;
    bool flashlight = false;
    bool splitView = false;
    // A camera renders the picture into a texture the mode cuts up.
    bool textureRender = false;
    MiniGame miniGame = MiniGame::None;

    // ---- Hints and finds.
    HintRule hint = HintRule::Marker;
    // A hint costs half the price.
    bool halfPriceHint = false;
    // The hint marker follows its object as the camera moves.
    bool markerFollowsObject = true;
    // A find's pop-up shows triple points and no multiplier (a pair of cards).
    bool pairPopUp = false;

    // ---- The end.
    // The results are the story's: its short settle, no stars.
    bool storyResults = false;
    // The mode has a tutorial of its own.
    bool hasTutorial = true;
};

// The description of a mode; a number outside the modes has a description with nothing on.
const PlayModeTraits& TraitsOf(int mode);

}  // namespace game
