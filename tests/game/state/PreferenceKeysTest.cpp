/*
 * Pins the strings under which progress and settings are stored. Fixed keys are compared one by
 * one, composed keys are built from sample numbers and names, and tutorial keys are looked up by
 * mode number. The expected strings are written out by hand instead of being derived from the
 * constants, so a changed spelling fails here before it can cut players off from their saved data.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/state/GlobalVariables.h"
#include "game/state/PreferenceKeys.h"

namespace prefs = game::prefs;

namespace {

// Players' stored files are read back under these exact strings: renaming a constant is free,
// changing what it spells loses their progress.
TEST(PreferenceKeysTest, EveryKeySpellsWhatStoredFilesHold) {
    struct Case {
        std::string_view key;
        const char* stored;
    };
    // The list is kept by hand, so a new constant is covered only once it has a row here. A
    // constant's name need not match its text: kQuitTime is stored as "VremeQuit".
    const Case cases[] = {
        {prefs::kCoins, "Coins"},
        {prefs::kAlreadyRated, "AlreadyRated"},
        {prefs::kSecondEnter, "SecondEnter"},
        {prefs::kRate1, "Rate1"},
        {prefs::kRate2, "Rate2"},
        {prefs::kRate3, "Rate3"},
        {prefs::kAlreadyLiked, "AlreadyLiked"},
        {prefs::kAlreadyVisited, "AlreadyVisited"},
        {prefs::kSoundOn, "SoundOn"},
        {prefs::kMusicOn, "MusicOn"},
        {prefs::kNotificationsOn, "NotificationsOn"},
        {prefs::kSelectedLanguage, "SelectedLanguage"},
        {prefs::kLevelReward, "LevelReward"},
        {prefs::kQuitTime, "VremeQuit"},
        {prefs::kLastPlayedStoryWorld, "LastPlayedStoryWorld"},
        {prefs::kLastPlayedStoryLevel, "LastPlayedStoryLevel"},
        {prefs::kFirstStoryCompleted, "FirstStoryCompleted"},
        {prefs::kStoryLocations, "StoryLocations"},
        {prefs::kChoiceXmls, "ChoiceXmls"},
        {prefs::kConditions, "Conditions"},
        {prefs::kCompletedXMLs, "CompletedXMLs"},
        {prefs::kTutorialCompletedRegular, "TutorialCompletedRegular"},
        {prefs::kTutorialCompletedTimeAttack, "TutorialCompletedTimeAttack"},
        {prefs::kTutorialCompletedPictures, "TutorialCompletedPictures"},
        {prefs::kTutorialCompletedSilhouettes, "TutorialCompletedSilhouettes"},
        {prefs::kTutorialCompletedAnagram, "TutorialCompletedAnagram"},
        {prefs::kTutorialCompletedFlashlight, "TutorialCompletedFlashlight"},
        {prefs::kTutorialCompletedSceneParts, "TutorialCompletedSceneParts"},
        {prefs::kTutorialCompletedFindTheDifference, "TutorialCompletedFindTheDifference"},
        {prefs::kTutorialCompletedMosaicGame, "TutorialCompletedMosaicGame"},
        {prefs::kTutorialCompletedMemoryGame, "TutorialCompletedMemoryGame"},
        {prefs::kCacheCleared, "CacheCleared"},
        {prefs::kLastDownloadedAssetBundle, "LastDownloadedAssetBundle"},
        {prefs::kCrossPromotionVersion, "CrossPromotionVersion"},
    };
    // Collects the keys already met, to catch two constants that spell the same string and would
    // overwrite each other's value.
    std::set<std::string_view> seen;
    for (const Case& c : cases) {
        // A string_view compared with a C string compares the characters, not the addresses.
        EXPECT_EQ(c.key, c.stored);
        EXPECT_TRUE(seen.insert(c.key).second) << c.stored << " is stored under two names";
    }
}

TEST(PreferenceKeysTest, ComposedKeysSpellTheirNumbersInDecimal) {
    struct Case {
        // Held as a std::string, since these keys are put together at run time and need an owner
        // while the table is in use.
        std::string key;
        const char* stored;
    };
    // Worlds are numbered from 0 without padding, so world 12 gives "StarsPoints_World12". A
    // download key puts the name first and the fixed part after it: "Level7" becomes
    // "Level7Downloaded".
    const Case cases[] = {
        {prefs::StarsPointsKey(0), "StarsPoints_World0"},
        {prefs::StarsPointsKey(12), "StarsPoints_World12"},
        {prefs::DifficultiesKey(0), "Difficulties_World0"},
        {prefs::DifficultiesKey(7), "Difficulties_World7"},
        {prefs::DownloadedKey("Level7"), "Level7Downloaded"},
        {prefs::DownloadedKey("Level21"), "Level21Downloaded"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.stored);
}

// The modes' numbers are stored too: a mode's tutorial key is found by its number.
TEST(PreferenceKeysTest, EachModeFindsItsOwnTutorialKey) {
    // The position in this array is the mode's number, so the order matters: entry 4 is the key of
    // mode 4. Reordering the modes would make a player's finished tutorials count for other modes.
    const char* stored[] = {
        "TutorialCompletedRegular",    "TutorialCompletedTimeAttack",        "TutorialCompletedPictures",
        "TutorialCompletedSilhouettes", "TutorialCompletedAnagram",           "TutorialCompletedFlashlight",
        "TutorialCompletedSceneParts", "TutorialCompletedFindTheDifference", "TutorialCompletedMosaicGame",
        "TutorialCompletedMemoryGame",
    };
    // The bound must match the number of entries above; a new mode needs both a row and a higher
    // limit.
    for (int mode = 0; mode < 10; ++mode) EXPECT_EQ(game::GlobalVariables::TutorialKey(mode), stored[mode]) << mode;
    // Mode 10 is accepted in the level configuration but has no tutorial key. Numbers outside 0 to
    // 9 give an empty string, which a caller has to check for before using it as a key.
    EXPECT_EQ(game::GlobalVariables::TutorialKey(10), "");
    EXPECT_EQ(game::GlobalVariables::TutorialKey(-1), "");
}

}  // namespace
