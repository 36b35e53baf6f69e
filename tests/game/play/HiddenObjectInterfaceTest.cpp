/*
 * Drives one bar slot through its content swaps on a simulated clock and checks what it shows at
 * chosen moments. A refresh call sends the slot into its departing state, the new content appears
 * 0.7 seconds later, and the coming state starts with it. The fixture builds the slot with known
 * old content, and each test then asks for a swap, steps the world and reads the text, sprite,
 * rectangle or animator state. Several tests hide or disable the slot midway, where pending
 * content has to wait and then appear within the call that brings the slot back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/RawImage.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/PlayAnimatorControllers.h"
#include "tests/support/TestWorld.h"

using game::HiddenObjectInterface;

namespace {

// Length of one simulated frame in seconds, used to check just before and just after a deadline
// without relying on an exact frame landing on it.
constexpr double kFrame = testing_support::TestWorld::kFrame;

// One bar slot as the slot templates make it: the slot's animator with the slot animations, and
// a picture, a cut-out and a label, each on its own rect-transform child.
class HiddenObjectInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&](engine::Scene& scene) {
            slotObject = scene.CreateObject<engine::RectTransform>("Slot");
            animator = slotObject->AddComponent<engine::Animator>(game::PlayAnimatorControllers::HiddenObjectSlot());
            slot = slotObject->AddComponent<HiddenObjectInterface>();
            auto* imageObject = slotObject->CreateChild<engine::RectTransform>("Image");
            imageRect = static_cast<engine::RectTransform*>(imageObject->transform());
            // The starting height of 100 is neither of the heights a swap gives, 70 or 150, so the
            // first picture has to change it. The width of 120 must survive every swap.
            imageRect->SetSizeDelta({120, 100});
            slot->hiddenObjectImage = imageObject->AddComponent<engine::Image>();
            slot->hiddenObjectRawImage = slotObject->CreateChild<engine::RectTransform>("Cut")->AddComponent<engine::RawImage>();
            slot->hiddenObjectText = slotObject->CreateChild<engine::RectTransform>("Name")->AddComponent<engine::Text>();
        });
        // Known starting content: tests tell a swap that is still pending from one that is done by
        // whether "old" is still there, and the cut-out test checks that this texture stays.
        slot->SetText("old");
        slot->hiddenObjectRawImage->SetTexture(texture);
    }

    // The sheet is static, so all pictures share one texture; 512 by 512 holds the largest one
    // used here, 300 by 200.
    static engine::SpriteRef Picture(float width, float height) {
        static auto sheet = std::make_shared<engine::Texture>(512, 512);
        return engine::Sprite::Create(sheet, {0, 0, width, height});
    }

    std::string shownText() const { return slot->hiddenObjectText->text(); }
    std::string state() const { return animator->GetCurrentStateName(); }

    testing_support::TestWorld world;
    // These pointers are null until SetUp fills them, and the fixture never deletes what they
    // point to.
    engine::GameObject* slotObject = nullptr;
    engine::Animator* animator = nullptr;
    HiddenObjectInterface* slot = nullptr;
    engine::RectTransform* imageRect = nullptr;
    std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>(64, 64);
};

// The first step stops two frames short of 0.7 seconds and the second adds three, so the change
// must fall in that narrow window, ending one frame past the deadline.
TEST_F(HiddenObjectInterfaceTest, ASwapDepartsAtOnceAndShowsTheNewNameComingBackAfterSevenTenths) {
    slot->RefreshTextGraphics("Teacup");
    EXPECT_EQ(state(), HiddenObjectInterface::kDepartingState);
    EXPECT_TRUE(slot->isRefreshing());
    EXPECT_EQ(shownText(), "old");
    world.StepSeconds(0.7 - 2 * kFrame);
    EXPECT_EQ(shownText(), "old") << "the slot is still on its way out";
    EXPECT_EQ(state(), HiddenObjectInterface::kDepartingState);
    world.StepSeconds(3 * kFrame);
    EXPECT_EQ(shownText(), "Teacup");
    EXPECT_EQ(state(), HiddenObjectInterface::kComingState);
    EXPECT_FALSE(slot->isRefreshing());
}

TEST_F(HiddenObjectInterfaceTest, TheDepartureLastsTheSwapAndTheSlotIsBackWhenItHasCome) {
    slot->RefreshTextGraphics("Teacup");
    // Half of the 0.7 second departure, so the scale must be strictly between full size and
    // nothing. The further second reaches 1.35, when the slot has to be back at full scale.
    world.StepSeconds(0.35);
    const float halfway = slotObject->transform()->localScale().x;
    EXPECT_LT(halfway, 1.0f);
    EXPECT_GT(halfway, 0.0f);
    world.StepSeconds(1.0);
    EXPECT_NEAR(slotObject->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(HiddenObjectInterfaceTest, APictureUnderSeventyPixelsBothWaysGetsTheShortSlot) {
    struct Case {
        float width, height, slotHeight;
    };
    // Both sides must be below 70 for the short slot: 69 by 69 gives 70, while 69 by 70 already
    // gives 150. The cases run on one slot, so the fourth also proves that a shortened slot grows
    // again.
    const Case cases[] = {
        {69, 69, 70}, {10, 69, 70}, {69, 10, 70}, {69, 70, 150}, {70, 10, 150}, {70, 70, 150}, {300, 200, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        engine::SpriteRef picture = Picture(c.width, c.height);
        slot->RefreshImageGraphics(picture);
        // Just over the 0.7 seconds of a swap, so each picture is in place before the next case
        // begins.
        world.StepSeconds(0.75);
        EXPECT_EQ(slot->hiddenObjectImage->sprite(), picture);
        EXPECT_FLOAT_EQ(imageRect->sizeDelta().y, c.slotHeight);
        EXPECT_FLOAT_EQ(imageRect->sizeDelta().x, 120) << "the width stays";
    }
}

// What a swap gives, for each kind of content.
struct SwapCase {
    const char* kind;
    std::function<void(HiddenObjectInterface&)> refresh;
    // Must be false before the refresh, or the check made while the slot is hidden would fail.
    std::function<bool(const HiddenObjectInterface&)> shown;
};

std::vector<SwapCase> SwapCases() {
    // Static storage lets the lambdas below use these two without capturing them, and keeps them
    // alive after this function returns.
    static auto small = engine::Sprite::Create(std::make_shared<engine::Texture>(64, 64), {0, 0, 40, 40});
    static const engine::Rect piece{0.25f, 0.5f, 0.125f, 0.2f};
    return {
        {"name", [](HiddenObjectInterface& s) { s.RefreshTextGraphics("Teacup"); },
         [](const HiddenObjectInterface& s) { return s.hiddenObjectText->text() == "Teacup"; }},
        {"picture", [](HiddenObjectInterface& s) { s.RefreshImageGraphics(small); },
         [](const HiddenObjectInterface& s) { return s.hiddenObjectImage->sprite() == small; }},
        {"cut-out",
         [](HiddenObjectInterface& s) {
             // The piece's own raw image lives in the picture; the slot copies its rectangle.
             engine::GameObject* holder = engine::Engine::Current().CreateObject<engine::RectTransform>("Piece");
             auto* raw = holder->AddComponent<engine::RawImage>();
             raw->SetUvRect(piece);
             s.RefreshRawImageGraphics(raw);
             // The source is gone well before the content is due, so the check passes only if the
             // rectangle was read during the refresh call.
             engine::Engine::Current().DestroyImmediate(holder);
         },
         [](const HiddenObjectInterface& s) { return s.hiddenObjectRawImage->uvRect() == piece; }},
    };
}

TEST_F(HiddenObjectInterfaceTest, ASlotHiddenDuringTheSwapShowsTheNewContentTheMomentItIsShownAgain) {
    for (const SwapCase& c : SwapCases()) {
        SCOPED_TRACE(c.kind);
        c.refresh(*slot);
        world.StepSeconds(0.3);
        slotObject->SetActive(false);
        // Far beyond the 0.4 seconds the swap had left, so only being hidden can explain why the
        // content is still pending.
        world.StepSeconds(2);
        EXPECT_FALSE(c.shown(*slot)) << "nothing applies while the slot is hidden";
        EXPECT_TRUE(slot->isRefreshing());
        // No frame is stepped between this and the checks, so the content has to be applied inside
        // the call itself.
        slotObject->SetActive(true);
        EXPECT_TRUE(c.shown(*slot));
        EXPECT_EQ(state(), HiddenObjectInterface::kComingState);
        EXPECT_FALSE(slot->isRefreshing());
        world.StepSeconds(1);
        EXPECT_TRUE(c.shown(*slot));
        // All cases share one slot. Putting back all three kinds of content makes the next case
        // start with its own content not yet shown.
        slot->SetText("old");
        slot->SetImage(nullptr);
        slot->hiddenObjectRawImage->SetUvRect({0, 0, 1, 1});
    }
}

TEST_F(HiddenObjectInterfaceTest, ASwapAskedOfAHiddenSlotWaitsForItToBeShown) {
    slotObject->SetActive(false);
    slot->RefreshTextGraphics("Teacup");
    EXPECT_TRUE(slot->isRefreshing());
    world.StepSeconds(1);
    EXPECT_EQ(shownText(), "old");
    slotObject->SetActive(true);
    EXPECT_EQ(shownText(), "Teacup");
    EXPECT_EQ(state(), HiddenObjectInterface::kComingState);
    EXPECT_EQ(world.CountLog(engine::LogLevel::Warning), 0) << "no routine was tried on the hidden slot";
}

TEST_F(HiddenObjectInterfaceTest, ALaterSwapStaysPendingWhenAnEarlierOneEndsFirst) {
    slot->RefreshTextGraphics("Teacup");
    world.StepSeconds(0.3);
    slot->RefreshTextGraphics("Egg cup");  // a second find while the first swap runs
    world.StepSeconds(0.45);
    EXPECT_EQ(shownText(), "Teacup") << "each swap shows its own content in turn";
    EXPECT_TRUE(slot->isRefreshing());
    slotObject->SetActive(false);
    world.StepSeconds(1);
    slotObject->SetActive(true);
    EXPECT_EQ(shownText(), "Egg cup");
    EXPECT_FALSE(slot->isRefreshing());
}

TEST_F(HiddenObjectInterfaceTest, TwoSwapsOnAShownSlotEndOnTheLaterContent) {
    slot->RefreshTextGraphics("Teacup");
    world.StepSeconds(0.3);
    slot->RefreshTextGraphics("Egg cup");
    // Reaches 1.3 seconds, past both deadlines at 0.7 and 1.0.
    world.StepSeconds(1);
    EXPECT_EQ(shownText(), "Egg cup");
    EXPECT_FALSE(slot->isRefreshing());
    EXPECT_EQ(state(), HiddenObjectInterface::kComingState);
}

TEST_F(HiddenObjectInterfaceTest, ReenablingOnlyTheComponentShowsThePendingContentOnce) {
    slot->RefreshTextGraphics("Teacup");
    world.StepSeconds(0.3);
    slot->SetEnabled(false);
    slot->SetEnabled(true);
    EXPECT_EQ(shownText(), "Teacup");
    EXPECT_EQ(state(), HiddenObjectInterface::kComingState);
    // The coming animation began at 0.3 seconds, so by 0.75 it has had 0.45 to play through once.
    // A restart at 0.7 would leave it only 0.05 seconds in, with a normalized time below 1.
    world.StepSeconds(0.45);
    // Had the swap gone on, it would have started the coming animation over at 0.7 s.
    EXPECT_GE(animator->normalizedTime(), 1.0f);
}

TEST_F(HiddenObjectInterfaceTest, ACutOutTakesThePiecesRectangleButKeepsItsTexture) {
    engine::GameObject* holder = world.engine().CreateObject<engine::RectTransform>("Piece");
    auto* piece = holder->AddComponent<engine::RawImage>();
    // Differs from the slot's own texture, so taking over the piece's texture along with its
    // rectangle would show up below.
    auto other = std::make_shared<engine::Texture>(8, 8);
    piece->SetTexture(other);
    piece->SetUvRect({0.5f, 0.25f, 0.25f, 0.25f});
    slot->RefreshRawImageGraphics(piece);
    world.StepSeconds(0.75);
    EXPECT_EQ(slot->hiddenObjectRawImage->uvRect(), (engine::Rect{0.5f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(slot->hiddenObjectRawImage->texture(), texture);

    // Unlike the refresh above, this takes effect at once, with no frame stepped, and swaps the
    // component the slot refers to instead of changing its rectangle.
    slot->SetRawImage(piece);
    EXPECT_EQ(slot->hiddenObjectRawImage.get(), piece) << "the reference is taken, not copied";
}

}  // namespace
