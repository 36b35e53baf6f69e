/*
 * Sends the application away and back, then lets game time pass, to check when the loading cover
 * is shown and which notices the plug-in gets about it. The cover has to be armed before a pause
 * can show it; tests arm it through the static flag, a posted message or the Preload hand-over.
 * Recorded requests are cleared ahead of the step under test, so that start-up traffic does not
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/menu/Preload.h"
#include "tests/game/state/ScreensFixture.h"

using game::FakeLoading;
using namespace screens_state_tests;

namespace {

class FakeLoadingTest : public ScreensFixture {
protected:
    FakeLoading& cover() { return *FakeLoading::Instance(); }
    // A whole trip away with no frame in between, so a cover seen afterwards has survived the
    // return as well as the pause.
    void Pause() {
        world().engine().ApplicationPause(true);
        world().engine().ApplicationPause(false);
    }
    // Counts from the last ClearRequests on.
    int Notices(const std::string& method) { return plugin().CountOf(method); }
};

TEST_F(FakeLoadingTest, NoCoverBeforeTheSplashHasLedOn) {
    Start();
    ASSERT_TRUE(cover().Cover());
    plugin().ClearRequests();
    Pause();
    Frames(2);
    EXPECT_FALSE(cover().CoverShown());
    EXPECT_TRUE(plugin().requests().empty());
}

TEST_F(FakeLoadingTest, TheCoverStaysEightSecondsOfGameTimeAfterTheLastTripAway) {
    StartAtMenu();
    FakeLoading::showFakeLoading = true;
    plugin().ClearRequests();
    Pause();
    EXPECT_TRUE(cover().CoverShown());
    EXPECT_EQ(Notices("CMSLoadingStarted"), 1);
    Seconds(5);
    Pause();
    EXPECT_EQ(Notices("CMSLoadingStarted"), 2);
    // By now 12.9 seconds have passed since the first pause but only 7.9 since the second. The
    // further 0.2 brings that to 8.1, just past the eight.
    Seconds(7.9);
    EXPECT_TRUE(cover().CoverShown()) << "coming back does not hide it; the second pause restarted its time";
    EXPECT_EQ(Notices("CMSLoadingHidden"), 0);
    Seconds(0.2);
    EXPECT_FALSE(cover().CoverShown());
    EXPECT_EQ(Notices("CMSLoadingHidden"), 1);
    // A removal left over from the first pause would show up here as a second notice.
    Seconds(10);
    EXPECT_EQ(Notices("CMSLoadingHidden"), 1);
}

TEST_F(FakeLoadingTest, AFrozenClockHoldsTheCoverUp) {
    StartAtMenu();
    FakeLoading::showFakeLoading = true;
    Pause();
    world().PostMessage("KestrovaCMS", "RegulateMusic", "off");
    // Far more than eight seconds, yet none of them count while the clock stands still.
    Seconds(20);
    EXPECT_TRUE(cover().CoverShown());
    world().PostMessage("KestrovaCMS", "RegulateMusic", "on");
    Seconds(8.1);
    EXPECT_FALSE(cover().CoverShown());
}

TEST_F(FakeLoadingTest, SetShowFakeLoadingArmsOrTakesTheCoverDownAtOnce) {
    StartAtMenu();
    plugin().ClearRequests();
    world().PostMessage("FakeLoading", "SetShowFakeLoading", "");
    Frames(1);
    EXPECT_TRUE(FakeLoading::showFakeLoading);
    EXPECT_TRUE(plugin().requests().empty()) << "arming alone tells nobody";
    Pause();
    ASSERT_TRUE(cover().CoverShown());
    plugin().ClearRequests();
    // The same method that armed the cover above takes it down when it is showing. It is called
    // directly, so the result can be checked without a frame.
    cover().SetShowFakeLoading();
    EXPECT_FALSE(cover().CoverShown());
    EXPECT_EQ(plugin().methods(), std::vector<std::string>{"CMSLoadingHidden"});
    // Runs past the eight seconds the pause had started, where a removal still pending would send
    // a second notice.
    Seconds(9);
    EXPECT_EQ(Notices("CMSLoadingHidden"), 1) << "the pending removal went with it";
}

TEST_F(FakeLoadingTest, TheSplashHandOverArmsTheCover) {
    Start();
    // The object's name matters: the message on the next line is addressed to "Preload".
    world().engine().activeScene()->CreateObject("Preload")->AddComponent<game::Preload>();
    world().PostMessage("Preload", "LoadSceneSetFakeLoading", "");
    Frames(3);
    ASSERT_EQ(Scene(), "MainMenu");
    plugin().ClearRequests();
    Pause();
    EXPECT_TRUE(cover().CoverShown());
    EXPECT_EQ(Notices("CMSLoadingStarted"), 1);
}

TEST_F(FakeLoadingTest, TheElementsStandOneUnitInFrontOfEachScenesCamera) {
    StartAtMenu();
    engine::GameObject* c = cover().Cover();
    EXPECT_EQ(c->GetChild(0)->transform()->position(), (engine::Vector3{0, 0, -9}));
    EXPECT_EQ(c->GetChild(1)->transform()->position(), (engine::Vector3{0, 0, -9}));

    // A scene whose first element is already in place leaves both elements alone.
    c->GetChild(0)->transform()->SetPosition({3, 4, -9});
    c->GetChild(1)->transform()->SetPosition({5, 6, 7});
    Go("LoadingScene");
    Go("MainMenu");
    EXPECT_EQ(c->GetChild(0)->transform()->position(), (engine::Vector3{3, 4, -9}));
    EXPECT_EQ(c->GetChild(1)->transform()->position(), (engine::Vector3{5, 6, 7}));

    // A camera elsewhere moves both.
    world().AddScene("Far", [](engine::Scene& s) {
        engine::GameObject* camera = s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({2, 1, -30});
        camera->AddComponent<engine::Camera>();
    });
    world().LoadScene("Far");
    world().Step();
    // Only the camera's depth is followed, -30 + 1 = -29; its x of 2 and y of 1 are ignored, and
    // the positions set by hand above are overwritten.
    EXPECT_EQ(c->GetChild(0)->transform()->position(), (engine::Vector3{0, 0, -29}));
    EXPECT_EQ(c->GetChild(1)->transform()->position(), (engine::Vector3{0, 0, -29}));
}

}  // namespace
