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
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/state/LevelPlayController.h"

namespace game {

class MenuManager;
class ObjectProperties;
class HiddenObjectInterface;

// The play controller of the level scene. At creation it makes the level picture, fills the
// labels, starts the music and raises the curtain with the mode's icon; when the scene starts it
// chooses the hidden objects, offers the first of them, lays the screen out for the mode and
// publishes itself; 2.9 s after creation the curtain is gone and the play starts.
class GameplayManager : public LevelPlayController {
public:
    ENGINE_CLASS_TABLE()

    static constexpr float kCurtainSeconds = 2.9f;
    static constexpr int kTimeAttack = 1, kPictureSearch = 2, kSilhouettes = 3, kScrambledWords = 4,
                         kNightMode = 5, kPictureParts = 6, kFindTheDifference = 7, kMosaic = 8,
                         kMemoryGame = 9, kStory = 10;
    static constexpr const char* kScenePartsHolderPath = "Canvas/GameplayPanel/ScenePartsHolder";
    static constexpr const char* kObjectsHolderPath = "SceneHolder/ObjectsHolder";
    static constexpr const char* kTimeAttackClockPath = "Canvas/GameplayPanel/TimeAttackTimer";
    // Find The Difference hides this many at object-count difficulty 0, 1 and 2.
    static constexpr std::array<int, 3> kDifferencesByDifficulty{4, 6, 8};
    // Cut-outs of Picture Parts, in parts of the rendered picture.
    static constexpr float kPartWidth = 0.272f, kPartHeight = 0.092f;

    // ---- Statics: published by the set-up, read by the play's neighbours.
    static engine::Ref<GameplayManager> gameplayManager;
    static bool gameStarted;
    static bool isTap;
    static void ResetStatics();

    // Where the level picture of a downloaded location comes from. The content manager's loaded
    // bundle by default; a test or a tool may put its own here.
    static std::function<std::shared_ptr<engine::AssetBundle>()> loadedBundleSource;

    // ---- Mode and counts.
    int gameMode = 0;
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
    void StartGame();
    engine::Routine ShowLoadingAndReadyGoAnimations();
    void HintButtonPressed();
    // Ends the play: freezes it and starts the results sequence.
    void GameOver();
    // For a story told before the play: hide the play's elements, and show the mode's again,
    // returning the camera, removing the story canvas and starting the play.
    void DisableNotStoryElements();
    void EnableElementsAcordingToGameplay();
    engine::Routine ReturnCameraToOriginalSizeAndDestroyStoryCanvas();
    void ReplayLevel() override;
    void BackToMainMenu() override;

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
    void GatherSounds();
    void ChooseHiddenObjects();
    void OfferFirstObjects();
    void FillSlot(HiddenObjectInterface& slot, ObjectProperties& object, bool firstOffer);
    HiddenObjectInterface* MakeSlot();
    bool IsCandidate(const ObjectProperties& object) const;
    void ShowHiddenObjectsNumber();
    void ApplyInterfaceSpacer();
    void RemoveObject(engine::GameObject* object);
    float CameraAspect() const;
    void TakeHalfScreenWidth();
};

}  // namespace game
