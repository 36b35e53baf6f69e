/*
 * Checks how nested canvas groups act together on an element below them: their alphas multiply,
 * and one group that forbids interaction is enough to stop it. Both tests hang a marker under two
 * groups, change the groups, and read the answer at the marker.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace ui_tests;
using testing_support::TestWorld;

namespace {

// Day markers in a panel: Panel (group) / Row (group) / Marker.
struct Groups {
    CanvasGroup* panel = nullptr;
    CanvasGroup* row = nullptr;
    GameObject* marker = nullptr;
};

Groups BuildGroups(TestWorld& w) {
    Groups g;
    w.Build([&](Scene& s) {
        GameObject* panel = AddElement(AddCanvas(s, "Canvas"), "Panel", {0, 0, 1000, 500});
        g.panel = panel->AddComponent<CanvasGroup>();
        GameObject* row = AddElement(panel, "Row", {0, 0, 1000, 100});
        g.row = row->AddComponent<CanvasGroup>();
        g.marker = AddElement(row, "Marker", {0, 0, 100, 100});
    });
    return g;
}

TEST(CanvasGroupTest, AlphasMultiplyUpToAGroupThatIgnoresItsParents) {
    TestWorld w;
    Groups g = BuildGroups(w);
    // The marker gets 0.5 x 0.4 = 0.2; the panel, with no group above it, keeps its own 0.5.
    g.panel->SetAlpha(0.5f);
    g.row->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*g.marker), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*g.panel->gameObject()), 0.5f);
    g.row->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*g.marker), 0.4f);
    g.row->SetIgnoreParentGroups(false);
    // A disabled group drops out of the product, so only the panel's 0.5 is left.
    g.row->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(*g.marker), 0.5f);
    // Alpha is capped at 1.
    g.panel->SetAlpha(3);
    EXPECT_FLOAT_EQ(g.panel->alpha(), 1);
}

TEST(CanvasGroupTest, AnyGroupAboveCanForbidInteraction) {
    TestWorld w;
    Groups g = BuildGroups(w);
    auto* button = g.marker->AddComponent<Button>();
    EXPECT_TRUE(button->IsInteractable());
    g.panel->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(CanvasGroup::GroupAllowsInteraction(*g.marker));
    // The panel still forbids interaction, but the row now cuts the marker off from it.
    g.row->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable());
}

}  // namespace
