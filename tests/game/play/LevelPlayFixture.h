#pragma once

// The level scene as the game builds it, for every test of a level and its play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/setup/EngineSetup.h"
#include "engine/ui/EventSystem.h"
#include "game/play/GameplayManager.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/TapPoints.h"

namespace play_tests {

// The one fixture for tests of a level: the level scene as the game builds it, on the real
// built-in pictures, headless on the simulated clock, with the game's tables seeded and every
// static of the play and the mini-games reset before and after.
class LevelSceneFixture : public PlayFixture {
protected:
    using GameplayManager = game::GameplayManager;
    using GV = game::GlobalVariables;

    // How a level scene is built: which picture, on what screen, on which random draw (the
    // engine's own when none), how long its first frame is and what runs before that frame.
    struct LevelScene {
        int location = 1;
        int width = 1920, height = 1080;
        std::optional<uint64_t> seed;
        double firstFrame = testing_support::TestWorld::kFrame;
        std::function<void()> beforeStart;
    };

    void SetUp() override {
        PlayFixture::SetUp();
        engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        engine::SdlImageDecoder::Install();
        ResetAll();
        Configure();
    }

    void TearDown() override {
        world.reset();
        ResetAll();
        engine::Resources::ResetRoot();
        PlayFixture::TearDown();
    }

    static void ResetAll() {
        GameplayManager::ResetStatics();
        game::MemoryGameManager::ResetStatics();
        game::MosaicGameManager::ResetStatics();
        game::LevelControler::instance = nullptr;
    }

    // The tables every level needs; a fixture adds what its tests lean on.
    virtual void Configure() {
        GV::state.configuration.hiddenObjectsByDifficulty = {6, 8, 10};
        GV::state.configuration.numberOfOfferedObjectsForSearching = 4;
        GV::state.configuration.basicPointsValue = 250;
        GV::state.selection.selectedWorld = 0;
        GV::state.selection.selectedLevel = 1;
        GV::state.levels.levelFlipes = {{0, 0, 0}};
        GV::state.levels.storyLevelXmls = {{"", "", ""}};
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0");
    }

    // Every mode's tutorial seen: a level starts without its card.
    static void NoTutorials() {
        for (int mode = 0; mode <= 9; ++mode) *GV::TutorialFlag(mode) = true;
    }

    // The level scene of a mode, built, its first frame stepped (the set-up has run).
    void BuildLevelScene(int mode, const LevelScene& how) {
        world.reset();
        ResetAll();
        GV::state.selection.gameMode = mode;
        GV::state.selection.locationIndex = how.location;
        world = std::make_unique<testing_support::TestWorld>();
        if (how.seed) world->engine().random().Seed(*how.seed);
        world->input().SetScreen(how.width, how.height);
        world->Build([&](engine::Scene& scene) {
            language = scene.CreateObject("LanguageManager")->AddComponent<game::LanguageManager>();
            game::LevelSceneBuilder::Build(scene);
        }, "Level");
        play = world->engine().FindFirst<GameplayManager>();
        if (how.beforeStart) how.beforeStart();
        world->Step(how.firstFrame);
        ASSERT_NE(play, nullptr);
    }

    // Steps on until the curtain has gone and the play runs, for `limit` seconds at the most.
    void RunToPlay(double limit) {
        while (!GameplayManager::gameStarted && Now() < limit) world->Step();
        ASSERT_TRUE(GameplayManager::gameStarted);
    }

    // The screen rectangle an element of a canvas covers.
    static engine::Rect ScreenRect(const engine::GameObject* o) {
        auto* rect = dynamic_cast<const engine::RectTransform*>(o->transform());
        const auto c = rect->GetWorldCorners();
        const engine::Canvas* canvas = rect->canvas();
        const engine::Vector2 a = canvas->WorldToScreenPoint(c[0]), b = canvas->WorldToScreenPoint(c[2]);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // Whether two rectangles share no more than an edge.
    static bool Apart(const engine::Rect& a, const engine::Rect& b) {
        return a.xMax() <= b.x + 0.5f || b.xMax() <= a.x + 0.5f || a.yMax() <= b.y + 0.5f || b.yMax() <= a.y + 0.5f;
    }
    double Now() const { return world->engine().time().time; }
    game::LevelControler& registry() { return *game::LevelControler::Instance(); }

    // The phone's back key, and the frames it takes to be read.
    void PressBack() {
        world->PressKey(engine::KeyCode::Escape);
        world->StepFrames(2);
    }

    GameplayManager* play = nullptr;
};

// A mode and its name, for tests that go through the modes whose scenes draw differently.
struct NamedMode {
    int mode;
    const char* name;
};
// Classic, and every mode whose level adds its own drawing: the light's shades, cameras drawing
// into textures, the split picture.
inline constexpr NamedMode kModesThatDrawApart[] = {{0, "Classic"},
                                                    {game::GameplayManager::kNightMode, "Night Mode"},
                                                    {game::GameplayManager::kMosaic, "Mosaic"},
                                                    {game::GameplayManager::kPictureParts, "Picture Parts"},
                                                    {game::GameplayManager::kFindTheDifference, "Find The Difference"}};

// The hidden-object play with its tables for points, bonus, hints and videos, and helpers to
// play it: wait for the curtain, find a spot of an object that a tap reaches, tap, press and
// drag, miss.
class LevelPlayFixture : public LevelSceneFixture {
protected:
    void Configure() override {
        LevelSceneFixture::Configure();
        GV::state.configuration.numberOfOfferedObjectsForSearching2 = 3;
        GV::state.configuration.numberOfOfferedObjectsForSearching3 = 3;
        GV::state.configuration.timeAttackModeTime = 95;
        GV::state.configuration.bonusTime = 3;
        GV::state.configuration.maxBonusMultiplier = 3;
        GV::state.configuration.hintCost = 10;
        GV::state.configuration.hintCountDownTime = 8;
        GV::state.configuration.coinsForWatchedVideo = 20;
        NoTutorials();
    }

    // The level scene of a mode, set up, curtain still down.
    // `beforeStart` runs once the scene is built, before its first frame starts the set-up.
    void BuildLevel(int mode, int location = 1, const std::function<void()>& beforeStart = {}) {
        LevelScene how;
        how.location = location;
        how.beforeStart = beforeStart;
        BuildLevelScene(mode, how);
    }

    // The same, and on until the curtain has gone and the play runs.
    void StartPlay(int mode, int location = 1) {
        LevelScene how;
        how.location = location;
        StartPlay(mode, how);
    }
    void StartPlay(int mode, const LevelScene& how) {
        BuildLevelScene(mode, how);
        if (!play || HasFatalFailure()) return;
        RunToPlay(4);
    }

    game::MenuManager& menus() { return *registry().menuManager; }

    static engine::GameObject* ColliderObject(const game::ObjectProperties* o) {
        return o->gameObject()->Find(game::ObjectProperties::kObjectSpritePath);
    }
    engine::GameObject* TapColliderOf(const game::ObjectProperties* o) const { return play_tests::TapColliderOf(*play, *o); }

    // A screen point over the object's collider that no interface covers and whose tap reaches
    // this object first; none when the object shows nowhere free.
    std::optional<engine::Vector2> TapPointFor(const game::ObjectProperties* o, engine::Camera* camera = nullptr,
                                               bool interfaceCounts = true) {
        return TapPointOn(*play, *o, camera, interfaceCounts);
    }

    // A press at `at`, held `holdSeconds`, moved by `drag` pixels on the way, released.
    void Press(engine::Vector2 at, double holdSeconds = 0.1, engine::Vector2 drag = {}) {
        world->input().PointerDown(at);
        world->Step();
        const int frames = std::max(1, static_cast<int>(holdSeconds / testing_support::TestWorld::kFrame + 0.5) - 1);
        // Out to the full drag by the middle frame and back to the press point by the last one.
        const int peak = std::max(1, frames / 2);
        for (int f = 1; f <= frames; ++f) {
            const float k = f <= peak ? static_cast<float>(f) / static_cast<float>(peak)
                                      : static_cast<float>(frames - f) / static_cast<float>(std::max(1, frames - peak));
            world->input().PointerMove({at.x + drag.x * k, at.y + drag.y * k});
            world->Step();
        }
        world->input().PointerUp();
        world->Step();
    }

    // The screen point at the middle of an element of the interface canvas.
    static engine::Vector2 ScreenOf(const engine::GameObject* o) {
        auto* rect = dynamic_cast<engine::RectTransform*>(o->transform());
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return o->transform()->position().xy();
        const auto c = rect->GetWorldCorners();
        return canvas->WorldToScreenPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    }

    // The player's hint: a tap on the hint button, held `holdSeconds`.
    void TapHint(double holdSeconds = 0.1) { Press(ScreenOf(registry().hintButton->gameObject()), holdSeconds); }

    // How long a quick tap takes from the press to the frame its button acts in.
    static constexpr double kQuickTapSeconds = 3 * testing_support::TestWorld::kFrame;

    // The player's pause: a quick tap on the pause button; and the pause pop-up's continue.
    void TapPause() { Press(ScreenOf(registry().pauseButton.get()), 0); }
    void TapContinue() { Press(ScreenOf(registry().continueButtonHolder.get()), 0); }
    // A quick tap on the part of the pause pop-up at `path` (its home, replay, sound and music).
    void TapOnPausePanel(const std::string& path) {
        engine::GameObject* o = registry().pausePanel->FindDeep(path);
        ASSERT_NE(o, nullptr) << path;
        Press(ScreenOf(o), 0);
    }

    // The first object on offer that a tap can reach; none when none shows (the level offers
    // only objects a player can see, so a test fails there).
    const game::ObjectProperties* FirstTappable(bool interfaceCounts = true) {
        for (const auto& o : play->currentHiddenObjects)
            if (o && TapPointFor(o.get(), nullptr, interfaceCounts)) return o.get();
        return nullptr;
    }

    // A tap on the object; false when no free spot of it could be found.
    bool TapObject(const game::ObjectProperties* o) {
        const auto at = TapPointFor(o);
        if (!at) return false;
        Press(*at);
        return true;
    }

    // A tap on the first object on offer that shows where a tap reaches it, held `holdSeconds`;
    // the object tapped, none when no object on offer shows.
    const game::ObjectProperties* TapFirstShowing(double holdSeconds = 0.1) {
        for (const auto& o : play->currentHiddenObjects)
            if (const auto at = o ? TapPointFor(o.get()) : std::nullopt) {
                // The find changes the list under the loop.
                const game::ObjectProperties* target = o.get();
                Press(*at, holdSeconds);
                return target;
            }
        return nullptr;
    }

    // Every object on offer found, one after another `secondsBetween` apart (quick taps when 0),
    // each by a tap where it shows; false when one showed nowhere a tap reaches or its tap did
    // not find it.
    bool FindAllByTaps(double secondsBetween = 0.4) {
        for (int guard = 0; guard < 60 && !play->currentHiddenObjects.empty(); ++guard) {
            if (secondsBetween > 0) world->StepSeconds(secondsBetween);
            const game::ObjectProperties* target = TapFirstShowing(secondsBetween > 0 ? 0.1 : 0);
            if (!target || Offered(target)) return false;
        }
        return play->currentHiddenObjects.empty();
    }

    // A spot of the picture where a tap finds nothing.
    std::optional<engine::Vector2> EmptySpot() { return MissPointOn(*play); }

    // The player's miss: a tap on the picture where no object takes it; quick, or held as a
    // player's finger rests.
    void Miss(double holdSeconds = 0.1) {
        const auto at = EmptySpot();
        ASSERT_TRUE(at);
        Press(*at, holdSeconds);
    }
    void QuickMiss() { Miss(0); }

    bool Offered(const game::ObjectProperties* o) const {
        return std::any_of(play->currentHiddenObjects.begin(), play->currentHiddenObjects.end(),
                           [o](const auto& c) { return c.get() == o; });
    }
};

}  // namespace play_tests
