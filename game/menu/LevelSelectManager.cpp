#include "game/menu/LevelSelectManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LevelRecords.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/LoadingControler.h"
#include "game/state/SoundManager.h"

namespace game {

engine::Ref<LevelSelectManager> LevelSelectManager::levelSelectManager;

const engine::ClassTable& LevelSelectManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine("LoadLevelAfterDelay", &LevelSelectManager::LoadLevelAfterDelay)
                                  .Method("ShowCurrentLevelNativeAd", &LevelSelectManager::ShowCurrentLevelNativeAd)
                                  .Method("WatchVideoAd", &LevelSelectManager::WatchVideoAd)
                                  .Method("QuitGameButtonClick", &LevelSelectManager::QuitGameButtonClick)
                                  .Method("ResetProgress", &LevelSelectManager::ResetProgress)
                                  .Method("ResetAllTutorials", &LevelSelectManager::ResetAllTutorials);
    return table;
}

void LevelSelectManager::Awake() {
    canSelectLevel = true;
    levelSelectManager = this;
}

engine::Routine LevelSelectManager::LoadLevelAfterDelay(float /*delay*/) {
    LevelSelectControler* registry = LevelSelectControler::Instance();
    engine::GameObject* curtain = registry ? registry->loadingHolder.get() : nullptr;
    if (curtain) {
        curtain->SetActive(true);
        if (auto* loading = curtain->GetComponent<LoadingControler>()) {
            loading->SetGameplayIconAndText();
            loading->IconPlayFirst();
        }
        if (curtain->childCount() > 0)
            if (auto* animator = curtain->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play(kCurtainArrivingState);
    } else {
        engine::Log::Warning("The main menu has no curtain; the loading scene follows without one");
    }
    co_await engine::WaitForSeconds{kCurtainSeconds};
    std::string error;
    if (!engine::Engine::Current().LoadScene(kLoadingScene, &error))
        engine::Log::Error("Can't load scene: " + error);
}

engine::Routine LevelSelectManager::ShowPlusCoinsAnimation() {
    // Only the registry from here on: the routine runs on the ad bridge's object.
    co_await engine::WaitForSeconds{0.3f};
    LevelSelectControler* registry = LevelSelectControler::Instance();
    if (!registry || !registry->plusCoinsHolder) co_return;
    const engine::Ref<engine::GameObject> holder = registry->plusCoinsHolder;
    holder->SetActive(true);
    if (registry->plusCoinsNumberText)
        registry->plusCoinsNumberText->SetText("+" + engine::FormatInt(GlobalVariables::coinsForWatchedVideo));
    if (holder->childCount() > 0)
        if (auto* animator = holder->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(kPlusCoinsState, 0, 0);
    co_await engine::WaitForSeconds{2.6f};
    if (holder) holder->SetActive(false);
}

void LevelSelectManager::ShowCurrentLevelNativeAd() {
    if (GlobalVariables::isAmazon) return;
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::GameObject* cell = engine ? engine->Find(kNativeAdPath) : nullptr;
    if (!cell) return;
    // The cell's component comes with the level list; it answers "LoadAd" by name.
    if (!cell->SendMessage("LoadAd")) engine::Log::Warning("The native-ad cell does not load ads");
}

void LevelSelectManager::WatchVideoAd() {
    if (!GlobalVariables::isAmazon)
        if (KestrovaCMS* cms = KestrovaCMS::Instance())
            cms->IsVideoRewardAvailable(*engine::ParseInt(KestrovaCMS::coinsVideoReward));
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

void LevelSelectManager::QuitGameButtonClick() {
    if (GlobalVariables::isAmazon) return;
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) cms->ShowExitInterstitial(KestrovaCMS::exitInterstitial);
}

void LevelSelectManager::ResetProgress() {
    using G = GlobalVariables;
    G::storyLocations.clear();
    G::choiceXmlNames.clear();
    G::listOfConditions.clear();
    G::completedStoryXMLs.clear();
    for (const char* key : {"StoryLocations", "ChoiceXmls", "Conditions", "CompletedXMLs"})
        engine::PlayerPrefs::SetString(key, "");
    G::lastPlayedStoryWorld = -1;
    G::lastPlayedStoryLevel = -1;
    engine::PlayerPrefs::SetInt("LastPlayedStoryWorld", -1);
    engine::PlayerPrefs::SetInt("LastPlayedStoryLevel", -1);
    for (size_t w = 0; w < G::levelTypes.size(); ++w) {
        const int world = static_cast<int>(w);
        const int levels = static_cast<int>(G::levelTypes[w].size());
        const auto records = LevelRecords::FirstStartRecords(world, levels);
        G::levelPoints[w].clear();
        G::levelStars[w].clear();
        for (const auto& r : records) {
            G::levelPoints[w].push_back(r.points);
            G::levelStars[w].push_back(r.stars);
        }
        engine::PlayerPrefs::SetString("StarsPoints_World" + engine::FormatInt(world),
                                       LevelRecords::FormatStarsPoints(records));
        engine::PlayerPrefs::SetString("Difficulties_World" + engine::FormatInt(world),
                                       LevelRecords::FirstStartDifficulties(levels));
    }
    G::selectedWorld = 0;
    G::selectedLevel = 0;
    engine::PlayerPrefs::Save();
}

void LevelSelectManager::ResetAllTutorials() {
    for (int mode = 0; mode < 10; ++mode) {
        engine::PlayerPrefs::DeleteKey(GlobalVariables::TutorialKey(mode));
        *GlobalVariables::TutorialFlag(mode) = false;
    }
    GlobalVariables::FlurryEvent("TutorialsResetButtonClicked");
}

bool LevelSelectManager::CheckIfAtLeastOneTutorialIsPlayed() const {
    for (int mode = 0; mode < 10; ++mode)
        if (engine::PlayerPrefs::HasKey(GlobalVariables::TutorialKey(mode))) return true;
    return false;
}

}  // namespace game
