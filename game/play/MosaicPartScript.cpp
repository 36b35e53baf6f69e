/*
 * Turns presses on a tile into selections, swaps and drags, and moves the tile each frame.
 * OnPointerDown starts a hold that counts as a tap until a timer clears isTap; OnPointerUp acts on
 * taps, while Update and the trigger handler act on drags. Swaps go through the manager, whose
 * selectedPart is shared by all tiles, so a selection anywhere blocks dragging. Once the hold
 * ends, Update glides the tile to startPosition and Arrive shows the result, ending the play if
 * the puzzle is whole.
 */
#include "game/play/MosaicPartScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "game/play/GameplayManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::Vector3;
using M = MosaicGameManager;

void Sound(void (SoundManager::*play)()) {
    if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

// The fraction is clamped so a long frame cannot overshoot: a speed of 15 and a frame of 0.1 s
// give 1.5, which lands exactly on the target.
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A touch takes precedence over the mouse, which is read only when no finger is down.
engine::Vector2 PointerPosition() {
    const engine::Input& input = engine::Input::Current();
    return input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
}

}  // namespace

const engine::ClassTable& MosaicPartScript::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method(kSetInputType)
                                  .Coroutine(kSetStartPositionCoroutine);
    return table;
}

void MosaicPartScript::Awake() {
    returningToStartPosition = false;
    isHoldingItem = false;
    isTap = false;
    StartCoroutine(kSetStartPositionCoroutine);
}

engine::Routine MosaicPartScript::SetStartPositionCoroutine() {
    // Longer than the manager's layout delay of 0.04 s, so the position read is normally the slot
    // and not the place the scene gave the tile.
    co_await engine::WaitForSeconds{kStartCaptureSeconds};
    startPosition = transform()->localPosition();
}

// Found by place, not by name: reordering the holder's children would tint the wrong object. A
// missing child gives null, which SetTint skips.
engine::Image* MosaicPartScript::tintImage() const {
    engine::GameObject* holder = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    return holder && holder->childCount() > 0 ? holder->GetChild(0)->GetComponent<engine::Image>() : nullptr;
}

engine::RawImage* MosaicPartScript::pictureImage() const {
    engine::GameObject* picture = gameObject()->FindDeep("ScenePartHolder");
    return picture ? picture->GetComponent<engine::RawImage>() : nullptr;
}

engine::GameObject* MosaicPartScript::selectionMarker() const {
    engine::GameObject* holder = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    return holder && holder->childCount() > 2 ? holder->GetChild(2) : nullptr;
}

void MosaicPartScript::SetTint(engine::Color colour) {
    if (engine::Image* tint = tintImage()) tint->SetColor(colour);
    if (engine::RawImage* picture = pictureImage()) picture->SetColor(colour);
}

void MosaicPartScript::Play(const char* state) {
    if (engine::Animator* a = animator()) a->Play(state, 0, 0);
}

// A puzzle already whole refuses presses too, and so does a scene without a play controller.
bool MosaicPartScript::TakesInput() {
    M* game = M::mosaicGameManager.get();
    if (!M::gameStarted || !game || game->CheckIfAllElementsAreSet()) return false;
    // The pause and the penalty pause hold the puzzle as they hold the finding.
    GameplayManager* play = GameplayManager::gameplayManager.get();
    return play && !play->gamePaused;
}

void MosaicPartScript::OnPointerDown(const engine::PointerEventData& event) {
    if (!enabled() || !TakesInput()) return;
    isTap = true;
    tapStartPosition = {event.position.x, event.position.y, 0};
    // A timer left from the last press would cut this tap short: pressed at 0 s and again at 0.2
    // s, the old one would fire at 0.3 s, only 0.1 s into the new press.
    CancelInvoke(kSetInputType);
    Invoke(kSetInputType, kTapSeconds);
    isHoldingItem = true;
    // Draws the held tile over the others. This changes the child order, so child indices no
    // longer tell slots once play has begun.
    gameObject()->SetAsLastSibling();
    SetTint(kInPlaceTint);
}

void MosaicPartScript::OnPointerUp(const engine::PointerEventData& event) {
    if (!enabled()) return;
    // A press the puzzle took always ends with its release, so no tile stays held.
    const bool wasHolding = isHoldingItem;
    returningToStartPosition = true;
    isHoldingItem = false;
    if (!wasHolding || !TakesInput()) return;
    const float dx = event.position.x - tapStartPosition.x, dy = event.position.y - tapStartPosition.y;
    // Either the timer has run out or the finger has moved too far: 30 across and 40 up make 50
    // pixels, a drag; 12 and 16 make 20, still a tap.
    if (!isTap || kTileTap.IsDrag(std::sqrt(dx * dx + dy * dy))) return;
    isTap = false;
    M* game = M::mosaicGameManager.get();
    if (!game) return;
    if (!game->selectedPart) {
        if (engine::GameObject* marker = selectionMarker()) {
            marker->SetActive(true);
            if (auto* a = marker->GetComponent<engine::Animator>()) a->Play(kSelectedState, 0, 0);
        }
        game->selectedPart = this;
        Sound(&SoundManager::Play_MosaicPartSelected);
        return;
    }
    // A second tap on the same tile only drops the selection. SwapElements clears marker and
    // selection itself, but that case never reaches it, so both are cleared here as well.
    MosaicPartScript* selected = game->selectedPart.get();
    if (engine::GameObject* marker = selected->selectionMarker()) marker->SetActive(false);
    if (selected != this) game->SwapElements(selected, this);
    game->selectedPart = nullptr;
}

// Also called while a contact lasts, so a tile already touching another when its tap time runs out
// still swaps.
void MosaicPartScript::OnTriggerEnter2D(engine::BoxCollider2D& other) {
    if (!enabled() || !isHoldingItem || isTap || !other.gameObject()->CompareTag(kTag)) return;
    M* game = M::mosaicGameManager.get();
    auto* touched = other.gameObject()->GetComponent<MosaicPartScript>();
    // Only a tile that follows the finger swaps on contact: not one still counted as a tap, nor
    // one held while another is selected.
    if (!game || game->selectedPart || !touched || touched == this) return;
    game->SwapElements(this, touched);
    // Ends the drag, so one press makes at most one swap on contact and the tile glides to its new
    // slot under the finger.
    isHoldingItem = false;
}

void MosaicPartScript::Update() {
    M* game = M::mosaicGameManager.get();
    const float dt = engine::Time::deltaTime();
    if (isHoldingItem) {
        if (!game || game->selectedPart || isTap) return;
        const engine::Vector2 pointer = PointerPosition();
        auto* rect = dynamic_cast<engine::RectTransform*>(transform());
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return;
        Vector3 target = canvas->ScreenToWorldPoint({pointer.x + offsetVector.x, pointer.y + offsetVector.y});
        const Vector3 here = transform()->position();
        // The pointer has no depth of its own, so the tile keeps its own.
        target.z = here.z;
        // Covers a share of the remaining way: at 15 and a frame of 0.02 s, 0.3 of it. The way
        // home below is slower, 0.2 for the same frame.
        transform()->SetPosition(Lerp(here, target, draggingSpeed * dt));
        return;
    }
    if (!returnToStartPosition || !returningToStartPosition) return;
    const Vector3 home = startPosition;
    const Vector3 next = Lerp(transform()->localPosition(), home, draggingSpeed * dt / 1.5f);
    // Each step covers only part of the distance, so the glide would hardly ever end by itself;
    // closer than 0.2 the tile is put exactly in place.
    if (Distance(next, home) >= kSnapDistance) {
        transform()->SetLocalPosition(next);
        return;
    }
    transform()->SetLocalPosition(home);
    // Cleared before Arrive, so each glide reports its arrival once.
    returningToStartPosition = false;
    Arrive();
}

void MosaicPartScript::Arrive() {
    if (!InPlace()) {
        Play(kEmptyState);
        SetTint(kMisplacedTint);
        return;
    }
    SetTint(kInPlaceTint);
    M* game = M::mosaicGameManager.get();
    engine::Animator* a = animator();
    // A tile merely tapped at home also arrives here; checking the state keeps it from repeating
    // the animation and sound.
    if (game && !game->selectedPart && a && a->GetCurrentStateName(0) != kCorrectState) {
        Play(kCorrectState);
        Sound(&SoundManager::Play_MosaicPartCorrect);
    }
    // Tiles also arrive during the shuffle, when gameStarted is still false, and must not end the
    // play then.
    if (game && M::gameStarted && game->CheckIfAllElementsAreSet()) game->GameFinished();
}

// The release may never come once the application is suspended, so the hold is dropped here and
// the tile sent back to its slot.
void MosaicPartScript::OnApplicationPause(bool paused) {
    if (!paused) return;
    returningToStartPosition = true;
    isHoldingItem = false;
}

}  // namespace game
