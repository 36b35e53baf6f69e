/*
 * Cuts the level picture into tiles laid out in three rows, shuffles them by swaps and ends the
 * play once each is home. Start launches the layout, which fills mosaicParts and publishes the
 * manager last; StartGame then shuffles that list, so the layout must have run before it. A swap
 * only exchanges slot data and raises a flag on both tiles, and the tiles glide there in their own
 * Update. The tile that arrives to find the puzzle whole calls GameFinished, whose routine plays
 * the closing animations and hands over to the play controller.
 */
#include "game/play/MosaicGameManager.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderTexture.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelTutorial.h"
#include "game/play/MosaicPartScript.h"
#include "game/state/GlobalVariables.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }

// Takes the sound as a member pointer so the null check on the instance stands in one place;
// without a SoundManager the game runs on silently.
void Sound(void (SoundManager::*play)()) {
    if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

// The rows of each puzzle: slots per row and their x (in tile widths) from the middle.
struct Row {
    int count;
    float firstX;
};

// The tallest the three rows may stand, in canvas units, below the top bar; and the room the
// rows leave on either side for the pause and hint buttons.
constexpr float kMaxPuzzleHeight = 780;
// Taken off twice, once per side: a canvas 1920 wide leaves 1920 - 520 = 1400 for the widest row.
constexpr float kSideRoom = 260;

// Does nothing for a null object or one whose transform is not a RectTransform, so callers need
// not check.
void SizeRect(GameObject* o, engine::Vector2 size) {
    if (auto* r = o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr) r->SetSizeDelta(size);
}

}  // namespace

bool MosaicGameManager::gameStarted = false;
engine::Ref<MosaicGameManager> MosaicGameManager::mosaicGameManager;

void MosaicGameManager::ResetStatics() {
    gameStarted = false;
    mosaicGameManager = nullptr;
}

const engine::ClassTable& MosaicGameManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kSetGameParameters)
                                  .Method("StartGame", &MosaicGameManager::StartGame)
                                  .Coroutine(kStartGameCoroutine)
                                  .Method("ShowHint", &MosaicGameManager::ShowHint)
                                  .Method("GameFinished", &MosaicGameManager::GameFinished)
                                  .Coroutine(kGameFinishedCoroutine);
    return table;
}

// Negative difficulties count as 0 and those above 2 as 2, so the result is one of the three
// layouts SlotOf knows.
int MosaicGameManager::TilesFor(int d) { return d <= 0 ? 7 : d == 1 ? 10 : 13; }
// Takes the tile count, not the difficulty. The finish passes the number of tiles really
// collected, so 13 give 9 coins but 12 would give 7.
int MosaicGameManager::CoinsFor(int tiles) { return tiles >= 13 ? 9 : tiles >= 10 ? 7 : 5; }

// Walks down the rows, taking each row's count off until the slot falls inside one. Slot 5 of 10:
// the top row holds 0 to 2, so first becomes 3 and row 1; x = -1.5 + 2 = 0.5, y = 0, uvX = 0.5 +
// 0.2 * 0.5 = 0.6 and uvY = 0.4. The walk stops at the third row, so a slot past the end runs on
// to the right of it instead of reading beyond the table.
MosaicGameManager::Slot MosaicGameManager::SlotOf(int tiles, int slot) {
    const int n = tiles <= 7 ? 7 : tiles <= 10 ? 10 : 13;
    const Row rows7[] = {{2, -0.5f}, {3, -1}, {2, -0.5f}};
    const Row rows10[] = {{3, -1}, {4, -1.5f}, {3, -1}};
    const Row rows13[] = {{4, -1.5f}, {5, -2}, {4, -1.5f}};
    const Row* rows = n == 7 ? rows7 : n == 10 ? rows10 : rows13;
    const float uvY[] = {0.553f, 0.4f, 0.247f};
    int row = 0, first = 0;
    while (row < 2 && slot >= first + rows[row].count) first += rows[row++].count;
    Slot s;
    s.x = rows[row].firstX + static_cast<float>(slot - first);
    s.y = static_cast<float>(1 - row);
    // The 7-tile and 13-tile windows sit centred on the picture; the 10-tile ones start a
    // window further left, as the table of the 10-tile layout has them.
    s.uvX = (n == 10 ? 0.5f : 0.4f) + kWindowWidth * s.x;
    s.uvY = uvY[row];
    return s;
}

// gameStarted is static and outlives the scene, so a value left by an earlier play is cleared
// before the tiles can read it.
void MosaicGameManager::Start() {
    gameStarted = false;
    mosaicParts.clear();
    StartCoroutine(kSetGameParameters);
}

// Works out the tile size that SetGameParameters then places by, so it has to run before the slots
// are set. Without a picture the sizes stay as the scene gives them.
void MosaicGameManager::FitTilesToPicture() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    std::shared_ptr<engine::RenderTexture> picture;
    if (play && play->textureRenderCamera)
        if (auto* camera = play->textureRenderCamera->GetComponent<engine::Camera>()) picture = camera->targetTexture();
    if (!picture) {
        engine::Log::Warning("The mosaic has no rendered level picture to show; its tiles stay plain");
        return;
    }
    // A tile shows kWindowWidth by kWindowHeight of the picture; its height follows so the
    // picture keeps its proportions, within the room the screen leaves.
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    // A 1920 by 1080 picture with tiles 300 wide gives 300 * (0.153 * 1080) / (0.2 * 1920), about
    // 129 high.
    if (w > 0 && h > 0) partSizeY = partSizeX * (kWindowHeight * h) / (kWindowWidth * w);
    const int n = TilesFor(difficulty);
    const float columns = n == 7 ? 3 : n == 10 ? 4 : 5;
    // The canvas keeps its height and takes the screen's width: a narrow tablet leaves less room.
    float width = engine::Canvas::kReferenceResolution.x;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
        if (engine::Canvas* canvas = rect->canvas()) width = canvas->rootCanvas()->size().x;
    // The floor of 600 keeps the tiles from shrinking to nothing, or to a negative size, on a
    // narrow canvas: a width of 1000 would leave 480 and gets 600.
    const float maxWidth = std::max(width - 2 * kSideRoom, 600.0f);
    // One factor for both sides keeps the proportions, and the 1 in the list means tiles are only
    // ever shrunk. Five columns of 300 in a room of 1400 give 1400 / 1500, about 0.93.
    const float scale = std::min({1.0f, kMaxPuzzleHeight / (3 * partSizeY), maxWidth / (columns * partSizeX)});
    partSizeX *= scale;
    partSizeY *= scale;
    if (!mosaicPartsHolder) return;
    for (int i = 0; i < mosaicPartsHolder->childCount(); ++i)
        if (auto* tile = mosaicPartsHolder->GetChild(i)->gameObject()->GetComponent<MosaicPartScript>())
            if (engine::RawImage* image = tile->pictureImage()) image->SetTexture(picture);
}

// Places child i of each layer in slot i, so the order of the children in the scene decides the
// layout. The dark and light layers are only moved, sized and trimmed; tiles are collected from
// the parts holder alone.
engine::Routine MosaicGameManager::SetGameParameters() {
    co_await engine::WaitForSeconds{kLayoutDelaySeconds};
    GameplayManager* play = GameplayManager::gameplayManager.get();
    difficulty = play ? play->SelectedLevelDifficulty() : 0;
    const int n = TilesFor(difficulty);
    FitTilesToPicture();
    const engine::Transform* layers[] = {mosaicPartsHolder.get(), mosaicDarkPartsHolder.get(),
                                         mosaicLightPartsHolder.get()};
    for (const engine::Transform* layer : layers) {
        if (!layer) continue;
        for (int i = 0; i < layer->childCount(); ++i) {
            GameObject* child = layer->GetChild(i)->gameObject();
            // Slots beyond this play's tiles are not part of the picture.
            if (i >= n) {
                child->SetActive(false);
                continue;
            }
            const Slot s = SlotOf(n, i);
            child->transform()->SetLocalPosition({s.x * partSizeX, s.y * partSizeY + yOffset, 0});
            SizeRect(child, {partSizeX, partSizeY});
            auto* tile = layer == mosaicPartsHolder.get() ? child->GetComponent<MosaicPartScript>() : nullptr;
            if (!tile) continue;
            // Its slot from now on, even when a long first frame let the tile take its own
            // capture before this layout moved it.
            tile->startPosition = child->transform()->localPosition();
            // The box is half a tile each way, so neighbours at rest do not touch and a dragged
            // tile must cover a good part of another before the two swap.
            if (auto* box = child->GetComponent<engine::BoxCollider2D>()) box->SetSize({partSizeX * 0.5f, partSizeY * 0.5f});
            if (engine::RawImage* image = tile->pictureImage()) {
                engine::Rect uv = image->uvRect();
                // With 13 tiles the windows set in the scene are kept; the smaller layouts reuse
                // the same tiles and need windows of their own. Only the corner changes, not the
                // window's size.
                if (n != 13) {
                    uv.x = s.uvX;
                    uv.y = s.uvY;
                }
                image->SetUvRect(uv);
            }
            mosaicParts.push_back(tile);
        }
    }
    if (backdrop) {
        const float columns = n == 7 ? 3 : n == 10 ? 4 : 5;
        // As wide as the longest row, with a margin of 35 on each side: three columns of 300 make
        // 970.
        SizeRect(backdrop->gameObject(), {columns * partSizeX + 70, 3 * partSizeY + 70});
        backdrop->SetLocalPosition({0, yOffset, 0});
    }
    selectedPart = nullptr;
    // Comes last because the tiles and HintPossible take a null manager to mean there is no puzzle
    // yet.
    mosaicGameManager = this;
}

// The flag and the counter are set before the routine starts, as OnEnable and the routine itself
// read them to tell a fresh shuffle from a resumed one.
void MosaicGameManager::StartGame() {
    shuffling_ = true;
    swapsDone_ = 0;
    StartCoroutine(kStartGameCoroutine);
}

void MosaicGameManager::OnEnable() {
    if (!shuffling_) return;
    // Stopped first so that two shuffles never run side by side; swapsDone_ is kept, so the new
    // one goes on where the old one ended.
    StopCoroutine(kStartGameCoroutine);
    StartCoroutine(kStartGameCoroutine);
}

void MosaicGameManager::SwapRandomPair() {
    engine::Random& random = E().random();
    const int n = static_cast<int>(mosaicParts.size());
    // With a single tile the search for a different second one below would never end.
    if (n < 2) return;
    const int a = random.Range(0, n);
    int b = random.Range(0, n);
    while (b == a) b = random.Range(0, n);
    SwapElements(mosaicParts[a].get(), mosaicParts[b].get());
}

engine::Routine MosaicGameManager::StartGameCoroutine() {
    // Only a fresh shuffle waits here; one resumed after some swaps goes straight on.
    if (swapsDone_ == 0) co_await engine::WaitForSeconds{kShuffleDelaySeconds};
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
    // At least 1, so that a mixNumber of 0 does not divide by zero. The default of 12 swaps gives
    // a pause of 2 / 12, about 0.17 s.
    const int swaps = std::max(mixNumber, 1);
    const float pause = kShuffleSeconds / static_cast<float>(swaps);
    while (swapsDone_ < mixNumber) {
        SwapRandomPair();
        // Counted before the wait, so a swap already made is not made again if the routine is cut
        // off during the pause.
        ++swapsDone_;
        co_await engine::WaitForSeconds{pause};
    }
    // Random swaps can undo each other; the play never opens on a finished picture.
    while (mosaicParts.size() > 1 && CheckIfAllElementsAreSet()) {
        SwapRandomPair();
        co_await engine::WaitForSeconds{pause};
    }
    for (const auto& part : mosaicParts) {
        if (!part) continue;
        if (part->InPlace()) {
            part->SetTint(MosaicPartScript::kInPlaceTint);
            part->Play(MosaicPartScript::kCorrectState);
        } else {
            part->SetTint(MosaicPartScript::kMisplacedTint);
        }
    }
    // From here on, showing the panel again no longer restarts the shuffle.
    shuffling_ = false;
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (play && play->tutorialObject)
        if (auto* tutorial = play->tutorialObject->gameObject()->GetComponent<LevelTutorial>()) tutorial->ShowTutorial();
    gameStarted = true;
}

// Index and position change hands together, so a tile's slot number always matches the spot it
// glides to. The order of mosaicParts is untouched. A tile still held does not move until its hold
// is cleared.
void MosaicGameManager::SwapElements(MosaicPartScript* element1, MosaicPartScript* element2) {
    if (!element1 || !element2) return;
    std::swap(element1->currentPositionIndex, element2->currentPositionIndex);
    std::swap(element1->startPosition, element2->startPosition);
    element1->returningToStartPosition = true;
    element2->returningToStartPosition = true;
    // A swap ends any selection, and its marker with it.
    if (MosaicPartScript* selected = selectedPart.get())
        if (GameObject* marker = selected->selectionMarker()) marker->SetActive(false);
    selectedPart = nullptr;
    Sound(&SoundManager::Play_MosaicPartsSwap);
}

// A held tile counts as not set even in its own slot, so the puzzle cannot finish under the
// finger. An empty list counts as set.
bool MosaicGameManager::CheckIfAllElementsAreSet() const {
    for (const auto& part : mosaicParts)
        if (part && (!part->InPlace() || part->isHoldingItem)) return false;
    return true;
}

bool MosaicGameManager::HintPossible() {
    const MosaicGameManager* game = mosaicGameManager.get();
    return gameStarted && game && !game->CheckIfAllElementsAreSet();
}

// Takes the first misplaced tile and swaps it with whichever tile occupies its home. A tile of
// home 2 lying in slot 5 trades with the one now in slot 2, so each hint brings at least one tile
// home.
void MosaicGameManager::ShowHint() {
    MosaicPartScript* hinted = nullptr;
    for (const auto& part : mosaicParts)
        if (part && !part->InPlace()) {
            hinted = part.get();
            break;
        }
    if (!hinted) return;
    for (const auto& part : mosaicParts)
        if (part && part.get() != hinted && part->currentPositionIndex == hinted->originalPositionIndex) {
            SwapElements(hinted, part.get());
            return;
        }
}

void MosaicGameManager::GameFinished() {
    // Cleared first: both tiles of the last swap arrive home, and the second must not finish the
    // play again.
    gameStarted = false;
    GameplayManager::gameStarted = false;
    for (const auto& part : mosaicParts)
        if (part) part->SetTint(MosaicPartScript::kInPlaceTint);
    // Set, not added: the tiles alone make this play's points.
    if (GameplayManager* play = GameplayManager::gameplayManager.get())
        play->score = static_cast<int>(mosaicParts.size()) * GV::state.configuration.basicPointsValue * 3;
    StartCoroutine(kGameFinishedCoroutine);
}

// Runs 0.1 + 0.7 + 0.5 + 2 = 3.3 s in all. The coins are set before GameOver is called, and the
// play controller is looked up afresh after the waits instead of being held across them.
engine::Routine MosaicGameManager::GameFinishedCoroutine() {
    co_await engine::WaitForSeconds{0.1f};
    for (const auto& part : mosaicParts)
        if (part) part->Play(MosaicPartScript::kFinishedState);
    co_await engine::WaitForSeconds{0.7f};
    auto* animator = GetComponent<engine::Animator>();
    // Switched off since the shuffle began; it has to run again to play the departure.
    if (animator) animator->SetEnabled(true);
    // The finished picture keeps its last look while the panel departs.
    for (const auto& part : mosaicParts)
        if (part)
            if (auto* a = part->animator()) E().Destroy(a);
    if (animator) animator->Play(kDepartState, 0, 0);
    Sound(&SoundManager::Play_MosaicGameFinish);
    if (GameplayManager* play = GameplayManager::gameplayManager.get())
        play->coinsCollected = CoinsFor(static_cast<int>(mosaicParts.size()));
    co_await engine::WaitForSeconds{0.5f};
    co_await engine::WaitForSeconds{2.0f};
    if (GameplayManager* play = GameplayManager::gameplayManager.get()) play->GameOver();
}

}  // namespace game
