// The tutorial's frame: when it is due, its texts, the speech pop-up with the typed text, its
// continue and skip buttons, and its end.
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/CardScript.h"
#include "game/play/FlashLightControler.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/play/ObjectProperties.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }

// The canvas's own manager comes first and the level controller's is the fallback. The result can
// be null, and the pop-up methods then give up quietly.
MenuManager* Menus(const engine::Transform* canvas) {
    if (canvas)
        if (auto* manager = canvas->gameObject()->GetComponent<MenuManager>()) return manager;
    LevelControler* r = LevelControler::Instance();
    return r ? r->menuManager.get() : nullptr;
}

// The path is followed from root; if the root, the object or its Text is missing, nothing is
// written.
void SetLabel(GameObject* root, const char* path, const std::string& text) {
    GameObject* o = root ? root->Find(path) : nullptr;
    if (auto* label = o ? o->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

}  // namespace

// Works as a queue: the front is the text to type next, and TypeTutorialText drops it once it has
// been shown in full.
std::vector<std::string> TutorialManager::tutorialTexts;
bool TutorialManager::isMovingZoomedImage = false;
bool TutorialManager::isZooming = false;
bool TutorialManager::isZoomedIn = false;
bool TutorialManager::zoomAllowed = false;
bool TutorialManager::canZoomIn = false;
bool TutorialManager::canZoomOut = false;
bool TutorialManager::nextTutorialStepIsText = false;
engine::Ref<TutorialManager> TutorialManager::instance;

void TutorialManager::ResetStatics() {
    tutorialTexts.clear();
    isMovingZoomedImage = isZooming = isZoomedIn = false;
    zoomAllowed = canZoomIn = canZoomOut = false;
    nextTutorialStepIsText = false;
    instance = nullptr;
}

namespace {
// The statics outlive every tutorial object; they start anew with the game state.
[[maybe_unused]] const bool kResetWithTheState = StateServices::AddResetAbove(&TutorialManager::ResetStatics);
}  // namespace

// Pairs names with methods so that they can be called by name. The Named constants listed here are
// the same ones given to Invoke, StartCoroutine and StopCoroutine.
const engine::ClassTable& TutorialManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("ShowTutorial", &TutorialManager::ShowTutorial)
                                  .Method(kStartTutorial)
                                  .Method("NextStepOfTutorial", &TutorialManager::NextStepOfTutorial)
                                  .Method("ShowFullTextForTutorial", &TutorialManager::ShowFullTextForTutorial)
                                  .Method("SkipTutorial", &TutorialManager::SkipTutorial)
                                  .Method("HintButtonPressed", &TutorialManager::HintButtonPressed)
                                  .Method("NextStep", &TutorialManager::NextStep)
                                  .Coroutine(kTypeTutorialText)
                                  .Coroutine(kSetCanInteractAfterOneSecond)
                                  .Coroutine(kMoveHandObjectFromOnePointToAnother);
    return table;
}

// Awake normally fills the reference; the search covers a call made before that, or after
// OnDestroy cleared it. The result is null when no tutorial object is found.
TutorialManager* TutorialManager::Instance() {
    if (!instance) instance = E().FindFirst<TutorialManager>();
    return instance.get();
}

// ---------------------------------------------------------------- due, texts

bool TutorialManager::Due(int mode, bool storyPending) {
    // A mode without a completion flag gives null here and is therefore not due.
    const bool* flag = GV::TutorialFlag(mode);
    return flag && !*flag && !storyPending;
}

// Adds up the text counts of the modes before this one: mode 2 starts at 6 + 1 = 7, mode 5 at 10.
// Negative modes give 0, and modes past the last are held at the total, 21.
int TutorialManager::StartIndexOf(int mode) {
    static constexpr std::array<int, 10> counts{6, 1, 1, 1, 1, 3, 1, 1, 3, 3};
    if (mode <= 0) return 0;
    return std::accumulate(counts.begin(), counts.begin() + std::min(mode, 10), 0);
}

std::vector<std::string> TutorialManager::TextsOfMode(const std::vector<std::string>& table, int mode) {
    // These counts have to agree with those in StartIndexOf, or a mode would read its neighbour's
    // texts. Mode 5 takes three entries from index 10, so 10, 11 and 12.
    static constexpr std::array<int, 10> counts{6, 1, 1, 1, 1, 3, 1, 1, 3, 3};
    std::vector<std::string> texts;
    if (mode < 0 || mode > 9) return texts;
    const size_t from = static_cast<size_t>(StartIndexOf(mode));
    for (size_t i = from; i < from + static_cast<size_t>(counts[static_cast<size_t>(mode)]); ++i)
        texts.push_back(i < table.size() ? table[i] : std::string());
    return texts;
}

std::vector<std::string> TutorialManager::LoadTextTable(const std::string& language) {
    // A missing file and an unreadable one both come back as nullopt, each with its own warning,
    // so the caller falls back in the same way for either.
    auto read = [](const std::string& code) -> std::optional<std::vector<std::string>> {
        const std::string name = std::string(kTextTablePrefix) + code;
        const std::optional<std::string> text = engine::Resources::LoadText(name);
        if (!text) {
            engine::Log::Warning("No tutorial texts at " + name);
            return std::nullopt;
        }
        std::string error;
        auto table = engine::ParseTextTable(*text, &error);
        if (!table) engine::Log::Warning("The tutorial texts " + name + " cannot be read: " + error);
        return table;
    };
    // Any table that parses is accepted, even a short one; TextsOfMode fills the gaps with empty
    // strings. The language test below keeps English from being read twice.
    if (auto own = read(language)) return *own;
    if (language != kFallbackLanguage)
        if (auto english = read(std::string(kFallbackLanguage))) return *english;
    return {};
}

// List order decides, not closeness. With the light at (0, 0), an object at (1, 1) is 1.41 away
// and is passed over, while one at (1, 1.5) is 1.80 away and is taken. Null entries are skipped.
ObjectProperties* TutorialManager::FlashlightTarget(const ObjectList& offered, engine::Vector3 light) {
    for (const auto& o : offered) {
        if (!o) continue;
        const engine::Vector3 p = o->transform()->position();
        const float dx = p.x - light.x, dy = p.y - light.y;
        if (std::sqrt(dx * dx + dy * dy) > kFlashlightTargetDistance) return o.get();
    }
    return nullptr;
}

// Counts characters but returns bytes: for "héllo" and a count of 2 it gives 3, as the é takes two
// bytes in UTF-8. Advancing by at least one byte keeps the loop moving even if no bytes are read,
// and the final min keeps the cut inside the text.
size_t TutorialManager::TypedLength(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t typed = 0; typed < count && at < text.size(); ++typed)
        at += std::max<size_t>(1, engine::ReadCodePoint(text.substr(at)).bytes.size());
    return std::min(at, text.size());
}

// Uses chosenLanguage, so that has to be set first, as Start does. Whatever was left in the shared
// queue is replaced.
void TutorialManager::ParseTutorialForAdequateGameplay(int indexOfGameplay) {
    startIndex = StartIndexOf(indexOfGameplay);
    tutorialTexts = TextsOfMode(LoadTextTable(chosenLanguage), indexOfGameplay);
}

// ---------------------------------------------------------------- creation and start

void TutorialManager::Awake() {
    // The mask, hand and label are looked up under this object, the canvas in the whole scene. A
    // piece that is not found leaves its reference empty, and the methods using it test for that.
    if (GameObject* mask = gameObject()->Find("MaskHoleHolder")) maskHoleHolder = mask->transform();
    handObjectHolder = gameObject()->Find(kTapHandPath);
    if (GameObject* c = E().Find("Canvas")) canvas = c->transform();
    if (GameObject* label = gameObject()->Find(kTextPath)) textTutorial = label->GetComponent<engine::Text>();
    instance = this;
}

void TutorialManager::OnDestroy() {
    // Only the registered object clears the reference, so destroying an older tutorial does not
    // unregister a newer one.
    if (instance.get() == this) instance = nullptr;
}

// Prefers the play taken in Start or ShowTutorial and falls back to the global one while play_ is
// empty. The result may still be null.
GameplayManager* TutorialManager::Play() const { return play_ ? play_.get() : GameplayManager::gameplayManager.get(); }

// The list belongs to the play and is held by plain pointer, so it is handed out only while play_
// still refers to one.
TutorialManager::ObjectList* TutorialManager::Offered() const {
    return play_ && currentHiddenObjects ? currentHiddenObjects : nullptr;
}

GameObject* TutorialManager::PopUp() const { return gameObject()->Find(kPopUpName); }
GameObject* TutorialManager::Mask() const { return maskHoleHolder ? maskHoleHolder->gameObject() : nullptr; }
GameObject* TutorialManager::ZoomHand() const { return gameObject()->Find(kZoomHandPath); }

// The order matters: the mode and language are read before the texts are loaded, and
// nextTutorialStepIsText is cleared before the mode branches below set it.
void TutorialManager::Start() {
    play_ = GameplayManager::gameplayManager.get();
    gameMode = GV::state.selection.gameMode;
    chosenLanguage = LanguageManager::selectedLanguage.empty() ? std::string(kFallbackLanguage)
                                                               : LanguageManager::selectedLanguage;
    nextTutorialStepIsText = false;
    StickToHole();
    ParseTutorialForAdequateGameplay(gameMode);
    GameplayManager* play = Play();
    LevelControler* r = LevelControler::Instance();
    // Here mode 0 begins with the hint button full, enabled and ready, instead of waiting for it
    // to fill. SkipTutorial starts the filling for the other modes.
    if (GV::state.platform.isAmazon && gameMode == 0 && play) {
        play->hintReady = true;
        if (r && r->hintButtonIcon) r->hintButtonIcon->SetColor({1, 1, 1, 1});
        if (r && r->hintButtonBackground) r->hintButtonBackground->SetFillAmount(1);
        if (r && r->hintButtonAnimator)
            if (auto* button = r->hintButtonAnimator->gameObject()->GetComponent<engine::Button>()) button->SetEnabled(true);
        play->hintValue = 0;
    }
    if (gameMode == GameplayManager::kNightMode) PrepareNightMode();
    if (gameMode == GameplayManager::kMosaic) {
        nextTutorialStepIsText = true;
        if (GameObject* panel = E().Find("MosaicGamePanel")) mosaicGameManager = panel->GetComponent<MosaicGameManager>();
        // The level controller's panel holder is tried when the search by name gives no manager.
        if (!mosaicGameManager && r && r->mosaicGamePanelHolder)
            mosaicGameManager = r->mosaicGamePanelHolder->GetComponent<MosaicGameManager>();
        mosaicPartSelected = false;
    }
    if (gameMode == GameplayManager::kMemoryGame) {
        nextTutorialStepIsText = true;
        memoryGameManager = E().FindFirst<MemoryGameManager>();
        mosaicPartSelected = false;
        // The cards take no presses until their colliders come back on; SkipTutorial turns on
        // those of all the cards.
        if (memoryGameManager)
            for (const auto& card : memoryGameManager->cards)
                if (card && card->collider()) card->collider()->SetEnabled(false);
    }
    SetCaptions();
}

// Picks the object the light is to be led to, makes the offered objects untappable, and puts the
// hand on the light. When no object is far enough away, flashlightTutorialObject stays empty and
// the hand's drag routine returns at once.
void TutorialManager::PrepareNightMode() {
    GameplayManager* play = Play();
    FlashLightControler* light = play ? FlashLightControler::Of(play->flashLightHolder.get()) : nullptr;
    flashLightHolder = light ? light->transform() : nullptr;
    flashlightTutorialObject = nullptr;
    if (play && flashLightHolder) {
        const engine::Vector3 at = flashLightHolder->position();
        if (ObjectProperties* target = FlashlightTarget(play->currentHiddenObjects, at))
            flashlightTutorialObject = target->gameObject();
        for (const auto& o : play->currentHiddenObjects) SetObjectCollider(o.get(), false);
        SetObjectPositionToCanvasPosition(handObjectHolder.get(), at);
        // light is not null here, because flashLightHolder is set only from it.
        light->SetEnabled(false);
    }
    // This is the address of the play's own vector, not a copy, so changes on either side are seen
    // by both.
    if (play) currentHiddenObjects = &play->currentHiddenObjects;
    nextTutorialStepIsText = true;
}

void TutorialManager::SetCaptions() {
    // An empty translation falls back to the English word, here and for the skip caption.
    SetLabel(gameObject(), kContinueCaptionPath, LanguageManager::texts.tapToContinue.empty() ? "Continue" : LanguageManager::texts.tapToContinue);
    SetLabel(gameObject(), kSkipCaptionPath, LanguageManager::texts.skip.empty() ? "Skip" : LanguageManager::texts.skip);
}

// Sets four covers flush against the edges of the hole, moving each along one axis only. The hole
// and covers are all found under the mask holder, which is what the glides move, so they travel
// together and this need not run every frame.
void TutorialManager::StickToHole() {
    GameObject* mask = Mask();
    GameObject* hole = mask ? mask->Find("MaskHole") : nullptr;
    auto* holeRect = hole ? dynamic_cast<engine::RectTransform*>(hole->transform()) : nullptr;
    if (!holeRect) return;
    const engine::Vector2 h = holeRect->anchoredPosition(), hs = holeRect->sizeDelta();
    auto place = [&](const char* name, auto position) {
        GameObject* cover = mask->Find(name);
        auto* rect = cover ? dynamic_cast<engine::RectTransform*>(cover->transform()) : nullptr;
        if (rect) rect->SetAnchoredPosition(position(rect->anchoredPosition(), rect->sizeDelta()));
    };
    using V = engine::Vector2;
    // Half the hole plus half the cover separates the two centres. With the hole at x 100 and 200
    // wide, a left cover 800 wide goes to 100 - 100 - 400 = -400, so its right edge meets the
    // hole's left edge at 0.
    place("MaskHoleLeft", [&](V p, V s) { return V{h.x - hs.x / 2 - s.x / 2, p.y}; });
    place("MaskHoleRight", [&](V p, V s) { return V{h.x + hs.x / 2 + s.x / 2, p.y}; });
    place("MaskHoleUp", [&](V p, V s) { return V{p.x, h.y + hs.y / 2 + s.y / 2}; });
    place("MaskHoleDown", [&](V p, V s) { return V{p.x, h.y - hs.y / 2 - s.y / 2}; });
}

// ---------------------------------------------------------------- canvas positions

engine::Vector2 TutorialManager::CanvasPositionOf(engine::Vector3 worldPosition) const {
    // Viewport coordinates run from 0 to 1 from a corner, canvas positions from the centre. On a
    // 1280 by 720 canvas, (0.75, 0.5) becomes (320, 0). Without a camera or a canvas rect the
    // answer is (0, 0), the centre.
    engine::Camera* camera = engine::Camera::main();
    auto* rect = canvas ? dynamic_cast<engine::RectTransform*>(canvas.get()) : nullptr;
    if (!camera || !rect) return {};
    const engine::Rect area = rect->rect();
    const engine::Vector3 v = camera->WorldToViewportPoint(worldPosition);
    return {v.x * area.width - area.width / 2, v.y * area.height - area.height / 2};
}

engine::Vector3 TutorialManager::WorldOfCanvasPosition(engine::Vector2 canvasPosition) const {
    engine::Camera* camera = engine::Camera::main();
    auto* rect = canvas ? dynamic_cast<engine::RectTransform*>(canvas.get()) : nullptr;
    // The size test guards the divisions below, since a canvas without width or height has no
    // inverse mapping. Otherwise this undoes CanvasPositionOf: (320, 0) on 1280 by 720 goes back
    // to viewport (0.75, 0.5).
    if (!camera || !rect || rect->rect().width <= 0 || rect->rect().height <= 0) return {};
    const engine::Rect area = rect->rect();
    const engine::Vector3 w = camera->ViewportToWorldPoint(
        {(canvasPosition.x + area.width / 2) / area.width, (canvasPosition.y + area.height / 2) / area.height, 0});
    return {w.x, w.y, 0};
}

// Goes through screen coordinates, because the element lives on its canvas and the picture in
// front of the main camera. Without a canvas or camera the element's own position is returned; a
// null element gives the origin.
engine::Vector3 TutorialManager::WorldOfInterface(GameObject* element) const {
    if (!element) return {};
    auto* rect = dynamic_cast<engine::RectTransform*>(element->transform());
    engine::Canvas* on = rect ? rect->canvas() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!on || !camera) return element->transform()->position();
    // Corners 0 and 2 are opposite, so their midpoint is the visible centre wherever the pivot
    // lies.
    const auto c = rect->GetWorldCorners();
    const engine::Vector2 screen = on->WorldToScreenPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    const engine::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

void TutorialManager::SetObjectPositionToCanvasPosition(GameObject* obj, engine::Vector3 worldPosition) const {
    auto* rect = obj ? dynamic_cast<engine::RectTransform*>(obj->transform()) : nullptr;
    if (rect) rect->SetAnchoredPosition(CanvasPositionOf(worldPosition));
}

// ---------------------------------------------------------------- the pop-up

void TutorialManager::OpenPopUp() {
    // The wish is recorded first, so a routine already waiting at the gate serves this call too
    // and no second one is started.
    popUpWanted_ = true;
    if (!opening_.done()) return;
    opening_ = StartCoroutine(OpenPopUpWhenAllowed());
}

// The level's pop-up gate takes one pop-up at a time and a closed one still holds it for its
// closing animation: the open waits for it rather than being lost.
engine::Routine TutorialManager::OpenPopUpWhenAllowed() {
    // The wish is read again each frame, so a ClosePopUp during the wait drops the opening.
    while (popUpWanted_) {
        MenuManager* menus = Menus(canvas.get());
        GameObject* popUp = PopUp();
        if (!menus || !popUp) co_return;
        // If the pop-up is already showing there is nothing to ask the gate for.
        if (menus->currentPopUpMenu && menus->currentPopUpMenu->gameObject() == popUp && popUp->activeSelf() &&
            menus->currentPopUpMenu->IsOpen())
            co_return;
        // A refusal leads to another try on the next frame. On success the raycasts that
        // ClosePopUp turned off are turned on again, without which the reopened pop-up would take
        // no presses.
        if (menus->ShowPopUpMenu(popUp)) {
            if (auto* group = popUp->GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(true);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void TutorialManager::ClosePopUp() {
    // Cleared before anything else, so a pending opening is cancelled even when there is no pop-up
    // on screen to close.
    popUpWanted_ = false;
    MenuManager* menus = Menus(canvas.get());
    GameObject* popUp = PopUp();
    if (!menus || !popUp) return;
    // Closes only the tutorial's own pop-up; if another holds the gate it is left alone.
    if (menus->currentPopUpMenu && menus->currentPopUpMenu->gameObject() == popUp && menus->currentPopUpMenu->IsOpen()) {
        menus->ClosePopUpMenu(popUp);
        // While it fades out it is no longer there for the player's presses.
        if (auto* group = popUp->GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(false);
    }
}

// Takes over the play, switches its component off and schedules the first text. With the 0.2 s
// delay here and the 0.5 s in TypeTutorialText, typing begins about 0.7 s after this call.
void TutorialManager::ShowTutorial() {
    if (handedBack_ || play_ == nullptr) play_ = GameplayManager::gameplayManager.get();
    if (handedBack_) return;
    CopyFromGameplayManager();
    if (GameplayManager* play = Play()) play->SetEnabled(false);
    showFullMsg = false;
    if (textTutorial) textTutorial->SetText("");
    if (GameObject* popUp = PopUp()) popUp->SetActive(true);
    Invoke(kStartTutorial, kStartTutorialDelay);
}

void TutorialManager::StartTutorial() {
    // Once the play has been handed back, a late call must not reopen the pop-up.
    if (handedBack_) return;
    OpenPopUp();
    StartCoroutine(kTypeTutorialText);
}

// Types the front text of the queue, removes it and then allows the tap to continue. The text and
// its start time are kept locally, so changes to the shared queue during a wait do not disturb the
// typing.
engine::Routine TutorialManager::TypeTutorialText() {
    co_await engine::WaitForSeconds{kTypingStartDelay};
    if (textTutorial) textTutorial->SetText("");
    if (tutorialTexts.empty()) co_return;
    const std::string text = tutorialTexts.front();
    const size_t characters = engine::CodePointCount(text);
    // One character every pauseBetween2Letters from the first on, by the clock rather than by
    // frames, so a frame longer than the pause types more than one.
    const double start = E().time().time;
    while (true) {
        const double elapsed = E().time().time - start;
        // The small addition keeps a quotient such as 2.99999 from being cut to 2. One more than
        // due is shown: at 0 s the first character, at 0.05 s with a 0.02 s pause due is 2 and
        // three show. A pause of zero or less shows the whole text at once.
        const size_t due = pauseBetween2Letters > 0
                               ? static_cast<size_t>(elapsed / static_cast<double>(pauseBetween2Letters) + 1e-4)
                               : characters;
        // Reached when the time is up or a tap asked for the full text. The tap's flag is cleared
        // here so that it does not cut short the next text as well.
        if (due >= characters || showFullMsg) {
            if (textTutorial) textTutorial->SetText(text);
            showFullMsg = false;
            // The queue may have been emptied while the routine waited, hence the second test.
            if (!tutorialTexts.empty()) tutorialTexts.erase(tutorialTexts.begin());
            canTapToContinue = true;
            co_return;
        }
        if (textTutorial) textTutorial->SetText(text.substr(0, TypedLength(text, due + 1)));
        co_await engine::NextFrame{};
    }
}

// One button with two meanings: while a text is being typed a press completes it, and after that a
// press goes on. A press during the start delay is remembered and shows the full text as soon as
// the delay ends.
void TutorialManager::ShowFullTextForTutorial() {
    if (handedBack_) return;
    if (canTapToContinue) {
        // Cleared before the step changes, so a quick second press cannot advance twice.
        canTapToContinue = false;
        // When another text follows, the pop-up stays open for it rather than closing and
        // reopening.
        if (!nextTutorialStepIsText) ClosePopUp();
        NextStep();
    } else if (!showFullMsg) {
        showFullMsg = true;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

// Moves on to the next queued text, or closes the pop-up when none is left. The old typing is
// stopped before the new one starts, as two routines would write to the same label.
void TutorialManager::NextStepOfTutorial() {
    showFullMsg = false;
    if (tutorialTexts.empty()) {
        ClosePopUp();
        return;
    }
    StopCoroutine(kTypeTutorialText);
    StartCoroutine(kTypeTutorialText);
}

// The single way out, for a skip as well as for a step without a target. The play is handed back
// once: handedBack_ turns later calls away here and in the other entry points.
void TutorialManager::SkipTutorial() {
    if (handedBack_) return;
    // Everything the tutorial runs stops with it: its typing, its glides, the hand, the waits.
    StopAllCoroutines();
    // Delayed calls are separate from routines, so a StartTutorial still pending has to be
    // cancelled too.
    CancelInvoke();
    ClosePopUp();
    canClickOnObjects = false;
    zoomAllowed = canZoomIn = canZoomOut = false;
    CopyToGameplayManager();
    handedBack_ = true;
    // Completion is recorded twice: the stored key for later runs, and the flag in memory so that
    // Due already answers false in this one. A mode without a key or flag skips that part.
    const std::string_view key = GV::TutorialKey(gameMode);
    if (!key.empty()) engine::PlayerPrefs::SetInt(key, 1);
    if (bool* flag = GV::TutorialFlag(gameMode)) *flag = true;
    // Gives all the pieces back to the player, wherever in the steps the tutorial stopped; the
    // memory cards below get their colliders back likewise.
    if (gameMode == GameplayManager::kMosaic && mosaicGameManager)
        for (const auto& part : mosaicGameManager->mosaicParts)
            if (part) part->SetEnabled(true);
    if (gameMode == GameplayManager::kMemoryGame && memoryGameManager)
        for (const auto& card : memoryGameManager->cards)
            if (card && card->collider()) card->collider()->SetEnabled(true);
    // Mode 0 had its hint made ready in Start, so only the other modes start filling now, and not
    // after the game is over. The routine runs on the play, so it does not depend on this object.
    if (GV::state.platform.isAmazon && gameMode != 0)
        if (GameplayManager* play = Play(); play && !play->gameOverCalled()) {
            play->hintFillStartTime = static_cast<float>(E().time().time);
            play->StartCoroutine(GameplayManager::kHintProgressCoroutine);
        }
    engine::PlayerPrefs::Save();
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

engine::Routine TutorialManager::SetCanInteractAfterOneSecond() {
    co_await engine::WaitForSeconds{1};
    canInteract = true;
}

// Blocks interaction until the routine sets canInteract again, one second later.
void TutorialManager::LockOneSecond() {
    canInteract = false;
    StartCoroutine(kSetCanInteractAfterOneSecond);
}

// Empties only the label; the texts still queued are untouched.
void TutorialManager::ClearText() {
    if (textTutorial) textTutorial->SetText("");
}

// This counts as a completed tutorial: SkipTutorial stores the key, so the mode's tutorial is not
// due again.
void TutorialManager::EndForMissingTarget(const char* what) {
    engine::Log::Warning(std::string("The tutorial has nothing to point at (") + what + "); it ends here");
    SkipTutorial();
}

}  // namespace game
