// Finding objects on the real level scene: taps, finds and misses with points, coins and the
// bonus window, the bar, game over when nothing is left, the hint, pause and the penalty pause.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "game/play/CameraZoom.h"
#include "game/play/FlashLightControler.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/state/SoundManager.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using game::HiddenObjectInterface;
using game::ObjectProperties;
using namespace play_tests;

namespace {

class FindingTest : public LevelPlayFixture {
protected:
    // A find of the offered object at `index`, by a quick tap where it shows.
    void Find(size_t index = 0) {
        ASSERT_LT(index, play->currentHiddenObjects.size());
        const ObjectProperties* target = play->currentHiddenObjects[index].get();
        const auto at = TapPointFor(target);
        ASSERT_TRUE(at) << target->objectName << " is on offer but shows nowhere a tap reaches it";
        Press(*at, 0);
        ASSERT_FALSE(Offered(target)) << target->objectName;
    }

    float BarWidth() {
        return registry().bonusPointsTimeBar->gameObject()->GetComponent<engine::LayoutElement>()->minWidth();
    }
    // The row the bar grows in: the whole bar fills it.
    float FullBar() {
        auto* row = dynamic_cast<engine::RectTransform*>(registry().bonusPointsTimeBar->gameObject()->parent()->transform());
        return row->rect().width;
    }

    engine::Animator* MarkerAnimator() {
        return registry().hintHolder->GetChild(0)->GetComponent<engine::Animator>();
    }

    engine::Vector2 MarkerAt() {
        return dynamic_cast<engine::RectTransform*>(registry().hintHolder->transform())->anchoredPosition();
    }

    // A find through a tap on the first offered object that shows.
    void TapFind() {
        const ObjectProperties* target = FirstTappable();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(TapObject(target));
        ASSERT_FALSE(Offered(target));
    }

    bool PausePanelUp() { return menus().popupOpened && menus().currentPopUpMenu &&
                                 menus().currentPopUpMenu->gameObject() == registry().pausePanel.get(); }
};

// ---------------------------------------------------------------- taps

struct TapCase {
    double hold;        // seconds from press to release
    float drag;         // pixels moved on the way
    bool found;         // the object is found
};

TEST_F(FindingTest, APressIsATapWithinFourTenthsOfASecondAndAHundredTwentyPixels) {
    const TapCase cases[] = {
        {0.05, 0, true},    {0.30, 0, true},    {0.37, 0, true},    {0.45, 0, false}, {0.8, 0, false},
        {0.10, 60, true},   {0.10, 115, true},  {0.10, 130, false}, {0.10, 300, false},
        {0.45, 60, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hold << " s, " << c.drag << " px");
        StartPlay(0);
        const ObjectProperties* target = FirstTappable();
        ASSERT_NE(target, nullptr);
        const auto at = TapPointFor(target);
        // Dragged up and back would still end at the press point: the drag goes one way.
        Press(*at, c.hold, {c.drag, 0});
        EXPECT_EQ(!Offered(target), c.found);
        EXPECT_EQ(play->score, c.found ? 250 : 0);
        // Neither a find nor a miss when it is no tap.
        if (!c.found) {
            EXPECT_EQ(play->clicksTimeoutCounter, 0);
            EXPECT_FALSE(registry().missGraphicsPool[0]->activeSelf());
        }
    }
}

TEST_F(FindingTest, ADragOrASecondFingerIsNoTapWhetherOrNotTheCameraControlLooked) {
    StartPlay(0);
    // Without the camera control nothing else watches the press on its way: the play alone
    // must see that it strayed.
    engine::GameObject* camera = engine::Camera::main()->gameObject();
    world->engine().DestroyImmediate(camera->GetComponent<game::CameraZoom>());
    const ObjectProperties* target = FirstTappable();
    ASSERT_NE(target, nullptr);
    const auto at = TapPointFor(target);
    Press(*at, 0.1, {130, 0});
    EXPECT_TRUE(Offered(target));
    // A second finger joins and lifts again; the first lifts on the object within the window.
    world->input().QueueTouches({engine::Touch{0, *at, {}, engine::TouchPhase::Began}});
    world->Step();
    world->input().QueueTouches({engine::Touch{0, *at, {}, engine::TouchPhase::Stationary},
                                 engine::Touch{1, {at->x + 300, at->y}, {}, engine::TouchPhase::Began}});
    world->Step();
    world->input().QueueTouches({engine::Touch{0, *at, {}, engine::TouchPhase::Stationary},
                                 engine::Touch{1, {at->x + 300, at->y}, {}, engine::TouchPhase::Ended}});
    world->Step();
    world->input().QueueTouches({engine::Touch{0, *at, {}, engine::TouchPhase::Ended}});
    world->Step();
    EXPECT_TRUE(Offered(target));
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
    // The same press without the detours finds it.
    Press(*at);
    EXPECT_FALSE(Offered(target));
}

TEST_F(FindingTest, ATapCountsOnlyWhileThePlayRunsAndNotOnTheInterface) {
    BuildLevel(0);
    // Behind the curtain: the spot is where the picture will show the object.
    const ObjectProperties* target = FirstTappable(false);
    ASSERT_NE(target, nullptr);
    const auto at = TapPointFor(target, nullptr, false);
    ASSERT_TRUE(at);
    Press(*at);  // behind the curtain
    EXPECT_TRUE(Offered(target));
    while (!GameplayManager::gameStarted) world->Step();
    // The bar along the bottom takes its own presses.
    Press({960, 60});
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
    EXPECT_FALSE(registry().missGraphicsPool[0]->activeSelf());
    Press(*at);
    EXPECT_FALSE(Offered(target));
}

TEST_F(FindingTest, OnlyCollidersOfFindableObjectsTakeATap) {
    StartPlay(0);
    const ObjectProperties* target = FirstTappable();
    ASSERT_NE(target, nullptr);
    const auto at = TapPointFor(target);
    const engine::Vector3 w = engine::Camera::main()->ScreenToWorldPoint({at->x, at->y, 0});
    // On top of the object: a box that bounds the camera, a trigger like the flashlight's light
    // and a decoration with a collider of its own; none of them belongs to a hidden object.
    for (const char* name : {"CameraBounds", "LightTrigger", "Decoration"}) {
        engine::GameObject* o = world->engine().CreateObject(name);
        o->transform()->SetPosition({w.x, w.y, -5});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({20, 20});
        if (std::string(name) == "LightTrigger") box->SetIsTrigger(true);
    }
    world->Step();
    Press(*at);
    EXPECT_FALSE(Offered(target));
    EXPECT_EQ(play->score, 250);
}

TEST_F(FindingTest, AMissIsATapOnNothingOrOnAnObjectNotOnOffer) {
    StartPlay(0);
    Miss();
    EXPECT_EQ(play->score, 0);
    EXPECT_TRUE(registry().missGraphicsPool[0]->activeSelf());
    EXPECT_EQ(play->bonusTimerStartTime, -static_cast<float>(play->bonusTime));
    // An object of the picture that is not offered: its collider is off, so it is empty space.
    const ObjectProperties* other = nullptr;
    for (const auto& o : play->listOfAllHiddenObjects)
        if (!Offered(o.get())) other = o.get();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(ColliderObject(other)->GetComponent<engine::BoxCollider2D>()->enabled());
}

TEST_F(FindingTest, TheDeveloperKeyFindsOnlyInDeveloperBuilds) {
    StartPlay(0);
    EXPECT_EQ(play->developerKeys, GameplayManager::DeveloperBuild());
    play->developerKeys = false;
    const ObjectProperties* first = play->currentHiddenObjects[0].get();
    world->PressKey(engine::KeyCode::C);
    world->StepFrames(2);
    EXPECT_TRUE(Offered(first));
    play->developerKeys = true;
    world->PressKey(engine::KeyCode::C);
    world->StepFrames(2);
    EXPECT_FALSE(Offered(first));
}

// ---------------------------------------------------------------- points and the window

TEST_F(FindingTest, PointsAndCoinsFollowTheBonusWindowUpToTheMultiplierCap) {
    StartPlay(0);
    struct Step {
        double waitBefore;  // seconds since the previous event
        bool miss;
        int points;         // added by the event
        int coins;
        const char* popUpMultiplier;
        int multiplierAfter;
    };
    // bonusTime 3, basic 250, cap 3.
    const Step steps[] = {
        {0.5, false, 250, 1, "x1", 2},  // window closed at the start
        {1.0, false, 500, 2, "x2", 3},
        {1.0, false, 750, 2, "x3", 3},  // capped
        {2.9, false, 750, 2, "x3", 3},  // just inside
        {0.5, true, 0, 0, nullptr, 3},  // a miss closes it
        {0.5, false, 250, 1, "x1", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "after " << s.waitBefore << " s" << (s.miss ? ", a miss" : ""));
        world->StepSeconds(s.waitBefore);
        const int score = play->score, coins = play->coinsCollected;
        if (s.miss) {
            Miss();
        } else {
            for (const auto& p : registry().hitGraphicsPool) p->SetActive(false);
            Find();
            auto* label = registry().hitGraphicsPool[0]->FindDeep("XText")->GetComponent<engine::Text>();
            EXPECT_EQ(label->text(), s.popUpMultiplier);
            EXPECT_EQ(registry().hitGraphicsPool[0]->FindDeep("PointsText")->GetComponent<engine::Text>()->text(), "+250");
        }
        EXPECT_EQ(play->score - score, s.points);
        EXPECT_EQ(play->coinsCollected - coins, s.coins);
        EXPECT_EQ(play->currentBonusPointsMultiplier, s.multiplierAfter);
    }
    // A find after the window ran out scores once again.
    world->StepSeconds(3.2);
    const int score = play->score;
    Find();
    EXPECT_EQ(play->score - score, 250);
}

TEST_F(FindingTest, TheBonusBarRunsDownWithTheWindowAndAMissEmptiesIt) {
    StartPlay(0);
    Find();
    world->StepFrames(2);
    EXPECT_NEAR(BarWidth(), FullBar(), 30);
    EXPECT_TRUE(registry().bonusPointsTimeBar->gameObject()->GetChild(0)->activeSelf());
    world->StepSeconds(1.5);
    EXPECT_NEAR(BarWidth(), FullBar() / 2, 30);
    world->StepSeconds(1.7);
    EXPECT_FLOAT_EQ(BarWidth(), 0);
    EXPECT_FALSE(registry().bonusPointsTimeBar->gameObject()->GetChild(0)->activeSelf());
    Find();
    world->StepSeconds(0.5);
    Miss();
    EXPECT_FLOAT_EQ(BarWidth(), 0);
}

TEST_F(FindingTest, AFindSwapsItsSlotToTheNextObjectAndTheLastSlotDeparts) {
    StartPlay(0);
    ASSERT_EQ(play->remainingHiddenObjectsList.size(), 2u);
    engine::Ref<ObjectProperties> found = play->currentHiddenObjects[1];
    engine::Ref<ObjectProperties> next = play->remainingHiddenObjectsList[0];
    engine::Ref<HiddenObjectInterface> slot = play->offeredSlots[1];
    Find(1);
    EXPECT_EQ(slot->offeredObject.get(), next.get());
    EXPECT_EQ(play->currentHiddenObjects.back(), next);
    EXPECT_EQ(play->offeredSlots.back(), slot);
    EXPECT_TRUE(ColliderObject(next.get())->GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_FALSE(ColliderObject(found.get())->GetComponent<engine::BoxCollider2D>()->enabled());
    world->StepSeconds(1);
    EXPECT_EQ(slot->hiddenObjectText->text(), next->translation);
    // The object's own reaction.
    EXPECT_TRUE(found->gameObject()->GetChild(0)->GetComponent<engine::Animator>()->IsInState("ObjectClicked"));
    // Each list keeps its slots beside its objects.
    for (size_t i = 0; i < play->currentHiddenObjects.size(); ++i)
        EXPECT_EQ(play->offeredSlots[i]->offeredObject, play->currentHiddenObjects[i]);
    Find(0);
    Find(0);
    // Nothing waits now: the found object's slot goes and stays gone.
    engine::Ref<HiddenObjectInterface> last = play->offeredSlots[0];
    Find(0);
    EXPECT_TRUE(last->GetComponent<engine::Animator>()->IsInState(HiddenObjectInterface::kDepartingState));
    EXPECT_FALSE(last->offeredObject);
}

TEST_F(FindingTest, AWholeClassicPlayIsFoundObjectByObjectToGameOver) {
    StartPlay(0);
    const size_t total = play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size();
    ASSERT_EQ(total, 6u);
    int finds = 0, expectedScore = 0, expectedCoins = 0, multiplier = 1;
    double lastFind = -100;
    while (!play->currentHiddenObjects.empty() && finds < 20) {
        world->StepSeconds(0.6);
        const bool inside = Now() < lastFind + 3;
        multiplier = inside ? multiplier : 1;
        expectedScore += 250 * multiplier;
        expectedCoins += inside ? 2 : 1;
        multiplier = inside ? std::min(multiplier + 1, 3) : 2;
        // Every object on offer shows where a tap reaches it.
        const ObjectProperties* target = TapFirstShowing();
        ASSERT_NE(target, nullptr) << "no object on offer shows where a tap reaches it";
        lastFind = Now();
        ++finds;
        EXPECT_FALSE(Offered(target));
        EXPECT_EQ(play->score, expectedScore);
    }
    EXPECT_EQ(finds, 6);
    // The pop-ups of the finds shield nothing.
    for (const auto& p : registry().hitGraphicsPool) {
        std::vector<engine::Graphic*> graphics;
        p->GetComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget());
    }
    EXPECT_EQ(play->coinsCollected, expectedCoins);
    EXPECT_TRUE(play->gamePaused);
    EXPECT_FALSE(GameplayManager::gameStarted);
    // Taps after the end count for nothing.
    Miss();
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
}

TEST_F(FindingTest, FindTheDifferenceCountsItsFindsAndMarksBothCopies) {
    StartPlay(7);
    ASSERT_EQ(play->currentHiddenObjects.size(), 4u);
    Find();
    EXPECT_EQ(registry().findTheDifferenceText->text(), "1");
    EXPECT_TRUE(registry().findTheDifferencePool[0]->activeSelf());
    EXPECT_TRUE(registry().findTheDifferencePool[1]->activeSelf());
    EXPECT_TRUE(registry().hitGraphicsPool[0]->activeSelf());
    Find();
    EXPECT_EQ(registry().findTheDifferenceText->text(), "2");
    EXPECT_TRUE(registry().findTheDifferencePool[2]->activeSelf());
}

TEST_F(FindingTest, AnObjectWithoutPivotShowsItsPopUpAtItsOwnPlace) {
    StartPlay(0);
    ObjectProperties* o = play->currentHiddenObjects[0].get();
    engine::GameObject* pivot = o->gameObject()->Find(ObjectProperties::kPivotPath);
    ASSERT_NE(pivot, nullptr);
    world->engine().DestroyImmediate(pivot);
    world->ExpectError("Pivot");
    const engine::Vector3 at = play->GetPivotPositionForObject(o->gameObject()->GetChild(0)->transform());
    EXPECT_EQ(at.x, o->gameObject()->GetChild(0)->transform()->position().x);
    EXPECT_EQ(at.y, o->gameObject()->GetChild(0)->transform()->position().y);
    Find();
    EXPECT_EQ(play->score, 250);
    EXPECT_TRUE(registry().hitGraphicsPool[0]->activeSelf());
}

TEST(FindingTexts, PointsTextsAndPopUpDirections) {
    const std::pair<int, const char*> texts[] = {
        {0, "0"},           {999, "999"},         {1000, "1 000"},          {1999, "1 000"},
        {250000, "250 000"}, {999999, "999 000"}, {1000000, "1 000 000"},   {1005000, "1 005 000"},
        {2000000, "2 000 000"}, {12345678, "12 345 000"},
    };
    for (const auto& [points, text] : texts) EXPECT_EQ(GameplayManager::FormatPointsText(points), text) << points;

    struct Direction { float x, y; const char* state; };
    const Direction directions[] = {
        {5, 1, "ObjectCorrectHitRightUp"},   {0, 4.17f, "ObjectCorrectHitRightUp"},
        {5, -1, "ObjectCorrectHitRightDown"}, {-4, 0, "ObjectCorrectHitLeftUp"},
        {-5, -1, "ObjectCorrectHitLeftDown"}, {-1, -5, "ObjectCorrectHitLeftDown"},
        {2, -1, "ObjectCorrectHit"},          {0, 0, "ObjectCorrectHit"},
    };
    for (const Direction& d : directions)
        EXPECT_STREQ(GameplayManager::HitDirection(d.x, d.y), d.state) << d.x << "," << d.y;
    EXPECT_STREQ(GameplayManager::HitDirectionOnScreen(1500, 600, 1920, 1080), "ObjectCorrectHitRightUp");
    EXPECT_STREQ(GameplayManager::HitDirectionOnScreen(300, 200, 1920, 1080), "ObjectCorrectHitLeftDown");
    EXPECT_STREQ(GameplayManager::HitDirectionOnScreen(960, 540, 1920, 1080), "ObjectCorrectHit");
}

// ---------------------------------------------------------------- hints

TEST_F(FindingTest, AClassicHintCostsItsPriceAndPointsAtOneObjectUntilFound) {
    StartPlay(0);
    GV::state.progress.coins = 9;
    TapHint(0);
    // Short of coins: the offer to watch a video, and the play waits for its answer.
    EXPECT_TRUE(menus().popupOpened);
    EXPECT_EQ(menus().currentPopUpMenu->gameObject(), registry().watchVideoPanel.get());
    EXPECT_TRUE(play->gamePaused);
    EXPECT_EQ(GV::state.progress.coins, 9);
    // Declined: the offer goes and the play goes on.
    Press(ScreenOf(registry().watchVideoPanel->FindDeep("NoButton")), 0);
    EXPECT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);

    GV::state.progress.coins = 25;
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 15);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 15);
    ASSERT_NE(play->hintedObjectIndex, -1);
    engine::Ref<ObjectProperties> hinted = play->hintedGameObject;
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
    EXPECT_NE(MarkerAt().x, GameplayManager::kParkedPosition.x);
    EXPECT_TRUE(registry().minusCoinsHolder->activeSelf());
    // A marker on screen refuses another hint, and costs nothing.
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 15);
    // The marker's own end parks it; the next hint shows the same object again.
    MarkerAnimator()->Play("HintIdle");
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 5);
    EXPECT_EQ(play->hintedGameObject, hinted);
    world->StepSeconds(2.6);
    EXPECT_FALSE(registry().minusCoinsHolder->activeSelf());

    // Finding an earlier object keeps the index on the hinted one; finding it clears the hint.
    const int index = play->hintedObjectIndex;
    if (index > 0) {
        Find(0);
        EXPECT_EQ(play->currentHiddenObjects[play->hintedObjectIndex], hinted);
    }
    Find(static_cast<size_t>(play->hintedObjectIndex));
    EXPECT_EQ(play->hintedObjectIndex, -1);
    EXPECT_EQ(MarkerAt().x, GameplayManager::kParkedPosition.x);
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintIdle"));
}

TEST_F(FindingTest, AScrambledWordsHintCostsHalfRevealsTheWordThenMarksIt) {
    StartPlay(4);
    GV::state.progress.coins = 4;
    TapHint(0);
    EXPECT_TRUE(play->gamePaused) << "4 coins do not buy a hint of 5";
    Press(ScreenOf(registry().watchVideoPanel->FindDeep("NoButton")), 0);
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);

    GV::state.progress.coins = 10;
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 5);
    ASSERT_NE(play->hintedObjectIndex, -1);
    ObjectProperties* hinted = play->hintedGameObject.get();
    HiddenObjectInterface* slot = nullptr;
    for (const auto& s : play->offeredSlots)
        if (s->offeredObject.get() == hinted) slot = s.get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->GetComponent<engine::Animator>()->IsInState(HiddenObjectInterface::kAnagramSolveState));
    EXPECT_FALSE(MarkerAnimator()->IsInState("HintActive"));
    // During the reveal a press does nothing and costs nothing.
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 5);
    world->StepSeconds(0.3);
    EXPECT_EQ(slot->hiddenObjectText->text(), hinted->translation);
    world->StepSeconds(1.5);
    // The word shows: the next hint marks the object.
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 0);
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
}

TEST_F(FindingTest, FindTheDifferenceShowsAMarkerOverEachCopy) {
    StartPlay(7);
    GV::state.progress.coins = 10;
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 0);
    auto* second = registry().findTheDifferenceHintHolder->GetChild(0)->GetComponent<engine::Animator>();
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
    EXPECT_TRUE(second->IsInState("HintActive"));
    const auto b = dynamic_cast<engine::RectTransform*>(registry().findTheDifferenceHintHolder->transform())->anchoredPosition();
    EXPECT_NEAR(b.x - MarkerAt().x, 960, 2) << "half the screen apart";
}

TEST_F(FindingTest, AStaleHintedObjectIsPickedAgain) {
    StartPlay(0);
    GV::state.progress.coins = 100;
    play->hintedObjectIndex = 7;  // past the offer
    play->hintedGameObject = nullptr;
    TapHint(0);
    ASSERT_GE(play->hintedObjectIndex, 0);
    ASSERT_LT(play->hintedObjectIndex, static_cast<int>(play->currentHiddenObjects.size()));
    EXPECT_EQ(play->currentHiddenObjects[play->hintedObjectIndex], play->hintedGameObject);
}

TEST_F(FindingTest, AHintIsRefusedWhilePausedAndTheOfferOnlyPausesWhenItOpens) {
    StartPlay(0);
    GV::state.progress.coins = 100;
    world->StepSeconds(0.5);
    TapPause();
    ASSERT_TRUE(PausePanelUp());
    // Under the pause pop-up's shade a tap where the hint button stood buys nothing.
    TapHint(0);
    world->StepSeconds(1.2);
    TapHint(0);
    EXPECT_EQ(GV::state.progress.coins, 100);
    EXPECT_FALSE(MarkerAnimator()->IsInState("HintActive"));
    EXPECT_TRUE(PausePanelUp());
    // The continue: the pop-up fades out for a moment, its shade gone, and no other pop-up can
    // open until it has. A hint short of coins then cannot bring its offer, so the play must
    // not freeze for it.
    GV::state.progress.coins = 0;
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(GameplayManager::kSceneShowDelay + 0.05);
    ASSERT_TRUE(menus().popupOpened) << "the pause pop-up still fades out";
    TapHint(0);
    EXPECT_FALSE(play->gamePaused);
    EXPECT_FALSE(registry().watchVideoPanel->activeSelf());
    // Once it has gone, the same tap brings the offer and the play waits for its answer.
    world->StepSeconds(1.2);
    TapHint(0);
    EXPECT_TRUE(play->gamePaused);
    ASSERT_TRUE(menus().currentPopUpMenu);
    EXPECT_EQ(menus().currentPopUpMenu->gameObject(), registry().watchVideoPanel.get());
}

TEST_F(FindingTest, TheReminderComesAfterTheCountDownWithoutAFind) {
    StartPlay(0);
    auto* button = registry().hintButtonAnimator.get();
    world->StepSeconds(5);
    Find();
    world->StepSeconds(7.5);
    EXPECT_FALSE(button->IsInState("HintButtonActive"));
    world->StepSeconds(0.7);
    EXPECT_TRUE(button->IsInState("HintButtonActive"));
}

TEST_F(FindingTest, TheAmazonHintIsFreeAndRechargesSixTenThenFifteenSeconds) {
    GV::state.platform.isAmazon = true;
    StartPlay(0);
    GV::state.progress.coins = 10;
    auto* hint = registry().hintButton.get();
    const float expected[] = {6, 10, 15, 15};
    for (float seconds : expected) {
        SCOPED_TRACE(seconds);
        MarkerAnimator()->Play("HintIdle");
        TapHint(0);
        EXPECT_EQ(GV::state.progress.coins, 10);
        EXPECT_FALSE(hint->enabled());
        world->StepSeconds(seconds - 0.2);
        EXPECT_FALSE(hint->enabled());
        world->StepSeconds(0.3);
        EXPECT_TRUE(hint->enabled());
    }
}

TEST_F(FindingTest, AnAmazonRechargeKeepsItsRestOverAPauseAndOnlyWhileItRuns) {
    GV::state.platform.isAmazon = true;
    StartPlay(0);
    GV::state.progress.coins = 10;
    world->StepSeconds(0.5);  // the pause button comes in with the play
    // No recharge runs: a pause saves nothing and the unpause resumes nothing.
    TapPause();
    ASSERT_TRUE(play->gamePaused);
    EXPECT_EQ(play->hintTimeLeftWhenPaused, 0);
    world->StepSeconds(1.2);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);
    EXPECT_TRUE(registry().hintButton->enabled());

    TapHint(0);  // 6 s
    MarkerAnimator()->Play("HintIdle");
    world->StepSeconds(2 - kQuickTapSeconds);
    TapPause();
    ASSERT_TRUE(play->gamePaused);
    EXPECT_NEAR(play->hintTimeLeftWhenPaused, 4, 0.05);
    const float fill = registry().hintProgressImage->fillAmount();
    world->StepSeconds(10);
    EXPECT_FALSE(registry().hintButton->enabled());
    EXPECT_FLOAT_EQ(registry().hintProgressImage->fillAmount(), fill);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(3.8);
    EXPECT_FALSE(registry().hintButton->enabled());
    EXPECT_GT(registry().hintProgressImage->fillAmount(), fill);
    world->StepSeconds(0.4);
    EXPECT_TRUE(registry().hintButton->enabled());
}

// ---------------------------------------------------------------- pause

TEST_F(FindingTest, PauseAndResumeKeepTheRestOfTheBonusWindow) {
    GV::state.configuration.bonusTime = 5;
    StartPlay(0);
    Find();
    world->StepSeconds(2 - kQuickTapSeconds);
    TapPause();
    EXPECT_TRUE(play->gamePaused);
    EXPECT_TRUE(PausePanelUp());
    EXPECT_NEAR(play->bonusTimeLeftWhenPaused, 3, 0.05);
    world->StepSeconds(0.4);
    EXPECT_FALSE(play->sceneHolderObject->activeSelf()) << "the picture hides under the pause";
    world->StepSeconds(10);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepFrames(2);
    EXPECT_NEAR(BarWidth(), FullBar() * 3 / 5.0, 40);
    world->StepSeconds(0.3);
    EXPECT_TRUE(play->sceneHolderObject->activeSelf());
    world->StepSeconds(2);
    // Still inside the resumed window: the second find counts double.
    const int score = play->score;
    Find();
    EXPECT_EQ(play->score - score, 500);
    // A find restarts the full window; a pause now saves the rest of that one.
    world->StepSeconds(1);
    TapPause();
    world->StepSeconds(1.2);
    EXPECT_FALSE(play->gamePaused && play->bonusTimeLeftWhenPaused < 3.9) << play->bonusTimeLeftWhenPaused;
}

TEST_F(FindingTest, ResumedWindowClosesWhenItsRestRunsOut) {
    GV::state.configuration.bonusTime = 5;
    StartPlay(0);
    Find();
    world->StepSeconds(2);
    TapPause();
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(3);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(3.2);
    EXPECT_FALSE(play->BonusWindowOpen());
    EXPECT_FLOAT_EQ(BarWidth(), 0);
    const int score = play->score;
    Find();
    EXPECT_EQ(play->score - score, 250);
}

TEST_F(FindingTest, PauseThenUnpauseWithinThreeTenthsNeverHidesThePicture) {
    StartPlay(0);
    world->StepSeconds(0.5);
    TapPause();
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(0.15);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    for (int f = 0; f < 60; ++f) {
        world->Step();
        ASSERT_TRUE(play->sceneHolderObject->activeSelf()) << "frame " << f;
    }
}

TEST_F(FindingTest, TheHintButtonTakesTapsAsSoonAsThePausePopUpStartsClosing) {
    StartPlay(0);
    GV::state.progress.coins = 100;
    world->StepSeconds(0.5);
    Press(ScreenOf(registry().pauseButton.get()));
    ASSERT_TRUE(play->gamePaused);
    world->StepSeconds(1.2);
    Press(ScreenOf(registry().continueButtonHolder.get()));
    ASSERT_FALSE(play->gamePaused);
    // The bar is back a moment after the unpause; the pop-up is still fading out over the play
    // then, but its shade no longer stands in the way.
    world->StepSeconds(GameplayManager::kSceneShowDelay + 0.05);
    ASSERT_TRUE(registry().pausePanel->activeSelf());
    TapHint();
    EXPECT_EQ(GV::state.progress.coins, 100 - GV::state.configuration.hintCost);
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
}

TEST_F(FindingTest, PauseIsRefusedBeforeThePlayAfterItAndUnderAnotherPopUp) {
    BuildLevel(0);
    // Behind the curtain the pause button is not there yet, and the back key does not pause.
    TapPause();
    EXPECT_FALSE(play->gamePaused);
    PressBack();
    EXPECT_FALSE(play->gamePaused);
    while (!GameplayManager::gameStarted) world->Step();
    // The watch-video offer declined: it fades out for a moment with its shade gone, and the
    // pause pop-up cannot open over it, so neither the button nor the back key freezes the play.
    GV::state.progress.coins = 0;
    TapHint(0);
    ASSERT_EQ(menus().currentPopUpMenu->gameObject(), registry().watchVideoPanel.get());
    TapPause();
    EXPECT_FALSE(PausePanelUp()) << "the offer's shade takes the tap";
    Press(ScreenOf(registry().watchVideoPanel->FindDeep("NoButton")), 0);
    ASSERT_FALSE(play->gamePaused);
    ASSERT_TRUE(menus().popupOpened) << "the offer still fades out";
    TapPause();
    EXPECT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);
    TapPause();
    EXPECT_TRUE(play->gamePaused);
    // A second pause changes nothing: the app back from the background pauses a paused play.
    const float saved = play->bonusTimeLeftWhenPaused;
    world->StepSeconds(1);
    world->engine().ApplicationPause(true);
    world->Step();
    world->engine().ApplicationPause(false);
    world->Step();
    EXPECT_TRUE(play->gamePaused);
    EXPECT_EQ(play->bonusTimeLeftWhenPaused, saved);
}

TEST_F(FindingTest, TheBackKeyPausesAndUnpausesAndTheAppReturningPauses) {
    StartPlay(0);
    world->PressKey(engine::KeyCode::Escape);
    world->StepFrames(2);
    EXPECT_TRUE(play->gamePaused);
    world->PressKey(engine::KeyCode::Escape);
    world->StepFrames(2);
    EXPECT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);
    world->engine().ApplicationPause(true);
    world->Step();
    EXPECT_FALSE(play->gamePaused);
    world->engine().ApplicationPause(false);
    world->Step();
    EXPECT_TRUE(play->gamePaused);
    EXPECT_TRUE(PausePanelUp());
}

TEST_F(FindingTest, TheBackKeyOnTheWatchVideoOfferClosesItAndThePlayGoesOn) {
    StartPlay(0);
    GV::state.progress.coins = 0;
    TapHint(0);
    ASSERT_TRUE(play->gamePaused);
    world->PressKey(engine::KeyCode::Escape);
    world->StepFrames(2);
    EXPECT_FALSE(play->gamePaused);
    EXPECT_FALSE(registry().watchVideoPanel->GetComponent<game::Menu>()->IsOpen());
    world->StepSeconds(1.2);
    EXPECT_FALSE(menus().popupOpened) << "no pause pop-up came instead";
    EXPECT_TRUE(play->sceneHolderObject->activeSelf());
}

TEST_F(FindingTest, QuickMissesStartThePenaltyPauseWithItsCount) {
    StartPlay(0);
    play->clicksTimeoutTime = 3;
    play->clicksTimeoutMaxClicks = 5;
    play->pauseCounterTime = 3;
    // A slow miss neither counts nor resets.
    Miss();
    world->StepSeconds(3.5);
    Miss();
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
    for (int i = 0; i < 3; ++i) {
        world->StepSeconds(0.3);
        Miss();
    }
    EXPECT_EQ(play->clicksTimeoutCounter, 3);
    // A find starts the count again.
    Find();
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
    for (int i = 0; i < 5; ++i) {
        world->StepSeconds(0.3);
        Miss();
    }
    EXPECT_TRUE(play->gamePaused);
    EXPECT_TRUE(PausePanelUp());
    EXPECT_EQ(play->clicksTimeoutCounter, 0);
    auto* count = registry().continueButtonHolder->parent()->GetComponent<engine::Animator>();
    world->Step();
    EXPECT_TRUE(count->IsInState("Counting"));
    // The count runs pauseCounterTime + 2 seconds, the continue button held meanwhile; the play
    // stays paused after it.
    auto* resume = registry().continueButtonHolder->GetComponent<engine::Button>();
    world->StepSeconds(4.8);
    EXPECT_FALSE(resume->enabled());
    world->StepSeconds(0.4);
    EXPECT_TRUE(count->IsInState("StartButtonIdle"));
    EXPECT_TRUE(resume->enabled());
    EXPECT_TRUE(play->gamePaused);
    TapContinue();
    EXPECT_FALSE(play->gamePaused);
}

TEST_F(FindingTest, UnpausedDuringThePenaltyCountThePlayIsPausedAgainAtItsEnd) {
    StartPlay(0);
    play->clicksTimeoutMaxClicks = 5;
    play->pauseCounterTime = 3;
    // The first miss starts the count; five quick ones after it make the penalty.
    for (int i = 0; i < 6; ++i) {
        world->StepSeconds(0.3);
        Miss();
    }
    ASSERT_TRUE(PausePanelUp());
    world->StepSeconds(1);
    world->PressKey(engine::KeyCode::Escape);
    world->StepFrames(2);
    EXPECT_FALSE(play->gamePaused);
    world->StepSeconds(4.5);
    EXPECT_TRUE(play->gamePaused);
    EXPECT_TRUE(PausePanelUp());
    world->StepSeconds(1);
    EXPECT_TRUE(play->sceneHolderObject->activeSelf()) << "the re-pause leaves the picture";
}

TEST_F(FindingTest, APenaltyPauseThatCannotOpenItsPopUpLeavesThePlayRunning) {
    StartPlay(0);
    play->clicksTimeoutMaxClicks = 3;
    // The pause pop-up left by its continue fades out for a moment: the picture and its taps
    // are back, but no pop-up opens until it has gone.
    world->StepSeconds(0.5);
    TapPause();
    world->StepSeconds(1.2);
    TapContinue();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(GameplayManager::kSceneShowDelay + 0.05);
    for (int i = 0; i < 4; ++i) QuickMiss();
    ASSERT_TRUE(menus().popupOpened) << "the misses fell while the pop-up faded out";
    EXPECT_TRUE(registry().missGraphicsPool[0]->activeSelf());
    world->StepSeconds(0.5);
    EXPECT_FALSE(play->gamePaused);
}

TEST_F(FindingTest, TheSwitchesStoreTheirStateAndTheMusicSwitchPassesOverGoneSounds) {
    StartPlay(0);
    play->ambientAndIdleSounds.push_back(nullptr);
    // The switches are on the pause pop-up.
    world->StepSeconds(0.5);
    TapPause();
    world->StepSeconds(1.2);
    ASSERT_TRUE(PausePanelUp());
    const engine::Vector2 sound = ScreenOf(registry().toggleSoundAnimator->gameObject());
    const engine::Vector2 music = ScreenOf(registry().toggleMusicAnimator->gameObject());
    Press(sound, 0);
    EXPECT_EQ(game::SoundManager::soundOn, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundOn", -1), 0);
    EXPECT_TRUE(registry().toggleSoundAnimator->IsInState("ToggleSwitchOFF"));
    Press(sound, 0);
    EXPECT_EQ(game::SoundManager::soundOn, 1);
    Press(music, 0);
    EXPECT_EQ(game::SoundManager::musicOn, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", -1), 0);
    Press(music, 0);
    EXPECT_EQ(game::SoundManager::musicOn, 1);
    EXPECT_TRUE(registry().toggleMusicAnimator->IsInState("ToggleSwitchON"));
}

}  // namespace

namespace {

TEST_F(FindingTest, TheCardAndMosaicGamesTakeTheirHintForItsPriceOrRefuseIt) {
    for (int mode : {GameplayManager::kMemoryGame, GameplayManager::kMosaic}) {
        SCOPED_TRACE(mode);
        StartPlay(mode);
        world->StepSeconds(3);  // dealt, or shuffled
        GV::state.progress.coins = 5;
        TapHint(0);
        EXPECT_EQ(GV::state.progress.coins, 5);
        EXPECT_TRUE(play->gamePaused) << "short of coins: the offer";
        Press(ScreenOf(registry().watchVideoPanel->FindDeep("NoButton")), 0);
        EXPECT_FALSE(play->gamePaused);
        world->StepSeconds(1.2);
        GV::state.progress.coins = 25;
        TapHint(0);
        EXPECT_EQ(GV::state.progress.coins, 15);
        EXPECT_TRUE(registry().minusCoinsHolder->activeSelf());
    }
}

}  // namespace

namespace {

game::FlashLightControler* Light(GameplayManager* play) {
    return play->flashLightHolder->GetChild(0)->GetComponent<game::FlashLightControler>();
}

TEST_F(FindingTest, NightModeFindsOnlyWhatTheLightShows) {
    StartPlay(GameplayManager::kNightMode);
    ASSERT_TRUE(play->flashLightHolder);
    const ObjectProperties* target = FirstTappable();
    ASSERT_NE(target, nullptr);
    const auto at = TapPointFor(target);
    auto& lit = Light(play)->objectsInsideFlashlight;
    lit.erase(std::remove_if(lit.begin(), lit.end(), [target](const auto& o) { return o.get() == target; }), lit.end());
    Press(*at);
    EXPECT_TRUE(Offered(target)) << "in the dark: a miss";
    EXPECT_TRUE(registry().missGraphicsPool[0]->activeSelf());
    Light(play)->objectsInsideFlashlight.push_back(const_cast<ObjectProperties*>(target));
    Press(*at);
    EXPECT_FALSE(Offered(target));
}

TEST_F(FindingTest, NightModeHintFliesTheLightToTheHintedObject) {
    StartPlay(GameplayManager::kNightMode);
    GV::state.progress.coins = 10;
    TapHint(0);
    ASSERT_TRUE(play->hintedGameObject);
    const engine::Vector3 p = play->hintedGameObject->transform()->position();
    EXPECT_FLOAT_EQ(Light(play)->hintObjectPosition.x, p.x);
    EXPECT_FLOAT_EQ(Light(play)->hintObjectPosition.y, p.y);
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
}

TEST_F(FindingTest, AHintWhileZoomedInFollowsTheZoomOutAndIsPaidOnce) {
    StartPlay(0);
    engine::Camera* camera = engine::Camera::main();
    const float wide = camera->orthographicSize();
    camera->SetOrthographicSize(wide * 0.6f);
    play->isZoomedIn = true;
    GV::state.progress.coins = 30;
    TapHint(0);
    TapHint(0);  // a second press during the zoom-out
    EXPECT_EQ(GV::state.progress.coins, 30) << "the hint waits for the zoom-out";
    EXPECT_FALSE(MarkerAnimator()->IsInState("HintActive"));
    world->StepSeconds(0.7);
    EXPECT_EQ(GV::state.progress.coins, 20);
    EXPECT_TRUE(MarkerAnimator()->IsInState("HintActive"));
    EXPECT_NEAR(camera->orthographicSize(), wide, 0.05);
}

TEST_F(FindingTest, TheZoomOutsHintChecksAgainThatItCanStillBeGiven) {
    struct Case {
        const char* what;
        std::function<void(GameplayManager&)> meanwhile;
    };
    const Case cases[] = {
        {"coins spent", [](GameplayManager&) { GV::state.progress.coins = 3; }},
        {"paused", [this](GameplayManager&) {
             TapPause();
             EXPECT_TRUE(play->gamePaused);
         }},
        {"play over", [this](GameplayManager&) { EXPECT_TRUE(FindAllByTaps(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPlay(0);
        engine::Camera::main()->SetOrthographicSize(3);
        play->isZoomedIn = true;
        GV::state.progress.coins = 30;
        TapHint(0);
        world->StepSeconds(0.2);
        const int before = GV::state.progress.coins;
        c.meanwhile(*play);
        world->StepSeconds(0.6);
        // No hint paid (the play's end pays the play's own coins).
        const int earned = play->gameOverCalled() ? play->coinsCollected : 0;
        EXPECT_EQ(GV::state.progress.coins, c.what == std::string("coins spent") ? 3 : before + earned);
        EXPECT_FALSE(MarkerAnimator()->IsInState("HintActive"));
    }
}

// ---------------------------------------------------------------- found by the player

// With a cap below the double a window gives, the find that opens the window sets no more.
TEST_F(FindingTest, AFindOutsideTheWindowNeverRaisesTheMultiplierPastItsCap) {
    struct Case {
        int cap;
        int second;      // points of a second find inside the window
        const char* x;   // its pop-up's multiplier
    };
    const Case cases[] = {{1, 250, "x1"}, {2, 500, "x2"}, {3, 500, "x2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        GV::state.configuration.maxBonusMultiplier = c.cap;
        StartPlay(0);
        TapFind();
        EXPECT_LE(play->currentBonusPointsMultiplier, c.cap);
        world->StepSeconds(0.5);
        for (const auto& p : registry().hitGraphicsPool) p->SetActive(false);
        const int score = play->score;
        TapFind();
        EXPECT_EQ(play->score - score, c.second);
        EXPECT_EQ(registry().hitGraphicsPool[0]->FindDeep("XText")->GetComponent<engine::Text>()->text(), c.x);
        EXPECT_LE(play->currentBonusPointsMultiplier, c.cap);
    }
}

// A pause that falls while the "+250 x1" flies: the pop-up waits with the play and, after the
// continue, ends its flight and goes back to its pool; the found object does not come back.
TEST_F(FindingTest, APopUpInterruptedByAPauseEndsAfterItAndReturnsToItsPool) {
    StartPlay(0);
    const ObjectProperties* target = FirstTappable();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(TapObject(target));
    engine::GameObject* popUp = registry().hitGraphicsPool[0].get();
    world->StepSeconds(0.2);
    ASSERT_TRUE(popUp->activeSelf());
    PressBack();
    ASSERT_TRUE(PausePanelUp());
    world->StepSeconds(11);
    PressBack();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(1.5);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(popUp->transform())->anchoredPosition().x,
              GameplayManager::kParkedPosition.x);
    auto* animation = target->gameObject()->Find("AnimationHolder")->GetComponent<engine::Animator>();
    EXPECT_TRUE(animation->IsInState(ObjectProperties::kClickedState)) << "the found object stays found";
    // The pool serves the next find.
    TapFind();
    EXPECT_TRUE(registry().hitGraphicsPool[0]->activeSelf());
}

// In Find The Difference the pop-up shows on the copy the player tapped.
TEST_F(FindingTest, FindTheDifferencesPopUpShowsOnTheTappedCopy) {
    StartPlay(GameplayManager::kFindTheDifference);
    engine::Camera* right = play->findTheDifferenceCamera->GetComponent<engine::Camera>();
    ASSERT_NE(right, nullptr);
    struct Case {
        engine::Camera* camera;
        bool rightHalf;
    };
    const Case cases[] = {{right, true}, {engine::Camera::main(), false}, {right, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightHalf ? "right copy" : "left copy");
        world->StepSeconds(1.2);
        const ObjectProperties* target = nullptr;
        std::optional<engine::Vector2> at;
        for (const auto& o : play->currentHiddenObjects)
            if ((at = TapPointFor(o.get(), c.camera))) {
                target = o.get();
                break;
            }
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(at->x > 960, c.rightHalf);
        Press(*at);
        ASSERT_FALSE(Offered(target));
        engine::GameObject* popUp = nullptr;
        for (const auto& p : registry().hitGraphicsPool)
            if (p->activeSelf()) popUp = p.get();
        ASSERT_NE(popUp, nullptr);
        const engine::Vector2 shown = ScreenOf(popUp);
        const engine::Vector2 pivot =
            c.camera->WorldToScreenPoint(target->gameObject()->Find(ObjectProperties::kPivotPath)->transform()->position()).xy();
        EXPECT_EQ(shown.x > 960, c.rightHalf) << shown.x;
        EXPECT_NEAR(shown.x, pivot.x, 3);
        EXPECT_NEAR(shown.y, pivot.y, 3);
    }
}

// The watch-video offer holds the play as a pause does: the bonus window keeps its rest and the
// hint reminder waits; declined, the window goes on for that rest.
TEST_F(FindingTest, TheWatchVideoOfferKeepsTheBonusWindowAndHoldsTheReminder) {
    GV::state.configuration.bonusTime = 5;
    StartPlay(0);
    TapFind();
    world->StepSeconds(2);
    GV::state.progress.coins = 0;
    TapHint();
    ASSERT_EQ(menus().currentPopUpMenu->gameObject(), registry().watchVideoPanel.get());
    ASSERT_TRUE(play->gamePaused);
    EXPECT_NEAR(play->bonusTimeLeftWhenPaused, 3, 0.2);
    const float width = BarWidth();
    world->StepSeconds(GV::state.configuration.hintCountDownTime + 2);
    EXPECT_FLOAT_EQ(BarWidth(), width) << "the bar waits";
    EXPECT_FALSE(registry().hintButtonAnimator->IsInState("HintButtonActive")) << "the reminder waits";
    Press(ScreenOf(registry().watchVideoPanel->FindDeep("NoButton")));
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(1.2);
    EXPECT_LT(BarWidth(), width);
    EXPECT_GT(BarWidth(), 0) << "the rest of the window runs";
    const int score = play->score;
    TapFind();
    EXPECT_EQ(play->score - score, 500) << "inside the kept window";
}

TEST_F(FindingTest, ThePenaltyPauseHoldsTheReminderUntilTheContinue) {
    StartPlay(0);
    play->clicksTimeoutMaxClicks = 5;
    play->pauseCounterTime = 3;
    // The first miss starts the count; five quick ones after it make the penalty.
    for (int i = 0; i < 6; ++i) {
        world->StepSeconds(0.3);
        Miss();
    }
    ASSERT_TRUE(PausePanelUp());
    world->StepSeconds(GV::state.configuration.hintCountDownTime + 1);
    EXPECT_FALSE(registry().hintButtonAnimator->IsInState("HintButtonActive"));
    PressBack();
    ASSERT_FALSE(play->gamePaused);
    world->StepSeconds(GV::state.configuration.hintCountDownTime + 0.5);
    EXPECT_TRUE(registry().hintButtonAnimator->IsInState("HintButtonActive")) << "restarted by the continue";
}

// What is offered shows at the view the play starts with: at least half of each object lies in
// the camera's view where no control of the screen covers it.
TEST_F(FindingTest, EveryObjectOnOfferShowsClearOfTheBarAndTheControls) {
    for (int mode : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(mode);
        StartPlay(mode);
        engine::Camera* camera = engine::Camera::main();
        engine::EventSystem* events = engine::EventSystem::current();
        ASSERT_TRUE(camera && events);
        std::vector<engine::Ref<ObjectProperties>> all = play->currentHiddenObjects;
        all.insert(all.end(), play->remainingHiddenObjectsList.begin(), play->remainingHiddenObjectsList.end());
        ASSERT_FALSE(all.empty());
        for (const auto& o : all) {
            engine::GameObject* sprite = ColliderObject(o.get());
            const engine::Bounds b = sprite->GetComponent<engine::BoxCollider2D>()->bounds();
            const engine::Rect view = camera->pixelRect();
            int seen = 0;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    const engine::Vector3 w{b.min().x + (b.max().x - b.min().x) * (i + 0.5f) / 10,
                                            b.min().y + (b.max().y - b.min().y) * (j + 0.5f) / 10, 0};
                    const engine::Vector2 p = camera->WorldToScreenPoint(w).xy();
                    if (view.Contains(p) && !events->Raycast(p)) ++seen;
                }
            EXPECT_GE(seen, 40) << o->objectName;
        }
    }
}

}  // namespace
