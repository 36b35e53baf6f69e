#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "tests/game/play/LevelPlayFixture.h"

namespace play_tests {

// The level scene of a mini-game mode on the built-in first picture, built as the game builds
// it, on a 1920 x 1080 screen unless told otherwise, played with scripted pointer input.
class MiniGameFixture : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        // What the game installs with its scenes: the fades of whole groups among them.
        game::ScreenAnimations::Install();
    }

    void Configure() override {
        LevelSceneFixture::Configure();
        GV::state.tutorials.tutorialCompletedMosaicGame = true;
        GV::state.tutorials.tutorialCompletedMemoryGame = true;
    }

    // The selected level (1) plays at this object-count difficulty.
    static void SetDifficulty(int d) {
        engine::PlayerPrefs::SetString("Difficulties_World0", "0," + std::to_string(d) + ",0");
    }

    // Builds the level scene and steps its first frame (the set-up has run).
    void StartLevelScene(int mode, uint64_t seed = 7, int width = 1920, int height = 1080,
                         double firstFrame = testing_support::TestWorld::kFrame) {
        LevelScene how;
        how.width = width;
        how.height = height;
        how.seed = seed;
        how.firstFrame = firstFrame;
        BuildLevelScene(mode, how);
    }

    // The screen point over an element of the overlay canvas (its world point is its pixel).
    static engine::Vector2 ScreenOf(const engine::GameObject* o) {
        const engine::Vector3 p = o->transform()->position();
        return {p.x, p.y};
    }

    // What a game table must show: every piece whole on the screen and clear of the pause and
    // hint buttons.
    void ExpectOnScreenAndClearOfTheButtons(const std::vector<const engine::GameObject*>& pieces, engine::Vector2 screen) {
        game::LevelControler* r = game::LevelControler::Instance();
        const engine::Rect pause = ScreenRect(r->pauseButton.get());
        const engine::Rect hint = ScreenRect(r->hintButton->gameObject());
        for (const engine::GameObject* o : pieces) {
            const engine::Rect a = ScreenRect(o);
            EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.xMax() <= screen.x + 0.5f && a.yMax() <= screen.y + 0.5f) << o->name();
            EXPECT_TRUE(Apart(a, pause)) << o->name() << " under the pause button";
            EXPECT_TRUE(Apart(a, hint)) << o->name() << " under the hint button";
        }
    }

    // A quick press and release where the pointer is put.
    void Tap(engine::Vector2 at) {
        world->input().PointerDown(at);
        world->Step();
        world->input().PointerUp();
        world->Step();
    }

    // The player's hint: a tap on the hint button.
    void TapHint() { Tap(ScreenOf(game::LevelControler::Instance()->hintButton->gameObject())); }

};

}  // namespace play_tests
