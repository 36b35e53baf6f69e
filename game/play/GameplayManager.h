#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/play/LevelHints.h"
#include "game/play/LevelPause.h"
#include "game/play/LevelResults.h"
#include "game/play/PlayModeTraits.h"
#include "game/play/PlayRules.h"
#include "game/play/PlayTaps.h"
#include "game/state/LevelPlayController.h"
#include "game/state/PublishedAs.h"

namespace engine {
class Camera;
class Canvas;
class Text;
}

namespace game {

class MenuManager;
class ObjectProperties;
class HiddenObjectInterface;
class FlashLightControler;

// The play controller of the level scene. At creation it makes the level picture, fills the
// labels, starts the music and raises the curtain with the mode's icon; when the scene starts it
// chooses the hidden objects, offers the first of them, lays the screen out for the mode and
// publishes itself; 2.9 s after creation the curtain is gone and the play starts.
class GameplayManager : public LevelPlayController {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kCurtainSeconds = 2.9f;
    static constexpr int kTimeAttack = modes::kTimeAttack, kPictureSearch = modes::kPictureSearch,
                         kSilhouettes = modes::kSilhouettes, kScrambledWords = modes::kScrambledWords,
                         kNightMode = modes::kNightMode, kPictureParts = modes::kPictureParts,
                         kFindTheDifference = modes::kFindTheDifference, kMosaic = modes::kMosaic,
                         kMemoryGame = modes::kMemoryGame, kStory = modes::kStory;
    static constexpr const char* kScenePartsHolderPath = "Canvas/GameplayPanel/ScenePartsHolder";
    static constexpr const char* kObjectsHolderPath = "SceneHolder/ObjectsHolder";
    static constexpr const char* kTimeAttackClockPath = "Canvas/GameplayPanel/TimeAttackTimer";
    // Find The Difference hides this many at object-count difficulty 0, 1 and 2.
    static constexpr std::array<int, 3> kDifferencesByDifficulty{4, 6, 8};
    // Cut-outs of Picture Parts, in parts of the rendered picture.
    static constexpr float kPartWidth = 0.272f, kPartHeight = 0.092f;
    // Draws of a cut-out's place before one that shows is given up on.
    static constexpr int kPieceDraws = 20;
    // The bar of offered objects covers this share of the screen's height at its bottom.
    static constexpr float kBarShareOfScreenHeight = 230.0f / 1080.0f;

    // ---- Statics: published by the set-up, read by the play's neighbours.
    // The level's play controller: the one slot LevelPlayController::gameplayManager, read with
    // this type.
    static inline PublishedAs<GameplayManager, LevelPlayController> gameplayManager{
        LevelPlayController::gameplayManager};
    static bool gameStarted;
    static bool isTap;
    static void ResetStatics();

    // Where the level picture of a downloaded location comes from. The content manager's loaded
    // bundle by default; a test or a tool may put its own here.
    static std::function<std::shared_ptr<engine::AssetBundle>()> loadedBundleSource;

    // ---- Mode and counts.
    int gameMode = 0;
    // What the play's mode is made of.
    const PlayModeTraits& traits() const { return TraitsOf(gameMode); }
    int hiddenObjectsNumber = 0;
    int numberOfOfferedObjectsForSearching = 0;
    std::vector<std::string> difficultiesByLevels;
    std::array<std::string, 11> listOfGameplays{};

    // ---- Hidden objects.
    engine::Ref<engine::GameObject> hiddenObjectsHolder;
    std::vector<engine::Ref<ObjectProperties>> listOfAllHiddenObjects;
    std::vector<engine::Ref<ObjectProperties>> remainingHiddenObjectsList;
    std::vector<engine::Ref<ObjectProperties>> currentHiddenObjects;
    // The bar slot of each object on offer, in the order of currentHiddenObjects.
    std::vector<engine::Ref<HiddenObjectInterface>> offeredSlots;
    int hintedObjectIndex = -1;
    engine::Ref<ObjectProperties> hintedGameObject;
    std::vector<engine::Ref<engine::AudioSource>> ambientAndIdleSounds;

    // ---- Scoring and the bonus window.
    int score = 0;
    int basicPointsValue = 0;
    int currentBonusPointsMultiplier = 0;
    int maxBonusPointsMultiplier = 0;
    int bonusTime = 0;
    float bonusTimerStartTime = 0;
    float bonusTimeLeftWhenPaused = 0;

    // ---- Misses and pause.
    int clicksTimeoutCounter = 0;
    float clicksTimeoutStartTime = 0;
    float clicksTimeoutTime = 3;
    int clicksTimeoutMaxClicks = 5;
    float pauseCounterTime = 3;

    // ---- Hints.
    float hintCountDownTime = 0;
    bool hintReady = false;
    int hintValue = 0;
    float hintFillStartTime = 0;
    float hintTimeLeftWhenPaused = 0;

    // ---- Other play values.
    float timeAttackModeTime = 0;
    // The time-attack clock's start, as minutes and seconds (both counted down as floats).
    float timeAttackStartMinutes = 0;
    float timeAttackStartSeconds = 0;
    bool isMovingZoomedImage = false, isZooming = false, isZoomedIn = false;
    float stepSpeed = 1;
    int starFillPrice = 0;
    engine::Ref<engine::Transform> hitObjectPivot;
    bool pivotFound = false;

    // ---- Scene references.
    engine::Ref<engine::GameObject> sceneHolderObject;
    float halfScreenWidth = 0;
    engine::TemplateRef tutorialPrefab;
    engine::Ref<engine::Transform> tutorialObject;
    engine::Ref<engine::GameObject> flashLightHolder;
    engine::Ref<engine::GameObject> findTheDifferenceCamera;
    engine::Ref<engine::GameObject> cardGamePanelHolder;
    engine::Ref<engine::GameObject> textureRenderCamera;

    // ---- Operations.
    void SetTextsTranslations();
    // How many objects this play hides; refreshes difficultiesByLevels. A missing or damaged
    // difficulty record counts as difficulty 0, one outside 0..2 as the nearest of them.
    int GetNumberOfHiddenObjects();
    // The selected level's object-count difficulty, read afresh as above and kept within 0..2
    // (the card and mosaic games size themselves by it).
    int SelectedLevelDifficulty();
    void StartGame();
    engine::Routine ShowLoadingAndReadyGoAnimations();
    void HintButtonPressed() { hints_.HintButtonPressed(); }
    // Ends the play: freezes it and starts the results sequence.
    void GameOver() { results_.GameOver(); }
    // For a story told before the play: hide the play's elements, and show the mode's again,
    // returning the camera, removing the story canvas and starting the play.
    void DisableNotStoryElements();
    void EnableElementsAcordingToGameplay();
    engine::Routine ReturnCameraToOriginalSizeAndDestroyStoryCanvas();
    void ReplayLevel() override { results_.LeaveWith(false); }
    void BackToMainMenu() override { results_.LeaveWith(true); }

    // In place, as every shuffle of the play: Fisher-Yates from the back.
    template <class T>
    static void ShuffleListElements(std::vector<T>& list, engine::Random& random) {
        for (int n = static_cast<int>(list.size()); n > 1;) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // The time-attack clock's start for a budget: whole minutes, and the rest in seconds.
    static std::pair<float, float> ClockStart(float budgetSeconds);
    // The screen rectangles (pixels) the play's controls cover: the bar, the pause and hint
    // buttons, the bonus bar, the clock or mode plate, Find The Difference's counter.
    std::vector<engine::Rect> ControlsOnScreen() const;
    // A player sees the object (or Picture Parts' piece) at the view the play starts with: at
    // least half of it lies in the camera's view outside every control. Only such are offered.
    // `share` is the part of it that must show.
    bool VisibleAtStart(const ObjectProperties& object, const std::vector<engine::Rect>& covered,
                        float share = 0.5f) const;
    // A story script is set for the selected level and not yet completed.
    static bool StoryPending();
    // The mode's tutorial is done (Story has none, and counts as done).
    static bool TutorialCompleted(int mode);

protected:
    void Awake() override;
    void Start() override;

private:
    void MakeLevelPicture();
    void ApplyWideScreenRule();
    void LayOutMode();
    void MakeSceneParts();
    void LayOutFindTheDifference();
    void HideBarPanel();
    void MakeTutorial();
    // The size the camera returns to after a story: the camera control's widest.
    float MaxCameraSize() const;
    float setUpCameraSize_ = 5.4f;
    int readDifficulty_ = 0;
    void GatherSounds();
    void ChooseHiddenObjects();
    void OfferFirstObjects();
    void FillSlot(HiddenObjectInterface& slot, ObjectProperties& object, bool firstOffer);
    HiddenObjectInterface* MakeSlot();
    bool IsCandidate(const ObjectProperties& object, const std::vector<engine::Rect>& covered) const;
    // The part of an object that takes the tap: its sprite, or a piece's image.
    engine::GameObject* TapTarget(const ObjectProperties& object) const;
    void ShowHiddenObjectsNumber();
    void ApplyInterfaceSpacer();
    void RemoveObject(engine::GameObject* object);
    float CameraAspect() const;
    void TakeHalfScreenWidth();

    // ==== Finding objects: taps, hits and misses, the bonus window, hints, pause.
public:
    static constexpr float kTapSeconds = kFindTap.maxSeconds;
    static constexpr float kBonusBarLength = 1450, kWideBonusBarLength = 1750;
    static constexpr float kSceneHideDelay = 0.3f, kSceneShowDelay = 0.1f;
    static constexpr float kMinusCoinsShown = 2.5f;
    static constexpr float kAnagramRevealDelay = 0.25f;
    static constexpr engine::Vector2 kParkedPosition{-2200, 0};

    // The developer key C (finds the first object on offer) works in developer builds only.
    bool developerKeys = DeveloperBuild();
    static bool DeveloperBuild();

    void SetTouchToBeSwipe();
    // The collider of a hidden object under a screen position through `cam`, or none. Only
    // colliders that belong to a findable object count: whatever else lies on top (the camera's
    // bounds on the background, the flashlight's trigger, a decoration) never takes the tap.
    engine::Transform* RaycastFunction2D(engine::Vector3 pos, engine::Camera* cam) const;
    // The object a tap collider belongs to, by the mode's layout; none for any other collider.
    ObjectProperties* ObjectOfCollider(engine::Transform* collider) const;
    // The canvas Picture Parts' pieces lie on (its world is not the picture's); none in every
    // other mode.
    engine::Canvas* PiecesCanvas() const;
    // A transform's position in the picture's world, where the pop-ups and markers are placed
    // through the main camera: an element of a canvas is carried over through the screen.
    engine::Vector3 InPictureWorld(engine::Transform* of) const;

    void ElementHitFunction(engine::Transform* colliderHit);
    void ElementMissFunction();
    void ObjectHitAnimationPlay(engine::Vector3 position);
    void ObjectMissAnimationPlay();
    void RefreshInterfaceOfferedHiddenObjects(ObjectProperties* foundObjectProperties);
    // The world position of the first "Pivot" under the transform (depth first); the
    // transform's own position when there is none.
    engine::Vector3 GetPivotPositionForObject(engine::Transform* hiddenObjectTransform);
    void GetPivotObject(engine::Transform* hiddenObjectTransform);
    void SetObjectPositionToCanvasPosition(engine::GameObject* obj, engine::Vector3 worldPosition) const;
    static std::string FormatPointsText(int points);
    // The state of the hit pop-up's flight for a world position (outside Find The Difference).
    static const char* HitDirection(float x, float y);
    // The same in Find The Difference, by the pointer in pixels and the screen size.
    static const char* HitDirectionOnScreen(float px, float py, int width, int height);
    bool BonusWindowOpen() const;
    engine::Routine BonusProgresBarCoroutine();
    engine::Routine BonusProgresBarCoroutineAfterPause();

    void ShowHint() { hints_.ShowHint(); }
    // The price of a hint in this mode: half in Scrambled Words.
    int HintPrice() const { return hints_.HintPrice(); }
    // The Amazon edition's recharge for the number of recharges run so far.
    static float HintRechargeSeconds(int recharges);
    engine::Routine ChangeAnagramIntoTranslation(engine::Ref<engine::Text> textComponent, std::string translationText) {
        return hints_.ChangeAnagramIntoTranslation(std::move(textComponent), std::move(translationText));
    }
    engine::Routine PLayHintButtonAnimation() { return hints_.PLayHintButtonAnimation(); }
    engine::Routine HintProgressCoroutine() { return hints_.HintProgressCoroutine(); }
    engine::Routine HintProgressAfterPauseCoroutine() { return hints_.HintProgressAfterPauseCoroutine(); }
    engine::Routine ShowMinusCoinsAnimation() { return hints_.ShowMinusCoinsAnimation(); }
    void WatchVideoForFreeHint() { hints_.WatchVideoForFreeHint(); }
    void UnpauseGameAfterWatchedVideo() override { hints_.UnpauseGameAfterWatchedVideo(); }
    // A zoom-out with a hint after it is under way.
    bool hintZoomPending = false;
    // An Amazon recharge is running (or its rest is saved by a pause).
    bool hintRecharging = false;

    void PauseGame() { pause_.PauseGame(); }
    void UnpauseGame() { pause_.UnpauseGame(); }
    engine::Routine PauseCountDownAfterRepetitveClicks() { return pause_.PauseCountDownAfterRepetitveClicks(); }
    engine::Routine SceneHolderDisable() { return pause_.SceneHolderDisable(); }
    engine::Routine SceneHolderEnable() { return pause_.SceneHolderEnable(); }
    void SoundOnOff() { pause_.SoundOnOff(); }
    void MusicOnOff() { pause_.MusicOnOff(); }
    void StopAllAmbientAndIdleSounds() { pause_.StopAllAmbientAndIdleSounds(); }
    void PlayAllAmbientAndIdleSounds() { pause_.PlayAllAmbientAndIdleSounds(); }
    void PlayButtonClickSound() { pause_.PlayButtonClickSound(); }
    // The back key: closes the watch-video offer or its notice when one is up, else pauses or
    // unpauses.
    void BackKeyPressed() { pause_.BackKeyPressed(); }

    // A find's third step: the next object waiting takes the found one's place on offer (with
    // its collider on), the found object's slot goes on with it or leaves, and the found object
    // leaves the lists. The tutorial's finds take the same road.
    void OfferNextObject(int offered, ObjectProperties& found);

    // The level's buttons that lead into the play controller, bound once at creation.
    void BindPlayButtons();
    // The names by which the scene, the neighbours and delayed calls reach the play.
    static engine::ClassTable& AddPlayEntries(engine::ClassTable& table);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    // The steps of a find, in the order they run.
    engine::Vector3 FindPopUpPosition(ObjectProperties& found, engine::Transform* holder);
    void ScoreFind(const rules::BonusStep& bonus, engine::Vector3 popUpAt);
    void OpenBonusWindow(const rules::BonusStep& bonus, float now);
    HiddenObjectInterface* SlotOffering(ObjectProperties& found) const;
    void ShowInSlot(HiddenObjectInterface& slot, ObjectProperties& next);
    void PresentFind(ObjectProperties& found, engine::Transform* holder);

    void Release();
    void HitByDeveloperKey();
    // What runs on the clock while the play runs (the bonus window, the Amazon recharge, the
    // hint reminder): held with its rest kept, and resumed from it.
    void HoldRunningBars();
    void ResumeRunningBars();
    void SaveBonusWindow();
    void SaveRecharge();
    void SetBonusBarWidth(float fraction);
    // What the bonus bar is long when its window has just opened.
    float BonusBarLength() const;
    void ShowBonusBarEffects(bool on);

    // The neighbours of the play (camera control, flashlight, card and mosaic games), reached
    // through these alone.
    void EnableCameraControl(bool on);
    // Zooms the camera out, then calls `then`; false (and `then` is not called) when there is
    // nothing to zoom out.
    bool ZoomOutThen(std::function<void()> then);
    FlashLightControler* Flashlight() const;
    bool LitByFlashlight(const ObjectProperties& object) const;
    void FlyFlashlightTo(engine::Vector3 position);
    bool MosaicHintPossible() const;
    void MosaicShowHint();
    bool MemoryHintPossible() const;
    void MemoryShowHint();


    // ==== The end of the play: results, the star offer, double coins, leaving the level.
public:
    static constexpr float kResultsDelay = 1.0f;
    static constexpr float kPanelSettleSeconds = 2.2f, kStoryPanelSettleSeconds = 0.3f;
    static constexpr float kButtonArrivalGap = 0.4f, kStarOfferDelay = 0.6f;
    static constexpr float kLeaveCurtainSeconds = 1.1f;
    // Home and Replay alone stand far apart at the panel's sides; with Continue they take its
    // sides close by.
    static constexpr float kSideButtonX = 600, kContinueLayoutX = 165;

    // What a finished play makes of the level's stars. Worked out once, when the play ends.
    using StarResult = rules::StarResult;
    static StarResult CountStars(int oldStars, int levelPoints, int score, const std::array<int, 5>* thresholds,
                                 const std::array<int, 5>& prices);
    // The next level of the world opens at 3 stars; a world opens once the stars reach its
    // requirement (its unlock then wins over the level's). Unlock events only when asked.
    static void UnlockAfterStars(int world, int level, int stars, bool sendEvents);
    static void SetNewTotalNumberOfStars();
    // The layout with Continue: the player can go on from this level with these stars.
    static bool ContinueLayout(int stars, int world, int level);

    using NextLevel = rules::NextLevel;
    // The next playable level after (world, level): story levels already played (or locked)
    // are passed over; a locked next world, or no world after the last, is a locked world.
    static NextLevel FindNextLevel(int world, int level);
    // The player's progress tables as the pure rules read them.
    static rules::Progress PlayerProgress();

    void SetPrefsForDifficultiesForSelectedWorld();
    int GetDifficultyIndex();
    engine::Routine ShowGameOverScreenAfterDelay() { return results_.ShowGameOverScreenAfterDelay(); }
    void FillStarClicked() { results_.FillStarClicked(); }
    engine::Routine FillStar() { return results_.FillStar(); }
    void DoubleCoinsButtonClicked() { results_.DoubleCoinsButtonClicked(); }

    engine::Routine ReplayLevelCoroutine() { return results_.ReplayLevelCoroutine(); }
    engine::Routine BackToMainMenuCoroutine() { return results_.BackToMainMenuCoroutine(); }
    void ContinueToNextLevel() { results_.ContinueToNextLevel(); }
    void RateGameButton() { results_.RateGameButton(); }
    void RateGameLater() { results_.RateGameLater(); }
    void RateButtonClicked() { results_.RateButtonClicked(); }
    void GoToShopToUpdateGame() { results_.GoToShopToUpdateGame(); }

    const StarResult& starResult() const { return results_.starResult(); }
    bool gameOverCalled() const { return results_.gameOverCalled(); }

private:
    // The level's parts of the play, each with its own file.
    friend class LevelHints;
    friend class LevelPause;
    friend class LevelResults;
    LevelHints hints_{*this};
    LevelPause pause_{*this};
    LevelResults results_{*this};

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kBackToMainMenuCoroutine =
        engine::Named("BackToMainMenuCoroutine", &GameplayManager::BackToMainMenuCoroutine);
    static constexpr auto kBonusProgresBarCoroutine =
        engine::Named("BonusProgresBarCoroutine", &GameplayManager::BonusProgresBarCoroutine);
    static constexpr auto kBonusProgresBarCoroutineAfterPause =
        engine::Named("BonusProgresBarCoroutineAfterPause", &GameplayManager::BonusProgresBarCoroutineAfterPause);
    static constexpr auto kFillStar = engine::Named("FillStar", &GameplayManager::FillStar);
    static constexpr auto kHintProgressAfterPauseCoroutine =
        engine::Named("HintProgressAfterPauseCoroutine", &GameplayManager::HintProgressAfterPauseCoroutine);
    static constexpr auto kHintProgressCoroutine =
        engine::Named("HintProgressCoroutine", &GameplayManager::HintProgressCoroutine);
    static constexpr auto kPLayHintButtonAnimation =
        engine::Named("PLayHintButtonAnimation", &GameplayManager::PLayHintButtonAnimation);
    static constexpr auto kPauseCountDownAfterRepetitveClicks =
        engine::Named("PauseCountDownAfterRepetitveClicks", &GameplayManager::PauseCountDownAfterRepetitveClicks);
    static constexpr auto kReplayLevelCoroutine =
        engine::Named("ReplayLevelCoroutine", &GameplayManager::ReplayLevelCoroutine);
    static constexpr auto kReturnCameraToOriginalSizeAndDestroyStoryCanvas =
        engine::Named("ReturnCameraToOriginalSizeAndDestroyStoryCanvas", &GameplayManager::ReturnCameraToOriginalSizeAndDestroyStoryCanvas);
    static constexpr auto kSceneHolderDisable =
        engine::Named("SceneHolderDisable", &GameplayManager::SceneHolderDisable);
    static constexpr auto kSceneHolderEnable = engine::Named("SceneHolderEnable", &GameplayManager::SceneHolderEnable);
    static constexpr auto kSetTouchToBeSwipe = engine::Named("SetTouchToBeSwipe", &GameplayManager::SetTouchToBeSwipe);
    static constexpr auto kShowGameOverScreenAfterDelay =
        engine::Named("ShowGameOverScreenAfterDelay", &GameplayManager::ShowGameOverScreenAfterDelay);
    static constexpr auto kShowLoadingAndReadyGoAnimations =
        engine::Named("ShowLoadingAndReadyGoAnimations", &GameplayManager::ShowLoadingAndReadyGoAnimations);
    static constexpr auto kShowMinusCoinsAnimation =
        engine::Named("ShowMinusCoinsAnimation", &GameplayManager::ShowMinusCoinsAnimation);
};

}  // namespace game
