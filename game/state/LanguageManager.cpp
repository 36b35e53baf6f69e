#include "game/state/LanguageManager.h"

#include <optional>
#include <utility>

#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "game/state/LanguageCodes.h"

namespace game {

std::string LanguageManager::selectedLanguage = "en";
std::string LanguageManager::moreSimilarGames = "Ads";
engine::Ref<LanguageManager> LanguageManager::instance;
std::string LanguageManager::hiddenObjects;
std::string LanguageManager::start;
std::string LanguageManager::freeSimilarGames;
std::string LanguageManager::youNeed35StarsToUnlockNextWorld;
std::string LanguageManager::play;
std::string LanguageManager::pointsToNextStar;
std::string LanguageManager::youNeed3StarsToUnlockThisLevel;
std::string LanguageManager::english;
std::string LanguageManager::french;
std::string LanguageManager::german;
std::string LanguageManager::russian;
std::string LanguageManager::italian;
std::string LanguageManager::spanish;
std::string LanguageManager::portuguese;
std::string LanguageManager::arabic;
std::string LanguageManager::turkish;
std::string LanguageManager::polish;
std::string LanguageManager::serbian;
std::string LanguageManager::selectYourLanguage;
std::string LanguageManager::settings;
std::string LanguageManager::language;
std::string LanguageManager::doYouWantToLeaveThisGame;
std::string LanguageManager::yes;
std::string LanguageManager::no;
std::string LanguageManager::locked;
std::string LanguageManager::youWonAllStars;
std::string LanguageManager::pause;
std::string LanguageManager::hint;
std::string LanguageManager::youDontHaveEnoughCoins;
std::string LanguageManager::watchVideo;
std::string LanguageManager::resume;
std::string LanguageManager::quit;
std::string LanguageManager::continue_;
std::string LanguageManager::ready;
std::string LanguageManager::go;
std::string LanguageManager::highScore;
std::string LanguageManager::pointsWon;
std::string LanguageManager::coinsReward20;
std::string LanguageManager::pts10000;
std::string LanguageManager::watchVideoToGetMoreCoins;
std::string LanguageManager::videoNotAvailable;
std::string LanguageManager::danish;
std::string LanguageManager::dutch;
std::string LanguageManager::finnish;
std::string LanguageManager::greek;
std::string LanguageManager::norwegian;
std::string LanguageManager::swedish;
std::string LanguageManager::indonesian;
std::string LanguageManager::japanese;
std::string LanguageManager::korean;
std::string LanguageManager::malay;
std::string LanguageManager::thai;
std::string LanguageManager::vietnamese;
std::string LanguageManager::chinese;
std::string LanguageManager::pleaseTakeMomentToReview;
std::string LanguageManager::rate;
std::string LanguageManager::later;
std::string LanguageManager::thankYouForRating;
std::string LanguageManager::logIn;
std::string LanguageManager::logOut;
std::string LanguageManager::loginWithFacebook;
std::string LanguageManager::pleaseTurnOnInternetConnection;
std::string LanguageManager::turnOnNetwork;
std::string LanguageManager::loading;
std::string LanguageManager::downloading;
std::string LanguageManager::findAllHiddenObjects;
std::string LanguageManager::oneHintEquals50Coins;
std::string LanguageManager::findAsManuObjectsIn30s;
std::string LanguageManager::internetIsNeededToDownloadNewLevels;
std::string LanguageManager::pleaseTurnOnWifiOrMobileDataTransfer;
std::string LanguageManager::ThereWasAnError;
std::string LanguageManager::pleaseTryAgainLater;
std::string LanguageManager::share;
std::string LanguageManager::like;
std::string LanguageManager::youHaveSuccessfullyLoggedInToFacebook;
std::string LanguageManager::skip;
std::string LanguageManager::tapToContinue;
std::string LanguageManager::youNeed1StarToUnlockNextWorld;
std::string LanguageManager::youNeed1StarToUnlockThisLevel;
std::string LanguageManager::hiYouNeed1Star;
std::string LanguageManager::helloYouNeed2Stars;
std::string LanguageManager::hiYouCollected35Stars;
std::string LanguageManager::areYouReadyForOurNewGames;
std::string LanguageManager::nameOfApplication;
std::string LanguageManager::ukrainian;
std::string LanguageManager::notificationsON;
std::string LanguageManager::notificationsOFF;
std::string LanguageManager::noInternetConnection;
std::string LanguageManager::ok;
std::string LanguageManager::world;
std::string LanguageManager::classic;
std::string LanguageManager::timeAttack;
std::string LanguageManager::connectionProblems;
std::string LanguageManager::downloadingContentForNewWorld;
std::string LanguageManager::installNow;
std::string LanguageManager::hiddenPictures;
std::string LanguageManager::silhouettes;
std::string LanguageManager::jumbledWords;
std::string LanguageManager::flashlight;
std::string LanguageManager::sceneParts;
std::string LanguageManager::findTheDifference;
std::string LanguageManager::mosaic;
std::string LanguageManager::memoryGame;
std::string LanguageManager::resetAllTutorials;
std::string LanguageManager::fillStar;
std::string LanguageManager::doubleCoins;
std::string LanguageManager::pleaseUpdateGame;
std::string LanguageManager::dailyReward;
std::string LanguageManager::story;
std::string LanguageManager::resetProgress;
std::string LanguageManager::areYouSureYouWantToResetProgress;

namespace {

struct InterfaceField {
    int index;
    std::string* field;
};

const std::vector<InterfaceField>& InterfaceFields() {
    static const std::vector<InterfaceField> fields = {
        {0, &LanguageManager::hiddenObjects},
        {1, &LanguageManager::start},
        {2, &LanguageManager::freeSimilarGames},
        {3, &LanguageManager::youNeed35StarsToUnlockNextWorld},
        {4, &LanguageManager::play},
        {5, &LanguageManager::pointsToNextStar},
        {6, &LanguageManager::youNeed3StarsToUnlockThisLevel},
        {7, &LanguageManager::english},
        {8, &LanguageManager::french},
        {9, &LanguageManager::german},
        {10, &LanguageManager::russian},
        {11, &LanguageManager::italian},
        {12, &LanguageManager::spanish},
        {13, &LanguageManager::portuguese},
        {14, &LanguageManager::arabic},
        {15, &LanguageManager::turkish},
        {16, &LanguageManager::polish},
        {17, &LanguageManager::serbian},
        {18, &LanguageManager::selectYourLanguage},
        {19, &LanguageManager::settings},
        {20, &LanguageManager::language},
        {21, &LanguageManager::doYouWantToLeaveThisGame},
        {22, &LanguageManager::yes},
        {23, &LanguageManager::no},
        {24, &LanguageManager::locked},
        {25, &LanguageManager::youWonAllStars},
        {26, &LanguageManager::pause},
        {27, &LanguageManager::hint},
        {28, &LanguageManager::youDontHaveEnoughCoins},
        {29, &LanguageManager::watchVideo},
        {31, &LanguageManager::resume},
        {32, &LanguageManager::quit},
        {33, &LanguageManager::continue_},
        {34, &LanguageManager::ready},
        {35, &LanguageManager::go},
        {36, &LanguageManager::highScore},
        {37, &LanguageManager::pointsWon},
        {38, &LanguageManager::coinsReward20},
        {39, &LanguageManager::pts10000},
        {40, &LanguageManager::watchVideoToGetMoreCoins},
        {41, &LanguageManager::videoNotAvailable},
        {42, &LanguageManager::danish},
        {43, &LanguageManager::dutch},
        {44, &LanguageManager::finnish},
        {45, &LanguageManager::greek},
        {46, &LanguageManager::norwegian},
        {47, &LanguageManager::swedish},
        {48, &LanguageManager::indonesian},
        {49, &LanguageManager::japanese},
        {50, &LanguageManager::korean},
        {51, &LanguageManager::malay},
        {52, &LanguageManager::thai},
        {53, &LanguageManager::vietnamese},
        {54, &LanguageManager::chinese},
        {55, &LanguageManager::pleaseTakeMomentToReview},
        {56, &LanguageManager::rate},
        {57, &LanguageManager::later},
        {58, &LanguageManager::thankYouForRating},
        {59, &LanguageManager::logIn},
        {60, &LanguageManager::logOut},
        {61, &LanguageManager::loginWithFacebook},
        {62, &LanguageManager::pleaseTurnOnInternetConnection},
        {63, &LanguageManager::turnOnNetwork},
        {64, &LanguageManager::loading},
        {65, &LanguageManager::downloading},
        {66, &LanguageManager::findAllHiddenObjects},
        {67, &LanguageManager::oneHintEquals50Coins},
        {68, &LanguageManager::findAsManuObjectsIn30s},
        {69, &LanguageManager::internetIsNeededToDownloadNewLevels},
        {70, &LanguageManager::pleaseTurnOnWifiOrMobileDataTransfer},
        {71, &LanguageManager::ThereWasAnError},
        {72, &LanguageManager::pleaseTryAgainLater},
        {73, &LanguageManager::share},
        {74, &LanguageManager::like},
        {75, &LanguageManager::youHaveSuccessfullyLoggedInToFacebook},
        {76, &LanguageManager::skip},
        {77, &LanguageManager::tapToContinue},
        {78, &LanguageManager::youNeed1StarToUnlockNextWorld},
        {79, &LanguageManager::youNeed1StarToUnlockThisLevel},
        {80, &LanguageManager::hiYouNeed1Star},
        {81, &LanguageManager::helloYouNeed2Stars},
        {82, &LanguageManager::hiYouCollected35Stars},
        {83, &LanguageManager::areYouReadyForOurNewGames},
        {85, &LanguageManager::nameOfApplication},
        {86, &LanguageManager::ukrainian},
        {87, &LanguageManager::notificationsON},
        {88, &LanguageManager::notificationsOFF},
        {89, &LanguageManager::noInternetConnection},
        {90, &LanguageManager::ok},
        {91, &LanguageManager::world},
        {92, &LanguageManager::classic},
        {93, &LanguageManager::timeAttack},
        {94, &LanguageManager::connectionProblems},
        {95, &LanguageManager::downloadingContentForNewWorld},
        {96, &LanguageManager::installNow},
        {97, &LanguageManager::hiddenPictures},
        {98, &LanguageManager::silhouettes},
        {99, &LanguageManager::jumbledWords},
        {100, &LanguageManager::flashlight},
        {101, &LanguageManager::sceneParts},
        {102, &LanguageManager::findTheDifference},
        {103, &LanguageManager::mosaic},
        {104, &LanguageManager::memoryGame},
        {105, &LanguageManager::resetAllTutorials},
        {106, &LanguageManager::fillStar},
        {107, &LanguageManager::doubleCoins},
        {108, &LanguageManager::pleaseUpdateGame},
        {112, &LanguageManager::dailyReward},
        {113, &LanguageManager::story},
        {114, &LanguageManager::resetProgress},
        {115, &LanguageManager::areYouSureYouWantToResetProgress},
    };
    return fields;
}

std::optional<std::vector<std::string>> LoadTable(const std::string& name) {
    const auto text = engine::Resources::LoadText(name);
    if (!text) return std::nullopt;  // the resource loader has named it in the log
    std::string error;
    auto table = engine::ParseTextTable(*text, &error);
    if (!table) engine::Log::Warning("Text table " + name + " cannot be read: " + error);
    return table;
}

}  // namespace

LanguageManager* LanguageManager::Instance() {
    if (LanguageManager* cached = instance.get()) return cached;
    engine::Engine* engine = engine::Engine::TryCurrent();
    instance = engine ? engine->FindFirst<LanguageManager>() : nullptr;
    return instance.get();
}

void LanguageManager::ResetStatics() {
    selectedLanguage = std::string(LanguageCodes::kDefault);
    engine::Text::SetUpperCaseLanguage(selectedLanguage);
    moreSimilarGames = "Ads";
    for (const InterfaceField& f : InterfaceFields()) f.field->clear();
    instance = nullptr;
}

void LanguageManager::Awake() {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
    interfaceContent.clear();
    std::string code;
    if (engine::PlayerPrefs::HasKey(kSelectedLanguageKey)) {
        code = engine::PlayerPrefs::GetString(kSelectedLanguageKey);
    } else {
        const engine::AppServices* app = engine::AppServices::Current();
        code = LanguageCodes::FromDeviceLanguage(app ? app->SystemLanguage() : std::string(LanguageCodes::kDefault));
    }
    ChangeLanguage(code);
}

bool LanguageManager::ChangeLanguage(const std::string& newLanguage) {
    std::string code = newLanguage;
    if (!LanguageCodes::IsGameLanguage(code)) {
        engine::Log::Warning("Language \"" + code + "\" is not one of the game's; using English");
        code = std::string(LanguageCodes::kDefault);
    }
    if (!TryLoad(code)) {
        if (code == LanguageCodes::kDefault) {
            engine::Log::Error("The English text tables cannot be loaded; the texts stay as they were");
            return false;
        }
        engine::Log::Warning("The texts of \"" + code + "\" cannot be loaded; using English");
        code = std::string(LanguageCodes::kDefault);
        if (!TryLoad(code)) {
            engine::Log::Error("The English text tables cannot be loaded; the texts stay as they were");
            return false;
        }
    }
    engine::PlayerPrefs::SetString(kSelectedLanguageKey, code);
    engine::PlayerPrefs::Save();
    SetInterfaceWords();
    // Labels tagged "UpperCase" follow the language's own rules (Turkish "i" becomes "İ").
    engine::Text::SetUpperCaseLanguage(code);
    return true;
}

bool LanguageManager::TryLoad(const std::string& code) {
    auto interfaceTable = LoadTable(std::string(kInterfaceTable) + code);
    if (!interfaceTable) return false;
    if (static_cast<int>(interfaceTable->size()) < kInterfaceEntries) {
        engine::Log::Warning(std::string(kInterfaceTable) + code + " has " + std::to_string(interfaceTable->size()) +
                             " entries; it needs " + std::to_string(kInterfaceEntries));
        return false;
    }
    auto wordsTable = LoadTable(std::string(kWordsTable) + code);
    if (!wordsTable) return false;
    selectedLanguage = code;
    interfaceContent = std::move(*interfaceTable);
    words = std::move(*wordsTable);
    return true;
}

void LanguageManager::SetInterfaceWords() {
    for (const InterfaceField& f : InterfaceFields()) *f.field = interfaceContent[static_cast<size_t>(f.index)];
    moreSimilarGames = "Ads";
}

}  // namespace game
