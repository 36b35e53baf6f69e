/*
 * Checks what a clip's tracks write and where. The curve test evaluates keys directly; the others
 * play a one-state controller on the fixture's holder, step the world by set times and read the
 * values back from transforms or a FakeImage. Paths are relative to the holder, with the empty
 * path meaning the holder itself. Numbers blend between keys, while active flags and sprites
 * switch at a key.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TextCurve.h"
#include "tests/engine/animation/AnimatorFixture.h"

using namespace engine;
using animation_tests::AnimatorFixture;
using animation_tests::FakeImage;

namespace {

TEST(AnimationCurveTest, LinearBetweenKeysHeldOutsideThem) {
    const AnimationCurve curve({{1.0f, 10.0f}, {0.5f, 0.0f}, {2.0f, 0.0f}});  // written out of order
    // The second argument holds each key's value until the next: 0.49 still reads 1 and 0.5 jumps
    // to 3.
    const AnimationCurve stepped({{0.0f, 1.0f}, {0.5f, 3.0f}}, true);
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    // At 0.75, halfway from 0.5 to 1.0, the value is halfway from 0 to 10. Times before the first
    // or past the last key take that end key's value.
    const Case cases[] = {
        {&curve, 0.0f, 0.0f},   {&curve, 0.5f, 0.0f}, {&curve, 0.75f, 5.0f}, {&curve, 1.0f, 10.0f},
        {&curve, 1.5f, 5.0f},   {&curve, 9.0f, 0.0f}, {&stepped, 0.49f, 1.0f}, {&stepped, 0.5f, 3.0f},
        {&stepped, 7.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(c.curve->Evaluate(c.time), c.value);
    }
    EXPECT_FLOAT_EQ(AnimationCurve({{0.3f, 4.0f}}).Evaluate(0), 4.0f);
    const TextCurve sprites({{0.5f, "b"}, {0.0f, "a"}});
    EXPECT_EQ(sprites.Evaluate(0.49f), "a");
    EXPECT_EQ(sprites.Evaluate(0.5f), "b");
    EXPECT_EQ(sprites.Evaluate(-1), "a");
}

class AnimationTrackTest : public AnimatorFixture {
protected:
    // Registers the setters before a test body makes its animator, since tracks on FakeImage have
    // no other way to write.
    void SetUp() override { FakeImage::Register(); }
};

TEST_F(AnimationTrackTest, TracksReachObjectsByRelativePath) {
    GameObject* name = nullptr;
    GameObject* badge = nullptr;
    auto controller =
        AnimatorController::Build()
            .State("Show", ClipBuilder(1)
                               .Position("TextHolder/NameHolder", {{0, {0, 0, 0}}, {1, {10, -4, 0}}})
                               .ScaleX("", {{0, 1}, {1, 3}})
                               .Rotation("TextHolder", {{0, 0}, {1, 90}})
                               .Active("Badge", {{0, false}, {0.5f, true}}))
            .Done();
    // The children are made here, before the animator wakes, and the name starts away from its
    // first key so that the track has to overwrite it.
    Make(controller, [&](GameObject& g) {
        name = g.CreateChild("TextHolder")->CreateChild("NameHolder");
        name->transform()->SetLocalPosition({5, 5, 7});
        badge = g.CreateChild("Badge");
    });
    world.Step(0.25);
    // A quarter of the way, (10, -4, 0) gives (2.5, -1, 0). The z of 7 set above is gone, because
    // a Position track writes the three axes.
    EXPECT_EQ(name->transform()->localPosition(), (Vector3{2.5f, -1, 0}));
    EXPECT_FLOAT_EQ(holder->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(holder->transform()->localScale().y, 1);  // only x is animated
    EXPECT_FLOAT_EQ(holder->Find("TextHolder")->transform()->localRotation(), 22.5f);
    EXPECT_FALSE(badge->activeSelf());
    world.Step(0.5);
    EXPECT_TRUE(badge->activeSelf());
    world.StepSeconds(3);  // past the end: the last keys hold
    EXPECT_EQ(name->transform()->localPosition(), (Vector3{10, -4, 0}));
    // The 90 degree turn was for TextHolder; the holder's own rotation has to stay at 0.
    EXPECT_FLOAT_EQ(holder->transform()->localRotation(), 0);
}

TEST_F(AnimationTrackTest, PerAxisTracksLeaveTheOtherAxesToTheGame) {
    auto controller = AnimatorController::Build()
                          .State("Bob", ClipBuilder(1).Loop().PositionY("", {{0, 0}, {0.5f, 2}, {1, 0}}))
                          .Done();
    Make(controller);
    // Set once the animator is made: x and z must survive the frame, while y goes from 0 to the
    // key value 2.
    holder->transform()->SetLocalPosition({7, 0, 3});
    world.Step(0.5);
    EXPECT_EQ(holder->transform()->localPosition(), (Vector3{7, 2, 3}));
}

TEST_F(AnimationTrackTest, RegisteredPropertiesTakeColourFillAndSprite) {
    GameObject* icon = nullptr;
    auto controller = AnimatorController::Build()
                          .State("Fade", ClipBuilder(1)
                                             .Alpha("Icon", FakeImage::kType, {{0, 1}, {1, 0}})
                                             .Float("Icon", FakeImage::kType, animated::kFillAmount, {{0, 0}, {1, 1}})
                                             .Sprite("Icon", FakeImage::kType, {{0, "closed"}, {0.5f, "open"}}))
                          .Done();
    Make(controller, [&](GameObject& g) {
        icon = g.CreateChild("Icon");
        icon->AddComponent<FakeImage>();
    });
    world.Step(0.25);
    auto* image = icon->GetComponent<FakeImage>();
    // Alpha runs from 1 to 0, so 0.25 s leaves 0.75, and the fill has reached 0.25.
    EXPECT_FLOAT_EQ(image->alpha, 0.75f);
    EXPECT_FLOAT_EQ(image->fill, 0.25f);
    EXPECT_EQ(image->sprite, "closed");
    world.Step(0.5);
    EXPECT_EQ(image->sprite, "open");
}

TEST_F(AnimationTrackTest, BrokenTracksWarnOnceAndTheOthersStillPlay) {
    auto controller = AnimatorController::Build()
                          .State("S", ClipBuilder(1)
                                          .Loop()
                                          .PositionX("Nowhere", {{0, 0}, {1, 1}})
                                          .FillAmount("", {{0, 0}, {1, 1}})          // nothing registers "Image"
                                          .Alpha("", FakeImage::kType, {{0, 0}, {1, 1}})  // no FakeImage here
                                          .ScaleX("", {{0, 1}, {1, 2}}))
                          .Done();
    Make(controller);
    // Three seconds cover several loops with the same three broken tracks, so a count of 3 shows
    // that a miss is reported once and not per frame.
    world.StepSeconds(3);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "'Nowhere'"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "'Image.fillAmount' is registered"));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "no component 'FakeImage'"));
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 3);
    EXPECT_GT(holder->transform()->localScale().x, 1);
}

TEST_F(AnimationTrackTest, ATrackFollowsAChildMadeAfterTheMiss) {
    auto controller =
        AnimatorController::Build().State("S", ClipBuilder(1).Loop().PositionX("Late", {{0, 5}})).Done();
    Make(controller);
    // This frame finds no such child; the miss must not be remembered for good, or the child made
    // next would stay unanimated.
    world.Step();
    GameObject* late = holder->CreateChild("Late");
    world.Step();
    EXPECT_FLOAT_EQ(late->transform()->localPosition().x, 5);
}

}  // namespace
