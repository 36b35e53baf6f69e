#include "game/state/GlobalVariables.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app/AppServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/plugin/MobileAds.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "game/state/LevelConfiguration.h"
#include "game/state/LevelRecords.h"
#include "game/state/NativeMessageText.h"
#include "game/state/NativeRequests.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/StoryOutcome.h"
#include "protocol/PluginProtocol.h"

namespace game {

using engine::PlayerPrefs;

// ---- Static state with its process defaults.
int GlobalVariables::selectedWorld = 0;
int GlobalVariables::selectedLevel = 0;
int GlobalVariables::gameMode = 0;
int GlobalVariables::locationIndex = 0;
std::string GlobalVariables::sceneToLoad;
int GlobalVariables::assetBundleToDownloadIndex = 0;
int GlobalVariables::lastPlayedWorld = 0;
int GlobalVariables::lastPlayedLevel = 0;
std::string GlobalVariables::lastTwoObjects;

bool GlobalVariables::returnedFromGameplay = false;
bool GlobalVariables::playLoadingDepartAnimation = false;
bool GlobalVariables::alreadyEnteredLevelSelectPhase = false;
std::string GlobalVariables::worldLevelUnlock;
bool GlobalVariables::playWorldUnlockedOnStart = false;

std::vector<std::vector<int>> GlobalVariables::levelTypes;
std::vector<std::vector<int>> GlobalVariables::levelFlipes;
std::vector<std::vector<int>> GlobalVariables::levelLocations;
std::vector<std::vector<int>> GlobalVariables::levelPoints;
std::vector<std::vector<int>> GlobalVariables::levelStars;
std::vector<std::vector<int>> GlobalVariables::levelStarsDifficulty;
std::vector<std::vector<std::string>> GlobalVariables::storyLevelXmls;
std::vector<int> GlobalVariables::worldRequirements;
int GlobalVariables::totalPlayerStars = 0;

std::array<int, 5> GlobalVariables::starValuesLevel1{};
std::array<int, 5> GlobalVariables::starValuesLevel2{};
std::array<int, 5> GlobalVariables::starValuesLevel3{};
std::array<int, 5> GlobalVariables::starValuesLevel4{};
std::array<int, 5> GlobalVariables::starValuesLevel5{};
std::array<int, 5> GlobalVariables::fillStarPrices{};
std::array<int, 3> GlobalVariables::hiddenObjectsByDifficulty{};
int GlobalVariables::basicPointsValue = 0;
int GlobalVariables::numberOfOfferedObjectsForSearching = 0;
int GlobalVariables::numberOfOfferedObjectsForSearching2 = 0;
int GlobalVariables::numberOfOfferedObjectsForSearching3 = 0;
float GlobalVariables::hintCountDownTime = 0;
float GlobalVariables::timeAttackModeTime = 0;
int GlobalVariables::hintCost = 0;
int GlobalVariables::maxBonusMultiplier = 0;
int GlobalVariables::bonusTime = 0;
int GlobalVariables::coinsForWatchedVideo = 0;
int GlobalVariables::coinsForFacebookPageLike = 0;
std::string GlobalVariables::mainCharacterName;
std::string GlobalVariables::configurationError;

int GlobalVariables::coins = 0;

std::vector<std::string> GlobalVariables::storyLocations;
std::vector<std::string> GlobalVariables::choiceXmlNames;
std::vector<std::string> GlobalVariables::listOfConditions;
std::vector<std::string> GlobalVariables::completedStoryXMLs;
int GlobalVariables::lastPlayedStoryWorld = 0;
int GlobalVariables::lastPlayedStoryLevel = 0;
bool GlobalVariables::firstStoryCompleted = false;
std::vector<std::string> GlobalVariables::possibleStoryLocationsFromXml;

bool GlobalVariables::tutorialCompletedRegular = false;
bool GlobalVariables::tutorialCompletedTimeAttack = false;
bool GlobalVariables::tutorialCompletedPictures = false;
bool GlobalVariables::tutorialCompletedSilhouettes = false;
bool GlobalVariables::tutorialCompletedAnagram = false;
bool GlobalVariables::tutorialCompletedFlashlight = false;
bool GlobalVariables::tutorialCompletedSceneParts = false;
bool GlobalVariables::tutorialCompletedFindTheDifference = false;
bool GlobalVariables::tutorialCompletedMosaicGame = false;
bool GlobalVariables::tutorialCompletedMemoryGame = false;

bool GlobalVariables::notificationsOn = false;

std::string GlobalVariables::applicationID;
bool GlobalVariables::isTablet = false;
bool GlobalVariables::isAmazon = false;
int GlobalVariables::gameVersionCode = 0;
int GlobalVariables::gameVersionFromXML = 0;
bool GlobalVariables::isInternetAvailable = false;
std::string GlobalVariables::adMobAppId;
std::string GlobalVariables::nativeAdPlacementID(kDefaultPlacementId);
std::string GlobalVariables::pauseNativeAdPlacementID(kDefaultPlacementId);
engine::Ref<GlobalVariables> GlobalVariables::globalVariables;

namespace {

constexpr float kTabletDiagonalInches = 6.0f;

struct TutorialEntry {
    std::string_view key;
    bool* flag;
};

const std::array<TutorialEntry, 10>& Tutorials() {
    static const std::array<TutorialEntry, 10> tutorials = {{
        {prefs::kTutorialCompletedRegular, &GlobalVariables::tutorialCompletedRegular},
        {prefs::kTutorialCompletedTimeAttack, &GlobalVariables::tutorialCompletedTimeAttack},
        {prefs::kTutorialCompletedPictures, &GlobalVariables::tutorialCompletedPictures},
        {prefs::kTutorialCompletedSilhouettes, &GlobalVariables::tutorialCompletedSilhouettes},
        {prefs::kTutorialCompletedAnagram, &GlobalVariables::tutorialCompletedAnagram},
        {prefs::kTutorialCompletedFlashlight, &GlobalVariables::tutorialCompletedFlashlight},
        {prefs::kTutorialCompletedSceneParts, &GlobalVariables::tutorialCompletedSceneParts},
        {prefs::kTutorialCompletedFindTheDifference, &GlobalVariables::tutorialCompletedFindTheDifference},
        {prefs::kTutorialCompletedMosaicGame, &GlobalVariables::tutorialCompletedMosaicGame},
        {prefs::kTutorialCompletedMemoryGame, &GlobalVariables::tutorialCompletedMemoryGame},
    }};
    return tutorials;
}


std::string JoinList(const std::vector<std::string>& items) { return engine::Join(items, ","); }

// A stored list: "" is the empty list.
std::vector<std::string> SplitList(const std::string& text) {
    if (text.empty()) return {};
    return engine::Split(text, ',');
}

std::string ListOfLevels(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? ", " : "") + engine::FormatInt(levels[i]);
    return text;
}

}  // namespace

const engine::ClassTable& GlobalVariables::StaticTable() {
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method(protocol::SetNativePlacementID, &GlobalVariables::SetNativePlacementID)
            .Method(protocol::SetPauseNativePlacementID, &GlobalVariables::SetPauseNativePlacementID)
            .Method(protocol::SetAndroidStore, &GlobalVariables::SetAndroidStore)
            .Method(protocol::SetVersionCode, &GlobalVariables::SetVersionCode)
            .Method(protocol::SetAdMobAppId, &GlobalVariables::SetAdMobAppId)
            .Method(protocol::DisableLog, &GlobalVariables::DisableLog);
    return table;
}

// ---- Tables over the game modes.

std::string_view GlobalVariables::TutorialKey(int mode) {
    if (mode < 0 || mode >= static_cast<int>(Tutorials().size())) return {};
    return Tutorials()[static_cast<size_t>(mode)].key;
}

bool* GlobalVariables::TutorialFlag(int mode) {
    if (mode < 0 || mode >= static_cast<int>(Tutorials().size())) return nullptr;
    return Tutorials()[static_cast<size_t>(mode)].flag;
}

const std::array<int, 5>* GlobalVariables::StarValuesFor(int starDifficulty) {
    switch (starDifficulty) {
        case 0: return &starValuesLevel1;
        case 1: return &starValuesLevel2;
        case 2: return &starValuesLevel3;
        case 3: return &starValuesLevel4;
        case 4: return &starValuesLevel5;
        default: return nullptr;
    }
}

// ---- Start-up.

bool GlobalVariables::IsTabletScreen(int widthPixels, int heightPixels, float dotsPerInch) {
    // A density the device cannot tell (0, negative, not a number) would make every screen huge.
    if (!(dotsPerInch > 0) || !std::isfinite(dotsPerInch) || widthPixels <= 0 || heightPixels <= 0) return false;
    const float width = static_cast<float>(widthPixels) / dotsPerInch;
    const float height = static_cast<float>(heightPixels) / dotsPerInch;
    return std::sqrt(width * width + height * height) >= kTabletDiagonalInches;
}

bool GlobalVariables::IsTablet() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return false;
    const engine::Input& input = engine->input();
    return IsTabletScreen(input.screenWidth(), input.screenHeight(), input.dpi());
}

void GlobalVariables::Awake() {
    engine::AppServices* app = engine::AppServices::Current();

    assetBundleToDownloadIndex = -1;
    if (app) app->SetKeepScreenAwake(true);

    sceneToLoad.clear();
    alreadyEnteredLevelSelectPhase = false;
    playLoadingDepartAnimation = false;
    selectedLevel = 0;
    selectedWorld = 0;
    lastPlayedWorld = 0;
    lastPlayedLevel = 0;
    lastTwoObjects.clear();

    for (auto* table : {&starValuesLevel1, &starValuesLevel2, &starValuesLevel3, &starValuesLevel4, &starValuesLevel5})
        table->fill(0);
    fillStarPrices.fill(0);
    hiddenObjectsByDifficulty.fill(0);

    if (app) {
        applicationID = app->packageIdentifier();
    } else {
        applicationID.clear();
        engine::Log::Warning("No app services: the package identifier is unknown");
    }

    possibleStoryLocationsFromXml.clear();
    ParseXMLForStarValues();

    adMobAppId.clear();

    if (!PlayerPrefs::HasKey(prefs::kAlreadyRated)) {
        for (std::string_view key : {prefs::kAlreadyRated, prefs::kSecondEnter, prefs::kRate1, prefs::kRate2, prefs::kRate3}) PlayerPrefs::SetInt(key, 0);
        PlayerPrefs::Save();
    } else if (PlayerPrefs::GetInt(prefs::kSecondEnter) != 7) {
        PlayerPrefs::SetInt(prefs::kSecondEnter, 7);
        PlayerPrefs::Save();
    }

    if (PlayerPrefs::HasKey(prefs::kNotificationsOn)) {
        notificationsOn = PlayerPrefs::GetInt(prefs::kNotificationsOn) == 1;
    } else {
        notificationsOn = true;
        PlayerPrefs::SetInt(prefs::kNotificationsOn, 1);
        PlayerPrefs::Save();
    }

    if (!PlayerPrefs::HasKey(prefs::kAlreadyLiked)) {
        PlayerPrefs::SetInt(prefs::kAlreadyLiked, 0);
        PlayerPrefs::Save();
    }

    lastPlayedStoryWorld = PlayerPrefs::HasKey(prefs::kLastPlayedStoryWorld) ? PlayerPrefs::GetInt(prefs::kLastPlayedStoryWorld) : -1;
    lastPlayedStoryLevel = PlayerPrefs::HasKey(prefs::kLastPlayedStoryLevel) ? PlayerPrefs::GetInt(prefs::kLastPlayedStoryLevel) : -1;

    isTablet = IsTablet();

    if (!globalVariables) globalVariables = this;
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());

    // Presence is what counts, whatever the value; a flag is never cleared here.
    for (const TutorialEntry& t : Tutorials())
        if (PlayerPrefs::HasKey(t.key)) *t.flag = true;
    if (PlayerPrefs::HasKey(prefs::kFirstStoryCompleted)) firstStoryCompleted = true;

    ReadStoryState();

    SetPlacementIDFromNative();
    SetIsAmazonFromNative();
    SetAdMobAppIDFromNative();
    SetInternetVariable();

    if (app)
        app->SetTargetFrameRate(kTargetFrameRate);
    else
        engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

void GlobalVariables::ReadStoryState() {
    if (PlayerPrefs::HasKey(prefs::kStoryLocations)) {
        const std::string locations = PlayerPrefs::GetString(prefs::kStoryLocations);
        if (locations.empty()) {
            storyLocations.clear();
            choiceXmlNames.clear();
        } else {
            storyLocations = engine::Split(locations, ',');
            choiceXmlNames = engine::Split(PlayerPrefs::GetString(prefs::kChoiceXmls), ',');
            // The two lists are read index by index everywhere; unequal lengths would send the
            // story to a location without a script, or the other way round.
            if (storyLocations.size() != choiceXmlNames.size()) {
                const size_t shorter = std::min(storyLocations.size(), choiceXmlNames.size());
                engine::Log::Warning("Stored story choices do not match: " + std::to_string(storyLocations.size()) +
                                     " locations and " + std::to_string(choiceXmlNames.size()) +
                                     " scripts; keeping the first " + std::to_string(shorter) + " of each");
                storyLocations.resize(shorter);
                choiceXmlNames.resize(shorter);
            }
        }
    } else {
        storyLocations.clear();
        choiceXmlNames.clear();
        PlayerPrefs::SetString(prefs::kStoryLocations, "");
        PlayerPrefs::SetString(prefs::kChoiceXmls, "");
        PlayerPrefs::Save();
    }

    returnedFromGameplay = false;

    if (PlayerPrefs::HasKey(prefs::kConditions)) {
        listOfConditions = SplitList(PlayerPrefs::GetString(prefs::kConditions));
    } else {
        listOfConditions.clear();
        PlayerPrefs::SetString(prefs::kConditions, "");
        PlayerPrefs::Save();
    }

    if (PlayerPrefs::HasKey(prefs::kCompletedXMLs)) {
        // No test for the empty text: it gives one empty entry, which no script name equals.
        completedStoryXMLs = engine::Split(PlayerPrefs::GetString(prefs::kCompletedXMLs), ',');
    } else {
        completedStoryXMLs.clear();
        PlayerPrefs::SetString(prefs::kCompletedXMLs, "");
        PlayerPrefs::Save();
    }
}

void GlobalVariables::ParseXMLForStarValues() {
    for (auto* table : {&levelTypes, &levelFlipes, &levelLocations, &levelPoints, &levelStars, &levelStarsDifficulty})
        table->clear();
    storyLevelXmls.clear();
    worldRequirements.clear();
    totalPlayerStars = 0;
    worldLevelUnlock.clear();
    playWorldUnlockedOnStart = false;

    std::string error;
    std::optional<LevelConfiguration> configuration;
    if (const auto text = engine::Resources::LoadText(kConfigurationResource))
        configuration = LevelConfiguration::Parse(*text, &error);
    else
        error = "the resource is missing";
    if (!configuration) {
        // Nothing of the player's progress is touched: the keys stay as they are for a build
        // that can read its configuration again.
        configurationError = "The game's configuration " + std::string(kConfigurationResource) +
                             " cannot be read (" + error + "); the game cannot start";
        engine::Log::Error(configurationError);
        coins = PlayerPrefs::GetInt(prefs::kCoins);
        SetApkVersionCodeNative();
        return;
    }
    configurationError.clear();
    const LevelConfiguration& c = *configuration;

    starValuesLevel1 = c.starValues[0];
    starValuesLevel2 = c.starValues[1];
    starValuesLevel3 = c.starValues[2];
    starValuesLevel4 = c.starValues[3];
    starValuesLevel5 = c.starValues[4];
    basicPointsValue = c.basicPointsValue;
    numberOfOfferedObjectsForSearching = c.numberOfOfferedObjectsForSearching;
    numberOfOfferedObjectsForSearching2 = c.numberOfOfferedObjectsForSearching2;
    numberOfOfferedObjectsForSearching3 = c.numberOfOfferedObjectsForSearching3;
    hintCountDownTime = c.hintCountDownTime;
    timeAttackModeTime = c.timeAttackModeTime;
    hintCost = c.hintCost;
    maxBonusMultiplier = c.maxBonusMultiplier;
    bonusTime = c.bonusTime;
    coinsForWatchedVideo = c.coinsForWatchedVideo;
    coinsForFacebookPageLike = c.coinsForFacebookPageLike;
    mainCharacterName = c.mainCharacterName;
    fillStarPrices = c.fillStarPrices;
    hiddenObjectsByDifficulty = c.hiddenObjectsByDifficulty;

    if (PlayerPrefs::HasKey(prefs::kCoins)) {
        coins = PlayerPrefs::GetInt(prefs::kCoins);
    } else {
        if (!c.startCoins)
            engine::Log::Warning("The configuration gives no start coins; the player starts with none");
        coins = c.startCoins.value_or(0);
        PlayerPrefs::SetInt(prefs::kCoins, coins);
        PlayerPrefs::Save();
    }

    int storedStars = 0;
    for (int w = 0; w < static_cast<int>(c.worlds.size()); ++w) MergeWorldProgress(w, c, storedStars);

    OpenWorldAlreadyEarned(storedStars);

    for (size_t w = 0; w < levelStars.size(); ++w)
        for (size_t l = 0; l < levelStars[w].size(); ++l)
            if (levelStars[w][l] >= 1 && levelTypes[w][l] != kStoryMode) totalPlayerStars += levelStars[w][l];

    SetApkVersionCodeNative();
}

void GlobalVariables::MergeWorldProgress(int w, const LevelConfiguration& configuration, int& storedStars) {
    const auto& levels = configuration.worlds[static_cast<size_t>(w)].levels;
    const int n = static_cast<int>(levels.size());

    levelTypes.emplace_back();
    levelFlipes.emplace_back();
    levelLocations.emplace_back();
    storyLevelXmls.emplace_back();
    levelStarsDifficulty.emplace_back();
    for (const auto& level : levels) {
        levelTypes.back().push_back(level.gameMode);
        levelFlipes.back().push_back(level.flip);
        levelLocations.back().push_back(level.location);
        if (level.isBranchPoint()) possibleStoryLocationsFromXml.push_back(level.locationField);
        storyLevelXmls.back().push_back(level.story);
        levelStarsDifficulty.back().push_back(level.starDifficulty);
    }

    const std::string difficultiesKey = prefs::DifficultiesKey(w);
    if (!PlayerPrefs::HasKey(difficultiesKey)) {
        PlayerPrefs::SetString(difficultiesKey, LevelRecords::FirstStartDifficulties(n));
        PlayerPrefs::Save();
    } else {
        // One value per level, whatever the store holds: an update's new levels start at 0, and
        // so does a value that cannot be read.
        bool changed = false;
        const auto difficulties = LevelRecords::ReadDifficulties(PlayerPrefs::GetString(difficultiesKey), n, changed);
        if (changed) {
            PlayerPrefs::SetString(difficultiesKey, LevelRecords::FormatDifficulties(difficulties));
            PlayerPrefs::Save();
        }
    }

    const std::string starsKey = prefs::StarsPointsKey(w);
    std::vector<LevelRecords::Record> records;
    if (PlayerPrefs::HasKey(starsKey)) {
        LevelRecords::ReadReport report;
        records = LevelRecords::ReadStarsPoints(PlayerPrefs::GetString(starsKey), w, n, report);
        if (!report.unreadableRecords.empty())
            engine::Log::Warning("Stored progress of world " + engine::FormatInt(w) + ": the records of level(s) " +
                                 ListOfLevels(report.unreadableRecords) +
                                 " cannot be read; those levels start as on a first start");
        if (report.ignoredRecords > 0)
            engine::Log::Warning("Stored progress of world " + engine::FormatInt(w) + " holds " +
                                 engine::FormatInt(report.ignoredRecords) + " record(s) more than its " +
                                 engine::FormatInt(n) + " levels; they are ignored");
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].stars >= 1 && levels[i].gameMode != kStoryMode) storedStars += records[i].stars;
        if (static_cast<int>(records.size()) < n) {
            LevelRecords::ExtendForAddedLevels(records, n);
            PlayerPrefs::SetString(starsKey, LevelRecords::FormatStarsPoints(records));
            PlayerPrefs::Save();
        }
    } else {
        records = LevelRecords::FirstStartRecords(w, n);
        PlayerPrefs::SetString(starsKey, LevelRecords::FormatStarsPoints(records));
        PlayerPrefs::Save();
    }
    levelPoints.emplace_back();
    levelStars.emplace_back();
    for (const auto& record : records) {
        levelPoints.back().push_back(record.points);
        levelStars.back().push_back(record.stars);
    }

    worldRequirements.push_back(configuration.worlds[static_cast<size_t>(w)].starsRequirement);
}

void GlobalVariables::OpenWorldAlreadyEarned(int storedStars) {
    // Only the first locked world is tested; a later one waits for the results to open it.
    for (size_t i = 1; i < levelStars.size(); ++i) {
        if (levelStars[i].empty() || levelStars[i][0] != -1) continue;
        if (storedStars >= worldRequirements[i]) {
            levelStars[i][0] = 0;
            worldLevelUnlock = engine::FormatInt(static_cast<int64_t>(i)) + "_1#0_1";
            playWorldUnlockedOnStart = true;
            SaveLevelPointsAndStarsToPrefs();
        }
        return;
    }
}

// ---- Saving operations.

void GlobalVariables::SaveLevelPointsAndStarsToPrefs() {
    // Every world in one save: a kill between two worlds would keep half of an unlock.
    PlayerPrefs::OneSave oneSave;
    for (size_t w = 0; w < levelPoints.size(); ++w) {
        const std::vector<int> noStars;
        const std::vector<int>& stars = w < levelStars.size() ? levelStars[w] : noStars;
        PlayerPrefs::SetString(prefs::StarsPointsKey(static_cast<int>(w)), LevelRecords::FormatStarsPoints(levelPoints[w], stars));
        PlayerPrefs::Save();
    }
}

void GlobalVariables::SaveStoryLocationsAndXmls() {
    // Index by index over the locations: a script without its location is never written.
    std::vector<std::string> scripts;
    for (size_t i = 0; i < storyLocations.size() && i < choiceXmlNames.size(); ++i) scripts.push_back(choiceXmlNames[i]);
    std::vector<std::string> locations(storyLocations.begin(), storyLocations.begin() + static_cast<long>(scripts.size()));
    if (storyLocations.size() != choiceXmlNames.size())
        engine::Log::Warning("The story's branch lists differ in length (" + engine::FormatInt(static_cast<int>(storyLocations.size())) +
                             " locations, " + engine::FormatInt(static_cast<int>(choiceXmlNames.size())) +
                             " scripts); only the first " + engine::FormatInt(static_cast<int>(scripts.size())) + " pairs are saved");
    PlayerPrefs::SetString(prefs::kStoryLocations, JoinList(locations));
    PlayerPrefs::SetString(prefs::kChoiceXmls, JoinList(scripts));
    PlayerPrefs::Save();
}

void GlobalVariables::SaveConditions() {
    if (StoryOutcome* story = StoryOutcome::Current())
        listOfConditions = story->TemporaryConditions();
    else
        engine::Log::Warning("No story player to take the conditions from; the saved ones stay");
    PlayerPrefs::SetString(prefs::kConditions, JoinList(listOfConditions));
    PlayerPrefs::Save();
}

void GlobalVariables::SaveCompletedStoryXMLs() {
    PlayerPrefs::SetString(prefs::kCompletedXMLs, JoinList(completedStoryXMLs));
    PlayerPrefs::Save();
}

// ---- Requests to the plug-in.

void GlobalVariables::SetApkVersionCodeNative() {
    if (!NativeRequests::Send(protocol::SetApkVersionCodeNative)) gameVersionCode = kFailedVersionCode;
}

void GlobalVariables::SetPlacementIDFromNative() { NativeRequests::Send(protocol::GetNativePlacementID); }

void GlobalVariables::SetIsAmazonFromNative() { NativeRequests::Send(protocol::CheckAndroidStore); }

void GlobalVariables::SetAdMobAppIDFromNative() { NativeRequests::Send(protocol::SetAdMobAppIdRequest); }

void GlobalVariables::SetInternetVariable() {
    if (const auto available = NativeRequests::SendBool(protocol::IsNetworkAvailable)) {
        isInternetAvailable = *available;
    } else {
        isInternetAvailable = false;
        engine::Log::Warning("Error Contacting Android!");
    }
}

void GlobalVariables::OnApplicationPause(bool paused) {
    // Only a return from the background asks again: the network may have changed meanwhile.
    if (!paused) SetInternetVariable();
}

// ---- Analytics.

void GlobalVariables::FlurryEvent(const std::string& eventName, const std::string& key, const std::string& parameter) {
    NativeRequests::Send(protocol::FlurryEvent, {eventName + "#" + key + "#" + parameter});
}

void GlobalVariables::LevelUnlockedFlurryEvent(const std::string& eventName, int world, int level) {
    NativeRequests::Send(protocol::LevelUnlockedFlurryEvent,
                         {eventName + "#World," + engine::FormatInt(world) + "#Level," + engine::FormatInt(level)});
}

void GlobalVariables::FlurryEvent(const std::string& eventName) {
    NativeRequests::Send(protocol::FlurryEventEmpty, {eventName});
}

// ---- Messages from the plug-in.

// The plug-in's answers overwrite their field whatever they hold: an empty answer is an answer
// too (an empty store text is the ordinary store), and only the log says it was empty.
void GlobalVariables::SetNativePlacementID(const std::string& identifier) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetNativePlacementID, identifier);
    if (identifier.empty()) engine::Log::Warning("SetNativePlacementID with an empty identifier");
    nativeAdPlacementID = identifier;
}

void GlobalVariables::SetPauseNativePlacementID(const std::string& identifier) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetPauseNativePlacementID, identifier);
    if (identifier.empty()) engine::Log::Warning("SetPauseNativePlacementID with an empty identifier");
    pauseNativeAdPlacementID = identifier;
}

void GlobalVariables::SetAndroidStore(const std::string& isAmazonText) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetAndroidStore, isAmazonText);
    // Exactly "true": "True", "TRUE" or an empty text leave the ordinary-store edition in force.
    isAmazon = isAmazonText == "true";
}

void GlobalVariables::SetVersionCode(const std::string& versionCode) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetVersionCode, versionCode);
    if (const auto code = NativeMessageText::ReadVersionCode(versionCode))
        gameVersionCode = *code;
    else
        engine::Log::Warning("SetVersionCode \"" + versionCode + "\" is not a version code; keeping " +
                             engine::FormatInt(gameVersionCode));
}

void GlobalVariables::SetAdMobAppId(const std::string& identifier) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetAdMobAppId, identifier);
    adMobAppId = identifier;
    // The ads cannot start without an identifier; the next answer may bring one.
    if (identifier.empty()) {
        engine::Log::Warning("SetAdMobAppId with an empty identifier; the ads are not started");
        return;
    }
    if (engine::MobileAds* ads = engine::MobileAds::Current()) ads->Initialise(adMobAppId);
}

void GlobalVariables::DisableLog(const std::string& ignored) {
    NativeRequests::NoteMessage(kObjectName, protocol::DisableLog, ignored);
    engine::Log::SetEnabled(false);
}

// ---- Tests.

void GlobalVariables::ResetStatics() {
    selectedWorld = selectedLevel = gameMode = locationIndex = 0;
    sceneToLoad.clear();
    assetBundleToDownloadIndex = 0;
    lastPlayedWorld = lastPlayedLevel = 0;
    lastTwoObjects.clear();
    returnedFromGameplay = playLoadingDepartAnimation = alreadyEnteredLevelSelectPhase = false;
    worldLevelUnlock.clear();
    playWorldUnlockedOnStart = false;
    for (auto* table : {&levelTypes, &levelFlipes, &levelLocations, &levelPoints, &levelStars, &levelStarsDifficulty})
        table->clear();
    storyLevelXmls.clear();
    worldRequirements.clear();
    totalPlayerStars = 0;
    for (auto* table : {&starValuesLevel1, &starValuesLevel2, &starValuesLevel3, &starValuesLevel4, &starValuesLevel5})
        table->fill(0);
    fillStarPrices.fill(0);
    hiddenObjectsByDifficulty.fill(0);
    basicPointsValue = numberOfOfferedObjectsForSearching = numberOfOfferedObjectsForSearching2 =
        numberOfOfferedObjectsForSearching3 = 0;
    hintCountDownTime = timeAttackModeTime = 0;
    hintCost = maxBonusMultiplier = bonusTime = coinsForWatchedVideo = coinsForFacebookPageLike = 0;
    mainCharacterName.clear();
    configurationError.clear();
    coins = 0;
    storyLocations.clear();
    choiceXmlNames.clear();
    listOfConditions.clear();
    completedStoryXMLs.clear();
    lastPlayedStoryWorld = lastPlayedStoryLevel = 0;
    firstStoryCompleted = false;
    possibleStoryLocationsFromXml.clear();
    for (const TutorialEntry& t : Tutorials()) *t.flag = false;
    notificationsOn = false;
    applicationID.clear();
    isTablet = isAmazon = false;
    gameVersionCode = gameVersionFromXML = 0;
    isInternetAvailable = false;
    adMobAppId.clear();
    nativeAdPlacementID = std::string(kDefaultPlacementId);
    pauseNativeAdPlacementID = std::string(kDefaultPlacementId);
    globalVariables = nullptr;
}

}  // namespace game
