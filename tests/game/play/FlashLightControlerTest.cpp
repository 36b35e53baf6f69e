// The Night Mode light in the real level scene: the hold before it follows, the offset above the
// finger, the interface that keeps it, the lit set under it as it moves, and the hint's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "game/play/FlashLightControler.h"
#include "game/play/ObjectProperties.h"
#include "tests/game/play/LevelCameraFixture.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using game::FlashLightControler;
using game::GameplayManager;
using game::ObjectProperties;
using namespace play_tests;
using testing_support::TestWorld;

namespace {

class FlashLightControlerTest : public LevelCameraFixture {
protected:
    void StartNight(int width = 1920, int height = 1080) {
        StartPlay(GameplayManager::kNightMode, width, height);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(play->flashLightHolder);
        light = FlashLightControler::Of(play->flashLightHolder.get());
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->gameObject()->parent(), play->flashLightHolder.get());
    }

    Vector3 LightAt() const { return light->transform()->position(); }

    // Finger 0 pressed at `at` and held still for `frames` frames (not lifted).
    void Hold(Vector2 at, int frames) {
        std::vector<TouchFrame> f{{Finger(0, at, TouchPhase::Began)}};
        for (int i = 1; i < frames; ++i) f.push_back({Finger(0, at, TouchPhase::Stationary)});
        Play(f);
    }

    std::set<const ObjectProperties*> Lit() const {
        std::set<const ObjectProperties*> out;
        for (const auto& o : light->objectsInsideFlashlight) out.insert(o.get());
        return out;
    }

    // The offered objects whose tap box overlaps the light's trigger box now.
    std::set<const ObjectProperties*> Overlapping() const {
        std::set<const ObjectProperties*> out;
        auto* trigger = light->GetComponent<engine::BoxCollider2D>();
        for (const auto& o : play->listOfAllHiddenObjects) {
            engine::GameObject* sprite = o->gameObject()->Find(ObjectProperties::kObjectSpritePath);
            auto* box = sprite ? sprite->GetComponent<engine::BoxCollider2D>() : nullptr;
            if (box && box->isRegistered() && box->Overlaps(*trigger)) out.insert(o.get());
        }
        return out;
    }

    FlashLightControler* light = nullptr;
};

TEST_F(FlashLightControlerTest, TheNightModeSceneHasTheLightOverADarkPicture) {
    StartNight();
    EXPECT_EQ(play->flashLightHolder->name(), "FlashLightHolder");
    EXPECT_EQ(light->gameObject()->name(), "FlashLight");
    EXPECT_EQ(play->flashLightHolder->transform()->localPosition(), (Vector3{0, 0, 0}));
    for (const auto& part : {light->middlePart, light->leftPart, light->rightPart, light->topPart, light->bottomPart}) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->parent(), light->gameObject());  // they move with the light
    }
    auto* trigger = light->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // In every other mode the light is gone.
    StartPlay(0);
    EXPECT_FALSE(play->flashLightHolder);
}

TEST_F(FlashLightControlerTest, AShortPressNeverMovesTheLightAHeldOneFollowsAboveTheFinger) {
    StartNight();
    // Lifted after 0.1 s: the delayed permission still fires, and the next empty frame takes it back.
    Hold({600, 300}, 6);
    Play({{Finger(0, {600, 300}, TouchPhase::Ended)}});
    Idle(30);
    EXPECT_EQ(LightAt(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(light->canMove);

    // Held: nothing for 0.2 s, then the light heads for the point a fifth of the screen above.
    const double pressed = world->engine().time().time + TestWorld::kFrame;
    Hold({600, 300}, 11);
    EXPECT_EQ(LightAt(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(light->canMove);
    const Vector3 target = camera->ScreenToWorldPoint({600, 300 + 216, 0});
    std::vector<TouchFrame> drag;
    for (int i = 0; i < 120; ++i) drag.push_back({Finger(0, {600, 300}, TouchPhase::Stationary)});
    for (int i = 0; i < 4 && !light->canMove; ++i) Play({drag.front()});
    ASSERT_TRUE(light->canMove);
    EXPECT_GE(world->engine().time().time - pressed, 0.2 - 1e-6);
    EXPECT_EQ(LightAt(), (Vector3{0, 0, 0}));
    Play({drag.front()});
    const Vector3 first = LightAt();
    EXPECT_LT(first.x, 0);
    EXPECT_LT(first.y, 0);
    // One frame covers draggingSpeed × frame time of the way.
    const float share = light->draggingSpeed / 60.0f;
    EXPECT_LT(std::fabs(first.x), std::fabs(target.x) * share * 2.01f);
    Play(drag);
    EXPECT_NEAR(LightAt().x, target.x, 1e-3f);
    EXPECT_NEAR(LightAt().y, target.y, 1e-3f);
    EXPECT_EQ(LightAt().z, 0);
    // Lifted: it stays where it is.
    Play({{Finger(0, {600, 300}, TouchPhase::Ended)}});
    const Vector3 left = LightAt();
    Idle(20);
    EXPECT_EQ(LightAt(), left);
}

TEST_F(FlashLightControlerTest, TwoFingersMoveTheLightAtOnceTowardTheFirst) {
    StartNight();
    Play({{Finger(0, {1400, 600}, TouchPhase::Began), Finger(1, {1600, 600}, TouchPhase::Began)}});
    EXPECT_GT(LightAt().x, 0);
    EXPECT_GT(LightAt().y, 0);
}

TEST_F(FlashLightControlerTest, APressOnTheInterfaceNeverMovesTheLight) {
    StartNight();
    // The bar of offered objects along the bottom, and the hint button beside it.
    for (Vector2 at : {Vector2{960, 100}, Vector2{1790, 290}}) {
        Hold(at, 40);
        std::vector<TouchFrame> drag;
        for (int i = 1; i <= 20; ++i) drag.push_back({Finger(0, {at.x - 10 * i, at.y + 10 * i}, TouchPhase::Moved, {-10, 10})});
        Play(drag);
        Play({{Finger(0, drag.back()[0].position, TouchPhase::Ended)}});
        Idle(3);
        EXPECT_EQ(LightAt(), (Vector3{0, 0, 0})) << at.x;
    }
}

TEST_F(FlashLightControlerTest, TheOffsetIsAFifthOfTheScreenHeightInWholePixels) {
    EXPECT_EQ(FlashLightControler::OffsetFor(1080), 216);
    EXPECT_EQ(FlashLightControler::OffsetFor(1081), 216);
    EXPECT_EQ(FlashLightControler::OffsetFor(1084), 216);
    EXPECT_EQ(FlashLightControler::OffsetFor(1085), 217);
    StartNight(1920, 1081);
    EXPECT_EQ(light->offsetVector, (Vector3{0, 216, 0}));
}

TEST_F(FlashLightControlerTest, TheLitSetIsWhatTheLightCoversAsItMoves) {
    StartNight();
    // Across the picture through every offered object, and away.
    std::vector<Vector3> path;
    for (const auto& o : play->currentHiddenObjects) {
        const Vector3 p = o->transform()->position();
        path.push_back({p.x - 1.2f, p.y, 0});
        path.push_back({p.x, p.y, 0});
        path.push_back({p.x + 0.7f, p.y - 0.4f, 0});
    }
    path.push_back({9, 9, 0});
    int litSomewhere = 0;
    for (const Vector3& at : path) {
        light->transform()->SetPosition(at);
        Idle(3);
        const auto lit = Lit();
        EXPECT_EQ(lit, Overlapping()) << at.x << "," << at.y;
        // Each once, however long it stays.
        EXPECT_EQ(lit.size(), light->objectsInsideFlashlight.size());
        for (const ObjectProperties* o : lit) {
            EXPECT_TRUE(light->IsLit(o));
        }
        litSomewhere += lit.empty() ? 0 : 1;
    }
    EXPECT_GE(litSomewhere, static_cast<int>(play->currentHiddenObjects.size()));
    EXPECT_TRUE(light->objectsInsideFlashlight.empty());
    // Only offered objects can be lit: the others have no tap box on.
    light->transform()->SetPosition({0, 0, 0});
    for (const auto& o : play->remainingHiddenObjectsList) {
        light->transform()->SetPosition(o->transform()->position());
        Idle(2);
        EXPECT_FALSE(light->IsLit(o.get()));
    }
}

// The light's own flight, below the hint button (tapped in the finding tests): no button gives
// a second hint while the light still flies to the first.
TEST_F(FlashLightControlerTest, TheHintFliesTheLightToTheObjectAndGivesBackItsSpeedAndDepth) {
    StartNight();
    light->draggingSpeed = 7;
    light->transform()->SetPosition({-6, -3, -1});
    const ObjectProperties& hinted = *play->currentHiddenObjects[0];
    light->hintObjectPosition = hinted.transform()->position();
    light->hintObjectPosition.z = 4;  // the object's own depth is not the light's
    light->GoToHintObject();
    EXPECT_TRUE(light->flying());
    EXPECT_EQ(light->draggingSpeed, FlashLightControler::kFlightSpeed);
    const Vector3 start = LightAt();
    Idle();
    EXPECT_LT(Vector3::Distance(LightAt(), light->hintObjectPosition), Vector3::Distance(start, light->hintObjectPosition));
    int frames = 0;
    while (light->flying() && frames < 600) {
        Idle();
        ++frames;
    }
    EXPECT_FALSE(light->flying());
    EXPECT_GT(frames, 10);
    EXPECT_EQ(LightAt(), (Vector3{light->hintObjectPosition.x, light->hintObjectPosition.y, -1}));
    EXPECT_EQ(light->draggingSpeed, 7);
    EXPECT_TRUE(light->IsLit(&hinted));

    // A second hint while flying only changes the target; the speed still comes back.
    light->transform()->SetPosition({-6, -3, -1});
    light->GoToHintObject();
    Idle(3);
    const ObjectProperties& other = *play->currentHiddenObjects[1];
    light->hintObjectPosition = other.transform()->position();
    light->GoToHintObject();
    for (int i = 0; i < 600 && light->flying(); ++i) Idle();
    EXPECT_EQ(LightAt().x, other.transform()->position().x);
    EXPECT_EQ(LightAt().y, other.transform()->position().y);
    EXPECT_EQ(light->draggingSpeed, 7);
}

TEST_F(FlashLightControlerTest, TheLightWaitsForThePlayToStart) {
    BuildLevel(GameplayManager::kNightMode);
    light = FlashLightControler::Of(play->flashLightHolder.get());
    ASSERT_NE(light, nullptr);
    Play({{Finger(0, {1400, 600}, TouchPhase::Began), Finger(1, {1600, 600}, TouchPhase::Began)}});
    for (int i = 0; i < 30; ++i)
        Play({{Finger(0, {1400, 600}, TouchPhase::Stationary), Finger(1, {1600, 600}, TouchPhase::Stationary)}});
    EXPECT_EQ(LightAt(), (Vector3{0, 0, 0}));
}

}  // namespace
