/*
 * Checks what an ObjectProperties works out when it is created and how its idle sound behaves over
 * time. The tests start a level, fill an ObjectSpec, let MakeObject build the object and then read
 * its fields, or step the world's clock and count the starts of its audio source. Two things can
 * play through that one source: the object's own idle routine and an ObjectSound beside it that
 * follows the music switch. Tests of the routine alone therefore turn SoundManager::musicOn off
 * before they step the clock. Names come from a translation index, with the object's own name to
 * fall back on.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/play/ObjectProperties.h"
#include "game/play/ObjectSound.h"
#include "game/state/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

using game::ObjectProperties;
using game::SoundManager;
using namespace play_tests;

namespace {

using ObjectPropertiesTest = PlayFixture;

TEST_F(ObjectPropertiesTest, CreationTakesTheNameThePositionTheObjectNameAndKeepsTheAnimatorsState) {
    StartLevel();
    engine::GameObject* holder = world->engine().CreateObject("ObjectsHolder");
    holder->transform()->SetLocalPosition({1, 2, 0});
    ObjectSpec shape;
    shape.objectName = "Egg cup";
    shape.translationIndex = 1;
    shape.position = {0.5f, -1, 0};
    ObjectProperties* object = MakeObject(shape, holder);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->translation, "Egg cup");
    EXPECT_EQ(object->anagram, "") << "only Scrambled Words scrambles";
    EXPECT_EQ(object->gameObject()->name(), "Egg cup");
    // The stored position includes the holder's: 1 + 0.5 = 1.5 across and 2 - 1 = 1 up.
    EXPECT_FLOAT_EQ(object->objectPosition.x, 1.5f);
    EXPECT_FLOAT_EQ(object->objectPosition.y, 1.0f);
    auto* animator = object->gameObject()->GetChild(0)->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->keepStateOnDisable());
}

TEST_F(ObjectPropertiesTest, AnIndexWithoutANameShowsTheObjectsOwnNameAndSaysSo) {
    StartLevel();
    // One index below the range, the first one past its end (5 still has a name) and one far
    // beyond.
    for (int index : {-1, 6, 1000}) {
        SCOPED_TRACE(index);
        // The three objects share one name, so a warning left from the pass before would satisfy
        // the check below.
        world->ClearLog();
        ObjectSpec shape;
        shape.objectName = "Lantern";
        shape.translationIndex = index;
        ObjectProperties* object = MakeObject(shape);
        EXPECT_EQ(object->translation, "Lantern");
        EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "Lantern"));
    }
}

TEST_F(ObjectPropertiesTest, ScrambledWordsDrawsAScrambledNameThatDiffersFromTheShownOne) {
    struct Case {
        int index;
        const char* name;
    };
    // Beside a plain word: a short one with a capital, one with two spaces in a row, and one whose
    // letters take more than one byte in UTF-8.
    const Case cases[] = {{0, "teacup"}, {5, "Cat"}, {3, "red  apple"}, {4, "čaša"}};
    StartLevel(ObjectProperties::kScrambledWordsMode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scramble is drawn anew for each object, and a single draw could differ from the name
        // by luck, so twenty are made.
        for (int i = 0; i < 20; ++i) {
            ObjectSpec shape;
            shape.translationIndex = c.index;
            ObjectProperties* object = MakeObject(shape);
            EXPECT_EQ(object->translation, c.name);
            EXPECT_FALSE(object->anagram.empty());
            EXPECT_NE(object->anagram, object->translation);
        }
    }
}

TEST_F(ObjectPropertiesTest, ANameThatCannotBeScrambledIsShownAsItIsWithALogLine) {
    StartLevel(ObjectProperties::kScrambledWordsMode);
    ObjectSpec shape;
    shape.objectName = "Letter A";
    shape.translationIndex = 2;  // "A"
    ObjectProperties* object = MakeObject(shape);
    // A single letter has one order, so a draw that insisted on a different result could not end.
    EXPECT_EQ(object->anagram, "A");
    EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "cannot be scrambled"));
}

// ---- The idle sound.

struct IdleStep {
    // Counted from creation, not from the step before: the test steps the difference, 3.5 s for
    // the stretch from 3.0 to 6.5.
    double untilSecond;  // step the clock to this time since creation
    int soundOn;         // the switch over that stretch
    int playsSoFar;      // idle plays heard by then
};

TEST_F(ObjectPropertiesTest, TheIdleSoundKeepsItsPeriodWhileTheSoundIsOffAndIsHeardAgainWithoutARestart) {
    // Period 2 s: plays due at 2, 4, 6, 8. Sound is off from 3 to 6.5, so 4 and 6 are silent, and
    // switching it on at 6.5 makes 8 heard, not 8.5.
    const IdleStep steps[] = {
        {1.9, 1, 0}, {2.1, 1, 1}, {3.0, 1, 1}, {6.5, 0, 1}, {7.9, 1, 1}, {8.1, 1, 2},
    };
    StartLevel();
    ObjectSpec shape;
    shape.idleSeconds = 0.5;
    shape.idlePeriod = 2;
    ObjectProperties* object = MakeObject(shape);
    engine::AudioSource* source = object->audioHolder();
    ASSERT_NE(source, nullptr);
    SoundManager::musicOn = 0;  // the holder's ambient twin stays out of the count
    double now = 0;
    for (const IdleStep& s : steps) {
        SCOPED_TRACE(s.untilSecond);
        // Set before the clock moves, so the value holds for the whole stretch that ends at
        // untilSecond.
        SoundManager::soundOn = s.soundOn;
        world->StepSeconds(s.untilSecond - now);
        now = s.untilSecond;
        EXPECT_EQ(Starts(source), s.playsSoFar);
    }
}

TEST_F(ObjectPropertiesTest, AFoundObjectFallsSilentForGoodEvenThroughTheMusicSwitchAndWhenShownAgain) {
    StartLevel();
    ObjectSpec shape;
    shape.idleSeconds = 0.5;
    shape.idlePeriod = 2;
    ObjectProperties* object = MakeObject(shape);
    engine::AudioSource* source = object->audioHolder();
    auto* ambient = source->GetComponent<game::ObjectSound>();
    ASSERT_NE(ambient, nullptr);
    world->StepSeconds(2.1);
    const int before = Starts(source);
    // Both have a period of 2 s, so by 2.1 s each has started the source once.
    EXPECT_EQ(before, 2) << "the idle routine and its ambient twin both play";

    object->StopIdleSoundCoroutine();
    // The find plays its click through the same source; the music switch going off and on
    // again must neither cut it nor bring the idle sound back.
    source->SetClip(object->soundClick);
    source->Play();
    // On an object not yet found this call would stop the source; here the click has to go on
    // playing.
    ambient->StopInvokingPlayAudioSound();
    EXPECT_TRUE(source->isPlaying());
    ambient->StartInvokingPlayAudioSound();
    // Showing an object again normally restarts its idle routine, so this is the second way the
    // sound could come back.
    object->gameObject()->SetActive(false);
    object->gameObject()->SetActive(true);
    // Long enough for five periods of 2 s, so a routine that had survived would show in the count.
    world->StepSeconds(10);
    EXPECT_EQ(Starts(source), before + 1) << "only the click";
}

TEST_F(ObjectPropertiesTest, AnObjectShownAgainAfterBeingHiddenStartsItsIdleSoundAgain) {
    StartLevel();
    ObjectSpec shape;
    shape.idleSeconds = 0.5;
    shape.idlePeriod = 2;
    SoundManager::musicOn = 0;
    ObjectProperties* object = MakeObject(shape);
    engine::AudioSource* source = object->audioHolder();
    // Hidden halfway through the first period, before the play due at 2 s.
    world->StepSeconds(1);
    object->gameObject()->SetActive(false);
    world->StepSeconds(5);
    EXPECT_EQ(Starts(source), 0);
    object->gameObject()->SetActive(true);
    // Had the old wait gone on where it stopped, the sound would have come 1 s after the object
    // was shown.
    world->StepSeconds(1.9);
    EXPECT_EQ(Starts(source), 0) << "a whole period from being shown";
    world->StepSeconds(0.2);
    EXPECT_EQ(Starts(source), 1);
    // Now 4.1 s after being shown: plays at 2 and 4. A second routine running beside the first
    // would push the count past 2.
    world->StepSeconds(2);
    EXPECT_EQ(Starts(source), 2) << "one routine, not two";
}

TEST_F(ObjectPropertiesTest, AnIdleSoundWithoutAUsablePeriodStaysSilentInsteadOfPlayingEveryFrame) {
    StartLevel();
    // A wait of zero or less is over as soon as it starts, so a repeat built on it would play on
    // each frame.
    for (float period : {0.0f, -3.0f}) {
        SCOPED_TRACE(period);
        world->ClearLog();
        ObjectSpec shape;
        shape.objectName = "Clock";
        shape.idleSeconds = 0.5;
        shape.idlePeriod = period;
        SoundManager::musicOn = 0;
        ObjectProperties* object = MakeObject(shape);
        world->StepSeconds(1);
        EXPECT_EQ(Starts(object->audioHolder()), 0);
        EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "Clock"));
    }
}

}  // namespace
