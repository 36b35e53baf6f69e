/*
 * Runs one level from scene entry to the start of play: builds the picture, strips the scene down
 * to what the selected mode uses, picks the hidden objects and fills the bar with the first of
 * them. Awake makes the picture and starts the curtain routine; Start then reads mode and
 * difficulty, lays the scene out, lists the objects and chooses among them, each step using what
 * the one before left behind. After the curtain, play begins in StartGame, directly or by way of
 * the story hand-back and its camera return. Selection and settings come from the shared
 * GlobalVariables state, and interface objects from the LevelControler registry, which LayOutMode
 * also writes to so that MakeSlot finds the right bar.
 */
#include "game/play/GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/text/Unicode.h"
#include "engine/ui/LayoutElement.h"
#include "game/play/CameraZoom.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/LevelTutorial.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayAnimatorControllers.h"
#include "game/play/Timer.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelPicture.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/LoadingControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }

// Sprites and particles take the layer; anything else under them keeps its own.
void SetSpriteRendererLayerForChildObjects(GameObject* root, int layer) {
    // Callers pass the result of a lookup straight in, so an object without that child is simply
    // passed over.
    if (!root) return;
    root->SetLayerWhere(layer, [](const GameObject& o) {
        return o.HasComponent<engine::SpriteRenderer>() || o.HasComponent<engine::ParticleSystem>();
    });
}

// Used at the moment an object is offered, whether in the bar or all at once. A missing object or
// one without a box is passed over, so a lookup result can be handed in unchecked.
void EnableCollider(GameObject* o) {
    if (!o) return;
    if (auto* collider = o->GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(true);
}

}  // namespace

// Lowered in Awake and raised by StartGame only when no tutorial stands in the way.
bool GameplayManager::gameStarted = false;
bool GameplayManager::isTap = false;
// When set, this supplies the content bundle in place of AssetBundleManager.
std::function<std::shared_ptr<engine::AssetBundle>()> GameplayManager::loadedBundleSource;

// Clears the current manager and the two play flags. The bundle source is left as it is, so
// whoever installed it does not have to do so again.
void GameplayManager::ResetStatics() {
    gameplayManager = nullptr;
    gameStarted = false;
    isTap = false;
}

// Built once, on the first call, and returned by reference from then on. It extends the base
// component's table, so inherited entries stay reachable beside the names added here. A method
// started or called by name needs its entry in this table under exactly that spelling.
const engine::ClassTable& GameplayManager::StaticTable() {
    static const auto table = AddPlayEntries(engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("GameOver", &GameplayManager::GameOver)
                                  .Method("DisableNotStoryElements", &GameplayManager::DisableNotStoryElements)
                                  .Method("EnableElementsAcordingToGameplay",
                                          &GameplayManager::EnableElementsAcordingToGameplay)
                                  .Coroutine(kReturnCameraToOriginalSizeAndDestroyStoryCanvas)
                                  .Method("ReplayLevel", &GameplayManager::ReplayLevel)
                                  .Method("BackToMainMenu", &GameplayManager::BackToMainMenu)
                                  .Coroutine(kShowLoadingAndReadyGoAnimations)
                                  .Method("StartGame", &GameplayManager::StartGame)
                                  .Method("HintButtonPressed", &GameplayManager::HintButtonPressed));
    return table;
}

std::pair<float, float> GameplayManager::ClockStart(float budgetSeconds) { return rules::ClockStart(budgetSeconds); }

rules::Progress GameplayManager::PlayerProgress() {
    return {GV::state.levels.levelStars, GV::state.levels.levelTypes, GV::state.levels.worldRequirements};
}

// Whether the selected level has a story script that has not been told yet. Scripts are matched by
// their full text rather than by level number, so two levels sharing one script both count as told
// once either is. A negative or out-of-range selection and an empty script both mean no story.
bool GameplayManager::StoryPending() {
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (w < 0 || l < 0 || w >= static_cast<int>(GV::state.levels.storyLevelXmls.size())) return false;
    const auto& levels = GV::state.levels.storyLevelXmls[w];
    if (l >= static_cast<int>(levels.size()) || levels[l].empty()) return false;
    const auto& done = GV::state.story.completedStoryXMLs;
    return std::find(done.begin(), done.end(), levels[l]) == done.end();
}

// Modes are numbered in the order of listOfGameplays, so 5 is Night Mode and 8 is Mosaic. Story,
// number 10, and unknown numbers fall to the default and count as completed, which keeps them from
// getting a tutorial.
bool GameplayManager::TutorialCompleted(int mode) {
    switch (mode) {
        case 0: return GV::state.tutorials.tutorialCompletedRegular;
        case 1: return GV::state.tutorials.tutorialCompletedTimeAttack;
        case 2: return GV::state.tutorials.tutorialCompletedPictures;
        case 3: return GV::state.tutorials.tutorialCompletedSilhouettes;
        case 4: return GV::state.tutorials.tutorialCompletedAnagram;
        case 5: return GV::state.tutorials.tutorialCompletedFlashlight;
        case 6: return GV::state.tutorials.tutorialCompletedSceneParts;
        case 7: return GV::state.tutorials.tutorialCompletedFindTheDifference;
        case 8: return GV::state.tutorials.tutorialCompletedMosaicGame;
        case 9: return GV::state.tutorials.tutorialCompletedMemoryGame;
        default: return true;
    }
}

// Without a main camera 16:9 is assumed, which makes the scale in MakeSceneParts come out at about
// 1.
float GameplayManager::CameraAspect() const {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->aspect() : 16.0f / 9.0f;
}

// Orthographic size is half the view's height in world units, so size 5 at 16:9 gives a half width
// of about 8.89. The result goes stale when the size or aspect changes, which is why
// ApplyWideScreenRule calls this again.
void GameplayManager::TakeHalfScreenWidth() {
    engine::Camera* camera = engine::Camera::main();
    halfScreenWidth = camera ? camera->orthographicSize() * camera->aspect() : 0;
}

// ---------------------------------------------------------------- creation

void GameplayManager::MakeLevelPicture() {
    int location = GV::state.selection.locationIndex;
    if (location <= 0) {
        // A launch without a location (no story location chosen yet): the first picture rather
        // than an empty screen the play cannot run on.
        engine::Log::Warning("Level scene entered without a location; showing location 1");
        location = 1;
    }
    std::shared_ptr<engine::AssetBundle> bundle;
    // Only locations from this number up are looked for in a content bundle; for lower ones the
    // bundle stays null and LevelPictureOf is asked without it.
    if (location >= AssetBundleManager::minNumberForAssetBundles) {
        if (loadedBundleSource) bundle = loadedBundleSource();
        else if (AssetBundleManager* content = AssetBundleManager::Instance()) bundle = content->loadedAssetBundle;
    }
    engine::PictureSource source = LevelPictureOf(location, bundle);
    // A bundled picture that cannot be found falls back to location 1, asked for without a bundle.
    // Lower locations get no second try.
    if (!source.picture && location >= AssetBundleManager::minNumberForAssetBundles) {
        engine::Log::Warning("No content bundle holds the picture of location " + std::to_string(location) +
                             "; showing location 1");
        source = LevelPictureOf(1, nullptr);
    }
    // Leaving here keeps sceneHolderObject unset by this call, so later code tests it before use.
    if (!source.picture) {
        engine::Log::Warning("The level picture could not be made");
        return;
    }
    // Whatever the loading screen did not decode ahead is decoded here, all at once.
    engine::PictureDecoding::Start(source.assets, source.pictureFiles)->Finish();
    GameObject* made = E().Instantiate(*source.picture);
    if (!made) return;
    sceneHolderObject = made;
    // The name is part of lookup paths such as SceneHolder/BackgroundHolder/BackgroundImage, so it
    // has to be set before Awake searches for the background.
    made->SetName("SceneHolder");
    // A level marked 1 in the flip table is shown mirrored, by a horizontal scale of -1. Both
    // indices are checked against the table, so a missing row or entry leaves the picture
    // unflipped.
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (w >= 0 && l >= 0 && w < static_cast<int>(GV::state.levels.levelFlipes.size()) &&
        l < static_cast<int>(GV::state.levels.levelFlipes[w].size()) && GV::state.levels.levelFlipes[w][l] == 1)
        made->transform()->SetLocalScale({-1, 1, 1});
}

void GameplayManager::Awake() {
    // Comes first because the background lookup further down and the object search in Start both
    // go through the picture made here.
    MakeLevelPicture();
    StartCoroutine(kShowLoadingAndReadyGoAnimations);
    LevelControler* registry = LevelControler::Instance();
    if (registry) {
        menuManager = registry->menuManager;
        if (SoundManager::soundOn == 0 && registry->toggleSoundAnimator)
            registry->toggleSoundAnimator->Play("ToggleSwitchOFF", 0, 0);
        if (SoundManager::musicOn == 0 && registry->toggleMusicAnimator)
            registry->toggleMusicAnimator->Play("ToggleSwitchOFF", 0, 0);
    }
    listOfGameplays = {"Classic", "Time attack", "Picture Search", "Silhouettes", "Scrambled Words", "Night Mode",
                       "Picture Parts", "Find The Difference", "Mosaic", "Memory Game", "Story"};
    // The flags are static and outlive a scene, so they still hold the last level's values when a
    // new one is entered.
    gameStarted = false;
    isTap = false;
    EnsureTapRoute();
    if (GameObject* background = E().Find("SceneHolder/BackgroundHolder/BackgroundImage"))
        background->transform()->SetPosition({0, 0, 10});
    TakeHalfScreenWidth();
    if (registry && registry->hintButton) {
        // The button belongs to the registry, so earlier handlers are dropped first; otherwise one
        // press could ask for a hint more than once. The handler tests its reference to this
        // manager before using it.
        registry->hintButton->onClick().RemoveAllListeners();
        engine::Ref<GameplayManager> self(this);
        registry->hintButton->onClick().AddListener([self] {
            if (self) self->HintButtonPressed();
        });
    }
    starFillPrice = -1;
    SetTextsTranslations();
    // On this platform the hint starts out ready: icon at full colour, background filled and
    // button enabled, with no waiting period first.
    if (GV::state.platform.isAmazon && registry) {
        hintReady = true;
        if (registry->hintButtonIcon) registry->hintButtonIcon->SetColor({1, 1, 1, 1});
        if (registry->hintButtonBackground) registry->hintButtonBackground->SetFillAmount(1);
        if (registry->hintButtonAnimator)
            if (auto* button = registry->hintButtonAnimator->gameObject()->GetComponent<engine::Button>())
                button->SetEnabled(true);
        hintValue = 0;
    }
    // Raised on entry rather than on exit, so it is set whichever way the player leaves the level.
    GV::state.flow.returnedFromGameplay = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_GameplayMusic();
    BindPlayButtons();
}

void GameplayManager::SetTextsTranslations() {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    using L = LanguageManager;
    // Pairs each label with a pointer to its text in the current language. The labels are
    // references the scene may leave empty, and the loop passes over those.
    const std::pair<engine::Ref<engine::Text>, const std::string*> labels[] = {
        {r->pauseText, &L::texts.pause},
        {r->levelFinishedPointsToNextStarText, &L::texts.pointsToNextStar},
        {r->levelFinishedContinueText, &L::texts.continue_},
        {r->levelFinishedFillStarText, &L::texts.fillStar},
        {r->videoAvailableWatchVideoToGetMoreCoinsText, &L::texts.watchVideoToGetMoreCoins},
        {r->videoAvailableNoText, &L::texts.no},
        {r->videoAvailableYesText, &L::texts.yes},
        {r->videoUnavailableVideoNotAvailableText, &L::texts.videoNotAvailable},
        {r->videoUnavailableOkText, &L::texts.ok},
        {r->readyText, &L::texts.ready},
        {r->goText, &L::texts.go},
        {r->downloadingContentText, &L::texts.downloadingContentForNewWorld},
        {r->rateTakeMomentToReviewText, &L::texts.pleaseTakeMomentToReview},
        {r->rateButtonText, &L::texts.yes},
        {r->rateLaterButtonText, &L::texts.no},
    };
    for (const auto& [label, text] : labels) {
        if (!label) continue;
        // Labels tagged UpperCase are converted here, with the language passed along because case
        // rules differ between languages.
        label->SetText(label->gameObject()->CompareTag("UpperCase") ? engine::UpperCase(*text, L::selectedLanguage)
                                                                    : *text);
    }
}

engine::Routine GameplayManager::ShowLoadingAndReadyGoAnimations() {
    LevelControler* r = LevelControler::Instance();
    GameObject* curtain = r ? r->loadingHolder.get() : nullptr;
    // Decided once, before the wait, so the curtain animation and the branch taken after it agree
    // even if the story state changes in between.
    const bool story = StoryPending();
    if (curtain) {
        curtain->SetActive(true);
        if (auto* loading = curtain->GetComponent<LoadingControler>()) {
            loading->SetGameplayIconAndText();
            loading->IconPlayIdle();
        }
        if (curtain->childCount() > 0)
            if (auto* animator = curtain->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play(story ? "LoadingTransitionDepartingMain" : "LoadingTransitionDeparting", 0, 0);
    }
    // The routine is suspended here while the curtain animation plays. The registry is fetched
    // again afterwards because a pointer taken before a suspension may no longer hold.
    co_await engine::WaitForSeconds{kCurtainSeconds};
    r = LevelControler::Instance();
    if (r && r->loadingHolder) r->loadingHolder->SetActive(false);
    if (story) {
        // Only Story levels have a story player; a hidden-object level with a script it cannot
        // tell returns to its play here, as the scene's story hand-back would.
        if (gameMode != kStory) EnableElementsAcordingToGameplay();
        co_return;
    }
    // Reached only without a pending story. With one, StartGame is called at the end of
    // ReturnCameraToOriginalSizeAndDestroyStoryCanvas instead.
    StartGame();
}

// ---------------------------------------------------------------- set-up

int GameplayManager::GetNumberOfHiddenObjects() {
    // The record holds one difficulty per level of the world, separated by commas. With "0,2,1"
    // and level 1 the entry is "2", so d becomes 2 and the third configured count is returned.
    const std::string key = prefs::DifficultiesKey(GV::state.selection.selectedWorld);
    const std::string record = engine::PlayerPrefs::GetString(key);
    difficultiesByLevels.clear();
    // The split always yields at least one entry, since an empty record gives a single empty
    // string. That entry then fails to parse and the level is played at difficulty 0.
    size_t from = 0;
    while (true) {
        const size_t comma = record.find(',', from);
        difficultiesByLevels.push_back(record.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    int d = 0;
    const int level = GV::state.selection.selectedLevel;
    if (level < 0 || level >= static_cast<int>(difficultiesByLevels.size())) {
        engine::Log::Warning("No object-count difficulty for level " + std::to_string(level) + " in " + key +
                             "; playing difficulty 0");
    } else {
        try {
            // An empty entry, one that does not begin with a number and one too large for an int
            // all throw, and the handler below turns them into difficulty 0.
            d = std::stoi(difficultiesByLevels[level]);
        } catch (...) {
            engine::Log::Warning("Damaged object-count difficulty in " + key + "; playing difficulty 0");
            d = 0;
        }
    }
    // The value is kept as read, before any clamping, because SelectedLevelDifficulty applies its
    // own limits to it.
    readDifficulty_ = d;
    // This mode has its own table of counts. A difficulty outside 0 to 2 gives 4 here, where the
    // other modes clamp it to the nearest valid one.
    if (gameMode == kFindTheDifference) return d >= 0 && d <= 2 ? kDifferencesByDifficulty[d] : 4;
    if (d < 0 || d > 2) {
        engine::Log::Warning("Object-count difficulty " + std::to_string(d) + " out of range in " + key);
        // The clamp keeps the array index below in range: a stored 5 is played as 2 and a stored
        // -1 as 0.
        d = std::clamp(d, 0, 2);
    }
    return GV::state.configuration.hiddenObjectsByDifficulty[d];
}

int GameplayManager::SelectedLevelDifficulty() {
    // Called for its side effect of refreshing readDifficulty_; the object count it returns is
    // dropped. The parsed difficulty list is rebuilt as well.
    GetNumberOfHiddenObjects();
    return std::clamp(readDifficulty_, 0, 2);
}

void GameplayManager::Start() {
    // Has to be set before the next line, because the object count depends on the mode.
    gameMode = GV::state.selection.gameMode;
    hiddenObjectsNumber = GetNumberOfHiddenObjects();
    switch (traits().offerCount) {
        case OfferCount::Words: numberOfOfferedObjectsForSearching = GV::state.configuration.numberOfOfferedObjectsForSearching; break;
        case OfferCount::Pictures: numberOfOfferedObjectsForSearching = GV::state.configuration.numberOfOfferedObjectsForSearching2; break;
        case OfferCount::Pieces: numberOfOfferedObjectsForSearching = GV::state.configuration.numberOfOfferedObjectsForSearching3; break;
    }
    hintCountDownTime = GV::state.configuration.hintCountDownTime;
    timeAttackModeTime = GV::state.configuration.timeAttackModeTime;
    basicPointsValue = GV::state.configuration.basicPointsValue;
    maxBonusPointsMultiplier = GV::state.configuration.maxBonusMultiplier;
    bonusTime = GV::state.configuration.bonusTime;
    coinsCollected = 0;
    isMovingZoomedImage = isZooming = isZoomedIn = false;

    // Picture Parts lays its pieces on the interface canvas, so it needs a holder there, made when
    // the scene has none. The holder is put first among the panel's children. Other modes use the
    // holder inside the picture.
    if (traits().piecesOnCanvas) {
        GameObject* holder = E().Find(kScenePartsHolderPath);
        if (!holder)
            if (GameObject* panel = E().Find("Canvas/GameplayPanel")) {
                holder = panel->CreateChild("ScenePartsHolder");
                holder->SetSiblingIndex(0);
            }
        hiddenObjectsHolder = holder;
    } else {
        hiddenObjectsHolder = E().Find(kObjectsHolderPath);
    }
    // Goes before LayOutMode for two reasons: the split view places its cameras by the half width
    // computed here, and LayOutMode may remove the CameraZoom whose limit this adjusts.
    ApplyWideScreenRule();
    if (gameMode <= kStory) LayOutMode();

    // Listed only after LayOutMode, since MakeSceneParts destroys the picture's own objects and
    // creates the pieces that are to be found instead.
    listOfAllHiddenObjects.clear();
    if (traits().piecesOnCanvas) {
        if (hiddenObjectsHolder)
            for (int i = 0; i < hiddenObjectsHolder->childCount(); ++i)
                if (auto* o = hiddenObjectsHolder->GetChild(i)->GetComponent<ObjectProperties>())
                    listOfAllHiddenObjects.push_back(o);
    } else {
        // The argument includes inactive objects, so hidden ones can be chosen too.
        for (ObjectProperties* o : E().FindAll<ObjectProperties>(true)) listOfAllHiddenObjects.push_back(o);
    }
    remainingHiddenObjectsList.clear();
    currentHiddenObjects.clear();
    offeredSlots.clear();
    ambientAndIdleSounds.clear();
    // Needs the object list filled above, because objects with an idle sound add their audio
    // source.
    GatherSounds();
    // No hint is under way yet; -1 is not a valid index into the offered objects.
    hintedObjectIndex = -1;
    ChooseHiddenObjects();
    ApplyInterfaceSpacer();
    // In the split view LayOutMode has put another bar in this registry field, so resetting it
    // here empties the one this play will fill.
    if (LevelControler* r = LevelControler::Instance(); r && r->bonusPointsTimeBar)
        r->bonusPointsTimeBar->SetFillAmount(0);
    // Published last, so code that reaches the manager through this pointer finds the lists and
    // the bar already set up.
    gameplayManager = this;
}

void GameplayManager::ApplyWideScreenRule() {
    engine::Camera* camera = engine::Camera::main();
    // Applies to screens wider than 2:1, such as 2340 by 1080 at about 2.17; exactly 2:1 keeps its
    // size. The zoom limit is set to the same value because MaxCameraSize reads it, and the camera
    // return after a story would otherwise head for a different size.
    if (camera && camera->aspect() > 2.0f) {
        camera->SetOrthographicSize(4.98f);
        if (auto* zoom = camera->gameObject()->GetComponent<CameraZoom>()) zoom->maxCameraSize = 4.98f;
        if (traits().splitView)
            if (GameObject* second = E().Find("SecondCamera"))
                if (auto* c = second->GetComponent<engine::Camera>()) c->SetOrthographicSize(4.98f);
    }
    // Recorded for MaxCameraSize, which falls back on it in modes where LayOutMode takes the
    // CameraZoom away.
    if (camera) setUpCameraSize_ = camera->orthographicSize();
    // Taken again now: the play's half width is the one of the camera it will run with.
    TakeHalfScreenWidth();
}

void GameplayManager::ApplyInterfaceSpacer() {
    // On wide interface cameras, from an aspect of 1.98 up, the Space element beside the bonus bar
    // gets a fixed preferred width. The threshold sits just under 2, so a 2:1 screen qualifies
    // here although ApplyWideScreenRule leaves it alone.
    LevelControler* r = LevelControler::Instance();
    if (!r || !r->interfaceCamera || !r->bonusPointsTimeBar) return;
    if (r->interfaceCamera->aspect() < 1.98f) return;
    GameObject* parent = r->bonusPointsTimeBar->gameObject()->parent();
    if (!parent) return;
    if (GameObject* space = parent->Find("Space"))
        if (auto* element = space->GetComponent<engine::LayoutElement>()) element->SetPreferredWidth(1740);
}

void GameplayManager::RemoveObject(GameObject* object) {
    // Missing objects are accepted, so LayOutMode can list what a mode does not need without
    // checking whether the scene has it.
    if (object) E().Destroy(object);
}

void GameplayManager::LayOutMode() {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    // Searched for among inactive objects too, because the clock may still be hidden at this point
    // and is switched on below only for modes that use it.
    GameObject* clock = E().FindIncludingInactive(kTimeAttackClockPath);
    GameObject* mosaicGame = r->mosaicGamePanelHolder ? r->mosaicGamePanelHolder->parent() : nullptr;
    const bool story = StoryPending();
    const PlayModeTraits& mode = traits();
    // Without the component the player cannot zoom, and MaxCameraSize answers with the size
    // recorded by ApplyWideScreenRule.
    if (engine::Camera* camera = engine::Camera::main(); camera && !mode.cameraControl)
        if (auto* zoom = camera->gameObject()->GetComponent<CameraZoom>()) E().Destroy(zoom);

    // A pure story level has nothing to find, so the play's elements are removed and the layout
    // ends here, before any tutorial or bar is made. The story canvas is deliberately not among
    // them.
    if (gameMode == kStory) {
        if (r->hintButtonAnimator) r->hintButtonAnimator->gameObject()->SetActive(false);
        RemoveObject(E().Find("Canvas/GameplayPanel/PauseButton"));
        RemoveObject(E().Find(kObjectsHolderPath));
        RemoveObject(flashLightHolder.get());
        RemoveObject(findTheDifferenceCamera.get());
        RemoveObject(r->findTheDifferenceFrameHolder.get());
        if (r->bonusPointsTimeBar) r->bonusPointsTimeBar->SetEnabled(false);
        if (r->bonusProgressHolder) r->bonusProgressHolder->SetActive(false);
        RemoveObject(r->timerHolder.get());
        RemoveObject(mosaicGame);
        RemoveObject(cardGamePanelHolder.get());
        RemoveObject(textureRenderCamera.get());
        RemoveObject(clock);
        HideBarPanel();
        return;
    }

    // With a story pending the tutorial is put off; EnableElementsAcordingToGameplay makes it once
    // the story has been told.
    if (!TutorialCompleted(gameMode) && !story) MakeTutorial();

    // The bar kind.
    engine::Ref<GameObject> holder;
    engine::TemplateRef slot;
    switch (mode.bar) {
        case BarKind::Words: holder = r->textHOHolder; slot = r->textHOInterfacePrefab; break;
        case BarKind::Pictures: holder = r->picturesHOHolder; slot = r->picturesHOInterfacePrefab; break;
        case BarKind::Silhouettes: holder = r->silhouettesHOHolder; slot = r->silhouettesHOInterfacePrefab; break;
        case BarKind::SceneParts: holder = r->scenePartsHOHolder; slot = r->scenePartsHOInterfacePrefab; break;
        case BarKind::None: break;
    }
    // The holder and the slot template are stored in the registry because MakeSlot reads them from
    // there. This must therefore happen before ChooseHiddenObjects offers the first objects.
    if (holder) {
        holder->SetActive(true);
        r->hiddenObjectsHolderInterface = holder->transform();
        r->hiddenObjectInterfacePrefab = slot;
    }
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* animator = camera->gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(false);

    // What the mode does not use goes, in this order, with the mode's own steps between.
    if (!mode.flashlight) RemoveObject(flashLightHolder.get());
    if (mode.splitView) LayOutFindTheDifference();
    else RemoveObject(findTheDifferenceCamera.get());
    if (!mode.splitView) RemoveObject(r->findTheDifferenceFrameHolder.get());
    else r->findTheDifferenceFrameHolder->SetActive(true);
    // Uses the holder that Start found or created, and takes the picture from the render camera,
    // which is removed further down only in modes that do not need it.
    if (mode.piecesOnCanvas) MakeSceneParts();
    if (!mode.bonusBar) {
        if (r->bonusPointsTimeBar) r->bonusPointsTimeBar->SetEnabled(false);
        if (r->bonusProgressHolder) r->bonusProgressHolder->SetActive(false);
        // The mosaic cuts the picture from its render: the objects go.
        if (mode.miniGame == MiniGame::Mosaic) RemoveObject(hiddenObjectsHolder.get());
    }
    if (mode.clock) {
        // Both halves of the returned pair are stored in one step: first the minutes, then the
        // seconds the countdown begins with.
        std::tie(timeAttackStartMinutes, timeAttackStartSeconds) = ClockStart(timeAttackModeTime);
        if (clock) clock->SetActive(true);
        if (r->timeAttackTimerHolder) r->timeAttackTimerHolder->Load(timeAttackModeTime);
    }
    // The bar's own panel goes with the bar where a mode has none, so the picture reaches the
    // bottom of the screen.
    if (!mode.barPanel) HideBarPanel();
    if (mode.miniGame != MiniGame::Mosaic) RemoveObject(mosaicGame);
    if (mode.miniGame != MiniGame::Cards) RemoveObject(cardGamePanelHolder.get());
    if (!mode.textureRender) RemoveObject(textureRenderCamera.get());
    // A pending story still needs its canvas, which is then destroyed at the end of the camera
    // return.
    if (!story) RemoveObject(r->storyCanvas.get());
    // The ordinary timer and the time attack clock exclude each other, so one of the two always
    // goes.
    if (mode.clock) RemoveObject(r->timerHolder.get());
    else RemoveObject(clock);
}

// The tutorial overlay, stretched over the level's canvas.
void GameplayManager::MakeTutorial() {
    LevelControler* r = LevelControler::Instance();
    // At most one overlay is made. The method can be reached from the layout and again after a
    // story, and the second call ends here.
    if (!tutorialPrefab || tutorialObject) return;
    GameObject* parent = menuManager ? menuManager->gameObject()
                                     : (r && r->menuManager ? r->menuManager->gameObject() : nullptr);
    GameObject* made = E().Instantiate(*tutorialPrefab, parent);
    if (!made) return;
    made->SetName(tutorialPrefab->name);
    // Anchors in opposite corners with zero offsets make the overlay fill its parent at any screen
    // size. An object without a RectTransform keeps the placement of its template.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    made->transform()->SetLocalScale({1, 1, 1});
    // StartGame looks at this reference: while it carries a LevelTutorial, the play is not marked
    // as started.
    tutorialObject = made->transform();
}

void GameplayManager::HideBarPanel() {
    // The panel has no reference of its own, so it is reached as the grandparent of the word bar's
    // holder, whatever the mode. It is hidden rather than destroyed, and ControlsOnScreen leaves
    // it out of the covered areas while it is inactive.
    LevelControler* r = LevelControler::Instance();
    GameObject* slots = r && r->textHOHolder ? r->textHOHolder->parent() : nullptr;
    if (GameObject* bar = slots ? slots->parent() : nullptr) bar->SetActive(false);
}

void GameplayManager::LayOutFindTheDifference() {
    LevelControler* r = LevelControler::Instance();
    engine::Camera* camera = engine::Camera::main();
    // The main camera draws into the left half of the screen only. VisibleAtStart tests against
    // this camera's pixel area, so it judges objects by that half.
    if (camera) camera->SetRect({0, 0, 0.5f, 1});
    engine::Random& random = E().random();
    // Each half shows only part of the picture, so the visible part is shifted at random. With a
    // half width of 8 the shift lies between 0 and 4, and a coin toss picks left or right. The
    // integer range leaves out its upper end, so it gives 0 or 1.
    const float spread = random.Range(0.0f, halfScreenWidth * 0.5f);
    const float x = random.Range(0, 2) == 1 ? spread : -spread;
    if (camera) camera->transform()->SetPosition({x, 0, -10});
    // The second camera takes the same position, otherwise the two halves would show different
    // parts of the picture and could not be compared.
    if (findTheDifferenceCamera) findTheDifferenceCamera->transform()->SetPosition({x, 0, -10});
    if (!r) return;
    if (r->bonusPointsTimeBar) r->bonusPointsTimeBar->SetEnabled(false);
    if (r->bonusProgressHolder) r->bonusProgressHolder->SetActive(false);
    // The registry entry is replaced by the split view's own bar, so code that fills the bonus bar
    // needs no special case. The old bar has to be switched off first, while the entry still
    // refers to it.
    r->bonusPointsTimeBar = r->findTheDifferenceBonusProgressImage;
    if (r->findTheDifferenceText) r->findTheDifferenceText->SetText("0");
    ShowHiddenObjectsNumber();
}

void GameplayManager::ShowHiddenObjectsNumber() {
    LevelControler* r = LevelControler::Instance();
    // Shows the total as a suffix, for example "/4". ChooseHiddenObjects calls this again when the
    // picture offers fewer objects than planned, so the number shown stays reachable.
    if (traits().splitView && r && r->findTheDifferenceRequirementText)
        r->findTheDifferenceRequirementText->SetText("/" + std::to_string(hiddenObjectsNumber));
}

void GameplayManager::MakeSceneParts() {
    LevelControler* r = LevelControler::Instance();
    // Destroyed at once rather than through RemoveObject, so the picture's own objects are already
    // gone when the pieces are made and listed.
    for (ObjectProperties* o : E().FindAll<ObjectProperties>(true)) E().DestroyImmediate(o->gameObject());
    if (!r || !r->scenePartPrefab || !hiddenObjectsHolder) return;
    engine::TextureRef picture;
    if (textureRenderCamera)
        if (auto* camera = textureRenderCamera->GetComponent<engine::Camera>()) picture = camera->targetTexture();
    const float a = CameraAspect();
    // Shrinks the piece area as the screen gets wider. At 16:9 the factor is about 1, and at 2:1
    // it is 1.778 / 2 = 0.889.
    hiddenObjectsHolder->transform()->SetLocalScale({1.778f / a, 1.778f / a, 1});
    const std::vector<engine::Rect> covered = ControlsOnScreen();
    engine::Random& random = E().random();
    for (int j = 1; j <= hiddenObjectsNumber; ++j) {
        GameObject* piece = E().Instantiate(*r->scenePartPrefab, hiddenObjectsHolder.get());
        if (!piece) continue;
        piece->transform()->SetLocalScale({1, 1, 1});
        // Pieces get their object data at run time, with names from Part1 upwards. The names are
        // distinct, which the memory of the last two objects relies on to tell objects apart.
        auto* properties = piece->AddComponent<ObjectProperties>();
        properties->objectName = "Part" + std::to_string(j);
        piece->SetName(properties->objectName);
        properties->objectPosition = {0, 0, 0};
        auto* image = piece->GetComponentInChildren<engine::RawImage>(true);
        if (image && picture) image->SetTexture(picture);
        // A cut-out the bar or a control would cover is drawn again: the player must see what
        // the bar offers, whole.
        for (int draw = 0; draw < kPieceDraws; ++draw) {
            // These ranges limit where the lower left corner of the cut-out may fall within the
            // texture, whose coordinates run from 0 to 1.
            const float u = random.Range(0.0f, 0.58f);
            const float v = random.Range(0.16f, 0.88f);
            if (image) image->SetUvRect({u, v, kPartWidth, kPartHeight});
            // Puts the piece where its cut-out lies in a square of 1080 units centred on the
            // holder. A cut-out whose middle is at 0.5 lands at 0.5 * 1080 - 540 = 0, and one with
            // its middle at 0.25 lands at -270.
            piece->transform()->SetLocalPosition(
                {(u + kPartWidth / 2) * 1080 - 540, (v + kPartHeight / 2) * 1080 - 540, 0});
            // A share of 1 demands that every sample point is visible. If no draw passes, the
            // piece stays where the last one put it, so the loop always ends.
            if (VisibleAtStart(*properties, covered, 1)) break;
        }
    }
}

void GameplayManager::GatherSounds() {
    if (GameObject* ambient = E().Find("AmbientSoundsHolder"))
        for (int i = 0; i < ambient->childCount(); ++i)
            if (auto* source = ambient->GetChild(i)->GetComponent<engine::AudioSource>())
                ambientAndIdleSounds.push_back(source);
    // Only objects with an idle sound contribute a source, so the list covers ambience and idling
    // but not an object's other sounds.
    for (const auto& o : listOfAllHiddenObjects)
        if (o && o->soundIdle)
            if (engine::AudioSource* source = o->audioHolder()) ambientAndIdleSounds.push_back(source);
}

// ---------------------------------------------------------------- the choice

std::vector<engine::Rect> GameplayManager::ControlsOnScreen() const {
    // Gathers the screen rectangles, in pixels, of the controls that can cover the picture.
    // Without a registry the result is empty and nothing counts as covered.
    std::vector<engine::Rect> covered;
    LevelControler* r = LevelControler::Instance();
    if (!r) return covered;
    // Inactive controls cover nothing and are left out unless evenHidden is set. Objects that are
    // not laid out on a canvas have no screen rectangle and are left out as well.
    auto add = [&covered](GameObject* o, bool evenHidden = false) {
        if (!o || (!evenHidden && !o->activeInHierarchy())) return;
        auto* rect = dynamic_cast<engine::RectTransform*>(o->transform());
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return;
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites. Taking the minimum and the absolute difference
        // gives a rectangle with positive size even when a mirrored or rotated control swaps them.
        const engine::Vector2 a = canvas->WorldToScreenPoint(corners[0]), b = canvas->WorldToScreenPoint(corners[2]);
        covered.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
    };
    // LayOutMode has just switched panels on and off, so the layout is brought up to date before
    // corners are read; otherwise they could still describe the old arrangement.
    if (GameObject* root = E().Find("Canvas"))
        if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->UpdateLayout();
    GameObject* slots = r->textHOHolder ? r->textHOHolder->parent() : nullptr;
    add(slots ? slots->parent() : nullptr);
    // The pause button shows once the play runs.
    add(r->pauseButton.get(), true);
    add(r->bonusProgressHolder.get());
    add(r->timerHolder.get());
    add(E().Find(kTimeAttackClockPath));
    if (r->hintButtonAnimator) add(r->hintButtonAnimator->gameObject()->parent());
    // In the split view the counter and the bonus bar are added separately, and the frame as a
    // whole does not count as covering.
    if (GameObject* frame = r->findTheDifferenceFrameHolder.get(); frame && frame->activeInHierarchy()) {
        add(frame->Find("Counter"));
        add(frame->Find("BonusBar"));
    }
    return covered;
}

// Estimates how much of an object can be seen by testing a grid of 36 points on its tap box. The
// share is the fraction of them that must be visible.
bool GameplayManager::VisibleAtStart(const ObjectProperties& o, const std::vector<engine::Rect>& covered,
                                     float share) const {
    engine::Camera* camera = engine::Camera::main();
    GameObject* sprite = TapTarget(o);
    auto* box = sprite ? sprite->GetComponent<engine::BoxCollider2D>() : nullptr;
    // Without a camera or a tap box there is nothing to measure, and the object is given the
    // benefit of the doubt.
    if (!camera || !box) return true;
    // Picture Parts' pieces lie on the interface canvas, the picture's objects in its world.
    engine::Canvas* canvas = sprite->GetComponentInParent<engine::Canvas>();
    // Points spread over the object's collider: those the camera shows outside every control
    // must make the share, or the player sees too little of it to look for it.
    constexpr int kSide = 6;
    const engine::Rect view = camera->pixelRect();
    const engine::Vector2 c = box->offset(), size = box->size();
    int seen = 0;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            // Points lie in the middle of their grid cells: i = 0 gives -0.417 and i = 5 gives
            // 0.417 of the box size. None sits on the edge, where rounding could decide the
            // outcome.
            const float fx = (static_cast<float>(i) + 0.5f) / kSide - 0.5f, fy = (static_cast<float>(j) + 0.5f) / kSide - 0.5f;
            // Going through the sprite's transform takes its rotation, its scale and the mirroring
            // of a flipped level into account.
            const engine::Vector3 world = sprite->transform()->TransformPoint({c.x + fx * size.x, c.y + fy * size.y, 0});
            const engine::Vector2 p = canvas ? canvas->WorldToScreenPoint(world) : camera->WorldToScreenPoint(world).xy();
            if (!view.Contains(p)) continue;
            if (std::any_of(covered.begin(), covered.end(), [p](const engine::Rect& r) { return r.Contains(p); })) continue;
            ++seen;
        }
    // Compared without rounding: a share of 0.5 needs 18 of the 36 points, and a share of 1 needs
    // all of them.
    return static_cast<float>(seen) >= share * kSide * kSide;
}

bool GameplayManager::IsCandidate(const ObjectProperties& o, const std::vector<engine::Rect>& covered) const {
    // Checked first because it applies in every mode; the tests after it depend on what the slot
    // shows or how the screen is split.
    if (!VisibleAtStart(o, covered)) return false;
    const PlayModeTraits& mode = traits();
    // A slot that shows the object's picture needs one (and a silhouette's, one that makes it).
    if (mode.slotShows == SlotShows::Picture) return o.objectSprite != nullptr;
    if (mode.slotShows == SlotShows::Silhouette) return o.objectSprite != nullptr && o.isSilhouette;
    if (mode.splitView) {
        // Within both halves, whichever way the camera was moved.
        engine::Camera* camera = engine::Camera::main();
        // Each half of the split view is half as wide as the full one, and 0.3 units are kept free
        // at its edges. With a half width of 8 and the camera at x = 3, an object must lie between
        // -0.7 and 6.7.
        const float cx = camera ? camera->transform()->position().x : 0;
        return std::fabs(o.transform()->position().x - cx) <= halfScreenWidth * 0.5f - 0.3f;
    }
    return true;
}

// The object the player taps: a piece's image may sit at any depth, while a picture object's
// sprite has a fixed path. The result can be null, which VisibleAtStart and EnableCollider both
// accept.
GameObject* GameplayManager::TapTarget(const ObjectProperties& o) const {
    return traits().piecesOnCanvas ? o.gameObject()->FindDeep("ScenePartImage")
                                   : o.gameObject()->Find(ObjectProperties::kObjectSpritePath);
}

void GameplayManager::ChooseHiddenObjects() {
    engine::Random& random = E().random();
    // Measured once for the whole choice, since the controls stay put while candidates are tested.
    const std::vector<engine::Rect> covered = ControlsOnScreen();
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    // Here the planned number of objects sets no limit: whatever qualifies is queued in random
    // order and the bar takes its first objects from that queue.
    if (traits().offersEveryCandidate) {
        for (const auto& o : listOfAllHiddenObjects)
            if (o && IsCandidate(*o, covered)) remainingHiddenObjectsList.push_back(o);
        ShuffleListElements(remainingHiddenObjectsList, random);
        GV::state.selection.lastPlayedWorld = w;
        GV::state.selection.lastPlayedLevel = l;
        OfferFirstObjects();
        return;
    }
    // Modes that hide no objects end here with empty lists and no slots.
    if (!traits().choosesObjects) return;

    std::vector<engine::Ref<ObjectProperties>> candidates;
    for (const auto& o : listOfAllHiddenObjects)
        if (o && IsCandidate(*o, covered)) candidates.push_back(o);
    // The target is lowered to what the picture can offer. Otherwise the play would wait for finds
    // that do not exist.
    if (static_cast<int>(candidates.size()) < hiddenObjectsNumber) {
        engine::Log::Warning("The level picture offers " + std::to_string(candidates.size()) + " objects for mode " +
                             std::to_string(gameMode) + " where " + std::to_string(hiddenObjectsNumber) +
                             " are to be hidden; hiding those there are");
        hiddenObjectsNumber = static_cast<int>(candidates.size());
        ShowHiddenObjectsNumber();
    }

    int count = 0;
    // Compares by identity rather than by name, so two different objects carrying the same name
    // both remain available.
    auto chosen = [&](const ObjectProperties* o) {
        for (const auto& r : remainingHiddenObjectsList)
            if (r.get() == o) return true;
        return false;
    };
    if (!traits().remembersLastTwo) {
        // A mode that does not use the memory also wipes it, so names from it are not carried into
        // a later level.
        GV::state.selection.lastTwoObjects.clear();
    } else if (w == GV::state.selection.lastPlayedWorld && l == GV::state.selection.lastPlayedLevel && !GV::state.selection.lastTwoObjects.empty()) {
        // The memory is two names joined by a comma. A trailing comma, as in "Cup,", leaves the
        // second name empty, and the test below then skips it so that it cannot match an object
        // without a name.
        const std::string& memory = GV::state.selection.lastTwoObjects;
        const size_t comma = memory.find(',');
        const std::string a = memory.substr(0, comma);
        const std::string b = comma == std::string::npos ? std::string() : memory.substr(comma + 1);
        for (const auto& o : listOfAllHiddenObjects) {
            if (!o || count >= hiddenObjectsNumber) break;
            if ((o->objectName == a || (!b.empty() && o->objectName == b)) && !chosen(o.get())) {
                remainingHiddenObjectsList.push_back(o);
                // Once both remembered objects are back in the choice the memory is emptied, which
                // lets the end of this method store two new names. If only one is found, the
                // memory stays as it was.
                if (++count == 2) {
                    GV::state.selection.lastTwoObjects.clear();
                    break;
                }
            }
        }
    }
    // Drawn among those not chosen yet: the same uniform draw, bounded however the list is made.
    while (count < hiddenObjectsNumber) {
        // Rebuilt for each draw, so a chosen object cannot come up twice and no draw has to be
        // repeated. The cost grows with the size of the lists, which is acceptable once per level.
        std::vector<engine::Ref<ObjectProperties>> open;
        for (const auto& c : candidates)
            if (!chosen(c.get())) open.push_back(c);
        // Prevents a draw from an empty list. The count can then stay below the target.
        if (open.empty()) break;
        remainingHiddenObjectsList.push_back(open[random.Range(0, static_cast<int>(open.size()))]);
        ++count;
    }
    // Mixes the remembered objects, which were added first, in with the drawn ones, so their place
    // gives nothing away.
    ShuffleListElements(remainingHiddenObjectsList, random);
    GV::state.selection.lastPlayedWorld = w;
    GV::state.selection.lastPlayedLevel = l;
    // New names are stored only when the memory is empty. With one object the result is "Cup,",
    // which the reading code above accepts.
    if (GV::state.selection.lastTwoObjects.empty() && !remainingHiddenObjectsList.empty()) {
        GV::state.selection.lastTwoObjects = remainingHiddenObjectsList[0]->objectName + "," +
                             (remainingHiddenObjectsList.size() > 1 ? remainingHiddenObjectsList[1]->objectName : "");
    }
    // Has to come after the names are stored, because offering takes objects out of the remaining
    // list.
    OfferFirstObjects();
}

HiddenObjectInterface* GameplayManager::MakeSlot() {
    LevelControler* r = LevelControler::Instance();
    // The template and the row are put in the registry by LayOutMode. A mode without a bar has
    // none, and the caller then records an empty slot.
    if (!r || !r->hiddenObjectInterfacePrefab || !r->hiddenObjectsHolderInterface) return nullptr;
    GameObject* made = E().Instantiate(*r->hiddenObjectInterfacePrefab, engine::Vector3{0, 0, 0});
    if (!made) return nullptr;
    // Placed by the bar's row, not by where the copy was made.
    made->transform()->SetParent(r->hiddenObjectsHolderInterface.get(), false);
    made->transform()->SetLocalScale({1, 1, 1});
    auto* slot = made->GetComponent<HiddenObjectInterface>();
    // Parts not found by name leave their fields empty, which FillSlot allows for.
    if (!slot) {
        // A slot template without its controller: wire one to the parts it has by name.
        if (!made->GetComponent<engine::Animator>())
            made->AddComponent<engine::Animator>(PlayAnimatorControllers::HiddenObjectSlot());
        slot = made->AddComponent<HiddenObjectInterface>();
        if (GameObject* t = made->FindDeep("ObjectText")) slot->hiddenObjectText = t->GetComponent<engine::Text>();
        if (GameObject* i = made->FindDeep("ObjectImage")) slot->hiddenObjectImage = i->GetComponent<engine::Image>();
        if (GameObject* i = made->FindDeep("ObjectRawImage"))
            slot->hiddenObjectRawImage = i->GetComponent<engine::RawImage>();
    }
    return slot;
}

// The firstOffer flag marks slots filled at the start of play, whose silhouettes follow a
// different height rule.
void GameplayManager::FillSlot(HiddenObjectInterface& slot, ObjectProperties& object, bool firstOffer) {
    slot.offeredObject = &object;
    const SlotShows shows = traits().slotShows;
    switch (shows) {
        case SlotShows::Anagram: slot.SetText(object.anagram); break;
        case SlotShows::Picture:
        case SlotShows::Silhouette: {
            const bool silhouette = shows == SlotShows::Silhouette;
            slot.SetImage(object.objectSprite);
            if (!slot.hiddenObjectImage) break;
            // Tinting the ordinary sprite black turns it into a silhouette, so no separate picture
            // is needed.
            if (silhouette) slot.hiddenObjectImage->SetColor({0, 0, 0, 1});
            float height = HiddenObjectInterface::SlotHeightFor(object.objectSprite);
            // Only low, wide sprites get the short slot: 200 by 60 does, while 60 by 60 fails the
            // width test and gets the tall one.
            if (firstOffer && silhouette && object.objectSprite) {
                const engine::Rect rect = object.objectSprite->rect();
                height = rect.height < 70 && rect.width > 70 ? HiddenObjectInterface::kShortSlotHeight
                                                             : HiddenObjectInterface::kTallSlotHeight;
            }
            if (auto* rect = dynamic_cast<engine::RectTransform*>(slot.hiddenObjectImage->gameObject()->transform()))
                rect->SetSizeDelta({rect->sizeDelta().x, height});
            break;
        }
        case SlotShows::Piece: {
            if (!slot.hiddenObjectRawImage) break;
            GameObject* holder = slot.hiddenObjectRawImage->gameObject();
            // Taken off at once so that two graphics do not share one object when the raw image is
            // filled below.
            if (auto* image = holder->GetComponent<engine::Image>()) E().DestroyImmediate(image);
            if (auto* piece = object.gameObject()->GetComponentInChildren<engine::RawImage>(true)) {
                // The slot shares the piece's texture and its cut-out rectangle, so it shows the
                // very part that lies in the scene.
                slot.hiddenObjectRawImage->SetTexture(piece->texture());
                slot.hiddenObjectRawImage->SetUvRect(piece->uvRect());
            }
            slot.SetRawImage(slot.hiddenObjectRawImage.get());
            break;
        }
        case SlotShows::Name: slot.SetText(object.translation); break;
    }
}

void GameplayManager::OfferFirstObjects() {
    engine::Random& random = E().random();
    // There is no bar to fill here: the objects all become findable together, and no slots are
    // made.
    if (traits().allOfferedAtOnce) {
        for (const auto& o : remainingHiddenObjectsList) {
            if (!o) continue;
            currentHiddenObjects.push_back(o);
            EnableCollider(o->gameObject()->Find(ObjectProperties::kObjectSpritePath));
            // A coin toss puts the object on one of two layers. Sprite and particles get the same
            // one, so a camera that shows one of these layers shows both or neither.
            const int layer = random.Range(0, 2) == 1 ? 10 : 9;
            SetSpriteRendererLayerForChildObjects(o->gameObject()->Find(ObjectProperties::kObjectSpritePath), layer);
            SetSpriteRendererLayerForChildObjects(o->gameObject()->Find(ObjectProperties::kParticlesHolderPath), layer);
        }
        // Everything has been offered, so nothing may be left that could be offered a second time.
        remainingHiddenObjectsList.clear();
        return;
    }
    for (int i = 0; i < numberOfOfferedObjectsForSearching && !remainingHiddenObjectsList.empty();) {
        const int k = random.Range(0, static_cast<int>(remainingHiddenObjectsList.size()));
        // Held in a reference of its own because the entry is erased from the list before the
        // object is used to fill the slot.
        engine::Ref<ObjectProperties> object = remainingHiddenObjectsList[k];
        HiddenObjectInterface* slot = MakeSlot();
        if (object) EnableCollider(TapTarget(*object));
        // Both lists grow together, even when no slot could be made, so an index into one always
        // names its partner in the other.
        currentHiddenObjects.push_back(object);
        offeredSlots.push_back(slot);
        remainingHiddenObjectsList.erase(remainingHiddenObjectsList.begin() + k);
        if (slot && object) FillSlot(*slot, *object, true);
        ++i;
        // Stops once the level's total has been offered. With a bar for 5 and a total of 3, the
        // loop ends after the third.
        if (!traits().offersEveryCandidate && i == hiddenObjectsNumber) break;
    }
}

// ---------------------------------------------------------------- the play

void GameplayManager::StartGame() {
    LevelTutorial* tutorial =
        tutorialObject ? tutorialObject->gameObject()->GetComponent<LevelTutorial>() : nullptr;
    // Mosaic is singled out because its tutorial waits for the shuffle and its start is handed on
    // to MosaicGameManager at the end.
    const bool mosaicGame = traits().miniGame == MiniGame::Mosaic;
    if (!mosaicGame && tutorial) tutorial->ShowTutorial();
    currentBonusPointsMultiplier = 1;
    score = 0;
    // A tutorial still due (Mosaic shows its own after the shuffle) starts the play when it
    // hands it back; until then the play takes no pause.
    if (!tutorial) {
        // Both flags change together, and only when no tutorial is waiting; otherwise the play
        // stays unstarted behind the overlay.
        gamePaused = false;
        gameStarted = true;
    }
    if (mosaicGame && GV::state.platform.isAmazon) {
        // The start time is taken before the routine that measures the hint's progress is started,
        // so it does not begin from an old value.
        hintFillStartTime = static_cast<float>(E().time().time);
        StartCoroutine(kHintProgressCoroutine);
    } else if (traits().hint != HintRule::None) {
        StartCoroutine(kPLayHintButtonAnimation);
    }
    bonusTimeLeftWhenPaused = 0;
    // The last bonus is dated back so far that its window is already over. At time 100 with a
    // bonus time of 10 the start is set to 88, so 12 seconds seem to have passed and the play
    // opens without a running bonus.
    bonusTimerStartTime = static_cast<float>(E().time().time) - static_cast<float>(bonusTime) - 2;
    if (LevelControler* r = LevelControler::Instance(); mosaicGame && r && r->mosaicGamePanelHolder)
        if (auto* mosaic = r->mosaicGamePanelHolder->GetComponent<MosaicGameManager>()) mosaic->StartGame();
}

// ---------------------------------------------------------------- a story before the play

float GameplayManager::MaxCameraSize() const {
    // The largest size the camera may take: the zoom limit where the camera has one, otherwise the
    // size recorded during set-up.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* zoom = camera->gameObject()->GetComponent<CameraZoom>()) return zoom->maxCameraSize;
    return setUpCameraSize_;
}


void GameplayManager::DisableNotStoryElements() {
    // Clears the screen for a story told before the play. Elements are hidden and not destroyed,
    // because EnableElementsAcordingToGameplay brings back those the mode needs.
    LevelControler* r = LevelControler::Instance();
    auto hide = [](GameObject* o) {
        if (o) o->SetActive(false);
    };
    if (r) {
        if (r->hintButtonAnimator) hide(r->hintButtonAnimator->gameObject());
        hide(r->findTheDifferenceFrameHolder.get());
        if (r->hiddenObjectsHolderInterface) hide(r->hiddenObjectsHolderInterface->gameObject());
        if (r->bonusPointsTimeBar) r->bonusPointsTimeBar->SetEnabled(false);
        hide(r->bonusProgressHolder.get());
        hide(r->timerHolder.get());
        if (r->mosaicGamePanelHolder) hide(r->mosaicGamePanelHolder->parent());
    }
    hide(E().Find("Canvas/GameplayPanel/PauseButton"));
    hide(E().Find(kObjectsHolderPath));
    EnableCameraControl(false);
    hide(flashLightHolder.get());
    hide(findTheDifferenceCamera.get());
    hide(cardGamePanelHolder.get());
    hide(textureRenderCamera.get());
    hide(E().Find(kTimeAttackClockPath));
    if (GameObject* panel = E().Find("Canvas/GameplayPanel"))
        if (auto* animator = panel->GetComponent<engine::Animator>()) animator->Play("StoryState", 0, 0);
}

void GameplayManager::EnableElementsAcordingToGameplay() {
    // The way back from a story. What LayOutMode removed for this mode is already gone, so those
    // references are empty and showing them does nothing.
    LevelControler* r = LevelControler::Instance();
    auto show = [](GameObject* o) {
        if (o) o->SetActive(true);
    };
    GameObject* bar = r && r->hiddenObjectsHolderInterface ? r->hiddenObjectsHolderInterface->gameObject() : nullptr;
    if (r) {
        if (r->hintButtonAnimator) show(r->hintButtonAnimator->gameObject());
        show(r->pauseButton.get());
        if (r->bonusPointsTimeBar) r->bonusPointsTimeBar->SetEnabled(true);
        show(r->bonusProgressHolder.get());
    }
    // Looked up beneath the picture's own root, because the holder has been hidden during the
    // story and may not be found by a global path.
    if (sceneHolderObject) show(sceneHolderObject->Find("ObjectsHolder"));
    EnableCameraControl(true);
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* animator = camera->gameObject()->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    GameObject* timer = r ? r->timerHolder.get() : nullptr;
    const PlayModeTraits& mode = traits();
    if (mode.clock) show(E().FindIncludingInactive(kTimeAttackClockPath));
    if (mode.flashlight) show(flashLightHolder.get());
    // The pieces are cut from the render again; the mosaic keeps the tiles it has.
    if (mode.piecesOnCanvas) show(textureRenderCamera.get());
    if (mode.splitView) {
        show(findTheDifferenceCamera.get());
        if (r) show(r->findTheDifferenceFrameHolder.get());
    }
    // The ordinary timer belongs to modes where objects are found by tapping, except when the time
    // attack clock takes its place.
    if (mode.findsByTap && !mode.clock) show(timer);
    if (mode.bar != BarKind::None) show(bar);
    if (mode.miniGame == MiniGame::Mosaic && r && r->mosaicGamePanelHolder) show(r->mosaicGamePanelHolder->parent());
    if (mode.miniGame == MiniGame::Cards) show(cardGamePanelHolder.get());
    // Makes the tutorial that LayOutMode put off. It has to exist before the routine below reaches
    // StartGame, which checks for it.
    if (mode.hasTutorial && !TutorialCompleted(gameMode)) MakeTutorial();
    StartCoroutine(kReturnCameraToOriginalSizeAndDestroyStoryCanvas);
}

engine::Routine GameplayManager::ReturnCameraToOriginalSizeAndDestroyStoryCanvas() {
    if (LevelControler* r = LevelControler::Instance(); r && r->storyCanvas && r->storyCanvas->childCount() > 0)
        if (auto* animator = r->storyCanvas->GetChild(0)->GetComponent<engine::Animator>())
            animator->Play("HideStoryPanel", 0, 0);
    // Read once before the loop, so the end point stays fixed while the camera moves.
    const float target = MaxCameraSize();
    while (true) {
        engine::Camera* camera = engine::Camera::main();
        // The size only grows: a camera already at or above the target skips the loop. It also
        // ends within 0.1 of the target, because a blend like this slows down and would take very
        // long over the last bit.
        if (!camera || camera->orthographicSize() >= target - 0.1f) break;
        const float dt = E().time().deltaTime;
        const float size = camera->orthographicSize();
        // Covers a share of the remaining distance that depends on the frame time. At 60 frames
        // per second the share is 15 / 60 = 0.25, so a size of 3 heading for 5 becomes 3.5. The
        // cap at 1 keeps a slow frame from overshooting.
        camera->SetOrthographicSize(size + (target - size) * std::min(1.0f, dt * 15));
        const engine::Vector3 p = camera->transform()->position();
        // The position moves faster than the size, by about two thirds of the way per frame at 60
        // frames per second, towards the centre at depth -10.
        const float k = std::min(1.0f, dt * 40);
        camera->transform()->SetPosition({p.x + (0 - p.x) * k, p.y + (0 - p.y) * k, p.z + (-10 - p.z) * k});
        co_await engine::NextFrame{};
    }
    if (GameObject* panel = E().Find("Canvas/GameplayPanel"))
        if (auto* animator = panel->GetComponent<engine::Animator>()) animator->Play("ShowGameplayPanel", 0, 0);
    // Sets the exact end values, which the loop only approaches, and also centres the camera when
    // the loop did not run at all.
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->transform()->SetPosition({0, 0, -10});
        camera->SetOrthographicSize(target);
    }
    if (LevelControler* r = LevelControler::Instance(); r && r->storyCanvas) E().Destroy(r->storyCanvas.get());
    // Comes last, so the clocks and the hint begin to count only when the picture stands still and
    // the story canvas has been given up.
    StartGame();
}

}  // namespace game
