#pragma once

#include <string>
#include <string_view>

// Every key the game stores its preferences under. The strings are the stored file's format: a
// player's saved progress is read back under exactly these, so they never change, whatever the
// constant is called. The game names a key only through these, so that a misspelt key fails to
// compile instead of reading a default.
namespace game::prefs {

// Money and the rating, liking and visiting prompts (their markers are compared for equality).
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kAlreadyRated = "AlreadyRated";
inline constexpr std::string_view kSecondEnter = "SecondEnter";
inline constexpr std::string_view kRate1 = "Rate1";
inline constexpr std::string_view kRate2 = "Rate2";
inline constexpr std::string_view kRate3 = "Rate3";
inline constexpr std::string_view kAlreadyLiked = "AlreadyLiked";
inline constexpr std::string_view kAlreadyVisited = "AlreadyVisited";

// Settings.
inline constexpr std::string_view kSoundOn = "SoundOn";
inline constexpr std::string_view kMusicOn = "MusicOn";
inline constexpr std::string_view kNotificationsOn = "NotificationsOn";
inline constexpr std::string_view kSelectedLanguage = "SelectedLanguage";

// The daily reward: the streak and the last time the game was left ("vreme" is "time").
inline constexpr std::string_view kLevelReward = "LevelReward";
inline constexpr std::string_view kQuitTime = "VremeQuit";

// The story: where the player left off, the branches taken and the scripts finished.
inline constexpr std::string_view kLastPlayedStoryWorld = "LastPlayedStoryWorld";
inline constexpr std::string_view kLastPlayedStoryLevel = "LastPlayedStoryLevel";
inline constexpr std::string_view kFirstStoryCompleted = "FirstStoryCompleted";
inline constexpr std::string_view kStoryLocations = "StoryLocations";
inline constexpr std::string_view kChoiceXmls = "ChoiceXmls";
inline constexpr std::string_view kConditions = "Conditions";
inline constexpr std::string_view kCompletedXMLs = "CompletedXMLs";

// A mode's tutorial counts as seen while its key exists, whatever it holds.
inline constexpr std::string_view kTutorialCompletedRegular = "TutorialCompletedRegular";
inline constexpr std::string_view kTutorialCompletedTimeAttack = "TutorialCompletedTimeAttack";
inline constexpr std::string_view kTutorialCompletedPictures = "TutorialCompletedPictures";
inline constexpr std::string_view kTutorialCompletedSilhouettes = "TutorialCompletedSilhouettes";
inline constexpr std::string_view kTutorialCompletedAnagram = "TutorialCompletedAnagram";
inline constexpr std::string_view kTutorialCompletedFlashlight = "TutorialCompletedFlashlight";
inline constexpr std::string_view kTutorialCompletedSceneParts = "TutorialCompletedSceneParts";
inline constexpr std::string_view kTutorialCompletedFindTheDifference = "TutorialCompletedFindTheDifference";
inline constexpr std::string_view kTutorialCompletedMosaicGame = "TutorialCompletedMosaicGame";
inline constexpr std::string_view kTutorialCompletedMemoryGame = "TutorialCompletedMemoryGame";

// Downloaded content and the promoted games' data.
inline constexpr std::string_view kCacheCleared = "CacheCleared";
inline constexpr std::string_view kLastDownloadedAssetBundle = "LastDownloadedAssetBundle";
inline constexpr std::string_view kCrossPromotionVersion = "CrossPromotionVersion";

// A world's records: its levels' stars and points, and their numbers of objects.
inline std::string StarsPointsKey(int world) { return "StarsPoints_World" + std::to_string(world); }
inline std::string DifficultiesKey(int world) { return "Difficulties_World" + std::to_string(world); }
// The version of a downloaded bundle, under the bundle's name ("Level7Downloaded").
inline std::string DownloadedKey(std::string_view bundleName) { return std::string(bundleName) + "Downloaded"; }

}  // namespace game::prefs
