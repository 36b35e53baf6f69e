// The tutorials on the real level scene, headless on the simulated clock: what makes one due, its
// texts and their typing, continue and skip, every mode's steps driven by the input each asks
// for (real taps on the screen, the hint button, pinches and drags), the hand-back and the level
// played on to its results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/render/Text.h"
#include "engine/text/Utf8.h"
#include "game/play/CardScript.h"
#include "game/play/FlashLightControler.h"
#include "game/play/MemoryGameManager.h"
#include "game/play/MosaicGameManager.h"
#include "game/play/MosaicPartScript.h"
#include "game/state/LanguageManager.h"
#include "game/tutorial/CameraZoom_Tut.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/play/LevelCameraFixture.h"
#include "tests/game/play/LevelPlayFixture.h"

using engine::TouchPhase;
using engine::Vector2;
using game::GameplayManager;
using game::ObjectProperties;
using game::TutorialManager;
using namespace play_tests;

namespace {

// The modes' first text of the English table, as the pop-up must show them.
const char* const kEnglishFirstWords[] = {"Welcome", "Time attack", "Picture Search", "Silhouettes", "Scrambled",
                                          "Night Mode", "Picture Parts", "Find The Difference", "Mosaic", "Memory"};

// Builds a real level with its tutorial due and walks it by queued touches and presses, one
// simulated frame at a time. Tests follow progress through currentStep, so each helper leaves the
// tutorial at a known step. The tutorial pointer is a plain one: the overlay is destroyed about a
// second after the hand-back, so a test that runs on past that must clear the pointer or stop
// using it.
class TutorialTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // The tutorial's static state outlives a level and would leak from one test into the next,
        // so it is reset on both sides of each test, after the base fixture has done its part.
        TutorialManager::ResetStatics();
    }
    void TearDown() override {
        LevelPlayFixture::TearDown();
        TutorialManager::ResetStatics();
    }
    void Configure() override {
        LevelPlayFixture::Configure();
        // Enough coins for a paid hint, so that a test can tell a paid hint from a free one by the
        // balance.
        GV::state.progress.coins = 1000;
    }

    // The level of a mode with its tutorial due, in a language, up to its first text shown whole.
    void Open(int mode, const std::string& language = "en") {
        *GV::TutorialFlag(mode) = false;
        // The mode's flag is cleared before this call because the level decides while it is being
        // built whether a tutorial is due.
        BuildLevel(mode, 1, [&] { game::LanguageManager::selectedLanguage = language; });
        ASSERT_TRUE(play->tutorialObject);
        tutorial = play->tutorialObject->gameObject()->GetComponent<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        // The wait is bounded, so a text that never becomes whole fails the assertion below
        // instead of hanging the test.
        for (int i = 0; i < 900 && !tutorial->canTapToContinue; ++i) world->Step();
        ASSERT_TRUE(tutorial->canTapToContinue);
    }

    engine::GameObject* ContinueButton() const {
        return tutorial->gameObject()->Find("TutorialHolder/CharacterPopUpHolder/BubbleHolder/YesButtonHolder/Button");
    }
    engine::GameObject* SkipButton() const {
        return tutorial->gameObject()->Find("TutorialHolder/CharacterPopUpHolder/NoButtonHolder/Button");
    }
    // Empty as well when there is no text component, so a test can call it before the pop-up is
    // up.
    std::string Shown() const { return tutorial->textTutorial ? tutorial->textTutorial->text() : ""; }

    // Waits for the text to be whole, then presses continue where it shows.
    void Continue() {
        // A failed ASSERT leaves this helper only, not the test that called it. That is why
        // callers check currentStep again after a Continue.
        ASSERT_TRUE(tutorial);
        // The wait matters because a press on a text still being typed only completes it and does
        // not move to the next step.
        for (int i = 0; i < 900 && !tutorial->canTapToContinue; ++i) world->Step();
        ASSERT_TRUE(tutorial->canTapToContinue) << "step " << tutorial->currentStep;
        ASSERT_TRUE(ContinueButton()->activeInHierarchy());
        Press(ScreenOf(ContinueButton()));
    }

    // A cleared pointer counts as handed back, so this can still be asked once the overlay is
    // gone.
    bool HandedBack() const { return !tutorial || tutorial->handedBack(); }

    // Steps until the step makes an object tappable.
    void WaitTappable() {
        // After a step begins there is a stretch in which the mask is still moving and objects
        // take no tap; a tap sent then would be lost.
        for (int i = 0; i < 600 && tutorial && !tutorial->canClickOnObjects; ++i) world->Step();
        ASSERT_TRUE(tutorial && tutorial->canClickOnObjects) << "step " << tutorial->currentStep;
    }

    // The mask's hole, on the screen, holds the point.
    bool InHole(Vector2 screen) const {
        engine::GameObject* hole = tutorial->gameObject()->Find("MaskHoleHolder/MaskHole");
        auto* rect = hole ? dynamic_cast<engine::RectTransform*>(hole->transform()) : nullptr;
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        // No hole, no canvas or a hidden hole all answer false, so a true result also proves that
        // the mask is showing.
        if (!canvas || !hole->activeInHierarchy()) return false;
        const auto c = rect->GetWorldCorners();
        // Corners 0 and 2 are opposite ones, taken as the low and the high end of the hole. They
        // are brought from the canvas to screen pixels so that they compare with tap positions.
        const Vector2 lo = canvas->WorldToScreenPoint(c[0]), hi = canvas->WorldToScreenPoint(c[2]);
        return screen.x >= lo.x && screen.x <= hi.x && screen.y >= lo.y && screen.y <= hi.y;
    }

    // Plays one entry per frame, since the gesture code reads positions and movement frame by
    // frame. The extra step at the end is a frame without touches, in which the release can take
    // effect.
    void Touches(const std::vector<TouchFrame>& frames) {
        for (const TouchFrame& f : frames) {
            world->input().QueueTouches(f);
            world->Step();
        }
        world->Step();
    }
    // Two fingers about the screen's middle, their distance changed by `step` pixels a frame for
    // ten frames: spreading for a positive step, closing for a negative one.
    void PinchBy(float step) {
        std::vector<TouchFrame> frames;
        float d = 400;
        // Each finger moves by half the change, in opposite directions, so the middle stays at x
        // 960. Starting 400 pixels apart, a step of 30 ends at 700 and one of -30 at 100.
        auto pair = [&](float dist, float moved, TouchPhase phase) {
            return TouchFrame{Finger(0, {960 - dist / 2, 540}, phase, {-moved / 2, 0}),
                              Finger(1, {960 + dist / 2, 540}, phase, {moved / 2, 0})};
        };
        frames.push_back(pair(d, 0, TouchPhase::Began));
        for (int i = 0; i < 10; ++i) {
            d += step;
            frames.push_back(pair(d, step, TouchPhase::Moved));
        }
        frames.push_back(pair(d, 0, TouchPhase::Ended));
        Touches(frames);
    }
    // One finger from the middle of the screen. A step of {-12, 0} taken 10 times ends at x 840,
    // 120 pixels to the left. Every Moved frame carries its own movement as well as its position.
    void DragBy(Vector2 step, int steps) {
        std::vector<TouchFrame> frames{{Finger(0, {960, 540}, TouchPhase::Began)}};
        Vector2 at{960, 540};
        for (int i = 0; i < steps; ++i) {
            at += step;
            frames.push_back({Finger(0, at, TouchPhase::Moved, step)});
        }
        frames.push_back({Finger(0, at, TouchPhase::Ended)});
        Touches(frames);
    }

    // Plays the rest of a hidden-object level by taps to its results panel.
    void PlayOnToResults() {
        ASSERT_TRUE(GameplayManager::gameStarted);
        // One object is found per round. The limit of 80 rounds stops a level whose list does not
        // shrink, and the gameOverCalled check below then fails.
        for (int guard = 0; guard < 80 && !play->currentHiddenObjects.empty(); ++guard) {
            world->StepSeconds(0.4);
            const ObjectProperties* target = nullptr;
            // In Night Mode the object to tap is the one the level's hint picks, with time for the
            // hint to arrive; in the other modes the first object that can be tapped will do.
            if (play->gameMode == GameplayManager::kNightMode) {
                TapHint();
                world->StepSeconds(1.5);
                target = play->hintedGameObject.get();
            } else {
                target = FirstTappable();
            }
            ASSERT_TRUE(target && TapObject(target));
        }
        EXPECT_TRUE(play->gameOverCalled());
        // The end of the game is called at the last find, but the results panel needs a moment
        // before it is up.
        world->StepSeconds(1.5);
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }

    // The Classic tutorial played by its real input up to the start of `step` (2 to 12).
    void ClassicTo(int step, const std::string& language = "en") {
        Open(0, language);
        // True once the wanted step is reached, by this helper's own count or by the tutorial's.
        // For step 7 the checks for 3 to 6 let the play go on, and the check for 7 returns before
        // the first pinch. The second test matters when the tutorial runs ahead of the script
        // below: no further input is sent.
        auto at = [&](int s) { return tutorial->currentStep >= step || s >= step; };
        Continue();  // 1: the first text
        if (at(2)) return;
        WaitTappable();
        ASSERT_TRUE(TapObject(play->currentHiddenObjects[0].get()));
        if (at(3)) return;
        Continue();
        if (at(4)) return;
        world->StepSeconds(1.0);
        TapHint();
        if (at(5)) return;
        WaitTappable();
        // The hint chooses its object itself, so the index is read only after the hint has been
        // pressed and the object has become tappable.
        ASSERT_TRUE(TapObject(play->currentHiddenObjects[static_cast<size_t>(tutorial->hintedObjectIndex)].get()));
        if (at(6)) return;
        Continue();
        if (at(7)) return;
        // The camera steps ignore gestures in their first second, so each gesture below is
        // preceded by a full second.
        world->StepSeconds(1.0);
        PinchBy(30);
        // A pinch does not end its step in the same frame; the zoom it starts has to run first.
        world->StepSeconds(0.7);
        if (at(8)) return;
        Continue();
        if (at(9)) return;
        world->StepSeconds(1.0);
        DragBy({-12, 0}, 10);
        if (at(10)) return;
        Continue();
        if (at(11)) return;
        world->StepSeconds(1.0);
        PinchBy(-30);
        world->StepSeconds(0.7);
    }

    TutorialManager* tutorial = nullptr;
};

// ---------------------------------------------------------------- due, texts, typing

TEST_F(TutorialTest, DueOnlyForAModeWhoseFlagIsClearAndWithNoStoryPending) {
    struct Case {
        int mode;
        bool flag;
        bool story;
        bool made;
    };
    // A row expects a tutorial only when both its flag and its story are false. Mode 0 and mode 9
    // appear with a pending story to show that a clear flag alone is not enough.
    const Case cases[] = {{0, false, false, true},  {0, true, false, false}, {0, false, true, false},
                          {5, false, false, true},  {6, false, false, true}, {7, true, false, false},
                          {8, false, false, true},  {9, false, false, true}, {9, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        *GV::TutorialFlag(c.mode) = c.flag;
        // Only the middle cell changes between cases: a script name there makes a story pending,
        // an empty one does not.
        GV::state.levels.storyLevelXmls = {{"", c.story ? "scene_0001.xml" : "", ""}};
        BuildLevel(c.mode);
        EXPECT_EQ(static_cast<bool>(play->tutorialObject), c.made);
        *GV::TutorialFlag(c.mode) = true;
    }
    EXPECT_FALSE(TutorialManager::Due(GameplayManager::kStory, false));
    // Story mode has no flag to point to, so code that writes through TutorialFlag must not be
    // given this mode.
    EXPECT_EQ(GV::TutorialFlag(GameplayManager::kStory), nullptr);
}

TEST_F(TutorialTest, EachModeTakesItsOwnSliceOfTheTextTable) {
    // Each text names its own index, so a slice that starts one too early or too late shows at
    // once. The slices run on without gaps: 6 texts, four times 1, then 3, 1, 1, 3 and 3, which
    // makes 21.
    std::vector<std::string> table;
    for (int i = 0; i < 21; ++i) table.push_back("t" + std::to_string(i));
    const std::vector<std::vector<std::string>> expected = {
        {"t0", "t1", "t2", "t3", "t4", "t5"}, {"t6"}, {"t7"}, {"t8"}, {"t9"}, {"t10", "t11", "t12"}, {"t13"}, {"t14"},
        {"t15", "t16", "t17"}, {"t18", "t19", "t20"}};
    for (int mode = 0; mode < 10; ++mode) EXPECT_EQ(TutorialManager::TextsOfMode(table, mode), expected[mode]) << mode;
    // A short table: what it lacks reads empty.
    EXPECT_EQ(TutorialManager::TextsOfMode({"a", "b"}, 9), (std::vector<std::string>{"", "", ""}));
    // A mode past the last one gets no texts at all, unlike a known mode with a short table, which
    // gets blanks.
    EXPECT_TRUE(TutorialManager::TextsOfMode(table, 10).empty());
}

TEST_F(TutorialTest, AMissingOrBrokenTableFallsBackToEnglish) {
    const auto dir = std::filesystem::temp_directory_path() / "seekscape-tutorial-texts";
    std::filesystem::create_directories(dir / "Languages/Tutorials");
    std::ofstream(dir / "Languages/Tutorials/Tutorials_en.json") << R"({"xml":["A","B"]})";
    // Three ways to have no usable table: here the value is no list, in German one element is no
    // string, and for xx there is no file. A single bad element discards the whole table, so the
    // "x" of the German one is not kept.
    std::ofstream(dir / "Languages/Tutorials/Tutorials_fr.json") << R"({"xml":"not a list"})";
    std::ofstream(dir / "Languages/Tutorials/Tutorials_de.json") << R"({"xml":["x", 3]})";
    engine::Resources::SetRoot(dir);
    for (const char* language : {"fr", "de", "xx"})
        EXPECT_EQ(TutorialManager::LoadTextTable(language), (std::vector<std::string>{"A", "B"})) << language;
    std::filesystem::remove(dir / "Languages/Tutorials/Tutorials_en.json");
    // With the English table gone as well there is nothing to fall back to, and the result is an
    // empty list rather than a failure.
    EXPECT_TRUE(TutorialManager::LoadTextTable("fr").empty());
    // The resource root is shared by the whole process, so it goes back to the real assets before
    // the temporary folder is deleted.
    engine::Resources::SetRoot(std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets");
    std::filesystem::remove_all(dir);
}

TEST_F(TutorialTest, TextsAreTypedByCodePoint) {
    // The count is in characters and the result in bytes: two Cyrillic letters take 2 bytes each,
    // which makes 4. The next line mixes widths of 1, 2, 3 and 4 bytes for a cut at byte 10, and a
    // count beyond the end gives the whole length.
    EXPECT_EQ(TutorialManager::TypedLength("Привет", 2), 4u);
    EXPECT_EQ(TutorialManager::TypedLength("aü€😀b", 4), 1u + 2 + 3 + 4);
    EXPECT_EQ(TutorialManager::TypedLength("ab", 9), 2u);
    // On the level, in Russian: every typed prefix is whole UTF-8, and the text ends as the table has it.
    *GV::TutorialFlag(3) = false;
    BuildLevel(3, 1, [] { game::LanguageManager::selectedLanguage = "ru"; });
    tutorial = play->tutorialObject->gameObject()->GetComponent<TutorialManager>();
    // Index 8 is the one text of mode 3 in the table.
    const std::string whole = TutorialManager::LoadTextTable("ru")[8];
    bool sawPart = false;
    for (int i = 0; i < 900 && !tutorial->canTapToContinue; ++i) {
        world->Step();
        ASSERT_TRUE(engine::IsValidUtf8(Shown()));
        // Proves that a half-typed text was seen at all. Without it the check for valid UTF-8
        // would pass on empty and finished texts alone.
        sawPart = sawPart || (!Shown().empty() && Shown() != whole);
    }
    EXPECT_TRUE(sawPart);
    EXPECT_EQ(Shown(), whole);
}

TEST_F(TutorialTest, TypingTakesHalfASecondAndTwoHundredthsPerCharacter) {
    *GV::TutorialFlag(1) = false;
    BuildLevel(1);
    tutorial = play->tutorialObject->gameObject()->GetComponent<TutorialManager>();
    const std::string text = TutorialManager::LoadTextTable("en")[6];
    // Counted in code points because typing goes by character; a byte count would expect too long
    // a wait for any text with accents.
    const double n = static_cast<double>(engine::CodePointCount(text));
    while (!GameplayManager::gameplayManager || Now() < GameplayManager::kCurtainSeconds) world->Step();
    const double shown = Now();
    // Checks a tenth of a second before the expected end and, after the next wait, a tenth after
    // it. For 100 characters the end is at 0.2 + 0.5 + 2.0 = 2.7 seconds, so the text must be
    // unfinished at 2.6 and whole at 2.8.
    world->StepSeconds(0.2 + 0.5 + n * 0.02 - 0.1);
    EXPECT_FALSE(tutorial->canTapToContinue);
    EXPECT_NE(Shown(), text);
    world->StepSeconds(0.2);
    EXPECT_TRUE(tutorial->canTapToContinue) << Now() - shown;
    EXPECT_EQ(Shown(), text);
}

TEST_F(TutorialTest, ContinueShowsTheWholeTextFirstAndThenMovesOn) {
    *GV::TutorialFlag(0) = false;
    BuildLevel(0);
    tutorial = play->tutorialObject->gameObject()->GetComponent<TutorialManager>();
    world->StepSeconds(GameplayManager::kCurtainSeconds + 0.9);
    // The test depends on pressing while the text is still being typed, so this is asserted before
    // the first press.
    ASSERT_FALSE(tutorial->canTapToContinue);
    Press(ScreenOf(ContinueButton()));
    world->StepFrames(2);
    EXPECT_TRUE(tutorial->canTapToContinue);
    EXPECT_EQ(Shown(), TutorialManager::LoadTextTable("en")[0]);
    EXPECT_EQ(tutorial->currentStep, 1);
    Press(ScreenOf(ContinueButton()));
    EXPECT_EQ(tutorial->currentStep, 2);
}

TEST_F(TutorialTest, SkipEndsAtOnceHandsBackUnchangedAndIsStored) {
    Open(0);
    // A copy, so that the list can be compared after the skip: skipping must neither take an
    // object nor reorder the list.
    const auto offered = play->currentHiddenObjects;
    Press(ScreenOf(SkipButton()));
    // Checked with no further waiting, because the hand-back belongs to the skip itself and only
    // the overlay's removal comes later.
    EXPECT_TRUE(tutorial->handedBack());
    EXPECT_TRUE(GV::state.tutorials.tutorialCompletedRegular);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("TutorialCompletedRegular"));
    EXPECT_TRUE(GameplayManager::gameStarted);
    EXPECT_EQ(play->currentHiddenObjects, offered);
    EXPECT_EQ(play->score, 0);
    // The tutorial lets just its own target be tapped, so every object on offer has to be tappable
    // again once the level takes over.
    for (const auto& o : offered) EXPECT_TRUE(ColliderObject(o.get())->GetComponent<engine::BoxCollider2D>()->enabled());
    world->StepSeconds(1.2);
    EXPECT_FALSE(play->tutorialObject) << "the overlay goes a second later";
    // The level's hint button is the level's again: it pays.
    const int coins = GV::state.progress.coins;
    TapHint();
    EXPECT_LT(GV::state.progress.coins, coins);
    // A second play of the mode has no tutorial.
    BuildLevel(0);
    EXPECT_FALSE(play->tutorialObject);
}

// ---------------------------------------------------------------- the modes, played through

TEST_F(TutorialTest, ClassicTeachesFindHintAndTheCameraThenThePlayGoesOn) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // Two tutorials run within one test, so the static state is reset between them and not
        // only in SetUp and TearDown.
        TutorialManager::ResetStatics();
        Open(0, language);
        EXPECT_EQ(Shown(), TutorialManager::LoadTextTable(language)[0]);
        Continue();
        ASSERT_EQ(tutorial->currentStep, 2);
        // Nothing counts before the mask arrives.
        const ObjectProperties* first = play->currentHiddenObjects[0].get();
        WaitTappable();
        const auto at = TapPointFor(first);
        ASSERT_TRUE(at) << "the hole lets a tap through to the object";
        EXPECT_TRUE(InHole(*at));
        // Another object on offer does not answer.
        if (play->currentHiddenObjects.size() > 1) {
            // Every object but the target has to be out of reach, or a tap on another one could be
            // taken as the find this step asks for.
            EXPECT_FALSE(TapPointFor(play->currentHiddenObjects[1].get()));
        }
        Press(*at);
        EXPECT_FALSE(Offered(first));
        EXPECT_EQ(tutorial->score, GV::state.configuration.basicPointsValue);
        EXPECT_EQ(tutorial->currentStep, 3);
        Continue();
        ASSERT_EQ(tutorial->currentStep, 4);
        world->StepSeconds(1.0);
        const int coins = GV::state.progress.coins;
        TapHint();
        EXPECT_EQ(GV::state.progress.coins, coins) << "the tutorial's hint is free";
        ASSERT_EQ(tutorial->currentStep, 5);
        TapHint();
        EXPECT_EQ(tutorial->currentStep, 5) << "a second hint is not taken";
        // Read after the hint, which sets the index; the second press above must not have moved it
        // to another object.
        const ObjectProperties* hinted = play->currentHiddenObjects[static_cast<size_t>(tutorial->hintedObjectIndex)].get();
        WaitTappable();
        ASSERT_TRUE(TapObject(hinted));
        EXPECT_EQ(tutorial->currentStep, 6);
        Continue();
        ASSERT_EQ(tutorial->currentStep, 7);
        // The first second takes no gesture; then a closing pinch does nothing, a spreading one counts.
        PinchBy(30);
        // Waiting this long shows that the early pinch was dropped and not merely answered late.
        // Together with the next 0.3 seconds it also takes the step past its first second.
        world->StepSeconds(0.7);
        EXPECT_EQ(tutorial->currentStep, 7);
        world->StepSeconds(0.3);
        PinchBy(-30);
        world->StepSeconds(0.7);
        EXPECT_EQ(tutorial->currentStep, 7);
        PinchBy(30);
        world->StepSeconds(0.7);
        ASSERT_EQ(tutorial->currentStep, 8);
        // The zoom runs on to the smallest camera size, 2.5, however wide the pinch was.
        EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), 2.5f);
        Continue();
        ASSERT_EQ(tutorial->currentStep, 9);
        world->StepSeconds(1.0);
        DragBy({-12, 0}, 10);
        ASSERT_EQ(tutorial->currentStep, 10);
        Continue();
        ASSERT_EQ(tutorial->currentStep, 11);
        world->StepSeconds(1.0);
        PinchBy(30);
        world->StepSeconds(0.7);
        EXPECT_EQ(tutorial->currentStep, 11) << "a spreading pinch does not end the zoom-out step";
        PinchBy(-30);
        world->StepSeconds(0.7);
        ASSERT_EQ(tutorial->currentStep, 12);
        Continue();
        EXPECT_TRUE(HandedBack());
        // The two finds made in the tutorial, the pointed-out object and the hinted one, are
        // carried over into the level's score and coins.
        EXPECT_EQ(play->score, 2 * GV::state.configuration.basicPointsValue);
        EXPECT_EQ(play->coinsCollected, 2);
        world->StepSeconds(1.2);
        EXPECT_FALSE(play->isZoomedIn) << "the level's camera zoomed back out";
        PlayOnToResults();
    }
}

TEST_F(TutorialTest, SingleTextModesEndOnTheirContinueAndPlayToResults) {
    for (const char* language : {"en", "fr"}) {
        // These are the modes whose slice of the table holds a single text, so one Continue is the
        // whole tutorial.
        for (int mode : {1, 2, 3, 4, 6, 7}) {
            SCOPED_TRACE(std::string(language) + " mode " + std::to_string(mode));
            Open(mode, language);
            if (std::string(language) == "en") {
                // The expected words are English, so the other language is checked for its course
                // only.
                EXPECT_NE(Shown().find(kEnglishFirstWords[mode]), std::string::npos) << Shown();
            }
            EXPECT_FALSE(GameplayManager::gameStarted);
            Continue();
            EXPECT_TRUE(HandedBack());
            EXPECT_TRUE(*GV::TutorialFlag(mode));
            // Time attack is followed up to the hand-back and no further.
            if (mode == GameplayManager::kTimeAttack) continue;
            PlayOnToResults();
        }
    }
}

TEST_F(TutorialTest, NightModeLeadsTheLightToItsTargetThenTheTap) {
    for (const char* language : {"en", "it"}) {
        SCOPED_TRACE(language);
        TutorialManager::ResetStatics();
        Open(GameplayManager::kNightMode, language);
        ASSERT_TRUE(tutorial->flashlightTutorialObject);
        Continue();
        EXPECT_EQ(tutorial->currentStep, 2);
        // Two texts follow each other here, so the first Continue must not send the pop-up away.
        EXPECT_TRUE(tutorial->popUpWanted()) << "the pop-up stays for the second text";
        Continue();
        ASSERT_EQ(tutorial->currentStep, 3);
        world->StepSeconds(0.5);
        // The light follows a held finger; the step ends when it is over the target.
        const engine::Vector3 target = tutorial->flashlightTutorialObject->transform()->position();
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(target);
        // The light hangs above the finger by this offset. The finger is therefore held that far
        // below the target, so that the light and not the finger ends up over it.
        const float above = game::FlashLightControler::OffsetFor(1080);
        world->input().PointerDown({960, 300});
        world->Step();
        // The same position is sent every frame, because the light needs time to get there; the
        // limit of 240 frames ends the wait if it never arrives.
        for (int i = 0; i < 240 && tutorial->currentStep == 3; ++i) {
            world->input().PointerMove({screen.x, screen.y - above});
            world->Step();
        }
        EXPECT_EQ(tutorial->currentStep, 4);
        // The finger that led the light is lifted first, so that the tap on the object is a new
        // press.
        world->input().PointerUp();
        world->Step();
        const auto* object = tutorial->flashlightTutorialObject->GetComponent<ObjectProperties>();
        ASSERT_TRUE(TapObject(object));
        EXPECT_EQ(tutorial->currentStep, 5);
        Continue();
        EXPECT_TRUE(HandedBack());
        EXPECT_EQ(play->score, GV::state.configuration.basicPointsValue);
        // The light must answer the player again after the hand-back, or the rest of the level
        // could not be searched with it.
        EXPECT_TRUE(game::FlashLightControler::Of(play->flashLightHolder.get())->enabled());
        PlayOnToResults();
    }
}

TEST_F(TutorialTest, MosaicMovesItsTileHomeThenThePuzzleGoesOn) {
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        TutorialManager::ResetStatics();
        Open(GameplayManager::kMosaic, language);
        Continue();
        Continue();
        ASSERT_EQ(tutorial->currentStep, 3);
        game::MosaicPartScript* part = tutorial->mosaicPart.get();
        game::MosaicPartScript* second = tutorial->secondMosaicPart.get();
        ASSERT_TRUE(part && second);
        // Gives the mask time to settle over the first tile before the hole is compared with the
        // tile's place on the screen.
        world->StepSeconds(1.2);
        EXPECT_TRUE(InHole(ScreenOf(part->gameObject())));
        Press(ScreenOf(part->gameObject()));
        ASSERT_EQ(tutorial->currentStep, 4);
        // While the mask glides the tile waits; then the second tap swaps it home.
        for (int i = 0; i < 300 && !tutorial->canClickOnObjects; ++i) world->Step();
        EXPECT_TRUE(InHole(ScreenOf(second->gameObject())));
        Press(ScreenOf(second->gameObject()));
        world->StepSeconds(1.0);
        ASSERT_EQ(tutorial->currentStep, 5);
        // Taken while the tutorial still exists, since the puzzle is played on after the overlay
        // has gone.
        auto* game = tutorial->mosaicGameManager.get();
        ASSERT_NE(game, nullptr);
        Continue();
        EXPECT_TRUE(HandedBack());
        tutorial = nullptr;
        // The rest of the puzzle by taps.
        for (int taps = 0; taps < 40 && game::MosaicGameManager::gameStarted; ++taps) {
            // Each round takes the first tile that is not at home and swaps it with the tile
            // sitting on its place. That brings at least one tile home per round, so the puzzle is
            // solved in fewer rounds than it has tiles.
            game::MosaicPartScript* misplaced = nullptr;
            for (const auto& p : game->mosaicParts)
                if (!p->InPlace()) misplaced = misplaced ? misplaced : p.get();
            if (!misplaced) break;
            game::MosaicPartScript* occupant = nullptr;
            for (const auto& p : game->mosaicParts)
                if (p->currentPositionIndex == misplaced->originalPositionIndex) occupant = p.get();
            Press(ScreenOf(misplaced->gameObject()));
            Press(ScreenOf(occupant->gameObject()));
            // The swap has to finish before the next pair is chosen, as the choice reads the
            // tiles' current places.
            world->StepSeconds(0.8);
        }
        world->StepSeconds(6);
        EXPECT_TRUE(play->gameOverCalled());
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }
}

TEST_F(TutorialTest, MemoryGameTurnsItsPairThenTheCardsGoOn) {
    for (const char* language : {"en", "nl"}) {
        SCOPED_TRACE(language);
        TutorialManager::ResetStatics();
        Open(GameplayManager::kMemoryGame, language);
        // With nothing on offer to point at, the hint button takes nothing.
        const int coins = GV::state.progress.coins;
        TapHint();
        EXPECT_EQ(tutorial->currentStep, 1);
        EXPECT_EQ(GV::state.progress.coins, coins);
        Continue();
        Continue();
        ASSERT_EQ(tutorial->currentStep, 3);
        game::CardScript* a = tutorial->card1.get();
        game::CardScript* b = tutorial->card2.get();
        ASSERT_TRUE(a && b);
        // The partner takes no press yet.
        Press(ScreenOf(b->gameObject()));
        // The partner is refused until the first card is turned; otherwise the pair could be
        // opened in the wrong order and the steps would not match the cards.
        EXPECT_FALSE(b->turned);
        Press(ScreenOf(a->gameObject()));
        ASSERT_EQ(tutorial->currentStep, 4) << "one turn, one step";
        world->StepSeconds(1.5);
        Press(ScreenOf(b->gameObject()));
        ASSERT_EQ(tutorial->currentStep, 5);
        game::MemoryGameManager* game = tutorial->memoryGameManager.get();
        ASSERT_NE(game, nullptr);
        Continue();
        EXPECT_TRUE(HandedBack());
        tutorial = nullptr;
        world->StepSeconds(1.5);
        for (const auto& card : game->cards) {
            // Passes over the pair already turned in the tutorial and, later in the loop, the
            // partners of cards handled before.
            if (card->done || card->turned) continue;
            game::CardScript* partner = game->PartnerOf(*card);
            Press(ScreenOf(card->gameObject()));
            Press(ScreenOf(partner->gameObject()));
            // Waits until the comparison of the two open cards is over before the next card is
            // pressed.
            world->StepSeconds(game::CardScript::kCheckSeconds + 0.1);
        }
        world->StepSeconds(4);
        EXPECT_TRUE(play->gameOverCalled());
        EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
    }
}

TEST_F(TutorialTest, TheCameraStepsCountOnlyTheirGestureFromTheThreshold) {
    ClassicTo(7);
    ASSERT_EQ(tutorial->currentStep, 7);
    world->StepSeconds(1.0);
    engine::Camera* camera = engine::Camera::main();
    // Kept for the end of the test, where the level's camera has to come back to exactly this
    // size.
    const float wide = camera->orthographicSize();
    // The two pinches lie on either side of the threshold: 0.14 pixels a frame, 1.4 in all,
    // resizes the picture without ending the step, while 0.16 a frame, 1.6 in all, ends it.
    PinchBy(0.14f);
    world->StepSeconds(0.7);
    EXPECT_EQ(tutorial->currentStep, 7) << "below the threshold the spread only sizes";
    EXPECT_LT(camera->orthographicSize(), wide);
    PinchBy(0.16f);
    world->StepSeconds(0.7);
    ASSERT_EQ(tutorial->currentStep, 8);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), game::CameraZoom_Tut::minCameraSize);
    Continue();
    ASSERT_EQ(tutorial->currentStep, 9);
    world->StepSeconds(1.0);
    // Two fingers neither size nor drag at the drag step.
    const engine::Vector3 before = camera->transform()->position();
    PinchBy(-30);
    world->StepSeconds(0.7);
    EXPECT_EQ(tutorial->currentStep, 9);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), game::CameraZoom_Tut::minCameraSize);
    // Compared exactly: two fingers must not shift the picture at all, not even slightly.
    EXPECT_EQ(camera->transform()->position().x, before.x);
    DragBy({-12, 0}, 10);
    ASSERT_EQ(tutorial->currentStep, 10);
    EXPECT_NE(camera->transform()->position().x, before.x) << "the picture followed the finger";
    Continue();
    ASSERT_EQ(tutorial->currentStep, 11);
    world->StepSeconds(1.0);
    // A spread stays within the smallest size; a drag of the zoomed picture also ends the step.
    PinchBy(30);
    world->StepSeconds(0.7);
    EXPECT_EQ(tutorial->currentStep, 11);
    EXPECT_GE(camera->orthographicSize(), game::CameraZoom_Tut::minCameraSize);
    DragBy({12, 0}, 10);
    ASSERT_EQ(tutorial->currentStep, 12);
    Continue();
    ASSERT_TRUE(HandedBack());
    // Handed back zoomed in: the level's flags say so, and its control zooms out.
    EXPECT_TRUE(play->isZoomedIn);
    world->StepSeconds(1.0);
    // The tutorial ended by a drag, still zoomed in, so the way back to the full picture is left
    // to the level's own camera control.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), wide);
    EXPECT_FALSE(play->isZoomedIn);
}

// ---------------------------------------------------------------- faults mended

TEST_F(TutorialTest, NightModesTargetIsTheFirstObjectBeyondTheDistance) {
    *GV::TutorialFlag(GameplayManager::kNightMode) = false;
    BuildLevel(GameplayManager::kNightMode);
    auto offered = play->currentHiddenObjects;
    ASSERT_GE(offered.size(), 3u);
    const engine::Vector3 light{1, 1, 0};
    // The depth of 5 would put this object well beyond the distance if it counted, so the case
    // also shows that only x and y are measured.
    offered[0]->transform()->SetPosition({1 + 1.7f, 1, 5});  // exactly the distance: not far enough
    offered[1]->transform()->SetPosition({1, 1 + 1.71f, -3});
    offered[2]->transform()->SetPosition({9, 9, 0});          // farther, but later in the list
    // The remaining objects sit right at the light, at distance 0, so none of them can be chosen
    // by accident of the level's layout.
    for (size_t i = 3; i < offered.size(); ++i) offered[i]->transform()->SetPosition(light);
    EXPECT_EQ(TutorialManager::FlashlightTarget(offered, light), offered[1].get());
    offered[1]->transform()->SetPosition(light);
    offered[2]->transform()->SetPosition(light);
    // With no object beyond the distance the answer is null, which the caller has to expect.
    EXPECT_EQ(TutorialManager::FlashlightTarget(offered, light), nullptr);
}

// A step with nothing to point at ends the tutorial as its skip would: handed back and stored.
TEST_F(TutorialTest, AStepWithoutItsTargetEndsTheTutorialCleanly) {
    // Mosaic with every tile at home: no tile to move.
    Open(GameplayManager::kMosaic);
    // Giving each tile its home index makes them all count as in place. A single Continue then
    // ends the tutorial, as the tile to move is already missing on the way to the second step.
    for (const auto& part : tutorial->mosaicGameManager->mosaicParts) part->currentPositionIndex = part->originalPositionIndex;
    Continue();
    EXPECT_TRUE(HandedBack());
    EXPECT_TRUE(GV::state.tutorials.tutorialCompletedMosaicGame);
    EXPECT_TRUE(GameplayManager::gameStarted);
    // Memory Game without a pair for the first card.
    TutorialManager::ResetStatics();
    Open(GameplayManager::kMemoryGame);
    // Each card gets an index of its own, 100, 101 and so on, so no two of them match.
    for (size_t i = 0; i < tutorial->memoryGameManager->cards.size(); ++i)
        tutorial->memoryGameManager->cards[i]->index = static_cast<int>(100 + i);
    Continue();
    EXPECT_TRUE(HandedBack());
    // The tutorial holds cards back from being pressed; ending early must release every one of
    // them.
    for (const auto& card : tutorial->memoryGameManager->cards) EXPECT_TRUE(card->collider()->enabled());
    // Night Mode whose target left the picture.
    TutorialManager::ResetStatics();
    Open(GameplayManager::kNightMode);
    ASSERT_TRUE(tutorial->flashlightTutorialObject);
    // The target exists when the tutorial opens and goes afterwards. It is first needed at step 3,
    // so it takes both Continues before the tutorial ends.
    world->engine().DestroyImmediate(tutorial->flashlightTutorialObject.get());
    Continue();
    Continue();
    EXPECT_TRUE(HandedBack());
    EXPECT_TRUE(game::FlashLightControler::Of(play->flashLightHolder.get())->enabled());
}

// Pop-up directions: the level's rule, also inside a tutorial.
// The pop-up's direction for each side of the screen, shown where no tap could choose the spot.
TEST_F(TutorialTest, AFindsPopUpFliesAsOnTheLevel) {
    Open(0);
    struct Case {
        float x, y;
        const char* state;
    };
    // Spots well away from the middle fly by the side and height they lie on; spots near it, such
    // as {2, -1} or {0.5, 1}, play the plain state without a direction.
    const Case cases[] = {{5, 1, "ObjectCorrectHitRightUp"},   {1, 5, "ObjectCorrectHitRightUp"},
                          {5, -1, "ObjectCorrectHitRightDown"}, {-5, 1, "ObjectCorrectHitLeftUp"},
                          {-5, -1, "ObjectCorrectHitLeftDown"}, {2, -1, "ObjectCorrectHit"},
                          {-1, -1, "ObjectCorrectHit"},         {0.5f, 1, "ObjectCorrectHit"}};
    for (const Case& c : cases) {
        // With the whole pool hidden, the next pop-up is taken from its first entry, which is the
        // one read below.
        for (const auto& p : registry().hitGraphicsPool) p->SetActive(false);
        tutorial->ObjectHitAnimationPlay({c.x, c.y, 0}, 0);
        engine::GameObject* shown = registry().hitGraphicsPool[0].get();
        ASSERT_TRUE(shown->activeSelf());
        EXPECT_EQ(shown->GetChild(0)->GetComponent<engine::Animator>()->GetCurrentStateName(), c.state) << c.x << "," << c.y;
        EXPECT_EQ(shown->FindDeep("XText")->GetComponent<engine::Text>()->text(), "x1");
    }
}

// A quick player asks the pop-up back while the last one is still closing (the level's pop-up
// gate holds for a second): it opens once the gate allows, and the tutorial goes on.
TEST_F(TutorialTest, ThePopUpReopensEvenWhileTheGateIsStillClosing) {
    Open(GameplayManager::kNightMode);
    Continue();
    Continue();
    ASSERT_EQ(tutorial->currentStep, 3);
    const double closed = Now();
    // The light straight onto the target, the target tapped: all within the gate's second.
    const engine::Vector3 target = tutorial->flashlightTutorialObject->transform()->position();
    const auto* object = tutorial->flashlightTutorialObject->GetComponent<ObjectProperties>();
    // The light is set onto the target directly instead of being led there, since following a
    // finger would use up the second in which the gate is still closed.
    game::FlashLightControler::Of(play->flashLightHolder.get())->transform()->SetPosition({target.x, target.y, 0});
    world->input().PointerDown({100, 100});
    world->Step();
    world->input().PointerUp();
    world->Step();
    ASSERT_EQ(tutorial->currentStep, 4);
    ASSERT_TRUE(TapObject(object));
    ASSERT_EQ(tutorial->currentStep, 5);
    // Guards the test's own premise: had the input taken longer than the gate holds, the pop-up
    // would open at once and the wait below would prove nothing.
    ASSERT_LT(Now() - closed, game::MenuManager::kPopUpTime) << "the gate still holds";
    world->StepSeconds(1.5);
    // The name is checked because another menu could be the current one; only the tutorial's own
    // pop-up carries the button that lets it go on.
    EXPECT_TRUE(menus().currentPopUpMenu && menus().currentPopUpMenu->gameObject()->name() == "TutorialHolder");
    EXPECT_TRUE(ContinueButton()->activeInHierarchy());
    Continue();
    EXPECT_TRUE(HandedBack());
}

}  // namespace
