#include "game/state/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

engine::GameObject* SaveNotice::panel() const {
    return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
}

bool SaveNotice::shown() const {
    engine::GameObject* p = panel();
    return p && p->activeSelf();
}

void SaveNotice::Awake() {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
    if (engine::GameObject* p = panel()) p->SetActive(false);
}

void SaveNotice::OnEnable() {
    engine::Ref<SaveNotice> self(this);
    engine::PlayerPrefs::SetSaveFailureListener([self] {
        if (self) self->SaveFailed();
    });
}

void SaveNotice::OnDisable() { engine::PlayerPrefs::SetSaveFailureListener(nullptr); }

void SaveNotice::SaveFailed() {
    // Once is enough: a disk that is full now stays full for a while, and every find would
    // otherwise bring the panel back.
    if (told) return;
    told = true;
    engine::GameObject* p = panel();
    if (!p) return;
    if (label) label->SetText(kText);
    p->SetActive(true);
    StartCoroutine(HideLater());
}

engine::Routine SaveNotice::HideLater() {
    co_await engine::WaitForSecondsRealtime{kShownSeconds};
    if (engine::GameObject* p = panel()) p->SetActive(false);
}

}  // namespace game
