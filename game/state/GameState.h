#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/TuningValues.h"

namespace game {

// The game's blackboard as plain values, one group per concern. The one instance is held by the
// persistent blackboard (GlobalVariables::state) and outlives every scene; a default-constructed
// GameState is the state of a process that has not started yet, so putting everything back for a
// test is one assignment and no field can be forgotten.

// What the player picked and where the game goes next.
struct GameSelection {
    int selectedWorld = 0;
    int selectedLevel = 0;
    int gameMode = 0;
    int locationIndex = 0;
    std::string sceneToLoad;
    int assetBundleToDownloadIndex = 0;
    int lastPlayedWorld = 0;
    int lastPlayedLevel = 0;
    std::string lastTwoObjects;
};

// Flags carried from the level back to the menu, and the pending unlock ("w_1#0_1" for world w,
// "w_0#l_1" for a level).
struct ReturnFlow {
    bool returnedFromGameplay = false;
    bool playLoadingDepartAnimation = false;
    bool alreadyEnteredLevelSelectPhase = false;
    std::string worldLevelUnlock;
    bool playWorldUnlockedOnStart = false;
};

// One entry per world, one element per level. Star states: -1 locked, 0 open without stars,
// 1 to 5 stars won.
struct LevelTables {
    std::vector<std::vector<int>> levelTypes;
    std::vector<std::vector<int>> levelFlipes;
    std::vector<std::vector<int>> levelLocations;
    std::vector<std::vector<int>> levelPoints;
    std::vector<std::vector<int>> levelStars;
    std::vector<std::vector<int>> levelStarsDifficulty;
    std::vector<std::vector<std::string>> storyLevelXmls;
    std::vector<int> worldRequirements;
    int totalPlayerStars = 0;  // stars of every level but story levels
};

// Values of the built-in configuration, set once by the start-up.
struct GameConfiguration : TuningValues {
    std::array<int, 5> starValuesLevel1{};
    std::array<int, 5> starValuesLevel2{};
    std::array<int, 5> starValuesLevel3{};
    std::array<int, 5> starValuesLevel4{};
    std::array<int, 5> starValuesLevel5{};
    // Empty when the built-in configuration was read; else why it was not, for the screen that
    // must tell the player the game cannot start.
    std::string configurationError;
};

// What the player owns; every writer of the coins also stores "Coins".
struct PlayerProgress {
    int coins = 0;
};

struct StoryState {
    std::vector<std::string> storyLocations;
    std::vector<std::string> choiceXmlNames;
    std::vector<std::string> listOfConditions;
    std::vector<std::string> completedStoryXMLs;
    int lastPlayedStoryWorld = 0;
    int lastPlayedStoryLevel = 0;
    bool firstStoryCompleted = false;
    std::vector<std::string> possibleStoryLocationsFromXml;
};

// One flag per game mode 0 to 9.
struct TutorialFlags {
    bool tutorialCompletedRegular = false;
    bool tutorialCompletedTimeAttack = false;
    bool tutorialCompletedPictures = false;
    bool tutorialCompletedSilhouettes = false;
    bool tutorialCompletedAnagram = false;
    bool tutorialCompletedFlashlight = false;
    bool tutorialCompletedSceneParts = false;
    bool tutorialCompletedFindTheDifference = false;
    bool tutorialCompletedMosaicGame = false;
    bool tutorialCompletedMemoryGame = false;
};

struct PlayerSettings {
    bool notificationsOn = false;
};

// What the device and the store tell the game about itself.
struct PlatformFacts {
    static constexpr std::string_view kDefaultPlacementId = "11111111";

    std::string applicationID;
    bool isTablet = false;
    bool isAmazon = false;
    int gameVersionCode = 0;
    int gameVersionFromXML = 0;
    bool isInternetAvailable = false;
    std::string adMobAppId;
    std::string nativeAdPlacementID{kDefaultPlacementId};
    std::string pauseNativeAdPlacementID{kDefaultPlacementId};
};

struct GameState {
    GameSelection selection;
    ReturnFlow flow;
    LevelTables levels;
    GameConfiguration configuration;
    PlayerProgress progress;
    StoryState story;
    TutorialFlags tutorials;
    PlayerSettings settings;
    PlatformFacts platform;
};

}  // namespace game
