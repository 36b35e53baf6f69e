/*
 * Loads the two text tables of a language, the interface texts and the words, and copies the
 * interface entries into the shared static texts by position. Awake picks the code, from the saved
 * preference or else from the device, and passes it to ChangeLanguage, which validates it, loads
 * through TryLoad, retries in English when that fails, and only then saves the choice and fills
 * the texts. TryLoad replaces the current tables only when both new ones are usable, so a failed
 * change leaves the previous language whole. The selected code and the texts are static, while the
 * loaded tables are read through the manager object.
 */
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
#include "game/state/CachedLookup.h"
#include "game/state/LanguageCodes.h"

namespace game {

std::string LanguageManager::selectedLanguage = "en";
engine::Ref<LanguageManager> LanguageManager::instance;
LanguageTexts LanguageManager::texts;

namespace {

// Ties a position in the interface table to the static text that receives the entry found there.
struct InterfaceField {
    int index;
    std::string* field;
};

// The list is built on the first call and then kept. Its pointers lead into the static texts
// object, so they stay valid when ResetStatics assigns fresh values to it. The index is the
// entry's position in every language's table, so inserting an entry in the middle of a table would
// shift all later texts. Positions 30, 84 and 109 to 111 have no field and their entries are
// passed over, but they must stay in the tables to keep the numbering.
const std::vector<InterfaceField>& InterfaceFields() {
    static const std::vector<InterfaceField> fields = {
        {0, &LanguageManager::texts.hiddenObjects},
        {1, &LanguageManager::texts.start},
        {2, &LanguageManager::texts.freeSimilarGames},
        {3, &LanguageManager::texts.youNeed35StarsToUnlockNextWorld},
        {4, &LanguageManager::texts.play},
        {5, &LanguageManager::texts.pointsToNextStar},
        {6, &LanguageManager::texts.youNeed3StarsToUnlockThisLevel},
        {7, &LanguageManager::texts.english},
        {8, &LanguageManager::texts.french},
        {9, &LanguageManager::texts.german},
        {10, &LanguageManager::texts.russian},
        {11, &LanguageManager::texts.italian},
        {12, &LanguageManager::texts.spanish},
        {13, &LanguageManager::texts.portuguese},
        {14, &LanguageManager::texts.arabic},
        {15, &LanguageManager::texts.turkish},
        {16, &LanguageManager::texts.polish},
        {17, &LanguageManager::texts.serbian},
        {18, &LanguageManager::texts.selectYourLanguage},
        {19, &LanguageManager::texts.settings},
        {20, &LanguageManager::texts.language},
        {21, &LanguageManager::texts.doYouWantToLeaveThisGame},
        {22, &LanguageManager::texts.yes},
        {23, &LanguageManager::texts.no},
        {24, &LanguageManager::texts.locked},
        {25, &LanguageManager::texts.youWonAllStars},
        {26, &LanguageManager::texts.pause},
        {27, &LanguageManager::texts.hint},
        {28, &LanguageManager::texts.youDontHaveEnoughCoins},
        {29, &LanguageManager::texts.watchVideo},
        {31, &LanguageManager::texts.resume},
        {32, &LanguageManager::texts.quit},
        {33, &LanguageManager::texts.continue_},
        {34, &LanguageManager::texts.ready},
        {35, &LanguageManager::texts.go},
        {36, &LanguageManager::texts.highScore},
        {37, &LanguageManager::texts.pointsWon},
        {38, &LanguageManager::texts.coinsReward20},
        {39, &LanguageManager::texts.pts10000},
        {40, &LanguageManager::texts.watchVideoToGetMoreCoins},
        {41, &LanguageManager::texts.videoNotAvailable},
        {42, &LanguageManager::texts.danish},
        {43, &LanguageManager::texts.dutch},
        {44, &LanguageManager::texts.finnish},
        {45, &LanguageManager::texts.greek},
        {46, &LanguageManager::texts.norwegian},
        {47, &LanguageManager::texts.swedish},
        {48, &LanguageManager::texts.indonesian},
        {49, &LanguageManager::texts.japanese},
        {50, &LanguageManager::texts.korean},
        {51, &LanguageManager::texts.malay},
        {52, &LanguageManager::texts.thai},
        {53, &LanguageManager::texts.vietnamese},
        {54, &LanguageManager::texts.chinese},
        {55, &LanguageManager::texts.pleaseTakeMomentToReview},
        {56, &LanguageManager::texts.rate},
        {57, &LanguageManager::texts.later},
        {58, &LanguageManager::texts.thankYouForRating},
        {59, &LanguageManager::texts.logIn},
        {60, &LanguageManager::texts.logOut},
        {61, &LanguageManager::texts.loginWithFacebook},
        {62, &LanguageManager::texts.pleaseTurnOnInternetConnection},
        {63, &LanguageManager::texts.turnOnNetwork},
        {64, &LanguageManager::texts.loading},
        {65, &LanguageManager::texts.downloading},
        {66, &LanguageManager::texts.findAllHiddenObjects},
        {67, &LanguageManager::texts.oneHintEquals50Coins},
        {68, &LanguageManager::texts.findAsManuObjectsIn30s},
        {69, &LanguageManager::texts.internetIsNeededToDownloadNewLevels},
        {70, &LanguageManager::texts.pleaseTurnOnWifiOrMobileDataTransfer},
        {71, &LanguageManager::texts.ThereWasAnError},
        {72, &LanguageManager::texts.pleaseTryAgainLater},
        {73, &LanguageManager::texts.share},
        {74, &LanguageManager::texts.like},
        {75, &LanguageManager::texts.youHaveSuccessfullyLoggedInToFacebook},
        {76, &LanguageManager::texts.skip},
        {77, &LanguageManager::texts.tapToContinue},
        {78, &LanguageManager::texts.youNeed1StarToUnlockNextWorld},
        {79, &LanguageManager::texts.youNeed1StarToUnlockThisLevel},
        {80, &LanguageManager::texts.hiYouNeed1Star},
        {81, &LanguageManager::texts.helloYouNeed2Stars},
        {82, &LanguageManager::texts.hiYouCollected35Stars},
        {83, &LanguageManager::texts.areYouReadyForOurNewGames},
        {85, &LanguageManager::texts.nameOfApplication},
        {86, &LanguageManager::texts.ukrainian},
        {87, &LanguageManager::texts.notificationsON},
        {88, &LanguageManager::texts.notificationsOFF},
        {89, &LanguageManager::texts.noInternetConnection},
        {90, &LanguageManager::texts.ok},
        {91, &LanguageManager::texts.world},
        {92, &LanguageManager::texts.classic},
        {93, &LanguageManager::texts.timeAttack},
        {94, &LanguageManager::texts.connectionProblems},
        {95, &LanguageManager::texts.downloadingContentForNewWorld},
        {96, &LanguageManager::texts.installNow},
        {97, &LanguageManager::texts.hiddenPictures},
        {98, &LanguageManager::texts.silhouettes},
        {99, &LanguageManager::texts.jumbledWords},
        {100, &LanguageManager::texts.flashlight},
        {101, &LanguageManager::texts.sceneParts},
        {102, &LanguageManager::texts.findTheDifference},
        {103, &LanguageManager::texts.mosaic},
        {104, &LanguageManager::texts.memoryGame},
        {105, &LanguageManager::texts.resetAllTutorials},
        {106, &LanguageManager::texts.fillStar},
        {107, &LanguageManager::texts.doubleCoins},
        {108, &LanguageManager::texts.pleaseUpdateGame},
        {112, &LanguageManager::texts.dailyReward},
        {113, &LanguageManager::texts.story},
        {114, &LanguageManager::texts.resetProgress},
        {115, &LanguageManager::texts.areYouSureYouWantToResetProgress},
    };
    return fields;
}

// An absent resource and one that cannot be parsed both come back as nullopt, so callers have a
// single failure to handle. Only the parse failure is logged here.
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
    return CachedLookup(instance);
}

// The upper-case rules are held by engine::Text, so they must be reset along with the statics
// here, or Turkish casing would outlast the reset. The saved preference is not touched.
void LanguageManager::ResetStatics() {
    selectedLanguage = std::string(LanguageCodes::kDefault);
    engine::Text::SetUpperCaseLanguage(selectedLanguage);
    texts = LanguageTexts{};
    instance = nullptr;
}

// The device language counts only while no choice is saved. On a first start a "pt-BR" device
// gives "pt", which ChangeLanguage saves; later starts read that key and ignore the device. A
// saved code gets the same validation as any other.
void LanguageManager::Awake() {
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->DontDestroyOnLoad(gameObject());
    interfaceContent.clear();
    std::string code;
    if (engine::PlayerPrefs::HasKey(kSelectedLanguageKey)) {
        code = engine::PlayerPrefs::GetString(kSelectedLanguageKey);
    } else {
        const engine::AppServices* app = engine::AppServices::Current();
        // Without app services the default code goes through the same mapping and comes out as
        // "en".
        code = LanguageCodes::FromDeviceLanguage(app ? app->SystemLanguage() : std::string(LanguageCodes::kDefault));
    }
    ChangeLanguage(code);
}

// True means that some language was loaded, not necessarily the one asked for: if "fr" lacks its
// words table, English is loaded and saved and the result is still true. Callers that need the
// actual language must read selectedLanguage. On false, nothing has been saved and the texts are
// unchanged.
bool LanguageManager::ChangeLanguage(const std::string& newLanguage) {
    std::string code = newLanguage;
    if (!LanguageCodes::IsGameLanguage(code)) {
        engine::Log::Warning("Language \"" + code + "\" is not one of the game's; using English");
        code = std::string(LanguageCodes::kDefault);
    }
    if (!TryLoad(code)) {
        // English is the last resort, so its failure ends here instead of trying the same tables
        // twice.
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
    // What is saved is the code that loaded, so after a fallback the next start begins in English
    // too.
    engine::PlayerPrefs::SetString(kSelectedLanguageKey, code);
    engine::PlayerPrefs::Save();
    // Must come after a successful TryLoad, since it reads the interface table stored there.
    SetInterfaceWords();
    // Labels tagged "UpperCase" follow the language's own rules (Turkish "i" becomes "İ").
    engine::Text::SetUpperCaseLanguage(code);
    return true;
}

// Both tables are read into locals first, and the members are assigned only after the last check.
// Returning early therefore never leaves the interface in one language and the words in another.
bool LanguageManager::TryLoad(const std::string& code) {
    auto interfaceTable = LoadTable(std::string(kInterfaceTable) + code);
    if (!interfaceTable) return false;
    // SetInterfaceWords indexes the table without a bounds check and relies on this minimum: its
    // highest index, 115, needs 116 entries. Longer tables are accepted. A new field with a higher
    // index needs kInterfaceEntries to cover it.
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

// Overwrites each listed field, so no text of the previous language remains among them.
void LanguageManager::SetInterfaceWords() {
    for (const InterfaceField& f : InterfaceFields()) *f.field = interfaceContent[static_cast<size_t>(f.index)];
    // This text has no position in the interface table. It is taken from a newly built
    // LanguageTexts, so it is the same default in every language.
    texts.moreSimilarGames = LanguageTexts{}.moreSimilarGames;
}

}  // namespace game
