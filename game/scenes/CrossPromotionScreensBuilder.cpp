/*
 * Builds the two promotion screens as object trees and wires them to the components that run them.
 * Icons and names are created empty here, as slots for StartCrossPromotion and ExitCrossPromotion,
 * and the objects needed later are stored in the LevelSelectControler that is passed in. Both
 * functions read the language texts while building, so these should be loaded first.
 */
#include "game/scenes/CrossPromotionScreensBuilder.h"

#include <string>

#include "engine/render/RawImage.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/menu/ExitCrossPromotion.h"
#include "game/menu/StartCrossPromotion.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WidthFit.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelSelectControler.h"

namespace game {

namespace {
using engine::GameObject;
using K = UiKit;
using L = LanguageManager;
}  // namespace

void CrossPromotionScreensBuilder::BuildStartPromotion(GameObject* holder, LevelSelectControler& r) {
    // The whole holder is the button, so a press on the icon, the name or the header can count for
    // it.
    K::MakeButton(holder);
    r.startCrossPromotionHeaderText = K::Label(holder, "Header", L::texts.moreSimilarGames, {300, 50}, {0, 130}, 28, K::kCream);
    GameObject* frame = K::Sliced(holder, "Frame", "slot_frame", {180, 180}, {0, 20});
    auto* icon = engine::AddGraphic<engine::RawImage>(*K::Node(frame, "Icon", {150, 150}));
    K::Picture(frame, "Badge", "button_more_games", {70, 70}, {80, 80});
    engine::Text* name = K::Label(holder, "Name", "", {300, 50}, {0, -100}, 26, K::kCream);
    auto* rotation = holder->AddComponent<StartCrossPromotion>();
    // The rotation works on this one icon and label, so both must exist before it is wired.
    rotation->currentIcon = icon;
    rotation->currentText = name;
    rotation->refreshDataTime = 2;
    r.startCrossPromotionHolder = holder;
}

GameObject* CrossPromotionScreensBuilder::BuildPanel(GameObject* canvas, LevelSelectControler& r) {
    GameObject* screen = K::Screen(canvas, "CrossPromotionPanel");
    // K::Screen provides this child; everything visible goes under it, while the screen itself
    // carries the logic.
    GameObject* holder = screen->Find("AnimationHolder");
    engine::AddGraphic<engine::Image>(*K::Fill(holder, "Shade"))->SetColor(K::kShade);
    GameObject* panel = K::Sliced(holder, "Panel", "panel_wide", {1500, 900}, {0, -20});
    panel->AddComponent<WidthFit>();  // drawn for 16:9, smaller on narrower screens
    GameObject* ribbon = K::Sliced(panel, "HeaderHolder", "ribbon", {1000, 150}, {0, 440});
    engine::Text* header = K::Label(ribbon, "TextHeader", L::texts.freeSimilarGames, {800, 80}, {0, 14}, 52, K::kCream);
    K::Localized(K::UpperCased(header), &L::texts.freeSimilarGames, "Free Similar Games");

    // The size fits the grid exactly: four columns of 300 with three gaps of 40 make 1320, and two
    // rows of 270 with one gap make 580. Changing kGridCells, the cell size or the spacing means
    // working this out again.
    GameObject* games = K::Node(panel, "Games", {1320, 580}, {0, 10});
    auto* grid = games->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({300, 270});
    grid->SetSpacing({40, 40});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(4);
    // Made before the cells, because each cell's click is bound to it.
    auto* exit = screen->AddComponent<ExitCrossPromotion>();
    for (int i = 0; i < kGridCells; ++i) {
        GameObject* cell = K::Node(games, "Game" + std::to_string(i + 1), {300, 270});
        // The click passes the index from 0, while the object names count from 1: a press on
        // "Game3" calls ItemClicked with 2.
        K::MakeButton(cell)->onClick().AddBinding(exit, "ItemClicked", i);
        GameObject* content = K::Fill(K::Fill(cell, "Look"), "Content");
        GameObject* frame = K::Sliced(content, "Frame", "slot_frame", {190, 190}, {0, 30});
        // The icon and label names come from ExitCrossPromotion's own constants, so the builder
        // and that class cannot drift apart.
        engine::AddGraphic<engine::RawImage>(*K::Node(frame, ExitCrossPromotion::kIconName, {160, 160}));
        K::Label(content, ExitCrossPromotion::kLabelName, "", {300, 60}, {0, -105}, 26, K::kInk);
    }
    exit->appsHolder = games->transform();

    K::RoundButton(panel, "CloseButton", "button_close", {130, 130}, {700, 400});
    // An empty translation falls back to the English word, so the button is never blank.
    auto* quit = K::TextButton(panel, "QuitButton", "red", L::texts.quit.empty() ? "Quit" : L::texts.quit, {360, 120}, {0, -370});
    K::Localized(quit->gameObject()->Find("Text")->GetComponent<engine::Text>(), &L::texts.quit, "Quit");
    r.crossPromotionPanel = screen;
    return screen;
}

}  // namespace game
