/*
 * Fills the blackboard at start-up and writes parts of it back to the preferences. Awake resets
 * the session values, ParseXMLForStarValues merges the built-in configuration with the stored
 * progress world by world, and ReadStoryState restores the story lists. Requests then go to the
 * plug-in, which answers through the methods registered by name in StaticTable. The values live in
 * the static `state`, so other code reads them without the component. The order counts: lists are
 * cleared before the parse appends to them, and the worlds are merged before the unlock test and
 * the star total read them.
 */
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
#include "game/state/ProgressRules.h"
#include "game/state/LevelRecords.h"
#include "game/state/NativeMessageText.h"
#include "game/state/NativeRequests.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/StoryOutcome.h"
#include "protocol/PluginProtocol.h"

namespace game {

using engine::PlayerPrefs;

GameState GlobalVariables::state;
engine::Ref<GlobalVariables> GlobalVariables::globalVariables;

namespace {

// Compared with >=, so a screen of exactly this diagonal counts as a tablet.
constexpr float kTabletDiagonalInches = 6.0f;

// Pairs a preference key with the address of its flag inside the static state. The address stays
// good for the whole run, because `state` is assigned to but never moved.
struct TutorialEntry {
    std::string_view key;
    bool* flag;
};

// The position in the array is the game mode: TutorialKey and TutorialFlag index it directly, so
// reordering the entries would give modes each other's flags.
const std::array<TutorialEntry, 10>& Tutorials() {
    static const std::array<TutorialEntry, 10> tutorials = {{
        {prefs::kTutorialCompletedRegular, &GlobalVariables::state.tutorials.tutorialCompletedRegular},
        {prefs::kTutorialCompletedTimeAttack, &GlobalVariables::state.tutorials.tutorialCompletedTimeAttack},
        {prefs::kTutorialCompletedPictures, &GlobalVariables::state.tutorials.tutorialCompletedPictures},
        {prefs::kTutorialCompletedSilhouettes, &GlobalVariables::state.tutorials.tutorialCompletedSilhouettes},
        {prefs::kTutorialCompletedAnagram, &GlobalVariables::state.tutorials.tutorialCompletedAnagram},
        {prefs::kTutorialCompletedFlashlight, &GlobalVariables::state.tutorials.tutorialCompletedFlashlight},
        {prefs::kTutorialCompletedSceneParts, &GlobalVariables::state.tutorials.tutorialCompletedSceneParts},
        {prefs::kTutorialCompletedFindTheDifference, &GlobalVariables::state.tutorials.tutorialCompletedFindTheDifference},
        {prefs::kTutorialCompletedMosaicGame, &GlobalVariables::state.tutorials.tutorialCompletedMosaicGame},
        {prefs::kTutorialCompletedMemoryGame, &GlobalVariables::state.tutorials.tutorialCompletedMemoryGame},
    }};
    return tutorials;
}


// Items must hold no comma, since reading splits the text at each one.
std::string JoinList(const std::vector<std::string>& items) { return engine::Join(items, ","); }

// A stored list: "" is the empty list.
std::vector<std::string> SplitList(const std::string& text) {
    // Without this test Split would turn the empty text into a list of one empty entry.
    if (text.empty()) return {};
    return engine::Split(text, ',');
}

// Formats level indexes for a log line: 3 and 7 become "3, 7", and an empty list becomes the empty
// text.
std::string ListOfLevels(const std::vector<int>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? ", " : "") + engine::FormatInt(levels[i]);
    return text;
}

}  // namespace

// Makes the handlers callable under their protocol names; a message whose handler is not
// registered here would find no method. The table is built on the first call and shared
// afterwards.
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
    // A mode outside 0 to 9 gives an empty key here and a null flag in TutorialFlag, so callers
    // must test for that before they use the result.
    if (mode < 0 || mode >= static_cast<int>(Tutorials().size())) return {};
    return Tutorials()[static_cast<size_t>(mode)].key;
}

bool* GlobalVariables::TutorialFlag(int mode) {
    if (mode < 0 || mode >= static_cast<int>(Tutorials().size())) return nullptr;
    return Tutorials()[static_cast<size_t>(mode)].flag;
}

// Difficulty counts from 0 while the tables count from 1: difficulty 2 gives starValuesLevel3.
// Anything outside 0 to 4 gives null. The pointer leads into the live configuration, so it shows
// later changes too.
const std::array<int, 5>* GlobalVariables::StarValuesFor(int starDifficulty) {
    switch (starDifficulty) {
        case 0: return &state.configuration.starValuesLevel1;
        case 1: return &state.configuration.starValuesLevel2;
        case 2: return &state.configuration.starValuesLevel3;
        case 3: return &state.configuration.starValuesLevel4;
        case 4: return &state.configuration.starValuesLevel5;
        default: return nullptr;
    }
}

// ---- Start-up.

bool GlobalVariables::IsTabletScreen(int widthPixels, int heightPixels, float dotsPerInch) {
    // A density the device cannot tell (0, negative, not a number) would make every screen huge.
    if (!(dotsPerInch > 0) || !std::isfinite(dotsPerInch) || widthPixels <= 0 || heightPixels <= 0) return false;
    // For example, 1920 x 1200 pixels at 320 dots per inch is 6 x 3.75 inches, a diagonal of about
    // 7.1, hence a tablet; 1920 x 1080 at 480 is 4 x 2.25 inches, about 4.6, hence none.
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

// Runs the whole start-up in one pass. It works without app services, then leaving the package
// identifier empty and setting the frame rate through the engine's clock instead. Values of the
// session are reset here even if an earlier component had filled them, while stored progress is
// only read or completed.
void GlobalVariables::Awake() {
    engine::AppServices* app = engine::AppServices::Current();

    state.selection.assetBundleToDownloadIndex = -1;
    if (app) app->SetKeepScreenAwake(true);

    state.selection.sceneToLoad.clear();
    state.flow.alreadyEnteredLevelSelectPhase = false;
    state.flow.playLoadingDepartAnimation = false;
    state.selection.selectedLevel = 0;
    state.selection.selectedWorld = 0;
    state.selection.lastPlayedWorld = 0;
    state.selection.lastPlayedLevel = 0;
    state.selection.lastTwoObjects.clear();

    // Zeroed before the parse: when the configuration cannot be read, the parse returns before it
    // fills these tables, and values of an earlier start would otherwise remain.
    for (auto* table : {&state.configuration.starValuesLevel1, &state.configuration.starValuesLevel2, &state.configuration.starValuesLevel3, &state.configuration.starValuesLevel4, &state.configuration.starValuesLevel5})
        table->fill(0);
    state.configuration.fillStarPrices.fill(0);
    state.configuration.hiddenObjectsByDifficulty.fill(0);

    if (app) {
        state.platform.applicationID = app->packageIdentifier();
    } else {
        state.platform.applicationID.clear();
        engine::Log::Warning("No app services: the package identifier is unknown");
    }

    // The parse appends to this list without clearing it, so a second start in the same process
    // would double the entries.
    state.story.possibleStoryLocationsFromXml.clear();
    ParseXMLForStarValues();

    // Emptied before SetAdMobAppIDFromNative asks for it further down, so that an answer is not
    // wiped.
    state.platform.adMobAppId.clear();

    // On the first start all five keys are written as 0. The next start finds kAlreadyRated
    // present and kSecondEnter different from 7, and writes 7; later starts find the 7 and write
    // nothing.
    if (!PlayerPrefs::HasKey(prefs::kAlreadyRated)) {
        for (std::string_view key : {prefs::kAlreadyRated, prefs::kSecondEnter, prefs::kRate1, prefs::kRate2, prefs::kRate3}) PlayerPrefs::SetInt(key, 0);
        PlayerPrefs::Save();
    } else if (PlayerPrefs::GetInt(prefs::kSecondEnter) != 7) {
        PlayerPrefs::SetInt(prefs::kSecondEnter, 7);
        PlayerPrefs::Save();
    }

    if (PlayerPrefs::HasKey(prefs::kNotificationsOn)) {
        // Only a stored 1 reads as on; a missing key means on as well, and is then stored as 1.
        state.settings.notificationsOn = PlayerPrefs::GetInt(prefs::kNotificationsOn) == 1;
    } else {
        state.settings.notificationsOn = true;
        PlayerPrefs::SetInt(prefs::kNotificationsOn, 1);
        PlayerPrefs::Save();
    }

    if (!PlayerPrefs::HasKey(prefs::kAlreadyLiked)) {
        PlayerPrefs::SetInt(prefs::kAlreadyLiked, 0);
        PlayerPrefs::Save();
    }

    // -1 marks a missing key, because 0 is the index of the first world and of the first level.
    state.story.lastPlayedStoryWorld = PlayerPrefs::HasKey(prefs::kLastPlayedStoryWorld) ? PlayerPrefs::GetInt(prefs::kLastPlayedStoryWorld) : -1;
    state.story.lastPlayedStoryLevel = PlayerPrefs::HasKey(prefs::kLastPlayedStoryLevel) ? PlayerPrefs::GetInt(prefs::kLastPlayedStoryLevel) : -1;

    state.platform.isTablet = IsTablet();

    // The first living component keeps this place; a later one still runs its Awake but does not
    // replace it.
    if (!globalVariables) globalVariables = this;
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());

    // Presence is what counts, whatever the value; a flag is never cleared here.
    for (const TutorialEntry& t : Tutorials())
        if (PlayerPrefs::HasKey(t.key)) *t.flag = true;
    if (PlayerPrefs::HasKey(prefs::kFirstStoryCompleted)) state.story.firstStoryCompleted = true;

    ReadStoryState();

    // Sent after the resets and the reads above. Three of these requests are answered by messages
    // to the handlers below, while the network state comes back as the result of its own call.
    SetPlacementIDFromNative();
    SetIsAmazonFromNative();
    SetAdMobAppIDFromNative();
    SetInternetVariable();

    if (app)
        app->SetTargetFrameRate(kTargetFrameRate);
    else
        engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

// Restores the story lists from the preferences. A key that is missing is stored as the empty
// text, so that later starts find it. Locations and scripts are one list of pairs kept under two
// keys, and only the locations key decides whether they are read.
void GlobalVariables::ReadStoryState() {
    if (PlayerPrefs::HasKey(prefs::kStoryLocations)) {
        const std::string locations = PlayerPrefs::GetString(prefs::kStoryLocations);
        if (locations.empty()) {
            // The empty text must be caught before Split, which would make one pair with an empty
            // location out of it.
            state.story.storyLocations.clear();
            state.story.choiceXmlNames.clear();
        } else {
            state.story.storyLocations = engine::Split(locations, ',');
            state.story.choiceXmlNames = engine::Split(PlayerPrefs::GetString(prefs::kChoiceXmls), ',');
            // The two lists are read index by index everywhere; unequal lengths would send the
            // story to a location without a script, or the other way round.
            if (state.story.storyLocations.size() != state.story.choiceXmlNames.size()) {
                // With locations 4, 7, 9 and two scripts, shorter is 2 and location 9 is dropped.
                // Only the lists in memory are cut; the stored texts stay until
                // SaveStoryLocationsAndXmls writes them.
                const size_t shorter = std::min(state.story.storyLocations.size(), state.story.choiceXmlNames.size());
                engine::Log::Warning("Stored story choices do not match: " + std::to_string(state.story.storyLocations.size()) +
                                     " locations and " + std::to_string(state.story.choiceXmlNames.size()) +
                                     " scripts; keeping the first " + std::to_string(shorter) + " of each");
                state.story.storyLocations.resize(shorter);
                state.story.choiceXmlNames.resize(shorter);
            }
        }
    } else {
        state.story.storyLocations.clear();
        state.story.choiceXmlNames.clear();
        PlayerPrefs::SetString(prefs::kStoryLocations, "");
        PlayerPrefs::SetString(prefs::kChoiceXmls, "");
        PlayerPrefs::Save();
    }

    state.flow.returnedFromGameplay = false;

    if (PlayerPrefs::HasKey(prefs::kConditions)) {
        state.story.listOfConditions = SplitList(PlayerPrefs::GetString(prefs::kConditions));
    } else {
        state.story.listOfConditions.clear();
        PlayerPrefs::SetString(prefs::kConditions, "");
        PlayerPrefs::Save();
    }

    if (PlayerPrefs::HasKey(prefs::kCompletedXMLs)) {
        // No test for the empty text: it gives one empty entry, which no script name equals.
        state.story.completedStoryXMLs = engine::Split(PlayerPrefs::GetString(prefs::kCompletedXMLs), ',');
    } else {
        state.story.completedStoryXMLs.clear();
        PlayerPrefs::SetString(prefs::kCompletedXMLs, "");
        PlayerPrefs::Save();
    }
}

// Rebuilds the level tables from the configuration and the stored progress. A configuration that
// cannot be read leaves the level tables empty and configurationError set, which callers have to
// check before they index a world.
void GlobalVariables::ParseXMLForStarValues() {
    // MergeWorldProgress appends one entry per world, so the tables must start empty for the
    // position to equal the world's number.
    for (auto* table : {&state.levels.levelTypes, &state.levels.levelFlipes, &state.levels.levelLocations, &state.levels.levelPoints, &state.levels.levelStars, &state.levels.levelStarsDifficulty})
        table->clear();
    state.levels.storyLevelXmls.clear();
    state.levels.worldRequirements.clear();
    state.levels.totalPlayerStars = 0;
    state.flow.worldLevelUnlock.clear();
    state.flow.playWorldUnlockedOnStart = false;

    std::string error;
    std::optional<LevelConfiguration> configuration;
    // A missing resource and a text that does not parse both leave `configuration` empty; they
    // differ only in the reason logged.
    if (const auto text = engine::Resources::LoadText(kConfigurationResource))
        configuration = LevelConfiguration::Parse(*text, &error);
    else
        error = "the resource is missing";
    if (!configuration) {
        // Nothing of the player's progress is touched: the keys stay as they are for a build
        // that can read its configuration again.
        state.configuration.configurationError = "The game's configuration " + std::string(kConfigurationResource) +
                             " cannot be read (" + error + "); the game cannot start";
        engine::Log::Error(state.configuration.configurationError);
        // The coins do not depend on the configuration, so they are still loaded; with no worlds
        // in the tables, SaveLevelPointsAndStarsToPrefs has no records to overwrite.
        state.progress.coins = PlayerPrefs::GetInt(prefs::kCoins);
        SetApkVersionCodeNative();
        return;
    }
    state.configuration.configurationError.clear();
    const LevelConfiguration& c = *configuration;

    state.configuration.starValuesLevel1 = c.starValues[0];
    state.configuration.starValuesLevel2 = c.starValues[1];
    state.configuration.starValuesLevel3 = c.starValues[2];
    state.configuration.starValuesLevel4 = c.starValues[3];
    state.configuration.starValuesLevel5 = c.starValues[4];
    // Assigns the TuningValues base part alone; the star tables and configurationError belong to
    // the derived struct and keep what was set above.
    static_cast<TuningValues&>(state.configuration) = c;

    // Start coins are given only while no balance is stored. A stored 0 stays 0, so spending
    // everything does not bring them back.
    if (PlayerPrefs::HasKey(prefs::kCoins)) {
        state.progress.coins = PlayerPrefs::GetInt(prefs::kCoins);
    } else {
        if (!c.startCoins)
            engine::Log::Warning("The configuration gives no start coins; the player starts with none");
        state.progress.coins = c.startCoins.value_or(0);
        PlayerPrefs::SetInt(prefs::kCoins, state.progress.coins);
        PlayerPrefs::Save();
    }

    int storedStars = 0;
    // Worlds must be merged in rising order, because each call appends its entries at the end of
    // the tables.
    for (int w = 0; w < static_cast<int>(c.worlds.size()); ++w) MergeWorldProgress(w, c, storedStars);

    // Needs the sum over all worlds, so it follows the loop; it precedes the total so that the
    // total sees the levels as they now stand.
    OpenWorldAlreadyEarned(storedStars);

    state.levels.totalPlayerStars +=
        rules::TotalStars({state.levels.levelStars, state.levels.levelTypes, state.levels.worldRequirements});

    SetApkVersionCodeNative();
}

// Adds world w to every table: types, flips, locations, scripts and difficulties of the levels
// come from the configuration, points and stars from the store. Missing or short stored texts are
// completed and written back at once. Stars won are added to storedStars, which the caller carries
// from world to world.
void GlobalVariables::MergeWorldProgress(int w, const LevelConfiguration& configuration, int& storedStars) {
    const auto& levels = configuration.worlds[static_cast<size_t>(w)].levels;
    const int n = static_cast<int>(levels.size());

    state.levels.levelTypes.emplace_back();
    state.levels.levelFlipes.emplace_back();
    state.levels.levelLocations.emplace_back();
    state.levels.storyLevelXmls.emplace_back();
    state.levels.levelStarsDifficulty.emplace_back();
    for (const auto& level : levels) {
        state.levels.levelTypes.back().push_back(level.gameMode);
        state.levels.levelFlipes.back().push_back(level.flip);
        state.levels.levelLocations.back().push_back(level.location);
        // Kept as the text of the location field, since a branch point has its location settled by
        // the story; the entries of all worlds go into one list.
        if (level.isBranchPoint()) state.story.possibleStoryLocationsFromXml.push_back(level.locationField);
        state.levels.storyLevelXmls.back().push_back(level.story);
        state.levels.levelStarsDifficulty.back().push_back(level.starDifficulty);
    }

    const std::string difficultiesKey = prefs::DifficultiesKey(w);
    if (!PlayerPrefs::HasKey(difficultiesKey)) {
        PlayerPrefs::SetString(difficultiesKey, LevelRecords::FirstStartDifficulties(n));
        PlayerPrefs::Save();
    } else {
        // One value per level, whatever the store holds: an update's new levels start at 0, and
        // so does a value that cannot be read.
        bool changed = false;
        // `changed` reports whether the stored text had to be corrected, so an intact one causes
        // no write.
        const auto difficulties = LevelRecords::ReadDifficulties(PlayerPrefs::GetString(difficultiesKey), n, changed);
        if (changed) {
            PlayerPrefs::SetString(difficultiesKey, LevelRecords::FormatDifficulties(difficulties));
            PlayerPrefs::Save();
        }
    }

    const std::string starsKey = prefs::StarsPointsKey(w);
    std::vector<LevelRecords::Record> records;
    if (PlayerPrefs::HasKey(starsKey)) {
        // The report separates two cases: records that could not be read and were replaced, and
        // records beyond the world's n levels, which are left out. Both are only logged here.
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
        // Levels with stars 3, 0, -1 and a story level with 5 add 3: locked and starless levels
        // and story levels do not count. Indexing `levels` relies on ReadStarsPoints returning at
        // most n records.
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].stars >= 1 && levels[i].gameMode != kStoryMode) storedStars += records[i].stars;
        // An update may have added levels: 18 stored records for 20 levels are extended by two and
        // stored again. The sum above is already taken, so the new records do not enter it.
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
    // Points and stars are filled from the same records, which keeps both lists of a world equally
    // long.
    state.levels.levelPoints.emplace_back();
    state.levels.levelStars.emplace_back();
    for (const auto& record : records) {
        state.levels.levelPoints.back().push_back(record.points);
        state.levels.levelStars.back().push_back(record.stars);
    }

    state.levels.worldRequirements.push_back(configuration.worlds[static_cast<size_t>(w)].starsRequirement);
}

// Opens a world whose requirement the stored stars already meet, such as after an update that
// added it. If world 1 is locked, requires 20 stars and 21 are stored, its first level goes from
// -1 to 0 and the pending unlock becomes "1_1#0_1". With 19 stars nothing changes.
void GlobalVariables::OpenWorldAlreadyEarned(int storedStars) {
    // Only the first locked world is tested; a later one waits for the results to open it.
    for (size_t i = 1; i < state.levels.levelStars.size(); ++i) {
        // A world counts as locked when its first level is; one without levels is passed over,
        // which also keeps the index 0 valid.
        if (state.levels.levelStars[i].empty() || state.levels.levelStars[i][0] != -1) continue;
        if (storedStars >= state.levels.worldRequirements[i]) {
            // Only the first level opens; the others keep their stored state.
            state.levels.levelStars[i][0] = 0;
            state.flow.worldLevelUnlock = engine::FormatInt(static_cast<int64_t>(i)) + "_1#0_1";
            state.flow.playWorldUnlockedOnStart = true;
            SaveLevelPointsAndStarsToPrefs();
        }
        // Reached whether or not the world was opened, which ends the search at the first locked
        // one.
        return;
    }
}

// ---- Saving operations.

void GlobalVariables::SaveLevelPointsAndStarsToPrefs() {
    // Every world in one save: a kill between two worlds would keep half of an unlock.
    PlayerPrefs::OneSave oneSave;
    for (size_t w = 0; w < state.levels.levelPoints.size(); ++w) {
        const std::vector<int> noStars;
        // Should the stars have fewer worlds than the points, the world is formatted with an empty
        // star list instead of reading past the end.
        const std::vector<int>& stars = w < state.levels.levelStars.size() ? state.levels.levelStars[w] : noStars;
        PlayerPrefs::SetString(prefs::StarsPointsKey(static_cast<int>(w)), LevelRecords::FormatStarsPoints(state.levels.levelPoints[w], stars));
        PlayerPrefs::Save();
    }
}

void GlobalVariables::SaveStoryLocationsAndXmls() {
    // Index by index over the locations: a script without its location is never written.
    std::vector<std::string> scripts;
    // Stops at the shorter list: three locations and two scripts give two pairs, and the next line
    // cuts the locations to the same count. The lists in memory keep their lengths.
    for (size_t i = 0; i < state.story.storyLocations.size() && i < state.story.choiceXmlNames.size(); ++i) scripts.push_back(state.story.choiceXmlNames[i]);
    std::vector<std::string> locations(state.story.storyLocations.begin(), state.story.storyLocations.begin() + static_cast<long>(scripts.size()));
    if (state.story.storyLocations.size() != state.story.choiceXmlNames.size())
        engine::Log::Warning("The story's branch lists differ in length (" + engine::FormatInt(static_cast<int>(state.story.storyLocations.size())) +
                             " locations, " + engine::FormatInt(static_cast<int>(state.story.choiceXmlNames.size())) +
                             " scripts); only the first " + engine::FormatInt(static_cast<int>(scripts.size())) + " pairs are saved");
    PlayerPrefs::SetString(prefs::kStoryLocations, JoinList(locations));
    PlayerPrefs::SetString(prefs::kChoiceXmls, JoinList(scripts));
    PlayerPrefs::Save();
}

void GlobalVariables::SaveConditions() {
    // Takes over the conditions of the running story. Without a story player the present list is
    // written again unchanged.
    if (StoryOutcome* story = StoryOutcome::Current())
        state.story.listOfConditions = story->TemporaryConditions();
    else
        engine::Log::Warning("No story player to take the conditions from; the saved ones stay");
    PlayerPrefs::SetString(prefs::kConditions, JoinList(state.story.listOfConditions));
    PlayerPrefs::Save();
}

void GlobalVariables::SaveCompletedStoryXMLs() {
    // An empty store reads back as one empty entry; with a script "a" added, the list is saved as
    // ",a" and reads back the same.
    PlayerPrefs::SetString(prefs::kCompletedXMLs, JoinList(state.story.completedStoryXMLs));
    PlayerPrefs::Save();
}

// ---- Requests to the plug-in.

void GlobalVariables::SetApkVersionCodeNative() {
    // After a successful send the code arrives later through SetVersionCode; a failed one records
    // kFailedVersionCode at once, since no answer will follow.
    if (!NativeRequests::Send(protocol::SetApkVersionCodeNative)) state.platform.gameVersionCode = kFailedVersionCode;
}

// The result is not looked at: if the request fails, the placement keeps the value it had, at
// first kDefaultPlacementId.
void GlobalVariables::SetPlacementIDFromNative() { NativeRequests::Send(protocol::GetNativePlacementID); }

void GlobalVariables::SetIsAmazonFromNative() { NativeRequests::Send(protocol::CheckAndroidStore); }

void GlobalVariables::SetAdMobAppIDFromNative() { NativeRequests::Send(protocol::SetAdMobAppIdRequest); }

void GlobalVariables::SetInternetVariable() {
    // An answer of false and no answer both count as offline; only the second is logged.
    if (const auto available = NativeRequests::SendBool(protocol::IsNetworkAvailable)) {
        state.platform.isInternetAvailable = *available;
    } else {
        state.platform.isInternetAvailable = false;
        engine::Log::Warning("Error Contacting Android!");
    }
}

void GlobalVariables::OnApplicationPause(bool paused) {
    // Only a return from the background asks again: the network may have changed meanwhile.
    if (!paused) SetInternetVariable();
}

// ---- Analytics.

void GlobalVariables::FlurryEvent(const std::string& eventName, const std::string& key, const std::string& parameter) {
    // The plug-in takes one text, so the three parts are joined with "#" in this order.
    NativeRequests::Send(protocol::FlurryEvent, {eventName + "#" + key + "#" + parameter});
}

void GlobalVariables::LevelUnlockedFlurryEvent(const std::string& eventName, int world, int level) {
    // World 2, level 5 is sent as the event's name followed by "#World,2#Level,5".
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
    state.platform.nativeAdPlacementID = identifier;
}

void GlobalVariables::SetPauseNativePlacementID(const std::string& identifier) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetPauseNativePlacementID, identifier);
    if (identifier.empty()) engine::Log::Warning("SetPauseNativePlacementID with an empty identifier");
    state.platform.pauseNativeAdPlacementID = identifier;
}

void GlobalVariables::SetAndroidStore(const std::string& isAmazonText) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetAndroidStore, isAmazonText);
    // Exactly "true": "True", "TRUE" or an empty text leave the ordinary-store edition in force.
    state.platform.isAmazon = isAmazonText == "true";
}

void GlobalVariables::SetVersionCode(const std::string& versionCode) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetVersionCode, versionCode);
    // A text that is no version code leaves the earlier one in force, be it a real code or
    // kFailedVersionCode.
    if (const auto code = NativeMessageText::ReadVersionCode(versionCode))
        state.platform.gameVersionCode = *code;
    else
        engine::Log::Warning("SetVersionCode \"" + versionCode + "\" is not a version code; keeping " +
                             engine::FormatInt(state.platform.gameVersionCode));
}

void GlobalVariables::SetAdMobAppId(const std::string& identifier) {
    NativeRequests::NoteMessage(kObjectName, protocol::SetAdMobAppId, identifier);
    // Stored even when empty, so the field shows the latest answer.
    state.platform.adMobAppId = identifier;
    // The ads cannot start without an identifier; the next answer may bring one.
    if (identifier.empty()) {
        engine::Log::Warning("SetAdMobAppId with an empty identifier; the ads are not started");
        return;
    }
    if (engine::MobileAds* ads = engine::MobileAds::Current()) ads->Initialise(state.platform.adMobAppId);
}

void GlobalVariables::DisableLog(const std::string& ignored) {
    // Noted before the log is switched off, as a later line would not appear.
    NativeRequests::NoteMessage(kObjectName, protocol::DisableLog, ignored);
    engine::Log::SetEnabled(false);
}

// ---- Tests.

void GlobalVariables::ResetStatics() {
    // Assigned in place, so pointers handed out by TutorialFlag and StarValuesFor keep leading
    // into the live state.
    state = GameState{};
    globalVariables = nullptr;
}

}  // namespace game
