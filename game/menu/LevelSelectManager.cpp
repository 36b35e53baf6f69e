#include "game/menu/LevelSelectManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelRecords.h"

namespace game {

engine::Ref<LevelSelectManager> LevelSelectManager::levelSelectManager;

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
