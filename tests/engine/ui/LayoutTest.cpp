/*
 * Checks where grid, row and column layouts put their children and how large they make them.
 * Positions are read back through one helper as offsets from the group's upper-left corner, so the
 * expected numbers do not depend on pivots, anchors or the place of the group on the canvas. The
 * table tests build a fresh world for each case and compare with numbers worked out by hand. The
 * tests of run-time changes alter a settled layout, step once, and require the result in that same
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace ui_tests;
using testing_support::TestWorld;

namespace {

// A child's upper-left corner measured from the group's upper-left corner, x to the right and
// y downwards, as layouts are described.
Vector2 TopLeft(const RectTransform* child, const RectTransform* group) {
    const auto corners = child->GetWorldCorners();  // [1] is the upper left
    const Vector3 local = group->InverseTransformPoint(corners[1]);
    // The rect's y grows upwards, so subtracting from its top edge turns the value downwards. With
    // a rect that has x = -200 and yMax = 300, a corner at local (-180, 270) gives (20, 30).
    const Rect g = group->rect();
    return {local.x - g.x, g.yMax() - local.y};
}

using Corner = GridLayoutGroup::Corner;
using GridAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;

// One grid setup and the upper-left corners it should produce. Groups are placed at (100, 100) on
// the canvas, which the expected values leave out because they are measured inside the group.
struct GridCase {
    const char* what;
    Vector2 groupSize;
    Vector2 cell, spacing;
    RectOffset padding;
    Corner corner;
    GridAxis axis;
    Constraint constraint;
    // Rows or columns, whichever the constraint fixes. The flexible case passes 0 and takes its
    // column count from the width.
    int count;
    ChildAlignment alignment;
    int children;
    int inactive;  // index of a child switched off, or -1
    int ignored;   // index of a child whose layout element ignores layout, or -1
    std::vector<Vector2> expected;  // for the laid-out children, in hierarchy order
};

// In the first case 400 - 20 leaves 380 for columns: three take 320 and four would need 430, so
// three fit. Five children in two columns filled downwards need three rows, so the first column
// holds three and the second two. From the lower right, the fourth child wraps to the row above,
// at (200, 0). Centring two cells gives (1000 - 200) / 2 = 400 and (600 - 100) / 2 = 250. With
// padding at the lower right the grid starts at 1000 - 40 - 210 = 750 and 600 - 60 - 200 = 340.
const GridCase kGrids[] = {
    {"columns follow the width",
     {400, 600}, {100, 50}, {10, 5}, {20, 0, 30, 0}, Corner::UpperLeft, GridAxis::Horizontal, Constraint::Flexible, 0,
     ChildAlignment::UpperLeft, 7, -1, -1,
     {{20, 30}, {130, 30}, {240, 30}, {20, 85}, {130, 85}, {240, 85}, {20, 140}}},
    {"two fixed columns filled downwards first",
     {1000, 600}, {100, 100}, {0, 0}, {}, Corner::UpperLeft, GridAxis::Vertical, Constraint::FixedColumnCount, 2,
     ChildAlignment::UpperLeft, 5, -1, -1,
     {{0, 0}, {0, 100}, {0, 200}, {100, 0}, {100, 100}}},
    {"the carousel: one fixed row, an inactive card left out",
     {1000, 600}, {300, 400}, {20, 0}, {}, Corner::UpperLeft, GridAxis::Horizontal, Constraint::FixedRowCount, 1,
     ChildAlignment::UpperLeft, 4, 1, -1,
     {{0, 0}, {320, 0}, {640, 0}}},
    {"from the lower right corner",
     {1000, 600}, {100, 100}, {0, 0}, {}, Corner::LowerRight, GridAxis::Horizontal, Constraint::FixedColumnCount, 3,
     ChildAlignment::UpperLeft, 4, -1, -1,
     {{200, 100}, {100, 100}, {0, 100}, {200, 0}}},
    {"a small grid centred",
     {1000, 600}, {100, 100}, {0, 0}, {}, Corner::UpperLeft, GridAxis::Horizontal, Constraint::FixedRowCount, 1,
     ChildAlignment::MiddleCenter, 2, -1, -1,
     {{400, 250}, {500, 250}}},
    {"lower right alignment with padding",
     {1000, 600}, {100, 100}, {10, 0}, {0, 40, 0, 60}, Corner::UpperLeft, GridAxis::Horizontal,
     Constraint::FixedColumnCount, 2, ChildAlignment::LowerRight, 3, -1, -1,
     {{750, 340}, {860, 340}, {750, 440}}},
    {"a child that ignores layout keeps out",
     {1000, 600}, {100, 100}, {0, 0}, {}, Corner::UpperLeft, GridAxis::Horizontal, Constraint::FixedRowCount, 1,
     ChildAlignment::UpperLeft, 3, -1, 0,
     {{0, 0}, {100, 0}}},
};

TEST(LayoutTest, GridPositions) {
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        RectTransform* group = nullptr;
        std::vector<RectTransform*> children;
        w.Build([&](Scene& s) {
            GameObject* g = AddElement(AddCanvas(s, "Canvas"), "Grid", {100, 100, c.groupSize.x, c.groupSize.y}, false);
            group = Rt(g);
            for (int i = 0; i < c.children; ++i) {
                GameObject* child = g->CreateChild<RectTransform>("Cell" + std::to_string(i));
                // A marker position that no case expects from the grid. A child that should be
                // left out must still have it after the step, which shows that the grid did not
                // write to it.
                Rt(child)->SetAnchoredPosition({-999, -999});
                if (i == c.inactive) child->SetActive(false);
                if (i == c.ignored) child->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
                children.push_back(Rt(child));
            }
            auto* grid = g->AddComponent<GridLayoutGroup>();
            grid->SetCellSize(c.cell);
            grid->SetSpacing(c.spacing);
            grid->SetPadding(c.padding);
            grid->SetStartCorner(c.corner);
            grid->SetStartAxis(c.axis);
            grid->SetConstraint(c.constraint);
            grid->SetConstraintCount(c.count);
            grid->SetChildAlignment(c.alignment);
        });
        w.Step();
        // Runs over the expected positions separately from the children, because left-out children
        // have no entry there. In the carousel case child 1 is skipped and child 2 is compared
        // with entry 1.
        size_t next = 0;
        for (int i = 0; i < c.children; ++i) {
            RectTransform* child = children[static_cast<size_t>(i)];
            if (i == c.inactive || i == c.ignored) {
                EXPECT_EQ(child->anchoredPosition(), (Vector2{-999, -999})) << "child " << i << " was moved";
                continue;
            }
            // Guards the indexing below if a case lists too few positions; the check after the
            // loop catches a case that lists too many.
            ASSERT_LT(next, c.expected.size());
            SCOPED_TRACE("child " + std::to_string(i));
            ExpectNear(TopLeft(child, group), c.expected[next++]);
            // The children are never given a size here, so this shows that the grid sets it.
            ExpectNear(child->size(), c.cell);
        }
        EXPECT_EQ(next, c.expected.size());
    }
}

// With card 0 off, card 1 takes the first cell. Switching card 0 on must move the others along
// within one step: card 0 goes to 0 and card 2 to 2 x 200 = 400.
TEST(LayoutTest, AGridTakesInAChildSwitchedOnInTheSameFrame) {
    TestWorld w;
    RectTransform* group = nullptr;
    GameObject* cards[3] = {};
    w.Build([&](Scene& s) {
        GameObject* g = AddElement(AddCanvas(s, "Canvas"), "Grid", {0, 0, 1000, 400}, false);
        group = Rt(g);
        for (int i = 0; i < 3; ++i) cards[i] = g->CreateChild<RectTransform>("Card" + std::to_string(i));
        cards[0]->SetActive(false);
        auto* grid = g->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({200, 200});
        grid->SetConstraint(Constraint::FixedRowCount);
        grid->SetConstraintCount(1);
    });
    w.Step();
    ExpectNear(TopLeft(Rt(cards[1]), group), {0, 0});
    cards[0]->SetActive(true);
    w.Step();
    ExpectNear(TopLeft(Rt(cards[0]), group), {0, 0});
    ExpectNear(TopLeft(Rt(cards[2]), group), {400, 0});
}

// The widths a child reports to the row. A flexible width of -1 stands for a child that takes no
// share of spare room.
struct RowChild {
    const char* name;
    float minWidth, preferredWidth, flexibleWidth;
};

struct RowCase {
    const char* what;
    float barWidth;
    ChildAlignment alignment;
    std::vector<RowChild> children;
    // Both run parallel to the children above, with one entry for each child.
    std::vector<float> x, widths;  // left edges from the bar's left edge, and widths
};

// The bonus bar: an icon, a space and a counter, 10 apart, 20 in from each end.
const RowCase kRows[] = {
    {"everything at its preferred width",
     1920, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, -1}, {"Space", 0, 1200, -1}, {"Counter", 80, 160, -1}},
     {20, 130, 1340}, {100, 1200, 160}},
    // The space widened to 1740: the preferred widths need 2060, the bar has 1920, so every
    // child sits 1680 / 1820 of the way from its minimum to its preferred width.
    {"the space widened to 1740",
     1920, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, -1}, {"Space", 0, 1740, -1}, {"Counter", 80, 160, -1}},
     {20, 130, 1746.154f}, {100, 1606.154f, 153.846f}},
    {"the space widened to 1740 on a bar wide enough",
     2560, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, -1}, {"Space", 0, 1740, -1}, {"Counter", 80, 160, -1}},
     {20, 130, 1880}, {100, 1740, 160}},
    {"minimum widths beyond the bar: they overflow at their minimums",
     1920, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, -1}, {"Space", 1740, 1740, -1}, {"Counter", 80, 160, -1}},
     {20, 130, 1880}, {100, 1740, 80}},
    {"a flexible space takes the room left",
     1920, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, -1}, {"Space", 0, 200, 1}, {"Counter", 80, 160, -1}},
     {20, 130, 1740}, {100, 1600, 160}},
    {"flexible shares in proportion",
     1920, ChildAlignment::UpperLeft,
     {{"Icon", 100, 100, 1}, {"Space", 0, 200, 3}, {"Counter", 80, 160, -1}},
     {20, 480, 1740}, {450, 1250, 160}},
    {"no flexible child: the row is aligned",
     1920, ChildAlignment::MiddleCenter,
     {{"Icon", 100, 100, -1}, {"Space", 0, 200, -1}, {"Counter", 80, 160, -1}},
     {720, 830, 1040}, {100, 200, 160}},
    {"aligned right",
     1920, ChildAlignment::LowerRight,
     {{"Icon", 100, 100, -1}, {"Space", 0, 200, -1}, {"Counter", 80, 160, -1}},
     {1420, 1530, 1740}, {100, 200, 160}},
};

// With two flexible children the bar has 1920 - 40 - 20 = 1860 for widths and 460 are preferred,
// so 1400 are spare. Shares of 1 and 3 give 350 and 1050, hence widths of 450 and 1250. Without a
// flexible child the row keeps its 480, gaps included, and moves as a block: centred it starts at
// 20 + (1880 - 480) / 2 = 720, and on the right at 1900 - 480 = 1420. At minimum widths the
// counter ends at 1960, 40 past the bar.
TEST(LayoutTest, RowLayoutWithMinimumAndPreferredWidths) {
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        // Wide enough for the widest bar in the table, which is 2560.
        w.input().SetScreen(2560, 1080);
        RectTransform* bar = nullptr;
        std::vector<RectTransform*> children;
        w.Build([&](Scene& s) {
            GameObject* canvas = AddCanvas(s, "Canvas");
            canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(1);  // scale 1 at 2560 x 1080
            GameObject* b = AddElement(canvas, "BonusBar", {0, 0, c.barWidth, 100}, false);
            bar = Rt(b);
            for (const RowChild& rc : c.children) {
                GameObject* child = b->CreateChild<RectTransform>(rc.name);
                auto* e = child->AddComponent<LayoutElement>();
                e->SetMinWidth(rc.minWidth);
                e->SetPreferredWidth(rc.preferredWidth);
                e->SetFlexibleWidth(rc.flexibleWidth);
                children.push_back(Rt(child));
            }
            auto* row = b->AddComponent<HorizontalLayoutGroup>();
            row->SetSpacing(10);
            row->SetPadding({20, 20, 0, 0});
            row->SetChildAlignment(c.alignment);
        });
        w.Step();
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(c.children[i].name);
            // Looser than the height checks, since some expected widths are fractions rounded to
            // three decimals.
            EXPECT_NEAR(TopLeft(children[i], bar).x, c.x[i], 1e-2f);
            EXPECT_NEAR(children[i]->size().x, c.widths[i], 1e-2f);
            // Heights are the children's own: 100 by default, top-aligned in a 100-tall bar.
            EXPECT_NEAR(children[i]->size().y, 100, 1e-3f);
            EXPECT_NEAR(TopLeft(children[i], bar).y, 0, 1e-3f);
        }
    }
}

// The row has no spacing or padding, so the counter starts at the sum of the widths before it, at
// first 100 + 1200 = 1300. Only the preferred width of the space changes; nobody calls the row,
// which has to notice by itself.
TEST(LayoutTest, WideningAnElementAtRunTimeRelaysTheRowOutInTheSameFrame) {
    TestWorld w;
    RectTransform* bar = nullptr;
    LayoutElement* space = nullptr;
    RectTransform* counter = nullptr;
    w.Build([&](Scene& s) {
        GameObject* b = AddElement(AddCanvas(s, "Canvas"), "BonusBar", {0, 0, 1920, 100}, false);
        bar = Rt(b);
        b->CreateChild<RectTransform>("Icon")->AddComponent<LayoutElement>()->SetPreferredWidth(100);
        space = b->CreateChild<RectTransform>("Space")->AddComponent<LayoutElement>();
        space->SetPreferredWidth(1200);
        GameObject* c = b->CreateChild<RectTransform>("Counter");
        c->AddComponent<LayoutElement>()->SetPreferredWidth(160);
        counter = Rt(c);
        b->AddComponent<HorizontalLayoutGroup>();
    });
    w.Step();
    EXPECT_NEAR(TopLeft(counter, bar).x, 1300, 1e-3f);
    space->SetPreferredWidth(1740);
    w.Step();
    // 2000 preferred in 1920 with no minimums: everything at 1920 / 2000 of its width.
    EXPECT_NEAR(TopLeft(counter, bar).x, 96 + 1670.4f, 1e-2f);
    // 160 x 0.96, so the counter shrinks by the same factor as the others.
    EXPECT_NEAR(counter->size().x, 153.6f, 1e-2f);
}

// The layout group and the fitter sit on the same object: one places the rows and the other sets
// the column's height from what they need. The column starts 100 tall and has to grow to 330.
TEST(LayoutTest, AColumnStacksDownwardsAndAFitterSizesItsContent) {
    TestWorld w;
    RectTransform* column = nullptr;
    std::vector<RectTransform*> rows;
    w.Build([&](Scene& s) {
        GameObject* c = AddElement(AddCanvas(s, "Canvas"), "Column", {0, 0, 500, 100}, false);
        Rt(c)->SetPivot({0, 1});  // grows downwards from its top edge
        column = Rt(c);
        for (float h : {100.0f, 50.0f, 150.0f}) {
            GameObject* r = c->CreateChild<RectTransform>("Row");
            r->AddComponent<LayoutElement>()->SetPreferredHeight(h);
            rows.push_back(Rt(r));
        }
        auto* v = c->AddComponent<VerticalLayoutGroup>();
        v->SetSpacing(10);
        v->SetPadding({0, 0, 5, 5});
        c->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
    });
    w.Step();
    EXPECT_NEAR(column->size().y, 5 + 100 + 10 + 50 + 10 + 150 + 5, 1e-3f);
    EXPECT_NEAR(TopLeft(rows[0], column).y, 5, 1e-3f);
    // The first row ends at 5 + 100 and the gap adds 10; the third row follows at 115 + 50 + 10 =
    // 175.
    EXPECT_NEAR(TopLeft(rows[1], column).y, 115, 1e-3f);
    EXPECT_NEAR(TopLeft(rows[2], column).y, 175, 1e-3f);
    EXPECT_NEAR(rows[2]->size().y, 150, 1e-3f);
    // The gap of the missing row has to go along with its height, so the column shrinks by 60 to
    // 270 and the last row moves up to 115.
    rows[1]->gameObject()->SetActive(false);
    w.Step();
    EXPECT_NEAR(column->size().y, 5 + 100 + 10 + 150 + 5, 1e-3f);
    EXPECT_NEAR(TopLeft(rows[2], column).y, 115, 1e-3f);
}

// The fixed single row makes the content grow sideways with the number of cards, and the starting
// width of 100 has no effect on the result.
TEST(LayoutTest, ACarouselContentGrowsWithItsCards) {
    TestWorld w;
    RectTransform* content = nullptr;
    GameObject* last = nullptr;
    w.Build([&](Scene& s) {
        GameObject* c = AddElement(AddCanvas(s, "Canvas"), "Content", {0, 0, 100, 400}, false);
        content = Rt(c);
        for (int i = 0; i < 5; ++i) last = c->CreateChild<RectTransform>("Card" + std::to_string(i));
        auto* grid = c->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({300, 400});
        grid->SetSpacing({20, 0});
        grid->SetConstraint(Constraint::FixedRowCount);
        grid->SetConstraintCount(1);
        c->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
    });
    w.Step();
    EXPECT_NEAR(content->size().x, 5 * 300 + 4 * 20, 1e-3f);
    // Four cards and four gaps lie before the last card: 4 x (300 + 20) = 1280.
    ExpectNear(TopLeft(Rt(last), content), {1280, 0});
    last->SetActive(false);
    w.Step();
    EXPECT_NEAR(content->size().x, 4 * 300 + 3 * 20, 1e-3f);
}

}  // namespace

// A row at rest takes up any change to what it reads within the frame of the change: after one
// step every child stands where laying the row out afresh puts it.
using Kids = std::vector<GameObject*>;
struct RestingRowChange {
    const char* what;
    // Gets the list of children by reference, because a change that adds or destroys a child has
    // to keep the list in step with the row.
    std::function<void(GameObject* row, std::vector<GameObject*>& children, TestWorld& w)> change;
    bool leavesTheRowAsItWas = false;  // the row puts things back as they were
};

// Needs no expected numbers: after one step the places are compared with those that an explicit
// relayout gives. If the row had missed the change, the relayout would move something and the two
// would differ. Comparing with the places before the change makes sure that the change really had
// an effect.
TEST(LayoutTest, ARowAtRestTakesUpEveryKindOfChangeInTheFrameOfTheChange) {
    const RestingRowChange changes[] = {
        {"a child switched off", [](GameObject*, Kids& c, TestWorld&) { c[1]->SetActive(false); }},
        {"a child moved to the front", [](GameObject*, Kids& c, TestWorld&) { c[2]->SetSiblingIndex(0); }},
        {"a child's preferred width", [](GameObject*, Kids& c, TestWorld&) {
             c[0]->GetComponent<LayoutElement>()->SetPreferredWidth(300);
         }},
        {"a child's layout element switched off", [](GameObject*, Kids& c, TestWorld&) {
             c[0]->GetComponent<LayoutElement>()->SetEnabled(false);
         }},
        {"a child's layout element taken away", [](GameObject*, Kids& c, TestWorld& w) {
             w.engine().DestroyImmediate(c[0]->GetComponent<LayoutElement>());
         }},
        {"a child added", [](GameObject* row, Kids& c, TestWorld&) {
             GameObject* added = row->CreateChild<RectTransform>("Added");
             added->AddComponent<LayoutElement>()->SetPreferredWidth(50);
             // First in the row but last in the list. The order does not matter here, as places
             // are compared child by child and not by position in the row.
             added->SetSiblingIndex(0);
             c.push_back(added);
         }},
        {"a child destroyed", [](GameObject*, Kids& c, TestWorld& w) {
             w.engine().DestroyImmediate(c[0]);
             // The pointer has to leave the list as well, or the places would be read from a
             // destroyed object.
             c.erase(c.begin());
         }},
        {"a child pushed out of its place", [](GameObject*, Kids& c, TestWorld&) {
             Rt(c[1])->SetAnchoredPosition({500, -70});
         }, true},
        {"the row's spacing", [](GameObject* row, Kids&, TestWorld&) {
             row->GetComponent<HorizontalLayoutGroup>()->SetSpacing(40);
         }},
        {"the row's padding", [](GameObject* row, Kids&, TestWorld&) {
             row->GetComponent<HorizontalLayoutGroup>()->SetPadding({30, 0, 0, 0});
         }},
        {"the row made narrower", [](GameObject* row, Kids&, TestWorld&) { Rt(row)->SetSizeDelta({250, 100}); }},
        {"a nested row's child widened", [](GameObject*, Kids& c, TestWorld&) {
             // The change is one level down: the inner row needs more width, and the outer row has
             // to take that up although none of its own settings changed.
             c[2]->GetChild(0)->GetComponent<LayoutElement>()->SetPreferredWidth(220);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        TestWorld w;
        GameObject* row = nullptr;
        std::vector<GameObject*> children;
        w.Build([&](Scene& s) {
            row = AddElement(AddCanvas(s, "Canvas"), "Row", {0, 0, 600, 100}, false);
            for (int i = 0; i < 2; ++i) {
                GameObject* child = row->CreateChild<RectTransform>("Child" + std::to_string(i));
                // The widths are 100 and 120. With the nested row's 80 and two gaps of 10 the row
                // needs 320 of its 600, so it is at rest with room to spare; made 250 wide, it has
                // to squeeze its children.
                child->AddComponent<LayoutElement>()->SetPreferredWidth(100 + 20.0f * i);
                children.push_back(child);
            }
            GameObject* nested = row->CreateChild<RectTransform>("Nested");
            // The nested row has no layout element of its own, so its width in the outer row comes
            // from this child.
            nested->CreateChild<RectTransform>("Inner")->AddComponent<LayoutElement>()->SetPreferredWidth(80);
            nested->AddComponent<HorizontalLayoutGroup>();
            children.push_back(nested);
            auto* layout = row->AddComponent<HorizontalLayoutGroup>();
            layout->SetSpacing(10);
            layout->SetChildControlWidth(true);
        });
        // Where each child stands and how wide it is.
        auto places = [&] {
            std::vector<float> out;
            // Reads the list as it is at the time of the call, so children added or removed by the
            // change are taken into account.
            for (GameObject* c : children) {
                const Vector2 at = TopLeft(Rt(c), Rt(row));
                out.insert(out.end(), {at.x, at.y, Rt(c)->size().x});
            }
            return out;
        };
        // Lets the initial layout finish, so that what moves later is due to the change and not to
        // the first build.
        w.StepFrames(5);  // at rest
        const std::vector<float> before = places();

        change.change(row, children, w);
        // Exactly one step: a row that caught up a frame later would fail.
        w.Step();
        const std::vector<float> stepped = places();
        // Lays the row out on demand to get the reference; it must come after the stepped places
        // were read, or it would hide a missed change.
        row->GetComponent<HorizontalLayoutGroup>()->Relayout();
        const std::vector<float> fresh = places();
        // Stops before the loop if the sizes differ, since the loop indexes both lists.
        ASSERT_EQ(stepped.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) EXPECT_NEAR(stepped[i], fresh[i], 1e-3f) << i;
        if (change.leavesTheRowAsItWas) {
            // The pushed child must be back in its old place, exactly and not just nearly.
            EXPECT_EQ(stepped, before);
        } else if (stepped.size() == before.size()) {
            // Skipped when a child was added or destroyed, since the lists then differ in length
            // anyway.
            EXPECT_NE(stepped, before) << "a real change";
        }
    }
}
