// The end of the play: game over, what the play earns (stored at once), the results panel with
// its star animation and finish buttons, buying the next star, doubling the coins.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlusMinusHolderInterface.h"
#include "game/play/ResultsLayout.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"
#include "game/state/StoryOutcome.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }
float Now() { return static_cast<float>(E().time().time); }

// Both tables are checked because a level is read and written in levelStars and levelPoints
// together. The rows can differ in length, so w is tested against each table before [w] is looked
// into; the short-circuit order matters.
bool ValidLevel(int w, int l) {
    return w >= 0 && l >= 0 && w < static_cast<int>(GV::state.levels.levelStars.size()) &&
           l < static_cast<int>(GV::state.levels.levelStars[w].size()) && w < static_cast<int>(GV::state.levels.levelPoints.size()) &&
           l < static_cast<int>(GV::state.levels.levelPoints[w].size());
}

// Gives -1 for a level without an entry instead of reading past the table. Callers hand the result
// to GV::StarValuesFor and test the pointer they get back.
int StarDifficulty(int w, int l) {
    if (w < 0 || l < 0 || w >= static_cast<int>(GV::state.levels.levelStarsDifficulty.size()) ||
        l >= static_cast<int>(GV::state.levels.levelStarsDifficulty[w].size()))
        return -1;
    return GV::state.levels.levelStarsDifficulty[w][l];
}

// Holds a 64-bit sum at the int limits instead of letting it wrap: 2147483000 stored points plus a
// score of 1000 become 2147483647, not a negative number.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// k counts from 0, so star k is the one that raises the count from k to k + 1. The image is looked
// up again on each call because the animations run over many frames; a missing panel or star gives
// null, which Darken and SetFill pass over.
engine::Image* StarImage(int k) {
    LevelControler* r = LevelControler::Instance();
    if (!r || k < 0 || k >= static_cast<int>(r->levelFinishedStars.size())) return nullptr;
    return r->levelFinishedStars[k].get();
}

// Takes the same amount off red, green and blue and leaves alpha alone. A negative amount
// brightens: FillStar uses -0.2 to undo the 0.2 that AnimateStars took from the unfinished star.
void Darken(int k, float by) {
    if (engine::Image* star = StarImage(k)) {
        engine::Color c = star->color();
        star->SetColor({c.r - by, c.g - by, c.b - by, c.a});
    }
}

// The clamp lets callers pass a raw quotient of points and span, even one above 1.
void SetFill(int k, float fill) {
    if (engine::Image* star = StarImage(k)) star->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

// Sets the fill to exactly 1, since a fill loop stops at some step short of it, then turns on the
// star's particles and plays the win sound.
void StarWon(int k) {
    LevelControler* r = LevelControler::Instance();
    SetFill(k, 1);
    if (r && k >= 0 && k < static_cast<int>(r->levelStarFinishParticles.size()))
        SetActive(r->levelStarFinishParticles[k].get(), true);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_WinStar();
}

engine::Button* ButtonOf(GameObject* finishButton) {
    // Each finish button is a holder whose first child's first child is the button.
    if (!finishButton || finishButton->childCount() == 0) return nullptr;
    // The first child is the part that moves: ShowFinishButton plays the arrival on this child's
    // animator, and the button sits one level below it.
    GameObject* moving = finishButton->GetChild(0);
    if (moving->childCount() == 0) return nullptr;
    return moving->GetChild(0)->GetComponent<engine::Button>();
}

void PlaceX(GameObject* o, float x) {
    if (!o) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(o->transform()))
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

// ---------------------------------------------------------------- counting stars

rules::StarResult GameplayManager::CountStars(int oldStars, int levelPoints, int score,
                                                        const std::array<int, 5>* thresholds,
                                                        const std::array<int, 5>& prices) {
    return rules::CountStars(oldStars, levelPoints, score, thresholds, prices);
}

// Counts the total anew from the progress instead of adding to it, so a changed star count has to
// be in levelStars before this is called.
void GameplayManager::SetNewTotalNumberOfStars() { GV::state.levels.totalPlayerStars = rules::TotalStars(PlayerProgress()); }

// Expects the caller to have written the new star count into levelStars[w][l] already, because the
// total is recounted first and the unlock rules work with that total. It changes the tables in
// memory only; both callers run SaveLevelPointsAndStarsToPrefs afterwards to store the opened
// levels.
void GameplayManager::UnlockAfterStars(int w, int l, int stars, bool sendEvents) {
    if (!ValidLevel(w, l)) return;
    SetNewTotalNumberOfStars();
    const rules::Unlock unlock = rules::UnlockAfterStars(PlayerProgress(), w, l, stars, GV::state.levels.totalPlayerStars);
    if (unlock.nextLevel) {
        // An opened level starts with 0 stars. For w = 1 and l = 2 the record reads "1_0#3_1":
        // indices from 0, with the flag after the world 0 and the one after the level 1. The event
        // counts from 1 and so gets world 2, level 4.
        GV::state.levels.levelStars[w][l + 1] = 0;
        GV::state.flow.worldLevelUnlock = std::to_string(w) + "_0#" + std::to_string(l + 1) + "_1";
        if (sendEvents) GV::LevelUnlockedFlurryEvent("LevelUnlocked", w + 1, l + 2);
    }
    // A newly opened world comes second and overwrites worldLevelUnlock, so when one result opens
    // both a level and a world, the world's record stands. For k = 2 it is "2_1#0_1", and the
    // event gets world 3, level 1.
    if (unlock.world >= 0) {
        const int k = unlock.world;
        GV::state.levels.levelStars[k][0] = 0;
        GV::state.flow.worldLevelUnlock = std::to_string(k) + "_1#0_1";
        if (sendEvents) GV::LevelUnlockedFlurryEvent("LevelUnlocked", k + 1, 1);
    }
}

// Relies on the stored totalPlayerStars, so SetNewTotalNumberOfStars must have run after the last
// change of stars.
bool GameplayManager::ContinueLayout(int stars, int w, int l) {
    return rules::ContinueLayout(PlayerProgress(), GV::state.levels.totalPlayerStars, stars, w, l);
}

// ---------------------------------------------------------------- game over

void LevelResults::GameOver() {
    // One end per play: whatever calls again (the clock, a late find, the story) changes nothing.
    if (gameOverCalled_) return;
    // Set before anything else runs, so a second call made from within the steps below also
    // returns at once.
    gameOverCalled_ = true;
    // With gamePaused set and gameStarted cleared, neither PauseGame nor UnpauseGame gets past its
    // first check, so the back key cannot bring the finished play back to life.
    play_.gamePaused = true;
    GameplayManager::gameStarted = false;
    play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
    // The coroutine begins with a wait, so StorePlayResult at the end of this method has filled
    // starResult_ and starFillPrice by the time the panel reads them.
    play_.StartCoroutine(GameplayManager::kShowGameOverScreenAfterDelay);
    play_.SetPrefsForDifficultiesForSelectedWorld();
    if (LevelControler* r = LevelControler::Instance()) SetText(r->gameOverScoreText, GameplayManager::FormatPointsText(play_.score));
    StorePlayResult();
}

// Moves the finished level's difficulty one step up, to 2 at most, and stores the world's whole
// list again. With the list "0,1,0" and level 0 selected, "1,1,0" is stored. A level outside the
// list changes nothing.
void GameplayManager::SetPrefsForDifficultiesForSelectedWorld() {
    const int l = GV::state.selection.selectedLevel;
    if (l < 0 || l >= static_cast<int>(difficultiesByLevels.size())) return;
    int d = 0;
    try {
        d = std::stoi(difficultiesByLevels[l]);
    } catch (...) {
        // An entry that is no number counts as 0 and is therefore stored as 1.
        d = 0;
    }
    if (d >= 2) return;
    // The lower bound of -1 makes every smaller value end at 0: -1 gives 0 and so does -5, while 0
    // gives 1 and 1 gives 2.
    difficultiesByLevels[l] = std::to_string(std::max(d, -1) + 1);
    std::string joined;
    for (size_t i = 0; i < difficultiesByLevels.size(); ++i) joined += (i ? "," : "") + difficultiesByLevels[i];
    engine::PlayerPrefs::SetString(prefs::DifficultiesKey(GV::state.selection.selectedWorld), joined);
}

int GameplayManager::GetDifficultyIndex() {
    // The mode is kept and put back around GetNumberOfHiddenObjects, so asking for the difficulty
    // leaves gameMode as it was. The list is read after that call, and a missing or unreadable
    // entry gives 0.
    const int mode = gameMode;
    GetNumberOfHiddenObjects();
    gameMode = mode;
    const int l = GV::state.selection.selectedLevel;
    if (l < 0 || l >= static_cast<int>(difficultiesByLevels.size())) return 0;
    try {
        return std::stoi(difficultiesByLevels[l]);
    } catch (...) {
        return 0;
    }
}

// Everything the play earns is stored here, when it ends: an app closed during the panel's
// animation loses nothing.
void LevelResults::StorePlayResult() {
    // Stars, points, unlocks, story record and coins: all of it or none after a kill.
    engine::PlayerPrefs::OneSave oneSave;
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (ValidLevel(w, l)) {
        const int d = StarDifficulty(w, l);
        // Kept from before the score is added: AnimateStars needs the old points to work out how
        // far the next star has filled.
        levelPointsBefore_ = GV::state.levels.levelPoints[w][l];
        starResult_ = GameplayManager::CountStars(GV::state.levels.levelStars[w][l], levelPointsBefore_, play_.score, GV::StarValuesFor(d), GV::state.configuration.fillStarPrices);
        if (starResult_.counted) {
            // Added in 64 bits and then clamped, so a large score on top of large stored points
            // cannot overflow.
            GV::state.levels.levelPoints[w][l] = ClampToInt(std::int64_t{GV::state.levels.levelPoints[w][l]} + play_.score);
            // Unlocks are worked out only when the star count rises; a replay that wins no new
            // star still adds its points. The new count is written before UnlockAfterStars because
            // that recounts the total.
            if (starResult_.oldStars < starResult_.newStars) {
                GV::state.levels.levelStars[w][l] = starResult_.newStars;
                GameplayManager::UnlockAfterStars(w, l, starResult_.newStars, d == 0);
            }
            GV::SaveLevelPointsAndStarsToPrefs();
        }
    } else {
        engine::Log::Warning("The finished level " + std::to_string(w) + "/" + std::to_string(l) +
                             " is not in the level tables; only its coins are paid");
        // Clears the result so that the panel and the star offer do not work with numbers from a
        // level that has no tables.
        starResult_ = rules::StarResult{};
    }
    play_.starFillPrice = starResult_.starFillPrice;
    StoreStoryRecord();
    // Outside the level check on purpose: the coins are paid whether or not the level is in the
    // tables.
    GV::state.progress.coins += play_.coinsCollected;
    engine::PlayerPrefs::SetInt(prefs::kCoins, GV::state.progress.coins);
    if (starResult_.fiveStars)
        GV::FlurryEvent("FiveStarsOnGameplay", "Gameplay", play_.listOfGameplays[std::clamp(play_.gameMode, 0, 10)]);
    GV::FlurryEvent("LevelCompletedOnLanguage", "Language", engine::UpperCase(LanguageManager::selectedLanguage, "en"));
    if (!GV::state.story.firstStoryCompleted) {
        GV::state.story.firstStoryCompleted = true;
        engine::PlayerPrefs::SetInt(prefs::kFirstStoryCompleted, 1);
    }
    engine::PlayerPrefs::Save();
}

void LevelResults::StoreStoryRecord() {
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (w < 0 || l < 0 || w >= static_cast<int>(GV::state.levels.storyLevelXmls.size()) ||
        l >= static_cast<int>(GV::state.levels.storyLevelXmls[w].size()))
        return;
    // The entry is the key of the record. Once it is in completedStoryXMLs, replaying the level
    // stops at the check below, so locations and choices are not added twice.
    const std::string& entry = GV::state.levels.storyLevelXmls[w][l];
    if (entry.empty() ||
        std::find(GV::state.story.completedStoryXMLs.begin(), GV::state.story.completedStoryXMLs.end(), entry) != GV::state.story.completedStoryXMLs.end())
        return;
    // Only a story that played to its end has an outcome: any other level leaves the story
    // record and the saved conditions as they are.
    StoryOutcome* story = StoryOutcome::Current();
    if (!story || !story->StoryFinished()) return;
    // Location and xml are appended as a pair, so the same index in both lists belongs to the same
    // step of the story. An empty location adds neither, but the level still counts as completed
    // below.
    if (!story->NextStoryLocation().empty()) {
        GV::state.story.storyLocations.push_back(story->NextStoryLocation());
        GV::state.story.choiceXmlNames.push_back(story->NextStoryXml());
        GV::SaveStoryLocationsAndXmls();
    }
    GV::state.story.lastPlayedStoryWorld = w;
    GV::state.story.lastPlayedStoryLevel = l;
    engine::PlayerPrefs::SetInt(prefs::kLastPlayedStoryWorld, w);
    engine::PlayerPrefs::SetInt(prefs::kLastPlayedStoryLevel, l);
    GV::state.story.completedStoryXMLs.push_back(entry);
    GV::SaveCompletedStoryXMLs();
    GV::SaveConditions();
    engine::PlayerPrefs::Save();
}

// ---------------------------------------------------------------- the panel

engine::Routine LevelResults::ShowGameOverScreenAfterDelay() {
    co_await engine::WaitForSeconds{GameplayManager::kResultsDelay};
    ShowResultsPanel();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_LevelFinished();
    co_await engine::WaitForSeconds{play_.traits().storyResults ? GameplayManager::kStoryPanelSettleSeconds : GameplayManager::kPanelSettleSeconds};
    co_await AnimateStars();
    play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
    co_await BringInFinishButtons();
    // The coins already include what this play earned, since StorePlayResult has run. With 150
    // before, 60 collected and a price of 200, the offer comes up because 210 covers it.
    if (play_.starFillPrice >= 1 && GV::state.progress.coins >= play_.starFillPrice && !starBought_) {
        co_await engine::WaitForSeconds{GameplayManager::kStarOfferDelay};
        LevelControler* r = LevelControler::Instance();
        // Checked again because the wait gives time for the panel to go or the star to be bought.
        if (r && r->fillStarInterfaceHolder && !starBought_) {
            r->fillStarInterfaceHolder->SetActive(true);
            if (auto* animator = r->fillStarInterfaceHolder->GetComponent<engine::Animator>())
                animator->Play("Arriving", 0, 0);
            if (r->fillStarButton) r->fillStarButton->SetEnabled(true);
            SetText(r->levelFinishedFillStarPriceText, std::to_string(play_.starFillPrice));
        }
    }
}

void LevelResults::UndoSplitView() {
    // The rectangle is in fractions of the screen, so 0, 0, 1, 1 gives the main camera the full
    // view again.
    if (engine::Camera* camera = engine::Camera::main()) camera->SetRect({0, 0, 1, 1});
    if (play_.findTheDifferenceCamera) play_.findTheDifferenceCamera->SetActive(false);
}

void LevelResults::ShowResultsPanel() {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    const rules::StarResult& res = starResult_;
    const bool story = play_.traits().storyResults;
    if (story) {
        SetActive(r->coinsAndStarsHolder.get(), false);
        SetActive(r->starsHolder.get(), false);
        SetActive(r->starsNumberHolder.get(), false);
        SetActive(r->storyGameplayTrophyHolder.get(), false);
        // Makes the star animation practically instant: AnimateStars gets 60 / 500 = 0.12 frames
        // per star, so its first step already passes the end.
        play_.stepSpeed = 500;
    }
    SetText(r->collectedCoinsText, std::to_string(play_.coinsCollected));
    // Stars held before this play are shown full at once; those won now are left for AnimateStars.
    // The clamp keeps the loop and the index used for the partial fill within the five stars.
    const int old = std::clamp(res.oldStars, 0, 5);
    for (int k = 0; k < old; ++k) SetFill(k, 1);
    const int d = StarDifficulty(GV::state.selection.selectedWorld, GV::state.selection.selectedLevel);
    if (res.oldStars >= 5 || res.pointsToNextStar < 0) {
        SetActive(r->pointsToNextStarHolder.get(), false);
        SetActive(r->arrowGameObject.get(), false);
    }
    if (!res.starsText.empty()) SetText(r->gameOverStarsCollectedText, res.starsText);
    if (res.counted) {
        if (const std::array<int, 5>* S = GV::StarValuesFor(d); S && old < 5) SetFill(old, res.pointsTowardNext / rules::StarSpan(*S, old));
        if (res.pointsToNextStar >= 0) SetText(r->pointsLeftForNextStar, GameplayManager::FormatPointsText(res.pointsToNextStar));
    }
    // The finish buttons come one by one; the offers only when they have something to offer.
    for (GameObject* b : {r->finishContinueButton.get(), r->finishHomeButton.get(), r->finishReplayButton.get()})
        SetActive(b, false);
    // The text is not a part that moves with the button, so it is hidden here and shown again by
    // ShowFinishButton together with the continue button.
    if (r->levelFinishedContinueText) r->levelFinishedContinueText->gameObject()->SetActive(false);
    SetActive(r->fillStarInterfaceHolder.get(), false);
    if (play_.menuManager) play_.menuManager->ShowMenu(r->gameOverPanel.get());
    else SetActive(r->gameOverPanel.get(), true);
    // The coin pop-ups of the play screen come over to the offers whose coins they count, where
    // the player looks.
    GameObject* panelRoot = r->gameOverPanel ? r->gameOverPanel->Find("AnimationHolder") : nullptr;
    if (auto* layout = panelRoot ? panelRoot->GetComponent<ResultsLayout>() : nullptr) {
        layout->BringOver(r->minusCoinsHolder.get(), r->fillStarInterfaceHolder.get());
        layout->BringOver(r->plusCoinsHolder.get(), r->doubleCoinsInterfaceHolder.get());
    }
    if (play_.menuManager)
        if (GameObject* play = play_.menuManager->gameObject()->Find("GameplayPanel")) play->SetActive(false);
    if (GameObject* picture = E().Find("SceneHolder")) picture->SetActive(false);
    if (play_.hiddenObjectsHolder)
        for (const auto& o : play_.listOfAllHiddenObjects)
            if (o && o->soundIdle) o->StopIdleSoundCoroutine();
    const PlayModeTraits& mode = play_.traits();
    if (mode.piecesOnCanvas || mode.splitView) SetActive(play_.hiddenObjectsHolder.get(), false);
    if (mode.splitView) UndoSplitView();
    if (mode.miniGame == MiniGame::Mosaic) SetActive(r->mosaicGamePanelHolder.get(), false);
    if (mode.miniGame == MiniGame::Cards) SetActive(play_.cardGamePanelHolder.get(), false);
    // The double-coins offer shows when the plug-in answers that its video is ready.
    if (play_.coinsCollected > 0 && !story)
        if (KestrovaCMS* bridge = KestrovaCMS::Instance())
            bridge->IsVideoRewardAvailable(std::stoi(std::string(KestrovaCMS::doubleCoinsVideoReward)));
    SetText(r->levelFinishedCoinsRewardText, "+" + std::to_string(play_.coinsCollected));
}

engine::Routine LevelResults::AnimateStars() {
    // Result and thresholds are copied, since this routine runs over many frames and must finish
    // with the numbers it started from.
    const rules::StarResult res = starResult_;
    const int d = StarDifficulty(GV::state.selection.selectedWorld, GV::state.selection.selectedLevel);
    const std::array<int, 5>* table = GV::StarValuesFor(d);
    if (!res.counted || !table) co_return;
    const std::array<int, 5> S = *table;
    // The number of frames one star takes: 60 at stepSpeed 1, 30 at stepSpeed 2. The floor of
    // 0.001 keeps a speed of zero from dividing by zero.
    const float frames = 60.0f / std::max(play_.stepSpeed, 0.001f);
    const std::int64_t total = std::int64_t{levelPointsBefore_} + play_.score;
    if (res.oldStars < res.newStars) {
        float from = res.pointsTowardNext / rules::StarSpan(S, res.oldStars);
        // Fills the newly won stars one after another. The first goes on from the part already
        // earned, the rest start at 0. The step is scaled to what is left, so a star starting at
        // 0.4 also takes about 60 frames at stepSpeed 1; the added 1e-4 keeps the step above zero.
        for (int j = res.oldStars; j < res.newStars; ++j) {
            for (float f = from; f < 1; f += (1 - from) / frames + 1e-4f) {
                SetFill(j, f);
                co_await engine::NextFrame{};
            }
            StarWon(j);
            from = 0;
        }
        if (res.newStars < 5) {
            const int k = res.newStars;
            // What remains above the last star's threshold goes into the next one: a total of 320
            // with that threshold at 250 and a span of 150 gives 70 / 150, about 0.47.
            const float target = static_cast<float>(total - S[k - 1]) / rules::StarSpan(S, k);
            Darken(k, 0.2f);
            for (float f = 0; f < target; f += target / frames + 1e-4f) {
                SetFill(k, f);
                co_await engine::NextFrame{};
            }
            SetFill(k, target);
        }
    } else if (res.oldStars < 5) {
        const int k = res.oldStars;
        const float span = rules::StarSpan(S, k);
        const float from = res.pointsTowardNext / span;
        // With a span of 200, 50 points already there and a score of 30, the star goes from 0.25
        // to 0.4. At stepSpeed 1 the step below is 0.75 / 60 + 0.0001, about 0.0126, so it takes
        // 12 frames.
        const float to = (res.pointsTowardNext + static_cast<float>(play_.score)) / span;
        // As fast as a whole star fills: a small gain is over quickly.
        const float step = (1 - from) / frames + 1e-4f;
        Darken(k, 0.2f);
        for (float f = from; f < to; f += step) {
            SetFill(k, f);
            co_await engine::NextFrame{};
        }
        // Lands on the exact value, which the stepped loop can miss.
        SetFill(k, to);
    }
}

void LevelResults::SetPitch(float pitch) {
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->buttonArriveLevelFinish)
        sound->buttonArriveLevelFinish->SetPitch(pitch);
}

// Each call adds 0.1 to the current pitch, so buttons arriving in a row sound higher and higher.
// After FillStar's SetPitch(1) they arrive at 1.0, 1.1 and 1.2.
void LevelResults::RaisePitch() {
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->buttonArriveLevelFinish)
        sound->buttonArriveLevelFinish->SetPitch(sound->buttonArriveLevelFinish->pitch() + 0.1f);
}

void LevelResults::ShowFinishButton(GameObject* button, const char* arrivingState, bool raisePitch) {
    if (!button) return;
    // The pitch has to change before the animation starts, because the animation triggers the
    // sound.
    if (raisePitch) RaisePitch();
    button->SetActive(true);
    if (engine::Button* b = ButtonOf(button)) b->SetEnabled(true);
    // The arrival's own animation sounds it.
    if (button->childCount() > 0)
        if (auto* animator = button->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(arrivingState, 0, 0);
    LevelControler* r = LevelControler::Instance();
    if (r && button == r->finishContinueButton.get() && r->levelFinishedContinueText)
        r->levelFinishedContinueText->gameObject()->SetActive(true);
}

engine::Routine LevelResults::BringInFinishButtons() {
    LevelControler* r = LevelControler::Instance();
    if (!r) co_return;
    // Held as references across the waits; ShowFinishButton and PlaceX both accept null, so a
    // button that is gone is simply left out.
    engine::Ref<GameObject> home = r->finishHomeButton, next = r->finishContinueButton, replay = r->finishReplayButton;
    if (play_.traits().storyResults) {
        ShowFinishButton(next.get(), "FinishPopupContinueButtonArriving", false);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        ShowFinishButton(home.get(), "FinishPopupHomeButtonArriving", true);
        co_return;
    }
    // A play that counts fewer stars than the level already holds must not take the continue
    // button away, so the higher count decides.
    const int stars = std::max(starResult_.oldStars, starResult_.newStars);
    if (GameplayManager::ContinueLayout(stars, GV::state.selection.selectedWorld, GV::state.selection.selectedLevel)) {
        PlaceX(home.get(), -GameplayManager::kContinueLayoutX);
        PlaceX(next.get(), 0);
        PlaceX(replay.get(), GameplayManager::kContinueLayoutX);
        ShowFinishButton(next.get(), "FinishPopupContinueButtonArriving", false);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        ShowFinishButton(home.get(), "FinishPopupHomeButtonArriving", true);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        ShowFinishButton(replay.get(), "FinishPopupRetryButtonArriving", true);
    } else {
        // Without continue, home and replay stand on either side, and the continue button stays
        // hidden as ShowResultsPanel left it.
        PlaceX(home.get(), -GameplayManager::kSideButtonX);
        ShowFinishButton(home.get(), "FinishPopupHomeButtonArriving", false);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        PlaceX(replay.get(), GameplayManager::kSideButtonX);
        ShowFinishButton(replay.get(), "FinishPopupRetryButtonArriving", true);
    }
}

// ---------------------------------------------------------------- buying the next star

void LevelResults::FillStarClicked() {
    LevelControler* r = LevelControler::Instance();
    // One star per results panel, and only for what was offered.
    if (starBought_ || play_.starFillPrice < 1 || GV::state.progress.coins < play_.starFillPrice) return;
    // Set before the coroutine starts, so a second press returns above, and an offer still waiting
    // in ShowGameOverScreenAfterDelay is not shown.
    starBought_ = true;
    if (r && r->fillStarButton) r->fillStarButton->SetEnabled(false);
    if (r && r->fillStarInterfaceHolder)
        if (auto* animator = r->fillStarInterfaceHolder->GetComponent<engine::Animator>())
            animator->Play("FillStarButtonDepart", 0, 0);
    play_.StartCoroutine(GameplayManager::kFillStar);
}

engine::Routine LevelResults::FillStar() {
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (!ValidLevel(w, l)) co_return;
    // Read before the points are raised below; the fill animation starts from this old value.
    const float pointsCollectedForThisLevel = static_cast<float>(GV::state.levels.levelPoints[w][l]);
    // The clamp keeps s a valid index into the five thresholds and prices the star count n between
    // 1 and 5.
    const int s = std::clamp(GV::state.levels.levelStars[w][l], 0, 4);
    const int n = s + 1;
    const int price = play_.starFillPrice;
    SetPitch(1);
    const std::array<int, 5>* table = GV::StarValuesFor(StarDifficulty(w, l));

    // The coins, the star and the points are stored together, in one save, before anything moves.
    {
        engine::PlayerPrefs::OneSave oneSave;
        GV::state.progress.coins -= price;
        engine::PlayerPrefs::SetInt(prefs::kCoins, GV::state.progress.coins);
        GV::state.levels.levelStars[w][l] = n;
        // The points are lifted to the bought star's threshold so that points and stars agree.
        // With s = 2, 300 points and S[2] = 400, the level is stored with 3 stars and 400 points.
        if (table) GV::state.levels.levelPoints[w][l] = (*table)[s];
        GameplayManager::UnlockAfterStars(w, l, n, false);
        // Runs after UnlockAfterStars, so levels opened by the bought star are saved with it.
        GV::SaveLevelPointsAndStarsToPrefs();
    }
    GV::FlurryEvent("FillStarEvents", "StarFilled", std::to_string(n));
    GV::FlurryEvent("FillStarEvents", "Gameplay", play_.listOfGameplays[std::clamp(play_.gameMode, 0, 10)]);

    LevelControler* r = LevelControler::Instance();
    if (!r) co_return;
    if (GameObject* minus = r->minusCoinsHolder.get()) {
        minus->SetActive(true);
        const std::string text = "-" + std::to_string(price);
        if (auto* label = minus->GetComponentInChildren<PlusMinusHolderInterface>(true)) label->SetPlusMinusText(text);
        else if (auto* plain = minus->GetComponentInChildren<engine::Text>(true)) plain->SetText(text);
        if (minus->childCount() > 0)
            if (auto* animator = minus->GetChild(0)->GetComponent<engine::Animator>()) animator->Play("-Coins", 0, 0);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_AddCoins();
    SetText(r->gameOverStarsCollectedText, std::to_string(n));
    Darken(s, -0.2f);
    if (s == 4) {
        SetActive(r->pointsToNextStarHolder.get(), false);
        SetActive(r->arrowGameObject.get(), false);
    }
    // Asked after UnlockAfterStars has refreshed the total, so the bought star counts. If it opens
    // the way on, the row is hidden and brought in again with continue in the middle.
    const bool continueNow = rules::ContinueOpensWithBoughtStar(GameplayManager::PlayerProgress(), GV::state.levels.totalPlayerStars, n, w, l);
    if (continueNow && s != 0) {
        for (GameObject* b : {r->finishContinueButton.get(), r->finishHomeButton.get(), r->finishReplayButton.get()})
            SetActive(b, false);
        PlaceX(r->finishContinueButton.get(), 0);
        PlaceX(r->finishHomeButton.get(), -GameplayManager::kContinueLayoutX);
        PlaceX(r->finishReplayButton.get(), GameplayManager::kContinueLayoutX);
        ShowFinishButton(r->finishContinueButton.get(), "FinishPopupContinueButtonArriving", false);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        ShowFinishButton(r->finishHomeButton.get(), "FinishPopupRetryButtonArriving", true);
        co_await engine::WaitForSeconds{GameplayManager::kButtonArrivalGap};
        ShowFinishButton(r->finishReplayButton.get(), "FinishPopupRetryButtonArriving", true);
    }
    if (table) {
        const std::array<int, 5>& S = *table;
        // The bought star leaves the level exactly on S[s], so the whole gap to the next threshold
        // remains. The check on n keeps s + 1 inside the array.
        if (n <= 4) SetText(r->pointsLeftForNextStar, GameplayManager::FormatPointsText(S[s + 1] - S[s]));
        // Points within the star being filled; the first star has no threshold before it to take
        // off.
        float p = s == 0 ? pointsCollectedForThisLevel : pointsCollectedForThisLevel - static_cast<float>(S[s - 1]);
        const float span = rules::StarSpan(S, s);
        // At stepSpeed 1 the rest fills in about 60 frames: span 150 and p = 50 give 100 / 60,
        // about 1.67 points a frame. The floor of span / 600 keeps the step above zero when p
        // already equals the span; without it the loop below would not end.
        const float step = std::max((span - p) / 60.0f * play_.stepSpeed, span / 600.0f);
        for (; p <= span; p += step) {
            SetFill(s, p / span);
            co_await engine::NextFrame{};
        }
    }
    StarWon(s);
}

// ---------------------------------------------------------------- double coins

void LevelResults::DoubleCoinsButtonClicked() {
    LevelControler* r = LevelControler::Instance();
    GameObject* offer = r ? r->doubleCoinsInterfaceHolder.get() : nullptr;
    engine::Button* button = offer ? offer->GetComponentInChildren<engine::Button>() : nullptr;
    // One press at a time: the button waits for the video's answer.
    if (doubleCoinsPressedAt_ >= 0 && button && !button->enabled()) return;
    doubleCoinsPressedAt_ = Now();
    if (button) button->SetEnabled(false);
    // The balance at the press is the measure of whether the video paid: if it is still the same
    // after the wait, the button is enabled again, and if it changed, the button stays off.
    const int coinsBefore = GV::state.progress.coins;
    if (KestrovaCMS* bridge = KestrovaCMS::Instance())
        bridge->ShowVideoReward(std::stoi(std::string(KestrovaCMS::doubleCoinsVideoReward)));
    // The game's time stands still while the video shows; a video that paid nothing gives the
    // button back once the play's time runs again.
    engine::Ref<engine::Button> held(button);
    engine::Ref<GameplayManager> self(&play_);
    // The values are passed as parameters and not captured: a coroutine keeps its parameters in
    // its own frame, while captures would go with the temporary lambda before the wait is over.
    // The references let it notice that the button or the play is gone.
    play_.StartCoroutine([](engine::Ref<engine::Button> b, engine::Ref<GameplayManager> me, int before) -> engine::Routine {
        co_await engine::WaitForSeconds{1.5f};
        if (me && b && GV::state.progress.coins == before) b->SetEnabled(true);
    }(held, self, coinsBefore));
}

}  // namespace game
