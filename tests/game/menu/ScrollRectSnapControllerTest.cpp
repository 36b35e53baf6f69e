/*
 * Builds a strip of cards in a bare test scene and checks where the cards lie, which one the strip
 * holds, how they are scaled and ordered, and how drags, flings and paging calls bring it to rest.
 * SetUp goes through Build, which runs one frame and leaves `strip` on the controller; the tests
 * then set a position or a gesture, step the world and read the controller's fields. Content
 * positions fall as the strip moves on: 1000 centres the first card and each later one lies 450
 * lower.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/state/GlobalVariables.h"
#include "game/state/StateServices.h"
#include "tests/support/TestWorld.h"

using game::ScrollRectSnapController;

namespace {

// A strip of five 400-wide cards 50 apart with 100 at each end, alone on a 1920 x 1080 canvas.
// Below the map that binds the arrows to it, the strip is paged as those bindings page it; the
// map's tests tap the real arrows.
class SnapStripTest : public ::testing::Test {
protected:
    static constexpr int kCards = 5;

    void SetUp() override {
        game::StateServices::ResetStatics();
        world.input().SetScreen(1920, 1080);
        Build(kCards);
    }
    void TearDown() override { game::StateServices::ResetStatics(); }

    // A test may call this again for another strip; `strip` is looked up anew at the end, so a
    // pointer kept from before must not be used. It returns void because ASSERT_NE needs that, and
    // a failure there leaves Build alone, not the test body that called it.
    void Build(int cards, bool withAd = false) {
        world.Build([this, cards, withAd](engine::Scene& s) {
            engine::GameObject* root = s.CreateObject<engine::RectTransform>("Canvas");
            root->AddComponent<engine::Canvas>();
            s.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            for (const char* arrow : {"Forward", "Backward"}) {
                engine::GameObject* button = root->CreateChild<engine::RectTransform>(arrow);
                engine::AddGraphic<engine::Image>(*button);
                button->AddComponent<engine::Button>();
            }
            engine::GameObject* view = root->CreateChild<engine::RectTransform>("View");
            auto* scroll = view->AddComponent<engine::ScrollRect>();
            scroll->SetClipsHits(false);
            engine::GameObject* content = view->CreateChild<engine::RectTransform>("Content");
            auto* grid = content->AddComponent<engine::GridLayoutGroup>();
            grid->SetCellSize({400, 300});
            grid->SetSpacing({50, 0});
            // The ad cell goes in first, as child 0, a slot it must not end in, so finding it
            // further along shows that the controller moved it.
            if (withAd) Card(content, ScrollRectSnapController::kNativeAdName);
            for (int i = 0; i < cards; ++i) Card(content, "E" + std::to_string(i));
            auto* snap = content->AddComponent<ScrollRectSnapController>();
            snap->frontAndBackAdditionSize = 100;
            snap->focusedElementScale = 1.0f;
            snap->unfocusedElementsScale = 0.8f;
            snap->unfocusedElementsScale2 = 0.6f;
            snap->hasNativeAd = withAd;
            scroll->SetContent(dynamic_cast<engine::RectTransform*>(content->transform()));
        });
        world.StepFrames(1);
        strip = world.engine().FindFirst<ScrollRectSnapController>();
        ASSERT_NE(strip, nullptr);
    }
    // Each card has its own Canvas because draw order and tap handling are checked card by card.
    // Face must stay child 0: Shown reads that child's active flag, not the card's own.
    static void Card(engine::GameObject* content, const std::string& name) {
        engine::GameObject* card = content->CreateChild<engine::RectTransform>(name);
        card->AddComponent<engine::Canvas>();
        card->AddComponent<engine::Button>();
        engine::GameObject* face = card->CreateChild<engine::RectTransform>("Face");
        engine::AddGraphic<engine::Image>(*face);
        dynamic_cast<engine::RectTransform*>(face->transform())->SetSizeDelta({400, 300});
    }

    float X() const { return strip->ContentPosition(); }
    void PlaceAt(float x) {
        strip->SetContentPosition({x, 0, 0});
        strip->SetCurrentElement();
    }
    float Scale(int i) const { return strip->listOfElements[static_cast<size_t>(i)]->transform()->localScale().x; }
    bool Shown(int i) const { return strip->listOfElements[static_cast<size_t>(i)]->GetChild(0)->activeSelf(); }
    // Until the glide ends, at most `seconds`.
    void Settle(double seconds = 3) {
        const double end = world.engine().time().time + seconds;
        while (world.engine().time().time < end) {
            world.Step();
            if (!strip->lerping && std::fabs(strip->scrollView()->velocity().x) < 0.1f && !strip->holdingRect) {
                // A strip that looks still may start a glide a frame later, so it counts as
                // settled only if two more frames bring none. Running out of time is no failure
                // here; the caller's checks on element and position show it.
                world.StepFrames(2);
                if (!strip->lerping) return;
            }
        }
    }

    testing_support::TestWorld world;
    ScrollRectSnapController* strip = nullptr;
};

// Cards 400 wide and 50 apart snap 450 apart, from 1000 for card 0 to 1000 - 4 * 450 = -800 for
// card 4. The content is 5 * 400 + 4 * 50 + 2 * 100 = 2400 wide, and 225, half of 450, is the
// reach of a hold zone to either side.
TEST_F(SnapStripTest, TheWorkedLayoutGivesItsSnapPositionsAndHoldZones) {
    EXPECT_FLOAT_EQ(strip->currentElemCheckTemp, 225);
    auto* content = strip->content();
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 2400);
    const std::vector<float> expected{1000, 550, 100, -350, -800};
    ASSERT_EQ(strip->snapPositions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(strip->snapPositions[i], expected[i]) << i;
    EXPECT_EQ(strip->scrollView()->vertical(), false);

    // A content position and the card that should hold it, -1 for none. Card 0 reaches up to 1000
    // + 225 = 1225, so 1226 has no holder; card 4 reaches down to -800 - 225 = -1025. The midpoint
    // of cards 0 and 1 is 775: 774.5 still goes to 0, 774 to 1.
    struct Hold {
        float x;
        int index;
    };
    // Zones overlap in a band one unit wide at the midpoint; the lower index wins there.
    const Hold holds[] = {{1225, 0}, {1226, -1}, {776, 0}, {775, 0}, {774.5f, 0}, {774, 1}, {325, 1},
                          {324, 2},  {550, 1},   {100, 2}, {-800, 4}, {-1025, 4}, {-1026, -1}};
    for (const Hold& h : holds) EXPECT_EQ(strip->HoldingIndex(h.x), h.index) << h.x;
}

// At 450 the strip is 100 past card 1's 550, or 100 / 450 = 0.222 of the way to card 2. Card 1
// shrinks to 1 - 0.222 * 0.2 = 0.9556, card 2 grows to 0.8 + 0.222 * 0.2 = 0.8444 and card 3 to
// 0.6 + 0.222 * 0.4 = 0.6889, while card 0 stays at 0.8.
TEST_F(SnapStripTest, NeighboursScaleByTheirDistanceFromTheMiddle) {
    strip->currentElement = 1;
    strip->SetContentPosition({450, 0, 0});
    world.Step();
    EXPECT_NEAR(Scale(0), 0.8f, 1e-4);
    EXPECT_NEAR(Scale(1), 0.9556f, 1e-3);
    EXPECT_NEAR(Scale(2), 0.8444f, 1e-3);
    EXPECT_NEAR(Scale(3), 0.6889f, 1e-3);
}

TEST_F(SnapStripTest, AStripPulledBeyondAnEndIsNotScaled) {
    world.StepFrames(3);
    const float before = Scale(1);
    strip->currentElement = 0;
    strip->SetContentPosition({1100, 0, 0});
    // Unrestricted movement keeps the scroll view from pulling the content back within its bounds
    // during the step, so 1100 is still 100 beyond the first card's 1000 when the scales are
    // compared.
    strip->scrollView()->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    world.Step();
    EXPECT_FLOAT_EQ(Scale(1), before);

    // Beyond the last card likewise.
    strip->SetContentPosition({-800, 0, 0});
    strip->currentElement = 4;
    world.Step();
    const float nextToLast = Scale(3), twoBefore = Scale(2);
    strip->currentElement = 4;
    strip->SetContentPosition({-900, 0, 0});
    world.Step();
    EXPECT_FLOAT_EQ(Scale(3), nextToLast);
    EXPECT_FLOAT_EQ(Scale(2), twoBefore);
}

// What one frame decides for a strip with a given place and speed. Both count: 340 lies within 225
// of card 1's 550, yet at -99 the strip is caught there and at -150 it coasts on, still counted as
// on card 1.
struct SettleCase {
    const char* what;
    float start;      // content position
    float velocity;   // the scroll view's, along x
    bool glides;      // a glide starts in the next frame
    int element;      // the element it aims at (or holds)
};

TEST_F(SnapStripTest, ASlowingFlingIsCaughtByTheCardUnderTheMiddle) {
    const SettleCase cases[] = {
        {"still: the strip only tracks its card", 700, 0, false, 1},
        {"a creeping strip is caught", 700, 0.5f, true, 1},
        {"a slowing fling is caught at once", 340, -99, true, 1},
        {"a fast fling coasts", 340, -150, false, 1},
        {"a fast fling the other way coasts", 300, 400, false, 2},
        {"slow toward the start", 1100, 60, true, 0},
    };
    strip->scrollView()->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    for (const SettleCase& c : cases) {
        // The cases share one strip, so a glide left by the case before is cancelled first, or
        // `lerping` could be true from then.
        strip->lerping = false;
        strip->SetContentPosition({c.start, 0, 0});
        strip->scrollView()->SetVelocity({c.velocity, 0});
        world.Step();
        EXPECT_EQ(strip->lerping, c.glides) << c.what;
        EXPECT_EQ(strip->currentElement, c.element) << c.what;
        if (c.glides) {
            EXPECT_FLOAT_EQ(strip->newLerpPosition.x, strip->snapPositions[static_cast<size_t>(c.element)]) << c.what;
        }
    }
}

// Both positions lie outside the hold zones, -1400 below -1025 and 1300 above 1225, but the ends
// differ: past the last card the strip aims at card 4, past the first it starts no glide.
TEST_F(SnapStripTest, PullingBeyondTheLastCardGlidesBackButFarBeyondTheFirstDoesNot) {
    strip->SetContentPosition({-1400, 0, 0});
    strip->SetLerpPositionToClosestSnapPoint();
    EXPECT_TRUE(strip->lerping);
    EXPECT_EQ(strip->currentElement, 4);
    strip->lerping = false;
    strip->SetContentPosition({1300, 0, 0});
    strip->SetLerpPositionToClosestSnapPoint();
    EXPECT_FALSE(strip->lerping);
}

// One finger gesture from the middle of the screen. Resting 12 frames before the lift makes it a
// drag, settled by where the strip was left; no rest makes it a fling, carried on by its speed.
// From 1000, a drag of -300 ends near 700, under the midpoint 775, so card 1 takes it; a fling of
// -100 gets only to about 900 under the finger, yet ends on card 1 too.
struct DragCase {
    const char* what;
    int from;         // the card in the middle before the drag
    float dx;         // pixels the finger moves
    int frames;       // frames the move takes
    int stillFrames;  // frames the finger rests before it lifts
    int element;      // where the strip comes to rest
};

TEST_F(SnapStripTest, DragsAndFlingsComeToRestOnOneCard) {
    const DragCase cases[] = {
        {"a short slow drag snaps back", 0, -150, 20, 12, 0},
        {"a slow drag past the midpoint snaps on", 0, -300, 20, 12, 1},
        {"a slow drag over two cards", 0, -700, 30, 12, 2},
        {"a slow drag back", 3, 500, 30, 12, 2},
        {"a medium fling goes one card on", 0, -100, 6, 0, 1},
        {"a hard fling runs to the last card", 0, -500, 3, 0, 4},
        {"a hard fling back runs to the first", 4, 900, 3, 0, 0},
    };
    for (const DragCase& c : cases) {
        strip->lerping = false;
        strip->scrollView()->StopMovement();
        PlaceAt(strip->snapPositions[static_cast<size_t>(c.from)]);
        world.StepFrames(2);
        const engine::Vector2 from{960, 540};
        world.input().PointerDown(from);
        world.Step();
        for (int f = 1; f <= c.frames; ++f) {
            world.input().PointerMove({from.x + c.dx * static_cast<float>(f) / static_cast<float>(c.frames), from.y});
            world.Step();
        }
        world.StepFrames(c.stillFrames);
        world.input().PointerUp();
        world.Step();
        Settle(6);
        EXPECT_EQ(strip->currentElement, c.element) << c.what;
        EXPECT_NEAR(X(), strip->snapPositions[static_cast<size_t>(strip->currentElement)], 0.01f) << c.what;
        EXPECT_NEAR(Scale(strip->currentElement), 1.0f, 1e-3) << c.what;
    }
}

// The buttons are bound in this test alone; the other tests page with none bound. Two presses at
// once count as one, a press 0.3 s later is still refused, and 0.45 s after the first the next one
// is taken.
TEST_F(SnapStripTest, ArrowsPageOneCardAndLockForPointFourSeconds) {
    strip->forwardButton = world.engine().Find("Canvas/Forward")->GetComponent<engine::Button>();
    strip->backwardButton = world.engine().Find("Canvas/Backward")->GetComponent<engine::Button>();
    world.Step();
    EXPECT_FALSE(strip->backwardButton->interactable()) << "nothing before the first card";
    EXPECT_FLOAT_EQ(strip->backwardButton->GetComponent<engine::Image>()->color().a, 0.3f);
    strip->ForwardButtonPressed();
    strip->ForwardButtonPressed();
    EXPECT_EQ(strip->currentElement, 1);
    EXPECT_FLOAT_EQ(strip->newLerpPosition.x, 550);
    world.StepSeconds(0.3);
    strip->ForwardButtonPressed();
    EXPECT_EQ(strip->currentElement, 1) << "still locked";
    world.StepSeconds(0.15);
    strip->ForwardButtonPressed();
    EXPECT_EQ(strip->currentElement, 2);
    Settle();
    EXPECT_NEAR(X(), 100, 0.01f);
    // From card 2 only two of the five presses have a card to go to. At 0.45 s apart none is lost
    // to the lock, so it is the end of the strip that stops them at card 4.
    for (int i = 0; i < 5; ++i) {
        strip->ForwardButtonPressed();
        world.StepSeconds(0.45);
    }
    Settle();
    EXPECT_EQ(strip->currentElement, 4);
    world.Step();
    EXPECT_FALSE(strip->forwardButton->interactable()) << "nothing beyond the last card";
    EXPECT_FLOAT_EQ(strip->forwardButton->GetComponent<engine::Image>()->color().a, 0.3f);
    EXPECT_TRUE(strip->backwardButton->interactable());
    EXPECT_FLOAT_EQ(strip->backwardButton->GetComponent<engine::Image>()->color().a, 1.0f);
}

// With card 2 in the middle only cards 1 to 3 show. The hidden ones must also stop taking taps,
// and order 2 against 1 puts the current card over the next where they overlap.
TEST_F(SnapStripTest, OnlyTheCardsWithinReachShowAndTheCurrentOneDrawsOnTop) {
    strip->ForwardButtonPressed();
    world.StepSeconds(0.45);
    strip->ForwardButtonPressed();
    Settle();
    ASSERT_EQ(strip->currentElement, 2);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(4));
    auto canvas = [&](int i) { return strip->listOfElements[static_cast<size_t>(i)]->GetComponent<engine::Canvas>(); };
    EXPECT_TRUE(canvas(2)->overrideSorting());
    EXPECT_EQ(canvas(2)->sortingOrder(), 2);
    EXPECT_TRUE(canvas(2)->raycastEnabled());
    EXPECT_EQ(canvas(3)->sortingOrder(), 1);
    EXPECT_FALSE(canvas(4)->raycastEnabled());
    EXPECT_FALSE(canvas(0)->raycastEnabled());
}

// Three pages on, card 4 is the raised neighbour of card 3. One page back it is two ahead of card
// 2 and must give up its own sorting, or it would share order 1 with card 3.
TEST_F(SnapStripTest, PagingBackPutsTheCardTwoAheadUnderTheOthers) {
    auto canvas = [&](int i) { return strip->listOfElements[static_cast<size_t>(i)]->GetComponent<engine::Canvas>(); };
    for (int i = 0; i < 3; ++i) {
        strip->ForwardButtonPressed();
        world.StepSeconds(0.45);
    }
    Settle();
    ASSERT_EQ(strip->currentElement, 3);
    ASSERT_TRUE(canvas(4)->overrideSorting()) << "the next card draws one order below the current one";
    strip->BackwardButtonPressed();
    Settle();
    ASSERT_EQ(strip->currentElement, 2);
    EXPECT_TRUE(canvas(2)->overrideSorting());
    EXPECT_EQ(canvas(2)->sortingOrder(), 2);
    EXPECT_TRUE(canvas(3)->overrideSorting());
    EXPECT_EQ(canvas(3)->sortingOrder(), 1);
    EXPECT_FALSE(canvas(4)->overrideSorting()) << "two ahead: back with the strip";
    EXPECT_FALSE(canvas(4)->raycastEnabled());
}

TEST_F(SnapStripTest, AnEmptyStripLaysOutWithoutACrash) {
    Build(0);
    EXPECT_TRUE(strip->snapPositions.empty());
    strip->ForwardButtonPressed();
    strip->BackwardButtonPressed();
    strip->SetLerpPositionToClosestSnapPoint();
    world.StepFrames(3);
    EXPECT_TRUE(world.LogContains(engine::LogLevel::Warning, "the strip has no cards"));
}

TEST_F(SnapStripTest, TheAdCellTakesARandomSlotAmongTheCards) {
    // The slot is random, so one build would prove little. Four cards and the ad make children 0
    // to 4, of which 1 to 3 are the inner slots.
    for (int run = 0; run < 8; ++run) {
        Build(4, true);
        const int v = strip->nativeAdIndex;
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3) << "never first or last";
        engine::GameObject* content = strip->gameObject();
        EXPECT_EQ(content->GetChild(v)->name(), ScrollRectSnapController::kNativeAdName);
        // The cards keep their order around it.
        int next = 0;
        for (int i = 0; i < content->childCount(); ++i)
            if (i != v) {
                EXPECT_EQ(content->GetChild(i)->name(), "E" + std::to_string(next++));
            }
        // The next layout pass takes the new order.
        strip->SetScrollRect();
        EXPECT_EQ(strip->listOfElements[static_cast<size_t>(v)]->name(), ScrollRectSnapController::kNativeAdName);
    }
}

// One card and the ad fill slots 0 and 1, both of them ends, so there is no inner slot to move the
// ad to. It still counts as an element.
TEST_F(SnapStripTest, AStripTooShortForTheAdCellKeepsItWhereItIs) {
    Build(1, true);
    EXPECT_TRUE(world.LogContains(engine::LogLevel::Warning, "too few cards for the ad cell"));
    EXPECT_EQ(strip->elementCount(), 2);
}

}  // namespace
