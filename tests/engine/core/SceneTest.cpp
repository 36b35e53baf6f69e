/*
 * Exercises scene switching through a three-entry build list that the fixture registers before
 * each test. Loads are requested on the engine, then the world is stepped frame by frame to see
 * when the switch lands and what it destroys. Object life cycles are read from a static journal of
 * lines such as "MenuThing.Start", which is why set-up clears it first.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestComponents.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Journal;
using core_tests::Recorder;
using testing_support::TestWorld;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::Clear();
        // Registration order becomes the build index: Splash 0, MainMenu 1, Level 2. LevelThing
        // carries no Recorder, so it leaves no journal lines.
        world.AddScene("Splash", [](Scene& s) { s.CreateObject("SplashThing")->AddComponent<Recorder>(); });
        world.AddScene("MainMenu", [](Scene& s) { s.CreateObject("MenuThing")->AddComponent<Recorder>(); });
        world.AddScene("Level", [](Scene& s) { s.CreateObject("LevelThing"); });
        world.LoadScene("Splash");
    }
    TestWorld world;
};

TEST_F(SceneTest, BuildIndicesFollowTheBuildList) {
    Engine& e = world.engine();
    EXPECT_EQ(e.SceneBuildIndex("Splash"), 0);
    EXPECT_EQ(e.SceneBuildIndex("MainMenu"), 1);
    EXPECT_EQ(e.SceneBuildIndex("Nope"), -1);
    EXPECT_EQ(e.activeScene()->name(), "Splash");
    EXPECT_EQ(e.activeScene()->buildIndex(), 0);
}

TEST_F(SceneTest, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Engine& e = world.engine();
    GameObject* services = e.CreateObject("GlobalVariables");
    services->AddComponent<Recorder>();
    e.DontDestroyOnLoad(services);
    // Taken before the load, so that the object's end can still be asked about once a raw pointer
    // would dangle.
    Ref<GameObject> splashThing(e.Find("SplashThing"));

    struct Loader : Component {
        bool loaded = false;
        void Update() override {
            // The result is stored, so a refused load would be requested again on the next Update.
            if (!loaded) loaded = Engine::Current().LoadScene("MainMenu");
            // Still the old scene for the rest of this frame.
            EXPECT_EQ(Engine::Current().activeScene()->name(), "Splash");
        }
    };
    e.Find("SplashThing")->AddComponent<Loader>();
    world.Step();
    EXPECT_EQ(e.activeScene()->name(), "MainMenu");
    EXPECT_TRUE(splashThing.destroyed());
    EXPECT_NE(e.Find("GlobalVariables"), nullptr);
    EXPECT_NE(e.Find("MenuThing"), nullptr);
    EXPECT_NE(std::find(Journal::lines().begin(), Journal::lines().end(), "SplashThing.OnDestroy"),
              Journal::lines().end());
}

TEST_F(SceneTest, UnknownOrEmptyNamesAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(world.engine().LoadScene("", &error));
    EXPECT_EQ(error, "no scene name given");
    EXPECT_FALSE(world.engine().LoadScene("Atlantis", &error));
    EXPECT_NE(error.find("Atlantis"), std::string::npos);
    // The async form reports refusal through the operation itself, already done and failed with no
    // step taken.
    auto op = world.engine().LoadSceneAsync("Atlantis");
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(world.engine().activeScene()->name(), "Splash");
}

TEST_F(SceneTest, AsyncLoadHoldsActivationAndReportsProgress) {
    Engine& e = world.engine();
    // Three frames share the first 0.9 of progress: 0.9 / 3 = 0.3 after one step and 0.9 after
    // three. It then stays there while activation is withheld.
    e.SetAsyncLoadFrames(3);
    auto op = e.LoadSceneAsync("Level");
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        world.Step();
        progress.push_back(op->progress);
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(e.activeScene()->name(), "Splash");
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(e.activeScene()->name(), "Level");
}

TEST_F(SceneTest, TheNewScenesObjectsStartOnTheNextFrame) {
    world.engine().LoadScene("MainMenu");
    // Clearing after the request drops what the switch wrote. The exact list below has no
    // SplashThing line, so a load asked for between frames must replace the old scene before the
    // step's updates.
    Journal::Clear();
    world.Step();
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"MenuThing.Start", "MenuThing.Update"}));
}

}  // namespace
