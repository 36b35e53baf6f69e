/*
 * Builds the objects of two mini games, a card game and a tile mosaic, under a given play panel,
 * with the animator controllers and layout templates they use. Each of the two build methods makes
 * a panel, adds its manager component, creates the cards or tiles one by one and hands the manager
 * its parts through public fields. Clips find their targets by name path from the object that
 * carries the Animator, so a child renamed in a builder must be renamed in the matching controller
 * too. Controllers are made on the first call and shared by later ones.
 */
#include "game/scenes/MiniGamePanels.h"

#include <memory>
#include <string>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RawImage.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/CardScript.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/scenes/UiKit.h"
#include "game/state/LevelControler.h"

namespace game {

namespace {

using engine::AnimatorController;
using engine::ClipBuilder;
using engine::ControllerRef;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using K = UiKit;

Vector3 S(float s) { return {s, s, 1}; }

constexpr int kColumns = 6, kRows = 5;
// Five rows between the pair counter and the bottom edge.
constexpr float kStepX = 158, kStepY = 184, kGridCentreY = -60;
// The picture window of the skin's card front (x 30-190, y 28-256 of 220 x 290), on a card.
constexpr float kCardScale = MiniGamePanels::kCardWidth / 220.0f;
// The window is 190 - 30 = 160 wide and 256 - 28 = 228 high, scaled from the skin's 220 units to
// the card's width.
constexpr Vector2 kCardPictureSize{160 * kCardScale, 228 * kCardScale};
// Across, the window's middle is 110, half of 220, so x is 0. Down, it is 142 against the card's
// middle of 145, so the picture sits 3 skin units above the centre.
constexpr Vector2 kCardPictureCentre{0, 3 * kCardScale};

// Tiles as built: the 13-tile layout in slots of this size; the game fits them to the picture.
constexpr float kTileWidth = 300, kTileHeight = 230, kTileYOffset = -20;
constexpr engine::Color kSocket{0.10f, 0.06f, 0.035f, 0.92f};
constexpr engine::Color kRimLight{1.0f, 0.95f, 0.80f, 0.35f};
constexpr engine::Color kSelection{1.0f, 0.82f, 0.35f, 1};

// Keeps a decorative image from taking taps meant for the object beneath it. Null is accepted, so
// the result of GetComponent can be passed straight in.
void NoRaycast(engine::Image* image) {
    if (image) image->SetRaycastTarget(false);
}

// A frame of four edges of that thickness along the sides of `parent`.
GameObject* Rim(GameObject* parent, std::string name, float thickness, engine::Color colour, float outset = 0) {
    // The outset goes to Fill as a negative inset, so a positive value pushes the frame beyond the
    // parent's sides.
    GameObject* rim = K::Fill(parent, std::move(name), -outset);
    struct Edge {
        const char* name;
        Vector2 min, max, offsetMin, offsetMax;
    };
    // Offsets are measured from each edge's anchors. Top and bottom run the full width, while left
    // and right stop one thickness short at both ends, so no corner is painted twice; with a
    // translucent colour such as kRimLight an overlap would show as a brighter square.
    const Edge edges[] = {
        {"Top", {0, 1}, {1, 1}, {0, -thickness}, {0, 0}},
        {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, thickness}},
        {"Left", {0, 0}, {0, 1}, {0, thickness}, {thickness, -thickness}},
        {"Right", {1, 0}, {1, 1}, {-thickness, thickness}, {0, -thickness}},
    };
    for (const Edge& e : edges) {
        GameObject* edge = rim->CreateChild<engine::RectTransform>(e.name);
        auto* r = K::RectOf(edge);
        r->SetAnchors(e.min, e.max);
        r->SetOffsetMin(e.offsetMin);
        r->SetOffsetMax(e.offsetMax);
        auto* image = engine::AddGraphic<engine::Image>(*edge);
        image->SetColor(colour);
        image->SetRaycastTarget(false);
    }
    return rim;
}

// Cards fill the grid row by row from the top left, centred on x = 0 and y = kGridCentreY. Card 7
// is in row 1, column 1: x = (1 - 2.5) * 158 = -237 and y = -60 + (2 - 1) * 184 = 124.
Vector2 GridPlace(int i) {
    const int row = i / kColumns, column = i % kColumns;
    return {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kStepX,
            kGridCentreY + ((kRows - 1) / 2.0f - static_cast<float>(row)) * kStepY};
}

// A layout template of the card panel: one child per card position, giving its place and size.
struct Place {
    Vector2 position;
    // Goes to the place's local scale; the size of the place stays the unscaled card size.
    float scale;
};

// Wraps a list of places in a template whose build step creates children Place1, Place2 and so on,
// in list order.
engine::TemplateRef Layout(std::string name, std::vector<Place> places) {
    engine::Template t;
    t.name = std::move(name);
    t.makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    // The list is captured by value because the template keeps this function and can run it after
    // Layout has returned.
    t.build = [places](GameObject& root) {
        K::Stretch(&root);
        for (size_t i = 0; i < places.size(); ++i) {
            GameObject* place = K::Node(&root, "Place" + std::to_string(i + 1),
                                        {MiniGamePanels::kCardWidth, MiniGamePanels::kCardHeight}, places[i].position);
            place->transform()->SetLocalScale(S(places[i].scale));
        }
    };
    return std::make_shared<engine::Template>(std::move(t));
}

// Rows of cards, centred: the number in each row, the card scale and the distance between
// card centres.
engine::TemplateRef RowsLayout(std::string name, std::vector<int> rows, float scale) {
    // The gaps of 26 and 14 grow with the cards: at scale 1.3 they become 33.8 and 18.2.
    const float stepX = (MiniGamePanels::kCardWidth + 26) * scale, stepY = (MiniGamePanels::kCardHeight + 14) * scale;
    std::vector<Place> places;
    const float rowCount = static_cast<float>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        // Row 0 is the highest. With three rows the centres lie one step above kGridCentreY, on it
        // and one step below; with two rows they lie half a step either side.
        const float y = kGridCentreY + ((rowCount - 1) / 2.0f - static_cast<float>(r)) * stepY;
        // Each row is centred by its own count: three cards stand at -1, 0 and 1 steps, four at
        // -1.5 to 1.5. Rows of 3, 4, 3 therefore interlock by half a step.
        for (int c = 0; c < rows[r]; ++c)
            places.push_back({{(static_cast<float>(c) - (rows[r] - 1) / 2.0f) * stepX, y}, scale});
    }
    return Layout(std::move(name), std::move(places));
}

// The collider sits on the card itself and everything that moves sits under AnimationHolder, so
// the turning and pulsing clips never change the tap area. Later siblings draw over earlier ones,
// which puts the hint glow behind the faces and the check mark on top.
CardScript* BuildCard(GameObject* parent, int i) {
    const Vector2 size{MiniGamePanels::kCardWidth, MiniGamePanels::kCardHeight};
    GameObject* card = K::Node(parent, "Card" + std::to_string(i + 1), size, GridPlace(i));
    card->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    GameObject* holder = K::Fill(card, "AnimationHolder");
    GameObject* glow = K::Picture(holder, "HintGlow", "hint_marker", {size.x * 1.7f, size.y * 1.45f})->gameObject();
    NoRaycast(glow->GetComponent<engine::Image>());
    glow->SetActive(false);
    GameObject* faces = K::Fill(holder, "Faces");
    K::PictureOn(K::Fill(faces, "Back"), "memory_card_back");
    GameObject* front = K::Fill(faces, "Front");
    K::PictureOn(front, "memory_card_front");
    engine::Image* picture = engine::AddGraphic<engine::Image>(*K::Node(front, "Picture", kCardPictureSize, kCardPictureCentre));
    picture->SetPreserveAspect(true);
    NoRaycast(picture);
    // The card starts face down. The idle clip keys neither face, so this starting look has to be
    // set here.
    front->SetActive(false);
    // The same glow as the hint's, steady: this card and the glowing one make the pair.
    GameObject* mark = K::Picture(holder, "PairMark", "hint_marker", {size.x * 1.7f, size.y * 1.45f})->gameObject();
    NoRaycast(mark->GetComponent<engine::Image>());
    mark->SetActive(false);
    // The centre is 16 units inside the bottom right corner and half the mark is 23, so it sticks
    // out 7 units past both edges.
    GameObject* done = K::Picture(holder, "DoneMark", "check", {46, 46}, {size.x / 2 - 16, -size.y / 2 + 16})->gameObject();
    NoRaycast(done->GetComponent<engine::Image>());
    done->SetActive(false);
    holder->AddComponent<engine::Animator>(MiniGamePanels::CardAnimations());
    auto* script = card->AddComponent<CardScript>();
    // The picture has no sprite yet; this pointer is how the script reaches it.
    script->frontImage = picture;
    return script;
}

// Makes tile i in its home slot. The tile's Animator drives the holder's scale and the flash,
// while the selection marker has an Animator of its own, so its pulse runs independently of the
// tile's states.
MosaicPartScript* BuildTile(GameObject* parent, int i) {
    const MosaicGameManager::Slot slot = MosaicGameManager::SlotOf(MiniGamePanels::kTiles, i);
    GameObject* tile = K::Node(parent, "Part" + std::to_string(i + 1), {kTileWidth, kTileHeight},
                               {slot.x * kTileWidth, slot.y * kTileHeight + kTileYOffset});
    tile->SetTag(MosaicPartScript::kTag);
    auto* box = tile->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    // Half the tile: a dragged tile swaps once it really covers another, not when it grazes it.
    box->SetSize({kTileWidth * 0.5f, kTileHeight * 0.5f});
    GameObject* holder = K::Fill(tile, "AnimationHolder");
    // Lies beneath the picture, which is inset by 3 units, so the tint shows around it as a thin
    // edge.
    engine::AddGraphic<engine::Image>(*K::Fill(holder, "Tint"))->SetColor(MosaicPartScript::kMisplacedTint);
    GameObject* mask = K::Fill(holder, "MaskHolder", 3);
    auto* picture = engine::AddGraphic<engine::RawImage>(*K::Fill(mask, "ScenePartHolder"));
    // The slot also says which window of the whole picture this tile shows. All windows have the
    // same size; only the corner differs.
    picture->SetUvRect({slot.uvX, slot.uvY, MosaicGameManager::kWindowWidth, MosaicGameManager::kWindowHeight});
    GameObject* marker = K::Fill(holder, "Selection");
    // With thickness 10 and outset 4, the frame covers 4 units outside the tile and 6 inside.
    Rim(marker, "Glow", 10, kSelection, 4);
    marker->AddComponent<engine::Animator>(MiniGamePanels::TileMarker());
    marker->SetActive(false);
    // A light that flashes over the tile when it lands home.
    engine::Image* flash = engine::AddGraphic<engine::Image>(*K::Fill(holder, "Flash"));
    // Starts fully transparent. The clips animate only alpha, so the warm white set here is the
    // colour of the flash.
    flash->SetColor({1, 0.97f, 0.85f, 0});
    flash->SetRaycastTarget(false);
    tile->AddComponent<engine::Animator>(MiniGamePanels::TileAnimations());
    auto* script = tile->AddComponent<MosaicPartScript>();
    // Both indices start equal: the mosaic is built solved, with each tile at home.
    script->originalPositionIndex = i;
    script->currentPositionIndex = i;
    script->draggingSpeed = 15;
    script->returnToStartPosition = true;
    return script;
}

}  // namespace

// Paths are relative to AnimationHolder, where BuildCard puts the Animator. The faces are swapped
// at 0.15 s, when the card is 0.02 of its width, so the change is not seen.
ControllerRef MiniGamePanels::CardAnimations() {
    static const ControllerRef c = [] {
        ClipBuilder idle(0.1f), front(0.3f), back(0.3f), done(0.6f), hinted(1.0f);
        // Puts out both glows, so a card returning to idle keeps no hint.
        idle.Active("HintGlow", {{0, false}}).Active("PairMark", {{0, false}});
        // A turn: the card narrows to an edge, changes face, and widens again.
        front.Scale("Faces", {{0, S(1)}, {0.15f, {0.02f, 1.04f, 1}}, {0.3f, S(1)}})
            .Active("Faces/Back", {{0, true}, {0.15f, false}})
            .Active("Faces/Front", {{0, false}, {0.15f, true}})
            .Active("HintGlow", {{0, false}});
        // The turn to the front does not key PairMark; putting that mark out is left to this clip,
        // idle and done.
        back.Scale("Faces", {{0, S(1)}, {0.15f, {0.02f, 1.04f, 1}}, {0.3f, S(1)}})
            .Active("Faces/Back", {{0, false}, {0.15f, true}})
            .Active("Faces/Front", {{0, true}, {0.15f, false}})
            .Active("PairMark", {{0, false}})
            .Active("HintGlow", {{0, false}});
        // Both faces are keyed at time 0, so the card shows its front whatever state it came from.
        // The check mark appears halfway, at 0.3 s.
        done.Scale("Faces", {{0, S(1)}, {0.2f, S(1.12f)}, {0.4f, S(0.97f)}, {0.6f, S(1)}})
            .Active("Faces/Back", {{0, false}})
            .Active("Faces/Front", {{0, true}})
            .Active("HintGlow", {{0, false}})
            .Active("PairMark", {{0, false}})
            .Active("DoneMark", {{0, false}, {0.3f, true}});
        // The pulse ends at the scale it began with, 0.92, so the loop repeats without a jump.
        hinted.Loop()
            .Active("HintGlow", {{0, true}})
            .Scale("HintGlow", {{0, S(0.92f)}, {0.5f, S(1.08f)}, {1.0f, S(0.92f)}});
        return AnimatorController::Build()
            .State(CardScript::kCardIdle, idle)
            .State(CardScript::kTurnFront, front)
            .State(CardScript::kTurnBack, back)
            .State(CardScript::kDoneAnimation, done)
            .State(CardScript::kCardHintedAnimation, hinted)
            .Default(CardScript::kCardIdle)
            .Done();
    }();
    return c;
}

// Paths start at the tile, one level above AnimationHolder, because the Animator is on the tile
// itself.
ControllerRef MiniGamePanels::TileAnimations() {
    static const ControllerRef c = [] {
        ClipBuilder empty(0.1f), correct(0.4f), finished(0.6f);
        // The resting state keys the scale and flash alpha that the other two clips change, so a
        // tile that leaves them midway does not stay enlarged or lit.
        empty.Scale("AnimationHolder", {{0, S(1)}});
        empty.Alpha("AnimationHolder/Flash", engine::animated::kImage, {{0, 0}});
        // The light starts at its brightest, 0.55, and fades; in the finished clip it rises to 0.4
        // first and then fades.
        correct.Scale("AnimationHolder", {{0, S(1)}, {0.15f, S(1.08f)}, {0.4f, S(1)}})
            .Alpha("AnimationHolder/Flash", engine::animated::kImage, {{0, 0.55f}, {0.4f, 0}});
        finished.Scale("AnimationHolder", {{0, S(1)}, {0.3f, S(1.05f)}, {0.6f, S(1)}})
            .Alpha("AnimationHolder/Flash", engine::animated::kImage, {{0, 0}, {0.25f, 0.4f}, {0.6f, 0}});
        return AnimatorController::Build()
            .State(MosaicPartScript::kEmptyState, empty)
            .State(MosaicPartScript::kCorrectState, correct)
            .State(MosaicPartScript::kFinishedState, finished)
            .Default(MosaicPartScript::kEmptyState)
            .Done();
    }();
    return c;
}

ControllerRef MiniGamePanels::TileMarker() {
    static const ControllerRef c = [] {
        ClipBuilder selected(0.8f);
        // The empty path means the object that carries the Animator, here the Selection marker.
        selected.Loop().Scale("", {{0, S(1)}, {0.4f, S(1.03f)}, {0.8f, S(1)}});
        return AnimatorController::Build().State(MosaicPartScript::kSelectedState, selected).Done();
    }();
    return c;
}

ControllerRef MiniGamePanels::MosaicPanel() {
    static const ControllerRef c = [] {
        // The board and the slots go; the finished picture stays on its own.
        ClipBuilder depart(0.5f);
        // Each of these layers needs the CanvasGroup that BuildMosaicGame adds, since its alpha is
        // what fades. Parts is left out, so the tiles keep their full opacity.
        for (const char* layer : {"Board", "DarkParts", "LightParts"})
            depart.Float(layer, "CanvasGroup", "alpha", {{0, 1}, {0.5f, 0}});
        depart.Scale("Board", {{0, S(1)}, {0.5f, S(1.04f)}});
        return AnimatorController::Build()
            .State("Empty")
            .State(MosaicGameManager::kDepartState, depart)
            .Default("Empty")
            .Done();
    }();
    return c;
}

namespace {

// Just above the bar of offered objects: the panels cover the picture and leave the buttons,
// markers and pop-ups over them.
void PlaceUnderButtons(GameObject* playPanel, GameObject* panel) {
    // Without an ObjectsBar the panel keeps its place as the newest child, above its siblings.
    // When two panels are placed this way, the later one takes the index next to the bar and
    // pushes the earlier one up.
    if (GameObject* bar = playPanel->Find("ObjectsBar")) panel->SetSiblingIndex(bar->GetSiblingIndex() + 1);
}

}  // namespace

// Builds the counter, the cards in their default grid and the alternative layouts, and returns the
// panel that carries the manager.
GameObject* MiniGamePanels::BuildCardGame(GameObject* playPanel) {
    GameObject* panel = K::Fill(playPanel, kCardGame);
    PlaceUnderButtons(playPanel, panel);
    auto* game = panel->AddComponent<MemoryGameManager>();

    GameObject* counter = K::Sliced(panel, "Counter", "timer_plate", {330, 100}, {0, -72}, {0.5f, 1});
    K::Picture(counter, "Icon", "mode_memory", {74, 74}, {-105, 0});
    game->numberOfHitsTextHolder = K::Label(counter, "HitsText", "0 / 0", {200, 80}, {35, 0}, 50, K::kCream);

    GameObject* cards = K::Fill(panel, "Cards");
    // The grid has 6 * 5 = 30 places. A card with index 30 would start a sixth row, at y = -60 - 3
    // * 184 = -612.
    for (int i = 0; i < MemoryGameManager::kPanelCards; ++i) game->cards.push_back(BuildCard(cards, i));
    // Layouts in one list hold the same number of cards: 5 + 5 and 3 + 4 + 3 both give 10, and the
    // two medium ones give 16 each.
    game->easyConfigs = {RowsLayout("EasyRows", {5, 5}, 1.3f), RowsLayout("EasyDiamond", {3, 4, 3}, 1.12f)};
    game->mediumConfigs = {RowsLayout("MediumSquare", {4, 4, 4, 4}, 0.98f), RowsLayout("MediumWide", {6, 4, 6}, 1.15f)};
    return panel;
}

// The outer holder is the direct child of the play panel and so is the one placed among its
// siblings; the manager, Animator and layers live on the panel inside it.
GameObject* MiniGamePanels::BuildMosaicGame(GameObject* playPanel, LevelControler& registry) {
    GameObject* holder = K::Fill(playPanel, kMosaicGame);
    PlaceUnderButtons(playPanel, holder);
    GameObject* panel = K::Fill(holder, kMosaicGamePanel);
    panel->AddComponent<engine::CanvasGroup>();
    panel->AddComponent<engine::Animator>(MosaicPanel());
    auto* game = panel->AddComponent<MosaicGameManager>();
    game->mixNumber = 14;
    // The manager gets the same tile size and offset that the tiles are laid out with below, so
    // the two must change together.
    game->partSizeX = kTileWidth;
    game->partSizeY = kTileHeight;
    game->yOffset = kTileYOffset;

    // Five tiles by three plus 70 units gives 1570 x 760, a margin of 35 on each side. The board
    // shares the tiles' vertical offset to stay centred behind them.
    GameObject* board = K::Sliced(panel, "Board", "panel_dark", {5 * kTileWidth + 70, 3 * kTileHeight + 70}, {0, kTileYOffset});
    game->backdrop = board->transform();
    // Creation order is drawing order: sockets behind the tiles, rims of light in front. Tiles
    // have a layer of their own, so they stay between the two.
    GameObject* dark = K::Fill(panel, "DarkParts");
    GameObject* parts = K::Fill(panel, "Parts");
    GameObject* light = K::Fill(panel, "LightParts");
    for (GameObject* layer : {board, dark, light}) layer->AddComponent<engine::CanvasGroup>();
    game->mosaicDarkPartsHolder = dark->transform();
    game->mosaicPartsHolder = parts->transform();
    game->mosaicLightPartsHolder = light->transform();
    for (int i = 0; i < kTiles; ++i) {
        const MosaicGameManager::Slot slot = MosaicGameManager::SlotOf(kTiles, i);
        // The same formula places the tile in BuildTile, so socket, tile and rim of one index
        // coincide. Child i of each of these three layers belongs to slot i.
        const Vector2 at{slot.x * kTileWidth, slot.y * kTileHeight + kTileYOffset};
        GameObject* socket = K::Node(dark, "DarkPart" + std::to_string(i + 1), {kTileWidth, kTileHeight}, at);
        engine::AddGraphic<engine::Image>(*K::Fill(socket, "Socket", 4))->SetColor(kSocket);
        BuildTile(parts, i);
        GameObject* rim = K::Node(light, "LightPart" + std::to_string(i + 1), {kTileWidth, kTileHeight}, at);
        Rim(rim, "Rim", 2, kRimLight);
    }
    // The registry receives the inner panel, the same object that is returned, and not the outer
    // holder.
    registry.mosaicGamePanelHolder = panel;
    return panel;
}

}  // namespace game
