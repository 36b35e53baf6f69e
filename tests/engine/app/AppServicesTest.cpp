/*
 * Exercises the app services through their recording headless version: quitting, the frame rate
 * target, keeping the screen awake and the installed instance. Requests to quit and the frame rate
 * go through to the running engine, so those tests create a world first and read the result back
 * from its engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "platform/headless/app/RecordingAppServices.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Notes whether the loop was already asked to stop when its quit callback ran.
class QuitWatcher : public Component {
public:
    // Static, so that the test can read the results without holding a pointer to the component
    // inside the scene. They outlive a test, which is why the count is reset before quitting.
    static inline int calls = 0;
    static inline bool quitAlreadyRequested = false;

protected:
    void OnApplicationQuit() override {
        ++calls;
        quitAlreadyRequested = Engine::Current().quitRequested();
    }
};

TEST(AppServicesTest, QuitRunsTheQuitCallbacksFirstAndOnlyOnce) {
    TestWorld world;
    world.Build([](Scene& s) { s.CreateObject("Reminders")->AddComponent<QuitWatcher>(); });
    world.Step();
    QuitWatcher::calls = 0;
    RecordingAppServices services(AppFolders("/d", "/c"));
    services.Quit();
    EXPECT_EQ(QuitWatcher::calls, 1);
    EXPECT_FALSE(QuitWatcher::quitAlreadyRequested);
    EXPECT_TRUE(world.engine().quitRequested());
    // The engine already has its quit request, and the repeated call must not run the callbacks
    // again.
    services.Quit();
    EXPECT_EQ(QuitWatcher::calls, 1);
}

TEST(AppServicesTest, FrameRateTargetAndScreenSettingReachThePlatform) {
    TestWorld world;
    RecordingAppServices services(AppFolders("/d", "/c"), "com.kestrova.other");
    services.SetTargetFrameRate(30);
    EXPECT_EQ(world.engine().time().targetFrameRate, 30);
    services.SetKeepScreenAwake(true);
    EXPECT_TRUE(services.keepScreenAwake());
    EXPECT_EQ(services.keepAwakeChanges(), 1);
    EXPECT_EQ(services.packageIdentifier(), "com.kestrova.other");
    EXPECT_EQ(services.dataFolder(), std::filesystem::path("/d"));
    EXPECT_EQ(services.cacheFolder(), std::filesystem::path("/c"));
}

TEST(AppServicesTest, TheInstalledServicesAreReachableFromAnywhere) {
    RecordingAppServices services(AppFolders("/d", "/c"));
    AppServices::Install(&services);
    EXPECT_EQ(AppServices::Current(), &services);
    // The installed object is a local of this test, so it is taken out again before it goes out of
    // scope.
    AppServices::Install(nullptr);
    EXPECT_EQ(AppServices::Current(), nullptr);
}

}  // namespace
