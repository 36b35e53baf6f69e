#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}

namespace game {

class GameplayManager;
class ObjectProperties;

// The hints of a level's play, held by the level: the hint button and its price, the marker over
// the hinted object (following it as the camera moves), Scrambled Words' word reveal, the card
// and mosaic games' hints, the reminder, the watch-video offer when coins are short, and the
// Amazon edition's free hint with its recharge. The hint's numbers (hintValue, hintReady, the
// hinted object) stay on the play, where the tutorials borrow them.
class LevelHints {
public:
    explicit LevelHints(GameplayManager& play) : play_(play) {}
    LevelHints(const LevelHints&) = delete;
    LevelHints& operator=(const LevelHints&) = delete;

    void HintButtonPressed();
    void ShowHint();
    // The price of a hint in this mode.
    int HintPrice() const;
    engine::Routine ChangeAnagramIntoTranslation(engine::Ref<engine::Text> textComponent, std::string translationText);
    engine::Routine PLayHintButtonAnimation();
    engine::Routine HintProgressCoroutine();
    engine::Routine HintProgressAfterPauseCoroutine();
    engine::Routine ShowMinusCoinsAnimation();
    void WatchVideoForFreeHint();
    void UnpauseGameAfterWatchedVideo();

    void ClearHintMarker();
    // The marker is on the screen's canvas, its object in the picture: moved along each frame.
    void FollowHintedObject();

private:
    void PlaceHintMarker(ObjectProperties& object);
    void MoveHintMarkerTo(ObjectProperties& object);
    void PickHintedObject();
    bool HintedObjectStale() const;
    void PayForHint();
    void StartRecharge();
    void EndRecharge();
    engine::GameObject* HintMarker() const;
    bool HintMarkerActive() const;

    GameplayManager& play_;
};

}  // namespace game
