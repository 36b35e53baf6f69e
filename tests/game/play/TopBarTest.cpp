#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "game/play/GameplayManager.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "tests/game/play/LevelPlayFixture.h"

namespace {

using game::GameplayManager;
using play_tests::LevelPlayFixture;

// The row along the top of a level: the pause button, the bonus bar, the mode's plate or the
// time-attack clock. On every screen shape the game supports they lie apart and on screen, the
// bar keeps its 16:9 place and, full, fills its frame, and the pause button takes its tap.
class TopBarTest : public LevelPlayFixture {
protected:
    bool PausePanelUp() {
        return menus().popupOpened && menus().currentPopUpMenu &&
               menus().currentPopUpMenu->gameObject() == registry().pausePanel.get();
    }
};

struct Shape {
    int width, height;
    const char* what;
};

constexpr Shape kShapes[] = {{1920, 1080, "16:9"}, {1280, 720, "16:9 small"}, {1280, 800, "16:10"},
                             {1024, 768, "4:3"},   {1440, 1080, "4:3 tall"},  {2560, 1080, "21:9"}};

TEST_F(TopBarTest, ThePauseButtonTheBarAndTheClockLieApartOnEveryScreen) {
    for (const int mode : {0, GameplayManager::kTimeAttack}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(shape.what) + (mode ? ", Time Attack" : ", Classic"));
            LevelScene how;
            how.width = shape.width;
            how.height = shape.height;
            StartPlay(mode, how);
            if (HasFatalFailure()) return;
            world->StepSeconds(0.5);
            game::LevelControler& r = registry();
            engine::GameObject* plate =
                mode ? world->engine().Find(GameplayManager::kTimeAttackClockPath) : r.timerHolder.get();
            ASSERT_TRUE(plate && plate->activeInHierarchy());
            ASSERT_TRUE(r.pauseButton->activeInHierarchy());
            const engine::Rect pause = ScreenRect(r.pauseButton.get());
            const engine::Rect bar = ScreenRect(r.bonusProgressHolder.get());
            const engine::Rect clock = ScreenRect(plate);
            for (const engine::Rect& e : {pause, bar, clock})
                EXPECT_TRUE(e.x >= -0.5f && e.y >= -0.5f && e.xMax() <= shape.width + 0.5f &&
                            e.yMax() <= shape.height + 0.5f);
            EXPECT_TRUE(Apart(pause, bar)) << "the bar lies over the pause button";
            EXPECT_TRUE(Apart(bar, clock)) << "the bar lies over the clock";
            EXPECT_GT(bar.width, 0.3f * static_cast<float>(shape.width));
            if (shape.width * 9 == shape.height * 16) {
                // At 16:9 the bar keeps its place: 1,340 of 1,920 wide, from 260.
                const float k = static_cast<float>(shape.width) / 1920.0f;
                EXPECT_NEAR(bar.width, 1340 * k, 1.0f);
                EXPECT_NEAR(bar.x, 260 * k, 1.0f);
            }
            // A find opens the bonus window: the bar, full, fills its frame and no more.
            ASSERT_NE(TapFirstShowing(), nullptr);
            world->StepFrames(3);
            const engine::Rect fill = ScreenRect(r.bonusPointsTimeBar->gameObject());
            EXPECT_GT(fill.width, 0.9f * bar.width);
            EXPECT_LE(fill.xMax(), bar.xMax() + 0.5f) << "the full bar runs past its frame";
            EXPECT_GE(fill.x, bar.x - 0.5f);
            TapPause();
            EXPECT_TRUE(PausePanelUp());
        }
    }
}

}  // namespace
