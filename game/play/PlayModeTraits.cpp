/*
 * Holds one constant row of traits per game mode and looks rows up by mode number. A row starts
 * from the struct's defaults, which describe a tap search with a word bar, or from the
 * stripped-down base for modes without a search, and then sets only what differs. Changing a
 * default in the header therefore changes every row that does not set that field.
 */
#include "game/play/PlayModeTraits.h"

#include <array>
#include <cstddef>

namespace game {

namespace {

// A mode without a picture search: nothing to find by tap, no bar, no camera control.
constexpr PlayModeTraits NoSearch() {
    // The hint rule and the tutorial flag are left at their defaults, a marker and true, so each
    // mode built on this base has to choose its own hint.
    PlayModeTraits t;
    t.findsByTap = false;
    t.cameraControl = false;
    t.choosesObjects = false;
    t.bar = BarKind::None;
    t.barPanel = false;
    t.bonusBar = false;
    t.markerFollowsObject = false;
    return t;
}

constexpr PlayModeTraits Classic() {
    PlayModeTraits t;
    t.remembersLastTwo = true;
    return t;
}

constexpr PlayModeTraits TimeAttack() {
    PlayModeTraits t;
    t.offersEveryCandidate = true;
    t.clock = true;
    return t;
}

constexpr PlayModeTraits PictureSearch() {
    PlayModeTraits t;
    t.offerCount = OfferCount::Pictures;
    t.bar = BarKind::Pictures;
    t.slotShows = SlotShows::Picture;
    return t;
}

constexpr PlayModeTraits Silhouettes() {
    PlayModeTraits t;
    t.offerCount = OfferCount::Pictures;
    t.bar = BarKind::Silhouettes;
    t.slotShows = SlotShows::Silhouette;
    return t;
}

// The bar and offer count stay those of words; only what a slot shows and how its hint works
// differ from a name search.
constexpr PlayModeTraits ScrambledWords() {
    PlayModeTraits t;
    t.remembersLastTwo = true;
    t.slotShows = SlotShows::Anagram;
    t.hint = HintRule::RevealWord;
    t.halfPriceHint = true;
    return t;
}

constexpr PlayModeTraits NightMode() {
    PlayModeTraits t;
    t.remembersLastTwo = true;
    t.flashlight = true;
    return t;
}

constexpr PlayModeTraits PictureParts() {
    PlayModeTraits t;
    t.piecesOnCanvas = true;
    // One level more than the default of 2 between a collider and its object.
    t.colliderDepth = 3;
    t.cameraControl = false;
    t.offerCount = OfferCount::Pieces;
    t.bar = BarKind::SceneParts;
    t.slotShows = SlotShows::Piece;
    t.textureRender = true;
    return t;
}

// Not built on the base without a search: objects are still chosen and found by tap, and the bonus
// bar stays, though the bar of offered objects is gone.
constexpr PlayModeTraits FindTheDifference() {
    PlayModeTraits t;
    t.cameraControl = false;
    t.allOfferedAtOnce = true;
    t.bar = BarKind::None;
    t.barPanel = false;
    t.splitView = true;
    return t;
}

constexpr PlayModeTraits Mosaic() {
    PlayModeTraits t = NoSearch();
    t.textureRender = true;
    t.miniGame = MiniGame::Mosaic;
    t.hint = HintRule::MosaicSwap;
    return t;
}

constexpr PlayModeTraits MemoryGame() {
    PlayModeTraits t = NoSearch();
    t.miniGame = MiniGame::Cards;
    t.hint = HintRule::CardPair;
    t.pairPopUp = true;
    return t;
}

constexpr PlayModeTraits Story() {
    PlayModeTraits t = NoSearch();
    t.hint = HintRule::None;
    // Turned back on after the base cleared it, even though this mode gives no hints.
    t.markerFollowsObject = true;
    t.storyResults = true;
    t.hasTutorial = false;
    return t;
}

constexpr PlayModeTraits Unknown() {
    PlayModeTraits t = NoSearch();
    t.hint = HintRule::None;
    t.hasTutorial = false;
    return t;
}

// Position is the mode number, so the order must match the constants in modes: index 4 has to be
// Scrambled Words. A row too many does not compile, but a missing one would leave the last entry
// with plain defaults, without any error.
constexpr std::array<PlayModeTraits, modes::kCount> kTable{
    Classic(), TimeAttack(),  PictureSearch(), Silhouettes(), ScrambledWords(), NightMode(),
    PictureParts(), FindTheDifference(), Mosaic(), MemoryGame(), Story(),
};

constexpr PlayModeTraits kUnknown = Unknown();

}  // namespace

const PlayModeTraits& TraitsOf(int mode) {
    // The range is tested before the cast, since -1 would turn into a huge index. With 11 modes,
    // 10 gives the story's row, while -1 and 11 give the fallback. Both live for the whole
    // program, so the returned reference may be kept.
    return mode >= 0 && mode < modes::kCount ? kTable[static_cast<std::size_t>(mode)] : kUnknown;
}

}  // namespace game
