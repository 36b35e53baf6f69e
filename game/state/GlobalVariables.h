#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/state/GameState.h"

namespace game {

class LevelConfiguration;

// The game's blackboard: the current selection, the configuration and level tables, the coins,
// the story state, the tutorial flags, the flags carried from the level to the menu, and facts
// about the platform, grouped as values in `state` and read and written directly by every part of
// the game. The component sits on one persistent object of the first scene (named
// "GlobalVariables", the name the plug-in addresses its answers to) that also carries
// TipsManager and NotificationsManager; creating it runs the game's start-up.
class GlobalVariables : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kObjectName = "GlobalVariables";
    static constexpr std::string_view kConfigurationResource = "WorldLevelStarsPoints";
    static constexpr int kStoryMode = 10;
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kFailedVersionCode = 12000;
    static constexpr std::string_view kDefaultPlacementId = PlatformFacts::kDefaultPlacementId;

    // ---- Instance part: one game-mode icon template per mode 0 to 10, set with the scene.
    std::vector<engine::TemplateRef> listOfGameplayIcons;

    // ---- The blackboard's values, grouped (GameState.h); the one instance of the process.
    static GameState state;

    // The first blackboard created; others reach its icons, tips and notifications through it.
    static engine::Ref<GlobalVariables> globalVariables;

    // ---- Tables over the game modes.
    // The preference key of a mode's tutorial ("TutorialCompletedRegular" for 0); "" outside 0..9.
    static std::string_view TutorialKey(int mode);
    // The mode's tutorial flag; null outside 0..9.
    static bool* TutorialFlag(int mode);
    // The star thresholds of a star difficulty (0 uses starValuesLevel1); null outside 0..4.
    static const std::array<int, 5>* StarValuesFor(int starDifficulty);

    // ---- Start-up pieces.
    // A screen of that size and density is a tablet when its diagonal is 6 inches or more. A
    // density of 0 or less, or not a number, is an unknown density: not a tablet.
    static bool IsTabletScreen(int widthPixels, int heightPixels, float dotsPerInch);
    static bool IsTablet();
    // Reads the built-in configuration with the saved progress (creating, extending and
    // repairing the progress keys), opens a world already earned, counts the stars, and asks the
    // plug-in for the version code.
    void ParseXMLForStarValues();

    // ---- Saving operations.
    static void SaveLevelPointsAndStarsToPrefs();
    static void SaveStoryLocationsAndXmls();
    static void SaveConditions();
    static void SaveCompletedStoryXMLs();

    // ---- Requests to the plug-in.
    static void SetApkVersionCodeNative();
    static void SetPlacementIDFromNative();
    static void SetIsAmazonFromNative();
    static void SetAdMobAppIDFromNative();
    static void SetInternetVariable();

    // ---- Analytics events.
    static void FlurryEvent(const std::string& eventName, const std::string& key, const std::string& parameter);
    static void LevelUnlockedFlurryEvent(const std::string& eventName, int world, int level);
    static void FlurryEvent(const std::string& eventName);

    // ---- Messages from the plug-in (addressed to this object by name).
    void SetNativePlacementID(const std::string& identifier);
    void SetPauseNativePlacementID(const std::string& identifier);
    void SetAndroidStore(const std::string& isAmazonText);
    void SetVersionCode(const std::string& versionCode);
    void SetAdMobAppId(const std::string& identifier);
    void DisableLog(const std::string& ignored);

    // Every static back to its process default, for tests (a process runs the start-up once):
    // `state` is assigned a default-constructed value.
    static void ResetStatics();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void ReadStoryState();
    // The level tables and progress keys of one world; adds the stars read from the store to S.
    void MergeWorldProgress(int world, const LevelConfiguration& configuration, int& storedStars);
    void OpenWorldAlreadyEarned(int storedStars);
};

}  // namespace game
