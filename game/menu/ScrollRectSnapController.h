#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// A strip of cards on the level map that always comes to rest with one card in the middle. It
// sits on the content of a scroll view (the content's parent carries the ScrollRect and is the
// one-cell viewport); every active child of the content is one card, in sibling order, with its
// own canvas (sorting and taps) and everything it shows under its first child.
//
// The content position is the content's anchored position along the list's axis; snap position
// i is the content position that puts card i in the middle of the viewport. A horizontal strip
// counts its cards from the left; the vertical variant counts them from the bottom.
//
// The map's controller positions strips itself through currentElement, snapPositions,
// newLerpPosition, listOfElements and nativeAdIndex.
class ScrollRectSnapController : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kNativeAdName = "NativeAdHolder";
    // A fling that slows below this speed (content units per second) is caught and glided to its
    // card; a strip moving slower than the lower bound counts as still.
    static constexpr float kCatchSpeed = 100;
    static constexpr float kStillSpeed = 0.1f;
    static constexpr float kPagingLock = 0.4f;

    // ---- Set by the scene.
    bool horizontalList = true;
    bool worldsScrollRect = false;
    bool hasNativeAd = false;
    float cellSizeX = 0;
    float cellSizeY = 0;
    float spacing = 0;
    int frontAndBackAdditionSize = 0;
    float lerpingSpeed = 0.2f;
    float focusedElementScale = 1.0f;
    float unfocusedElementsScale = 0.8f;
    float unfocusedElementsScale2 = 0.6f;
    int numberOfVisibleElements = 1;

    // ---- Run time.
    std::vector<float> snapPositions;
    std::vector<engine::Ref<engine::GameObject>> listOfElements;
    int currentElement = 0;
    float currentElemCheckTemp = 0;
    engine::Vector3 newLerpPosition;
    bool lerping = false;
    bool holdingRect = false;
    bool buttonPressed = false;
    bool levelClicked = false;
    bool dotsCreated = false;
    // The arrows are shared by every strip; only the strip they page sets their look.
    bool drivesArrows = true;
    engine::Ref<engine::Button> forwardButton;
    engine::Ref<engine::Button> backwardButton;
    engine::Ref<engine::GameObject> nativeAd;
    int nativeAdIndex = -1;
    bool nativeAdPositionSet = false;
    bool nativeAdLoadedOnce = false;
    bool nativeAdShown = false;

    // ---- Operations.
    void SetScrollRect();
    // A layout pass unless one has run already: a strip positioned before it was ever shown.
    void EnsureLaidOut();
    void SetLerpPositionToClosestSnapPoint();
    void SetCurrentElement();
    void SetVisibleElements();
    void ForwardButtonPressed();
    void BackwardButtonPressed();
    void SelectWorld(int index);
    void SelectLevel(int index);
    void SetButtonActive(engine::Button* button);
    void SetButtonInactive(engine::Button* button);

    engine::Routine ButtonPressed();
    engine::Routine SetScrollRectAfterAFrame();
    engine::Routine RearangeListOfElements();

    // The content position along the list's axis, and moving the content there.
    float ContentPosition() const;
    void SetContentPosition(engine::Vector3 position);
    // The first index whose hold zone holds p, -1 for none.
    int HoldingIndex(float p) const;
    // The scale of an element at distance d from a snap position, with the lower scale L one
    // cell away.
    float ScaleAt(float d, float lower) const;
    int elementCount() const { return static_cast<int>(listOfElements.size()); }
    engine::ScrollRect* scrollView() const;
    engine::RectTransform* content() const;

    // The canvas switches of one element: override sorting, its order, and whether it takes taps.
    void SetCell(int index, bool overrideSorting, int sortingOrder, bool raycast) const;
    void SetCell(int index, bool overrideSorting, bool raycast) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    int lastSnapIndex() const { return static_cast<int>(snapPositions.size()) - 1; }
    int FrontOrder() const { return worldsScrollRect ? 4 : 2; }
    int BehindOrder() const { return worldsScrollRect ? 3 : 1; }
    void ScaleNeighbours();
    void SetScale(int index, float scale) const;
    void ShowElement(int index, bool show) const;
    void DriveNativeAd();
    engine::GameObject* NativeAdComponentObject() const;
    void SendToAd(const char* method) const;
    void LockPaging();
    // The card at i becomes the current one: sorting, taps, the ad cell's clicks, visibility.
    void MakeCurrent(int i);
    // Neighbours of the current card take taps too: a tap on one pages toward it.
    void LetNeighboursTakeTaps() const;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kButtonPressed = engine::Named("ButtonPressed", &ScrollRectSnapController::ButtonPressed);
};

}  // namespace game
