/*
 * Puts the chosen game mode's icon and name on a loading curtain. SetGameplayIconAndText reads the
 * mode from GlobalVariables::state, replaces the icon under gameplayIconHolder and takes the label
 * from ModeName. IconPlayFirst animates whatever icon is then the holder's first child, so it
 * belongs after that call.
 */
#include "game/state/LoadingControler.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"

namespace game {

const engine::ClassTable& LoadingControler::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("SetGameplayIconAndText", &LoadingControler::SetGameplayIconAndText)
                                  .Method("IconPlayFirst", &LoadingControler::IconPlayFirst)
                                  .Method("IconPlayIdle", &LoadingControler::IconPlayIdle);
    return table;
}

std::string LoadingControler::ModeName(int mode) {
    using L = LanguageManager;
    // The position in this array is the mode number: 0 gives classic, 10 gives story. The check
    // below bounds the index by kStoryMode, so the array and that constant have to grow together.
    const std::string* names[] = {&L::texts.classic,    &L::texts.timeAttack, &L::texts.hiddenPictures,    &L::texts.silhouettes,
                                  &L::texts.jumbledWords, &L::texts.flashlight, &L::texts.sceneParts,      &L::texts.findTheDifference,
                                  &L::texts.mosaic,     &L::texts.memoryGame, &L::texts.story};
    if (mode < 0 || mode > GlobalVariables::kStoryMode) return {};
    return *names[mode];
}

void LoadingControler::SetGameplayIconAndText() {
    engine::Transform* holder = gameplayIconHolder.get();
    if (!holder) return;
    // At once rather than at the end of the frame, so that IconPlayFirst right after this finds
    // the new icon as the first child.
    if (holder->childCount() > 0) engine::Engine::Current().DestroyImmediate(holder->GetChild(0)->gameObject());
    const int mode = GlobalVariables::state.selection.gameMode;
    if (mode < 0 || mode > GlobalVariables::kStoryMode) return;
    GlobalVariables* blackboard = GlobalVariables::globalVariables.get();
    const size_t index = static_cast<size_t>(mode);
    if (!blackboard || index >= blackboard->listOfGameplayIcons.size() || !blackboard->listOfGameplayIcons[index]) {
        // A missing icon only costs the picture: the mode's name is still written below.
        engine::Log::Warning("No icon for game mode " + std::to_string(mode));
    } else {
        engine::GameObject* icon =
            engine::Engine::Current().Instantiate(*blackboard->listOfGameplayIcons[index], holder->gameObject());
        icon->transform()->SetLocalScale({1, 1, 1});
    }
    if (gameplayTypeText) gameplayTypeText->SetText(ModeName(mode));
}

void LoadingControler::IconPlayFirst() {
    engine::Transform* holder = gameplayIconHolder.get();
    if (!holder || holder->childCount() == 0) return;
    engine::Transform* icon = holder->GetChild(0);
    if (icon->childCount() == 0) return;
    // The animator is looked up one level below the icon, on its first child, so an icon template
    // without children simply stays still.
    if (auto* animator = icon->GetChild(0)->gameObject()->GetComponent<engine::Animator>())
        animator->Play(kIconFirstState);
}

}  // namespace game
