#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NamedCall.h"
#include "engine/core/Routine.h"
#include "game/play/LevelTutorial.h"

namespace engine {
class Camera;
class Text;
class Transform;
}

namespace game {

class CardScript;
class GameplayManager;
class MemoryGameManager;
class MosaicGameManager;
class MosaicPartScript;
class ObjectProperties;

// The first play of each hidden-object mode teaches the mode on the real level. The overlay is
// made from the tutorial template by the level's set-up when the mode's tutorial is due; when the
// play starts it takes the play over (the level's lists, numbers, hint button and camera
// control), types its texts in a speech pop-up and, between them, shows with a mask and a hand
// where to act; each step moves on only on the input it asks for. At its end, or when skipped,
// it hands the play back and stores the mode's completion key.
class TutorialManager : public LevelTutorial {
public:
    ENGINE_CLASS_TABLE()

    using ObjectList = std::vector<engine::Ref<ObjectProperties>>;

    static constexpr std::string_view kTextTablePrefix = "Languages/Tutorials/Tutorials_";
    static constexpr std::string_view kFallbackLanguage = "en";
    static constexpr const char* kPopUpName = "TutorialHolder";
    static constexpr const char* kContinueCaptionPath =
        "TutorialHolder/CharacterPopUpHolder/BubbleHolder/YesButtonHolder/Button/CONTINUE";
    static constexpr const char* kSkipCaptionPath = "TutorialHolder/CharacterPopUpHolder/NoButtonHolder/Button/Text";
    static constexpr const char* kTextPath = "TutorialHolder/CharacterPopUpHolder/BubbleHolder/TextTutorial";
    static constexpr const char* kTapHandPath = "TutorialHands/TapHandAnimationHolder";
    static constexpr const char* kZoomHandPath = "TutorialHands/ZoomHand/zoomHandAnimationHolder";
    static constexpr float kTypingStartDelay = 0.5f;
    static constexpr float kStartTutorialDelay = 0.2f;
    // Night Mode leads the light to an object farther than this from it (x and y only), and the
    // light counts as arrived once nearer than kLightArrival.
    static constexpr float kFlashlightTargetDistance = 1.7f;
    static constexpr float kLightArrival = 0.4f;
    // The tap hand stands this far right of and below the point it taps (canvas units).
    static constexpr engine::Vector2 kHandOffset{20, -50};

    // ---- The mode's texts and steps (indexed by mode).
    std::array<int, 10> numberOfSteps_Text{6, 1, 1, 1, 1, 3, 1, 1, 3, 3};
    std::array<int, 10> numberOfSteps_WholeTutorial{13, 2, 2, 2, 2, 6, 1, 1, 6, 6};
    int startIndex = 0;
    int gameMode = 1;
    std::string chosenLanguage = "en";

    // ---- The pop-up and its typing.
    engine::Ref<engine::Text> textTutorial;
    float pauseBetween2Letters = 0.02f;
    bool showFullMsg = false;
    bool canTapToContinue = false;
    engine::Ref<engine::Transform> maskHoleHolder;
    engine::Ref<engine::Transform> canvas;
    int currentStep = 1;

    // ---- The play while the tutorial holds it. The lists are the level's very lists.
    ObjectList* currentHiddenObjects = nullptr;
    ObjectList* remainingHiddenObjectsList = nullptr;
    int score = 0;
    int basicPointsValue = 0;
    int coinsCollected = 0;
    std::vector<engine::Ref<engine::GameObject>> hitGraphicsPool;
    int hintedObjectIndex = 0;
    engine::Ref<engine::GameObject> hintHolder;
    engine::Ref<engine::Transform> hiddenObjectsHolderInterface;
    bool canClickOnObjects = false;
    engine::Ref<engine::GameObject> handObjectHolder;

    // ---- The modes' own pieces.
    engine::Ref<engine::Transform> flashLightHolder;
    engine::Ref<engine::GameObject> flashlightTutorialObject;
    engine::Ref<MosaicGameManager> mosaicGameManager;
    engine::Ref<MosaicPartScript> mosaicPart;
    engine::Ref<MosaicPartScript> secondMosaicPart;
    bool mosaicPartSelected = false;
    engine::Ref<MemoryGameManager> memoryGameManager;
    engine::Ref<CardScript> card1;
    engine::Ref<CardScript> card2;
    bool canInteract = true;

    // ---- Shared by every tutorial object for the whole run.
    static std::vector<std::string> tutorialTexts;
    static bool isMovingZoomedImage;
    static bool isZooming;
    static bool isZoomedIn;
    static bool zoomAllowed;
    static bool canZoomIn;
    static bool canZoomOut;
    static bool nextTutorialStepIsText;
    static engine::Ref<TutorialManager> instance;
    static void ResetStatics();

    static TutorialManager* Instance();

    // ---- What decides and what is shown.
    // The mode's tutorial is due: a hidden-object mode whose completion flag is clear, with no
    // story pending for the level.
    static bool Due(int mode, bool storyPending);
    // The texts of a mode from a text table's entries: as many as the mode has, from its first;
    // an entry the table lacks reads "".
    static std::vector<std::string> TextsOfMode(const std::vector<std::string>& table, int mode);
    // The index of a mode's first text.
    static int StartIndexOf(int mode);
    // The table of a language: its own, else English's (logged); none only when neither reads.
    static std::vector<std::string> LoadTextTable(const std::string& language);
    // Night Mode's target: the first object on offer, in list order, farther from the light than
    // kFlashlightTargetDistance (x and y only); none when no object is that far.
    static ObjectProperties* FlashlightTarget(const ObjectList& offered, engine::Vector3 light);
    // Where a text is cut after `count` typed characters: whole code points, never half of one.
    static size_t TypedLength(std::string_view text, size_t count);

    void ShowTutorial() override;
    void StartTutorial();
    void NextStepOfTutorial();
    void ShowFullTextForTutorial();
    void SkipTutorial();
    void SetObjectPositionToCanvasPosition(engine::GameObject* obj, engine::Vector3 worldPosition) const;
    void StickToHole();
    void ParseTutorialForAdequateGameplay(int indexOfGameplay);
    engine::Routine TypeTutorialText();
    engine::Routine SetCanInteractAfterOneSecond();

    // ---- The hand-over.
    void CopyFromGameplayManager();
    void CopyToGameplayManager();

    // ---- The steps.
    void NextStep();
    void NextStep_Regular();
    void NextStep_TimeAttack();
    void NextStep_Pictures();
    void NextStep_Silhouettes();
    void NextStep_Anagram();
    void NextStep_FlashLight();
    void NextStep_SceneParts();
    void NextStep_FindTheDifference();
    void NextStep_MosaicGame();
    void NextStep_MemoryGame();

    // ---- Taps, hints and feedback.
    engine::Transform* RaycastFunction2D(engine::Vector3 pos, engine::Camera* cam) const;
    void ObjectHitAnimationPlay(engine::Vector3 position, int pointsNumber);
    void RefreshInterfaceOfferedHiddenObjects(ObjectProperties* foundObjectProperties);
    void HintButtonPressed();
    void ShowHint();

    // ---- The mask and the hands.
    engine::Routine MoveHighlight(float initialDelay, engine::Vector3 end, int index);
    engine::Routine MoveHighlightToHint(engine::Vector3 end);
    engine::Routine MoveHandObjectFromOnePointToAnother();
    void ShowHandClickOnPosition(engine::Vector2 pos);

    // The canvas position of a point of the picture, and back.
    engine::Vector2 CanvasPositionOf(engine::Vector3 worldPosition) const;
    engine::Vector3 WorldOfCanvasPosition(engine::Vector2 canvasPosition) const;
    // Where an element of the interface shows, as a point of the picture.
    engine::Vector3 WorldOfInterface(engine::GameObject* element) const;

    // The tutorial ended (completed or skipped) and handed the play back.
    bool handedBack() const { return handedBack_; }
    // The pop-up is asked to be open (it may still wait for the pop-up gate).
    bool popUpWanted() const { return popUpWanted_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameplayManager* Play() const;
    ObjectList* Offered() const;
    engine::GameObject* PopUp() const;
    engine::GameObject* Mask() const;
    engine::GameObject* ZoomHand() const;
    void OpenPopUp();
    void ClosePopUp();
    engine::Routine OpenPopUpWhenAllowed();
    void LockOneSecond();
    void ClearText();
    void SetCaptions();
    void PrepareNightMode();
    // Ends the tutorial at once where a step finds nothing to point at.
    void EndForMissingTarget(const char* what);
    bool BeginStep();
    // Pieces the mini-games' steps share: the second text, the mask and hand on the piece to
    // press, the mask's glide to the next one, and the last text.
    void SecondText();
    void PointAt(engine::GameObject* target);
    void HighlightNext(engine::GameObject* target);
    void LastText();
    void FindObject(engine::Transform* colliderHit);
    void SetObjectCollider(ObjectProperties* object, bool on) const;
    void WatchNightMode();
    void WatchMiniGames();

    engine::Ref<GameplayManager> play_;
    bool handedBack_ = false;

public:
    // The names its routines and delayed calls are started, stopped and invoked by.
    static constexpr auto kStartTutorial = engine::Named("StartTutorial", &TutorialManager::StartTutorial);
    static constexpr auto kTypeTutorialText = engine::Named("TypeTutorialText", &TutorialManager::TypeTutorialText);
    static constexpr auto kSetCanInteractAfterOneSecond =
        engine::Named("SetCanInteractAfterOneSecond", &TutorialManager::SetCanInteractAfterOneSecond);
    static constexpr auto kMoveHandObjectFromOnePointToAnother =
        engine::Named("MoveHandObjectFromOnePointToAnother", &TutorialManager::MoveHandObjectFromOnePointToAnother);

private:
    bool popUpWanted_ = false;
    engine::RoutineHandle opening_;
};

}  // namespace game
