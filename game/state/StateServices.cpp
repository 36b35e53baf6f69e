/*
 * Builds the long-lived service objects of the game state in a scene and puts their statics back
 * to defaults on request. Each builder makes an object, attaches the component and returns it, so
 * a caller can go on working with it. AddAll runs five of the builders in start-up order and
 * leaves the loading cover to a separate call. ResetStatics clears the state shared by these
 * services and then runs the resets that higher layers handed in through AddResetAbove.
 */
#include "game/state/StateServices.h"

#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelPlayController.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MainMenuController.h"
#include "game/state/NotificationsManager.h"
#include "game/state/SoundLibrary.h"
#include "game/state/SoundManager.h"
#include "game/state/StoryOutcome.h"
#include "game/state/TipsManager.h"

namespace game {

namespace {
// The list is a static inside the function, built on the first call, because AddResetAbove runs
// while other files initialise their constants, when a plain global here might not be constructed
// yet.
std::vector<void (*)()>& ResetsAbove() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

GlobalVariables* StateServices::AddBlackboard(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject(std::string(GlobalVariables::kObjectName));
    auto* blackboard = object->AddComponent<GlobalVariables>();
    object->AddComponent<TipsManager>();
    object->AddComponent<NotificationsManager>();
    return blackboard;
}

LanguageManager* StateServices::AddLanguageManager(engine::Scene& scene) {
    return scene.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
}

SoundManager* StateServices::AddSoundManager(engine::Scene& scene) {
    auto* manager = scene.CreateObject(std::string(SoundManager::kObjectName))->AddComponent<SoundManager>();
    // Filled before the pointer is returned, so the caller gets a manager that SoundLibrary has
    // already worked on.
    SoundLibrary::Fill(*manager);
    return manager;
}

AssetBundleManager* StateServices::AddContentManager(engine::Scene& scene) {
    return scene.CreateObject("AssetBundleManager")->AddComponent<AssetBundleManager>();
}

KestrovaCMS* StateServices::AddAdBridge(engine::Scene& scene) {
    return scene.CreateObject("AdBridge")->AddComponent<KestrovaCMS>();
}

// The cover is built twice, as sprites for the cameras and as images on an overlay canvas. Both
// halves hang under the one Cover child, so switching that child shows or hides them together
// while the FakeLoading object itself stays active.
FakeLoading* StateServices::AddLoadingCover(engine::Scene& scene) {
    // Far above anything a scene sorts, so the cover hides the whole picture.
    constexpr int kAbove = 30000;
    constexpr engine::Color kSheet{0.16f, 0.09f, 0.06f, 1};
    constexpr engine::Color kMark{0.95f, 0.78f, 0.42f, 1};
    engine::GameObject* object = scene.CreateObject("FakeLoading");
    engine::GameObject* cover = object->CreateChild("Cover");
    // One white sprite serves both pictures; each renderer tints it with its own colour.
    const auto white = engine::Sprite::FromTexture(engine::Texture::White(), 1);
    engine::GameObject* sheet = cover->CreateChild("Sheet");
    sheet->transform()->SetLocalScale({60, 60, 1});
    auto* sheetPicture = sheet->AddComponent<engine::SpriteRenderer>();
    sheetPicture->SetSprite(white);
    sheetPicture->SetColor(kSheet);
    sheetPicture->SetSortingOrder(kAbove);
    engine::GameObject* mark = cover->CreateChild("Mark");
    mark->transform()->SetLocalScale({3, 0.2f, 1});
    auto* markPicture = mark->AddComponent<engine::SpriteRenderer>();
    markPicture->SetSprite(white);
    markPicture->SetColor(kMark);
    // One step above the sheet, 30001 against 30000, so the mark is drawn over it.
    markPicture->SetSortingOrder(kAbove + 1);
    // Sprites draw with the cameras, under every interface canvas: the cover's own overlay canvas
    // above all of them is what hides the screen, and its sheet takes every tap while it is up.
    engine::GameObject* screen = cover->CreateChild<engine::RectTransform>("Screen");
    screen->AddComponent<engine::Canvas>()->SetSortingOrder(kAbove);
    // With no offset and no extra size the rectangle is exactly its anchor area. The mark's
    // anchors, 0.35 to 0.65 and 0.48 to 0.52, give a centred bar 30% of the screen wide and 4%
    // high at any resolution.
    auto stretch = [](engine::GameObject* o, engine::Vector2 min, engine::Vector2 max) {
        auto* rect = static_cast<engine::RectTransform*>(o->transform());
        rect->SetAnchors(min, max);
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    };
    stretch(screen, {0, 0}, {1, 1});
    engine::GameObject* screenSheet = screen->CreateChild<engine::RectTransform>("Sheet");
    stretch(screenSheet, {0, 0}, {1, 1});
    engine::AddGraphic<engine::Image>(*screenSheet)->SetColor(kSheet);
    engine::GameObject* screenMark = screen->CreateChild<engine::RectTransform>("Mark");
    stretch(screenMark, {0.35f, 0.48f}, {0.65f, 0.52f});
    auto* markImage = engine::AddGraphic<engine::Image>(*screenMark);
    markImage->SetColor(kMark);
    // The mark takes no taps itself, so a tap on it still lands on the sheet.
    markImage->SetRaycastTarget(false);
    // The component is attached only after the cover is complete and hidden, so it finds its child
    // in place from the start.
    cover->SetActive(false);
    return object->AddComponent<FakeLoading>();
}

void StateServices::AddAll(engine::Scene& scene) {
    AddBlackboard(scene);
    AddLanguageManager(scene);
    AddSoundManager(scene);
    AddContentManager(scene);
    AddAdBridge(scene);
}

void StateServices::ResetStatics() {
    GlobalVariables::ResetStatics();
    LanguageManager::ResetStatics();
    SoundManager::ResetStatics();
    KestrovaCMS::ResetStatics();
    FakeLoading::ResetStatics();
    AssetBundleManager::ResetStatics();
    // These slots point at controllers of a loaded scene; clearing them keeps one test's scene
    // from showing up in the next.
    LevelPlayController::gameplayManager = nullptr;
    LevelControler::instance = nullptr;
    LevelSelectControler::instance = nullptr;
    MainMenuController::levelSelectManager = nullptr;
    StoryOutcome::instance = nullptr;
    // Runs the added resets in the order they were registered. That order across files is not
    // fixed, so no reset may depend on another.
    for (void (*reset)() : ResetsAbove()) reset();
}

// Duplicates are not looked for: a function added twice runs twice.
bool StateServices::AddResetAbove(void (*reset)()) {
    ResetsAbove().push_back(reset);
    return true;
}

}  // namespace game
