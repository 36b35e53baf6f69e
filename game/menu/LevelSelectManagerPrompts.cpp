// The main menu's prompts: the rate prompts with their keys, the update offer, the maker's
// social page and web site with their one-time coins, and the coin bar's video offer.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "game/menu/ExitCrossPromotion.h"
#include "game/menu/FacebookNativeAd.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/StartCrossPromotion.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MakerLinks.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using G = GlobalVariables;
using engine::PlayerPrefs;

// The prompts' markers, compared for equality only.
constexpr int kRated = 7, kSecondLaunch = 7, kFirstDone = 17, kSecondDone = 27, kThirdDone = 37;

bool Is(std::string_view key, int marker) { return PlayerPrefs::GetInt(key) == marker; }
// Writes the value without saving. Callers set all the keys that belong together and then call
// Save once.
void Store(std::string_view key, int marker) { PlayerPrefs::SetInt(key, marker); }

// World n counted from 1: the game has it and its first level is open.
bool WorldOpenFromOne(int n) {
    // For n = 0 the index wraps to a huge number, which does no harm because n >= 1 is tested
    // before anything is indexed.
    const size_t w = static_cast<size_t>(n - 1);
    return n >= 1 && w < G::state.levels.levelStars.size() && !G::state.levels.levelStars[w].empty() && G::state.levels.levelStars[w][0] >= 0;
}

// The third prompt follows the second: kRate2 has to be marked already and kRate3 not yet. It also
// waits for the fifth world's first level to be open. Both the check at creation and the one after
// an unlock rely on this same test.
bool FifthWorldPromptDue() {
    return !Is(prefs::kAlreadyRated, kRated) && !Is(prefs::kRate3, kThirdDone) && Is(prefs::kRate2, kSecondDone) && Is(prefs::kSecondEnter, kSecondLaunch) &&
           G::state.levels.levelStars.size() >= 5 && WorldOpenFromOne(5);
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

void OpenStorePage() {
    if (engine::AppServices* services = engine::AppServices::Current())
        services->OpenUrl("market://details?id=" + G::state.platform.applicationID);
}

void CloseRatePopup() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r && r->menuManager && r->ratePopup) r->menuManager->ClosePopUpMenu(r->ratePopup.get());
}

}  // namespace

void LevelSelectManager::HideCurrentLevelNativeAd() {
    if (G::state.platform.isAmazon) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->levelsScrollRectsHolder) return;
    // The holders in the scene are numbered from 1 while selectedWorld counts from 0, so world 0
    // looks under "LevelsHolder1".
    engine::GameObject* cell = r->levelsScrollRectsHolder->Find("LevelsHolder" + engine::FormatInt(selectedWorld + 1) +
                                                                "/Holder/NativeAdHolder/NativeAdHolder");
    if (!cell) return;
    if (auto* ad = cell->GetComponent<FacebookNativeAd>()) ad->HideBothAds();
}

// The native ad of the current level is hidden along with the pop-up's opening; ShowPopUpMenu is
// not relied on to do that.
void LevelSelectManager::OpenRatePopup() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r && r->menuManager) r->menuManager->ShowPopUpMenu(r->ratePopup.get());
    HideCurrentLevelNativeAd();
}

// ---- The moments the rate prompts are tested.

void LevelSelectManager::CheckRatePromptsAtCreation() {
    // Decided and marked now; the pop-up itself opens when the scene starts (Start).
    if (FifthWorldPromptDue()) {
        ratePromptAtStart_ = true;
        // Saved at once rather than when the pop-up opens, so the next creation finds the prompt
        // used and does not raise it again.
        Store(prefs::kRate3, kThirdDone);
        PlayerPrefs::Save();
    }
    // Never together with the one above: that one needs the second prompt done, this one not.
    if (!Is(prefs::kAlreadyRated, kRated) && !Is(prefs::kRate1, kFirstDone) && !Is(prefs::kRate2, kSecondDone) && Is(prefs::kSecondEnter, kSecondLaunch) &&
        WorldOpenFromOne(2)) {
        ratePromptAtStart_ = true;
        // The first prompt's key stays unmarked on this path, so "later" on this pop-up marks
        // kRate1, and the start button then no longer asks.
        Store(prefs::kRate2, kSecondDone);
        PlayerPrefs::Save();
    }
}

// The first prompt depends on no world being open, just on the launch marker. It is marked before
// it opens, so a further press of the start button does not bring it up again.
void LevelSelectManager::CheckStartButtonRatePrompt() {
    if (Is(prefs::kAlreadyRated, kRated) || Is(prefs::kRate1, kFirstDone) || !Is(prefs::kSecondEnter, kSecondLaunch)) return;
    Store(prefs::kRate1, kFirstDone);
    PlayerPrefs::Save();
    OpenRatePopup();
}

// At most one pop-up opens per call: the fifth-world prompt needs kRate2 marked, the second-world
// prompt needs it unmarked, and the first block does not touch that key.
void LevelSelectManager::CheckRatePromptsAfterUnlock() {
    if (FifthWorldPromptDue()) {
        OpenRatePopup();
        Store(prefs::kRate3, kThirdDone);
        PlayerPrefs::Save();
    }
    // Unlike at creation, the first prompt's key is not consulted here.
    if (!Is(prefs::kAlreadyRated, kRated) && !Is(prefs::kRate2, kSecondDone) && Is(prefs::kSecondEnter, kSecondLaunch) && WorldOpenFromOne(2)) {
        LevelSelectControler* r = LevelSelectControler::Instance();
        if (r && r->menuManager) r->menuManager->ShowPopUpMenu(r->ratePopup.get());
        // This mark also clears the way for the fifth-world prompt, which does not come before it
        // is set.
        Store(prefs::kRate2, kSecondDone);
        PlayerPrefs::Save();
        HideCurrentLevelNativeAd();
    }
}

// ---- The rate pop-up's buttons.

void LevelSelectManager::RateGameButton() {
    // The answer is saved before the store opens, so it is on record even if the player does not
    // come back to the game. Every prompt check tests this key.
    Store(prefs::kAlreadyRated, kRated);
    PlayerPrefs::Save();
    OpenStorePage();
    CloseRatePopup();
    Click();
}

// Stars are whitened from the left up to the one pressed: starNumber 3 colours images 0, 1 and 2.
// A number above the list's size colours the whole list and no further.
void LevelSelectManager::RateGameStar(int starNumber) {
    Store(prefs::kAlreadyRated, kRated);
    PlayerPrefs::Save();
    if (LevelSelectControler* r = LevelSelectControler::Instance())
        for (size_t i = 0; i < r->rateStarImagesFrom1to5.size() && static_cast<int>(i) < starNumber; ++i)
            if (engine::Image* star = r->rateStarImagesFrom1to5[i].get()) star->SetColor(engine::Color::White());
    // Every rating, one star as well as five, leads to the store.
    OpenStorePage();
    CloseRatePopup();
    Click();
}

void LevelSelectManager::RateGameLater() {
    // The first prompt not yet marked is marked, whichever was shown; the third ends all asking.
    if (!Is(prefs::kRate1, kFirstDone)) {
        // One key is marked per press. If the pop-up shown was the second prompt and kRate1 is
        // still free, kRate1 is the one marked here.
        Store(prefs::kRate1, kFirstDone);
    } else if (!Is(prefs::kRate2, kSecondDone)) {
        Store(prefs::kRate2, kSecondDone);
    } else if (!Is(prefs::kRate3, kThirdDone)) {
        Store(prefs::kRate3, kThirdDone);
        // With all three keys used, the player is recorded as having rated, which makes every
        // later check fail at once.
        Store(prefs::kAlreadyRated, kRated);
    }
    PlayerPrefs::Save();
    CloseRatePopup();
    Click();
}

void LevelSelectManager::GoToShopToUpdateGame() { OpenStorePage(); }

// ---- The maker's pages: paid once each, the button gone for good.

void LevelSelectManager::PayVisit(const std::string& url, engine::GameObject* holder, std::string_view key) {
    if (engine::AppServices* services = engine::AppServices::Current()) services->OpenUrl(url);
    // Destroying the holder is what blocks a second payment in this session: both callers refuse
    // when it is gone or going.
    if (holder) engine::Engine::Current().Destroy(holder);
    G::state.progress.coins += G::state.configuration.coinsForFacebookPageLike;
    PlayerPrefs::SetInt(prefs::kCoins, G::state.progress.coins);
    // The coin total and the visit's key are set before the single Save, so the payment and the
    // mark that it was made are written together.
    PlayerPrefs::SetInt(key, 7);
    PlayerPrefs::Save();
    // The coins are already in the total by now; the routine only shows them, and the counter
    // catches up when it ends.
    StartCoroutine(kShowPlusCoinsAnimationForLike);
    Click();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_AddCoins();
}

void LevelSelectManager::FollowUsOnFacebookButtonClick() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    // The holder goes with the first press; a second press in the same frame finds it going.
    if (!r || !r->likeOnFacebookHolder || r->likeOnFacebookHolder->pendingDestroy()) return;
    PayVisit(MakerLinks::socialPageUrl, r->likeOnFacebookHolder.get(), prefs::kAlreadyLiked);
}

void LevelSelectManager::VisitOurWebPageClick() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    // The same guard as for the social page, kept on this button's own holder, so each page pays
    // independently of the other.
    if (!r || !r->visitUsOnWebHolder || r->visitUsOnWebHolder->pendingDestroy()) return;
    PayVisit(MakerLinks::webSiteUrl, r->visitUsOnWebHolder.get(), prefs::kAlreadyVisited);
}

engine::Routine LevelSelectManager::ShowPlusCoinsAnimationForLike() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->plusCoinsHolder) co_return;
    // Holder and counter are held as references of the routine's own, because the scene may change
    // during the wait; both are tested again after it.
    const engine::Ref<engine::GameObject> holder = r->plusCoinsHolder;
    holder->SetActive(true);
    if (r->plusCoinsNumberText) r->plusCoinsNumberText->SetText("+" + engine::FormatInt(G::state.configuration.coinsForFacebookPageLike));
    if (holder->childCount() > 0)
        if (auto* animator = holder->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(kPlusCoinsState, 0, 0);
    const engine::Ref<engine::Text> counter = r->coinsNumber;
    co_await engine::WaitForSeconds{kPlusCoinsForLikeSeconds};
    // The counter changes only as the pop-up goes.
    if (counter) counter->SetText(engine::FormatInt(G::state.progress.coins));
    if (holder) holder->SetActive(false);
}

// ---- The coin bar's video offer.

void LevelSelectManager::AddCoinsButtonClick() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->worldsScrollRectHolder) return;
    // One strip stands in for the other: if the worlds strip is inactive, the levels strip is
    // taken to be on show. With canSelectWorld true but the levels showing, it is canSelectLevel
    // that decides.
    const bool worldsShown = r->worldsScrollRectHolder->activeInHierarchy();
    // Only while the strip on show takes taps (not during a strip change or a launch).
    if (!((canSelectWorld && worldsShown) || (canSelectLevel && !worldsShown))) return;
    if (r->menuManager) r->menuManager->ShowPopUpMenu(r->watchVideoPopup.get());
    Click();
}

// Brings the current level's native ad back; closing the pop-up is not done here.
void LevelSelectManager::CancelWatchingVideoAd() {
    Click();
    ShowCurrentLevelNativeAd();
}

void LevelSelectManager::RefreshCrossPromotionNames() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    // The two promotions are refreshed independently, so a missing start holder does not keep the
    // exit panel from being updated.
    if (r->startCrossPromotionHolder)
        if (auto* start = r->startCrossPromotionHolder->GetComponent<StartCrossPromotion>()) start->RefreshAppNames();
    if (r->crossPromotionPanel)
        if (auto* exit = r->crossPromotionPanel->GetComponent<ExitCrossPromotion>()) exit->RefreshAppNames();
}

}  // namespace game

namespace game {

void LevelSelectManager::ShowCrosPromotion() {
    Click();
    if (G::state.platform.isAmazon) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->menuManager || !r->crossPromotionPanel) return;
    MenuManager& manager = *r->menuManager;
    // The quit pop-up is closed before the panel is shown, because BackKeyOnCrossPromotion ignores
    // the back key as long as any pop-up is open.
    if (manager.currentPopUpMenu && manager.currentPopUpMenu->gameObject() == manager.characterQuitMenu.get())
        manager.ClosePopUpMenu(manager.characterQuitMenu.get());
    // The panel itself is not remembered, so opening it twice in a row keeps the real menu to
    // return to instead of leading back to the panel.
    if (manager.currentMenu && manager.currentMenu->gameObject() != r->crossPromotionPanel.get())
        menuBeforePromotion_ = manager.currentMenu->gameObject();
    manager.ShowMenu(r->crossPromotionPanel.get());
}

void LevelSelectManager::BackKeyOnCrossPromotion() {
    if (!engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    // With a pop-up open the key is left alone here, and below it acts only when the promotion
    // panel is the current menu.
    if (!r || !r->menuManager || !r->crossPromotionPanel || r->menuManager->currentPopUpMenu) return;
    const MenuManager& manager = *r->menuManager;
    if (manager.currentMenu && manager.currentMenu->gameObject() == r->crossPromotionPanel.get()) BackFromCrossPromotion();
}

void LevelSelectManager::BackFromCrossPromotion() {
    Click();
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->menuManager) return;
    // With no remembered menu, or one that no longer exists, the level select menu is shown
    // instead.
    engine::GameObject* back = menuBeforePromotion_ ? menuBeforePromotion_.get() : r->levelSelectMenu.get();
    r->menuManager->ShowMenu(back);
}

}  // namespace game
