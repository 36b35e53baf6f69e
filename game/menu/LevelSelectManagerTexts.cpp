// The menu's texts in the player's language, and the language screen.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/LocalizedText.h"
#include "game/state/NotificationsManager.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageCodes.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"
#include "game/state/TipsManager.h"

namespace game {

namespace {

using G = GlobalVariables;
using L = LanguageManager;

// A label upper-cases its text itself when its object is tagged "UpperCase", by the rules of the
// selected language, so every holder takes its text the same way.
void Put(const engine::Ref<engine::Text>& holder, const std::string& text) {
    // An empty holder is passed over, so RefreshTexts can name a holder without first asking
    // whether it is there.
    if (holder) holder->SetText(text);
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

}  // namespace

// The mode number stored in levelTypes is the index into this table, so the order of the names is
// fixed: 0 gives classic, 1 gives timeAttack, 10 gives story. The table holds addresses of the
// static texts, not copies, so a result read after a language change gives the new words.
const std::string* LevelSelectManager::ModeName(int mode) {
    static const std::string* const names[] = {&L::texts.classic,   &L::texts.timeAttack, &L::texts.hiddenPictures,    &L::texts.silhouettes,
                                               &L::texts.jumbledWords, &L::texts.flashlight, &L::texts.sceneParts, &L::texts.findTheDifference,
                                               &L::texts.mosaic,    &L::texts.memoryGame, &L::texts.story};
    // Here -1 and 11 both give nullptr, and the caller then leaves its label alone. The size is
    // cast to int so that a negative mode is compared as a signed number.
    if (mode < 0 || mode >= static_cast<int>(std::size(names))) return nullptr;
    return names[mode];
}

// Texts are read from L::texts at the moment of the call and nothing is remembered, so this has to
// run after each change of language. Running it twice does no harm, as the labels are simply set
// again.
void LevelSelectManager::RefreshTexts() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    Put(r->hiddenObjectsMainText, L::texts.hiddenObjects);
    Put(r->nameOfTheApplicationText, L::texts.nameOfApplication);
    // Both games lists take the new language's names (the rotating button's and the panel's).
    RefreshCrossPromotionNames();
    Put(r->startCrossPromotionHeaderText, L::texts.moreSimilarGames);
    Put(r->selectYourLanguageText, L::texts.selectYourLanguage);
    // The social button goes once its reward is taken, and its label with it.
    if (r->likeOnFacebookHolder && !r->likeOnFacebookHolder->pendingDestroy()) Put(r->facebookLikeText, L::texts.like);
    Put(r->notificationsOnText, L::texts.notificationsON);
    Put(r->notificationsOffText, L::texts.notificationsOFF);
    Put(r->resetAllTutorialsButtonText, L::texts.resetAllTutorials);
    Put(r->areYouReadyForOurNewGamesText, L::texts.areYouReadyForOurNewGames);
    Put(r->crosspromotionCharacterYesButtonText, L::texts.yes);
    Put(r->crosspromotionCharacterNoButtonText, L::texts.no);
    Put(r->rateTakeMomentToReviewText, L::texts.pleaseTakeMomentToReview);
    Put(r->rateButtonText, L::texts.yes);
    Put(r->rateLaterButtonText, L::texts.no);
    Put(r->pleaseTurnOnInternetConnectionText, L::texts.pleaseTurnOnInternetConnection);
    Put(r->noInternetConnectionOkText, L::texts.ok);
    Put(r->downloadingContentForNewWorldText, L::texts.downloadingContentForNewWorld);
    Put(r->watchVideoToGetMoreCoinsText, L::texts.watchVideoToGetMoreCoins);
    Put(r->watchVideoNoText, L::texts.no);
    Put(r->watchVideoYesText, L::texts.yes);
    Put(r->videoNotAvailableText, L::texts.videoNotAvailable);
    Put(r->videoNotAvailableOkText, L::texts.ok);
    Put(r->resetProgressSettingsButtonText, L::texts.resetProgress);
    Put(r->resetProgressYesButtonText, L::texts.yes);
    Put(r->resetProgressNoButtonText, L::texts.no);
    Put(r->resetProgressContentText, L::texts.areYouSureYouWantToResetProgress);
    Put(r->pleaseUpdateGameText, L::texts.pleaseUpdateGame);
    Put(r->pleaseUpdateGameYesButtnText, L::texts.yes);
    Put(r->dailyRewardHeaderText, L::texts.dailyReward);

    // The cards.
    for (int w = 0; w < static_cast<int>(G::state.levels.levelTypes.size()); ++w) {
        const size_t wi = static_cast<size_t>(w);
        // A world without a card object still has its levels visited below; only its own two
        // labels are skipped.
        engine::GameObject* worldCard = WorldCardObject(w);
        if (WorldInterface* world = worldCard ? worldCard->GetComponent<WorldInterface>() : nullptr) {
            // A world has no lock flag of its own: it is locked while its first level has negative
            // stars. Stars {-1, -1} mean locked and {0, -1} mean open; a missing or empty row
            // counts as locked, which also keeps the [0] in range.
            const bool locked = wi >= G::state.levels.levelStars.size() || G::state.levels.levelStars[wi].empty() || G::state.levels.levelStars[wi][0] < 0;
            if (locked) {
                Put(world->worldLockedHeaderText, L::texts.locked);
                // The number is emptied, not skipped, because the label may still hold one from an
                // earlier refresh.
                Put(world->worldNumberText, "");
            } else {
                Put(world->worldUnlockedHeaderText, L::texts.world);
                // Worlds are counted from 0 in the tables and from 1 on the card, so w = 0 reads
                // "1".
                Put(world->worldNumberText, engine::FormatInt(w + 1));
            }
        }
        for (size_t l = 0; l < G::state.levels.levelTypes[wi].size(); ++l) {
            engine::GameObject* card = LevelCardObject(w, static_cast<int>(l));
            LevelInterface* face = card ? card->GetComponent<LevelInterface>() : nullptr;
            if (!face) continue;
            // The mode's name is written on locked cards too, so the open face already has its
            // text when the holders are swapped. A mode outside the table leaves the label as it
            // was.
            if (const std::string* mode = ModeName(G::state.levels.levelTypes[wi][l])) Put(face->levelUnlockedHeaderText, *mode);
            Put(face->remainingPointsToNextStarText, L::texts.pointsToNextStar);
            // The same rule as for worlds, for one level: negative stars mean locked, and so does
            // a star table shorter than the type table.
            const bool locked = wi >= G::state.levels.levelStars.size() || l >= G::state.levels.levelStars[wi].size() || G::state.levels.levelStars[wi][l] < 0;
            if (locked) Put(face->levelLockedHeaderText, L::texts.locked);
            Put(face->youNeed3StarsText, L::texts.youNeed3StarsToUnlockThisLevel);
        }
    }

    // The screens' other labels (titles, headers, the switches' names) name their own texts.
    if (r->menuManager) {
        // The labels are found by walking the menu manager's object tree, so a new label needs
        // only a LocalizedText component below that object and no line in this method.
        std::vector<LocalizedText*> labels;
        r->menuManager->gameObject()->GetComponentsInChildren(labels, true);
        for (LocalizedText* label : labels) label->Refresh();
    }
}

// Finds the animator that shows a language as chosen or not: the menu table gives the button's
// object name, and the animator sits on that button's first child. The result is null for a
// language the menu does not list, so callers test it.
engine::Animator* LevelSelectManager::LanguageButtonLook(const std::string& language) const {
    const LanguageCodes::MenuLanguage* entry = LanguageCodes::InMenu(language);
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!entry || !r || !r->languageButtonsHolder) return nullptr;
    engine::GameObject* button = r->languageButtonsHolder->Find(std::string(entry->buttonName));
    // The child count is tested before GetChild(0) below. The warning is kept for a listed
    // language whose button is missing or bare; an unlisted one returns quietly above.
    if (!button || button->childCount() == 0) {
        engine::Log::Warning("The language screen has no button for " + std::string(entry->buttonName));
        return nullptr;
    }
    return button->GetChild(0)->GetComponent<engine::Animator>();
}

// Changes the button's look and nothing else; the selection itself is changed by
// ClickedOnLanguage.
void LevelSelectManager::SetLanguageSelectionGraphics(const std::string& language) {
    if (engine::Animator* look = LanguageButtonLook(language)) look->Play("LanguageON", 0, 0);
}

// Takes the language from the current selection, so it has to be called while selectedLanguage
// still names the old one.
void LevelSelectManager::DeselectCurrentlySelectedLanguage() {
    if (engine::Animator* look = LanguageButtonLook(L::selectedLanguage)) look->Play("LanguageOFF", 0, 0);
}

void LevelSelectManager::ClickedOnLanguage(const std::string& newLanguage) {
    // The old language's button is read before the change below replaces the selection.
    DeselectCurrentlySelectedLanguage();
    // The new button goes on after the old one went off. When the player taps the language already
    // in use, both calls reach the same animator and the "on" look, played last, is the one that
    // stays.
    SetLanguageSelectionGraphics(newLanguage);
    if (LanguageManager* language = LanguageManager::Instance())
        language->ChangeLanguage(newLanguage);
    else
        engine::Log::Warning("No language manager: the language stays " + L::selectedLanguage);
    if (GlobalVariables* blackboard = G::globalVariables.get()) {
        // Tips and reminders are worded in the selected language, so both are renewed after the
        // change above, each only if the blackboard carries it.
        if (auto* tips = blackboard->GetComponent<TipsManager>()) tips->ParseTips();
        if (auto* reminders = blackboard->GetComponent<NotificationsManager>()) reminders->ChangeNotificationsAccordingToLanguage();
    }
    // Comes after ChangeLanguage because it copies whatever L::texts holds at that moment on to
    // the labels.
    RefreshTexts();
    Click();
}

// Nothing but the tap's sound happens here: no text, selection or state is touched.
void LevelSelectManager::GoToLanguageSelect() { Click(); }

void LevelSelectManager::BackFromLanguageSelect() { Click(); }

}  // namespace game
