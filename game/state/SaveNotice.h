#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Text.h"

namespace game {

// Tells the player, once a run, that their progress did not reach the disk (a full disk, a
// storage that refuses writes): a small panel at the top of the screen for a few seconds, over
// every scene. The store has already said why in the log; the play goes on, and a later save
// that succeeds keeps everything.
//
// Its object is persistent; the panel is its first child, hidden until a save fails. It hears
// of failed saves while it is enabled.
class SaveNotice : public engine::Component {
public:
    static constexpr const char* kText = "Your progress could not be saved. Please free some space on your device.";
    // Real seconds, so that a frozen game clock (a pause, an ad) does not keep it up.
    static constexpr float kShownSeconds = 5;

    engine::Ref<engine::Text> label;
    // Whether the player has been told during this run.
    bool told = false;

    engine::GameObject* panel() const;
    bool shown() const;

    // A save failed: the panel shows, the first time only.
    void SaveFailed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine HideLater();
};

}  // namespace game
