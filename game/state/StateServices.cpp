#include "game/state/StateServices.h"

#include <string>

#include "game/menu/LevelSelectManager.h"
#include "game/menu/NotificationsManager.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "game/state/SoundLibrary.h"
#include "game/state/SoundManager.h"
#include "game/state/TipsManager.h"
#include "game/story/StoryManager.h"

namespace game {

GlobalVariables* StateServices::AddBlackboard(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject(std::string(GlobalVariables::kObjectName));
    auto* blackboard = object->AddComponent<GlobalVariables>();
    object->AddComponent<TipsManager>();
    object->AddComponent<NotificationsManager>();
    return blackboard;
}

LanguageManager* StateServices::AddLanguageManager(engine::Scene& scene) {
    return scene.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
}

SoundManager* StateServices::AddSoundManager(engine::Scene& scene) {
    auto* manager = scene.CreateObject(std::string(SoundManager::kObjectName))->AddComponent<SoundManager>();
    SoundLibrary::Fill(*manager);
    return manager;
}

KestrovaCMS* StateServices::AddAdBridge(engine::Scene& scene) {
    return scene.CreateObject("AdBridge")->AddComponent<KestrovaCMS>();
}

void StateServices::AddAll(engine::Scene& scene) {
    AddBlackboard(scene);
    AddLanguageManager(scene);
    AddSoundManager(scene);
    AddAdBridge(scene);
}

void StateServices::ResetStatics() {
    GlobalVariables::ResetStatics();
    LanguageManager::ResetStatics();
    SoundManager::ResetStatics();
    KestrovaCMS::ResetStatics();
    FakeLoading::ResetStatics();
    StoryManager::ResetStatics();
    LevelSelectManager::levelSelectManager = nullptr;
}

}  // namespace game
