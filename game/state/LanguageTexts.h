/*
 * Holds the texts of one language as plain strings, each in a member of its own, so a screen reads
 * a text by name instead of by a table index. LanguageManager keeps a static instance, texts,
 * which stands for the loaded language throughout the program. The 111 members before the last one
 * and the five unused entries add up to the 116 that LanguageManager::kInterfaceEntries counts, so
 * a text added past the table's end needs that count raised as well as a member here.
 */
#pragma once

#include <string>

namespace game {

// The interface texts of the loaded language, by entry of the interface table (30, 84 and 109 to
// 111 are unused). A default-constructed value is the state before any language is loaded.
struct LanguageTexts {
    // Starts empty, as do the other members up to the last, so a label filled before a language is
    // loaded shows nothing.
    std::string hiddenObjects;
    std::string start;
    std::string freeSimilarGames;
    // The 35 belongs to the name only. A world's requirement is World::starsRequirement in the
    // configuration, and changing it there leaves this text as the table has it.
    std::string youNeed35StarsToUnlockNextWorld;
    std::string play;
    std::string pointsToNextStar;
    std::string youNeed3StarsToUnlockThisLevel;
    // Language names come in three runs: from here to serbian, from danish to chinese, and
    // ukrainian on its own further down.
    std::string english;
    std::string french;
    std::string german;
    std::string russian;
    std::string italian;
    std::string spanish;
    std::string portuguese;
    std::string arabic;
    std::string turkish;
    std::string polish;
    std::string serbian;
    std::string selectYourLanguage;
    std::string settings;
    std::string language;
    std::string doYouWantToLeaveThisGame;
    std::string yes;
    std::string no;
    std::string locked;
    std::string youWonAllStars;
    std::string pause;
    std::string hint;
    std::string youDontHaveEnoughCoins;
    std::string watchVideo;
    std::string resume;
    std::string quit;
    // The underscore is needed because continue is a C++ keyword.
    std::string continue_;
    std::string ready;
    std::string go;
    std::string highScore;
    std::string pointsWon;
    std::string coinsReward20;
    std::string pts10000;
    std::string watchVideoToGetMoreCoins;
    std::string videoNotAvailable;
    std::string danish;
    std::string dutch;
    std::string finnish;
    std::string greek;
    std::string norwegian;
    std::string swedish;
    std::string indonesian;
    std::string japanese;
    std::string korean;
    std::string malay;
    std::string thai;
    std::string vietnamese;
    std::string chinese;
    std::string pleaseTakeMomentToReview;
    std::string rate;
    std::string later;
    std::string thankYouForRating;
    std::string logIn;
    std::string logOut;
    std::string loginWithFacebook;
    std::string pleaseTurnOnInternetConnection;
    std::string turnOnNetwork;
    std::string loading;
    std::string downloading;
    std::string findAllHiddenObjects;
    // The hint price is read from the configuration as hintCost; this string does not follow it.
    std::string oneHintEquals50Coins;
    std::string findAsManuObjectsIn30s;
    std::string internetIsNeededToDownloadNewLevels;
    std::string pleaseTurnOnWifiOrMobileDataTransfer;
    std::string ThereWasAnError;
    std::string pleaseTryAgainLater;
    std::string share;
    std::string like;
    std::string youHaveSuccessfullyLoggedInToFacebook;
    std::string skip;
    std::string tapToContinue;
    std::string youNeed1StarToUnlockNextWorld;
    std::string youNeed1StarToUnlockThisLevel;
    std::string hiYouNeed1Star;
    std::string helloYouNeed2Stars;
    std::string hiYouCollected35Stars;
    std::string areYouReadyForOurNewGames;
    std::string nameOfApplication;
    std::string ukrainian;
    std::string notificationsON;
    std::string notificationsOFF;
    std::string noInternetConnection;
    std::string ok;
    std::string world;
    std::string classic;
    std::string timeAttack;
    std::string connectionProblems;
    std::string downloadingContentForNewWorld;
    std::string installNow;
    std::string hiddenPictures;
    std::string silhouettes;
    std::string jumbledWords;
    std::string flashlight;
    std::string sceneParts;
    std::string findTheDifference;
    std::string mosaic;
    std::string memoryGame;
    std::string resetAllTutorials;
    std::string fillStar;
    std::string doubleCoins;
    std::string pleaseUpdateGame;
    std::string dailyReward;
    std::string story;
    std::string resetProgress;
    std::string areYouSureYouWantToResetProgress;
    // Not in the table: the label of the promotion button is the same in every language.
    std::string moreSimilarGames = "Ads";
};

}  // namespace game
