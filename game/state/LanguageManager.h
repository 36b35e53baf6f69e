#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/state/PreferenceKeys.h"

namespace game {

// The game's language: chosen from the stored choice or the device language, loaded from the
// built-in text tables ("Languages/Interface/Interface_<code>" and "Languages/Words/Language_<code>",
// JSON objects whose "xml" array holds the texts), and offered as named static texts (the
// interface) and `words` (the hidden objects' names by translation index).
//
// A language is taken only as a whole: both tables must load and the interface table must be
// complete, else the game falls back to English, so a screen never mixes two languages and a
// bad stored code or a missing table can never leave the game without texts. The choice is
// stored only once its tables are in.
class LanguageManager : public engine::Component {
public:
    static constexpr int kInterfaceEntries = 116;  // entries 116 and on are not read
    static constexpr std::string_view kInterfaceTable = "Languages/Interface/Interface_";
    static constexpr std::string_view kWordsTable = "Languages/Words/Language_";
    static constexpr std::string_view kSelectedLanguageKey = prefs::kSelectedLanguage;

    // The language of the loaded texts; "en" until a language is loaded.
    static std::string selectedLanguage;

    // The cached manager of the loaded scenes, found on first use.
    static LanguageManager* Instance();

    // Switches to a language by its code (a language button binds one). False when neither that
    // language nor English could be loaded; the texts then stay as they were.
    bool ChangeLanguage(const std::string& newLanguage);

    // The hidden objects' names in the current language, by translation index.
    std::vector<std::string> words;

    // The raw interface entries in table order.
    const std::vector<std::string>& interfaceEntries() const { return interfaceContent; }

    // Process defaults, for tests: English code, every text empty, no cached instance.
    static void ResetStatics();

    // The interface texts by entry of the interface table (30, 84 and 109 to 111 are unused).
    static std::string hiddenObjects;
    static std::string start;
    static std::string freeSimilarGames;
    static std::string youNeed35StarsToUnlockNextWorld;
    static std::string play;
    static std::string pointsToNextStar;
    static std::string youNeed3StarsToUnlockThisLevel;
    static std::string english;
    static std::string french;
    static std::string german;
    static std::string russian;
    static std::string italian;
    static std::string spanish;
    static std::string portuguese;
    static std::string arabic;
    static std::string turkish;
    static std::string polish;
    static std::string serbian;
    static std::string selectYourLanguage;
    static std::string settings;
    static std::string language;
    static std::string doYouWantToLeaveThisGame;
    static std::string yes;
    static std::string no;
    static std::string locked;
    static std::string youWonAllStars;
    static std::string pause;
    static std::string hint;
    static std::string youDontHaveEnoughCoins;
    static std::string watchVideo;
    static std::string resume;
    static std::string quit;
    static std::string continue_;
    static std::string ready;
    static std::string go;
    static std::string highScore;
    static std::string pointsWon;
    static std::string coinsReward20;
    static std::string pts10000;
    static std::string watchVideoToGetMoreCoins;
    static std::string videoNotAvailable;
    static std::string danish;
    static std::string dutch;
    static std::string finnish;
    static std::string greek;
    static std::string norwegian;
    static std::string swedish;
    static std::string indonesian;
    static std::string japanese;
    static std::string korean;
    static std::string malay;
    static std::string thai;
    static std::string vietnamese;
    static std::string chinese;
    static std::string pleaseTakeMomentToReview;
    static std::string rate;
    static std::string later;
    static std::string thankYouForRating;
    static std::string logIn;
    static std::string logOut;
    static std::string loginWithFacebook;
    static std::string pleaseTurnOnInternetConnection;
    static std::string turnOnNetwork;
    static std::string loading;
    static std::string downloading;
    static std::string findAllHiddenObjects;
    static std::string oneHintEquals50Coins;
    static std::string findAsManuObjectsIn30s;
    static std::string internetIsNeededToDownloadNewLevels;
    static std::string pleaseTurnOnWifiOrMobileDataTransfer;
    static std::string ThereWasAnError;
    static std::string pleaseTryAgainLater;
    static std::string share;
    static std::string like;
    static std::string youHaveSuccessfullyLoggedInToFacebook;
    static std::string skip;
    static std::string tapToContinue;
    static std::string youNeed1StarToUnlockNextWorld;
    static std::string youNeed1StarToUnlockThisLevel;
    static std::string hiYouNeed1Star;
    static std::string helloYouNeed2Stars;
    static std::string hiYouCollected35Stars;
    static std::string areYouReadyForOurNewGames;
    static std::string nameOfApplication;
    static std::string ukrainian;
    static std::string notificationsON;
    static std::string notificationsOFF;
    static std::string noInternetConnection;
    static std::string ok;
    static std::string world;
    static std::string classic;
    static std::string timeAttack;
    static std::string connectionProblems;
    static std::string downloadingContentForNewWorld;
    static std::string installNow;
    static std::string hiddenPictures;
    static std::string silhouettes;
    static std::string jumbledWords;
    static std::string flashlight;
    static std::string sceneParts;
    static std::string findTheDifference;
    static std::string mosaic;
    static std::string memoryGame;
    static std::string resetAllTutorials;
    static std::string fillStar;
    static std::string doubleCoins;
    static std::string pleaseUpdateGame;
    static std::string dailyReward;
    static std::string story;
    static std::string resetProgress;
    static std::string areYouSureYouWantToResetProgress;
    // Not in the table: the label of the promotion button is the same in every language.
    static std::string moreSimilarGames;

protected:
    void Awake() override;

private:
    void SetInterfaceWords();
    // Loads both tables of a language; nothing changes unless both are good.
    bool TryLoad(const std::string& code);

    std::vector<std::string> interfaceContent;
    static engine::Ref<LanguageManager> instance;
};

}  // namespace game
