// The level scene's set-up on the real built-in pictures, headless on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/GameplayManager.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/play/PlayTypes.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using game::GlobalVariables;
using game::HiddenObjectInterface;
using game::LevelControler;
using game::ObjectProperties;
using namespace play_tests;

namespace {

// The set-up's tests build the level and stop before the curtain lifts.
class GameplayManagerTest : public LevelPlayFixture {
protected:
    static void SetDifficulties(const std::string& record) {
        engine::PlayerPrefs::SetString("Difficulties_World0", record);
    }

    void StartPlay(int mode, int location = 1, const std::function<void()>& beforeStart = {}) {
        BuildLevel(mode, location, beforeStart);
    }

    static bool ColliderOn(const ObjectProperties* o) {
        engine::GameObject* sprite = o->gameObject()->Find(ObjectProperties::kObjectSpritePath);
        auto* collider = sprite ? sprite->GetComponent<engine::BoxCollider2D>() : nullptr;
        return collider && collider->enabled();
    }

    std::vector<std::string> Names(const std::vector<engine::Ref<ObjectProperties>>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o->objectName);
        return out;
    }
};

TEST_F(GameplayManagerTest, SetUpMakesThePictureOffersAndPublishesThenStartsAfterTheCurtain) {
    StartPlay(0);
    EXPECT_EQ(GameplayManager::gameplayManager.get(), play);
    ASSERT_TRUE(play->sceneHolderObject);
    EXPECT_EQ(play->sceneHolderObject->name(), "SceneHolder");
    EXPECT_GE(play->listOfAllHiddenObjects.size(), 30u);
    EXPECT_EQ(play->hiddenObjectsNumber, 6);
    EXPECT_EQ(play->currentHiddenObjects.size(), 4u);
    EXPECT_EQ(play->remainingHiddenObjectsList.size(), 2u);
    EXPECT_EQ(play->hintedObjectIndex, -1);
    EXPECT_EQ(play->starFillPrice, -1);
    EXPECT_EQ(play->listOfGameplays[7], "Find The Difference");
    EXPECT_TRUE(GlobalVariables::state.flow.returnedFromGameplay);

    // One slot per object on offer, each bound to its object and showing its name; only the
    // objects on offer can be hit.
    ASSERT_EQ(registry().hiddenObjectsHolderInterface.get(), registry().textHOHolder->transform());
    EXPECT_TRUE(registry().textHOHolder->activeSelf());
    ASSERT_EQ(registry().textHOHolder->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* slot = registry().textHOHolder->GetChild(i)->GetComponent<HiddenObjectInterface>();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->offeredObject.get(), play->currentHiddenObjects[i].get());
        EXPECT_EQ(slot->hiddenObjectText->text(), play->currentHiddenObjects[i]->translation);
    }
    for (const auto& o : play->listOfAllHiddenObjects) {
        const bool offered = std::find(play->currentHiddenObjects.begin(), play->currentHiddenObjects.end(), o) !=
                             play->currentHiddenObjects.end();
        EXPECT_EQ(ColliderOn(o.get()), offered) << o->objectName;
    }
    // Unused elements are gone at the end of the set-up frame.
    EXPECT_FALSE(registry().storyCanvas);
    EXPECT_FALSE(registry().findTheDifferenceFrameHolder);
    EXPECT_EQ(world->engine().FindIncludingInactive(GameplayManager::kTimeAttackClockPath), nullptr);

    // The curtain: up from creation, gone at 2.9 s, and the play starts with it.
    EXPECT_TRUE(registry().loadingHolder->activeSelf());
    EXPECT_FALSE(GameplayManager::gameStarted);
    EXPECT_FALSE(play->gamePaused);
    while (world->engine().time().time < 2.85) world->Step();
    EXPECT_FALSE(GameplayManager::gameStarted);
    EXPECT_TRUE(registry().loadingHolder->activeSelf());
    while (world->engine().time().time < 2.95) world->Step();
    EXPECT_TRUE(GameplayManager::gameStarted);
    EXPECT_FALSE(registry().loadingHolder->activeSelf());
    EXPECT_EQ(play->score, 0);
    EXPECT_EQ(play->currentBonusPointsMultiplier, 1);
    EXPECT_LT(play->bonusTimerStartTime, world->engine().time().time - GlobalVariables::state.configuration.bonusTime - 1.9);
}

TEST_F(GameplayManagerTest, MirroredLevelFlipsThePicture) {
    GlobalVariables::state.levels.levelFlipes = {{0, 1, 0}};
    StartPlay(0);
    EXPECT_FLOAT_EQ(play->sceneHolderObject->transform()->localScale().x, -1);
}

// A hidden-object level has no story player: its pending script keeps the story canvas under
// the curtain, then the level hands itself back to its play rather than freezing.
TEST_F(GameplayManagerTest, PendingStoryInAHiddenObjectModeReturnsToThePlayAfterTheCurtain) {
    GlobalVariables::state.levels.storyLevelXmls = {{"", "scene_0001.xml", ""}};
    StartPlay(0);
    EXPECT_TRUE(registry().storyCanvas);
    EXPECT_FALSE(play->tutorialObject);
    world->StepSeconds(2.8);
    EXPECT_FALSE(GameplayManager::gameStarted);
    world->StepSeconds(0.5);
    EXPECT_FALSE(registry().loadingHolder->activeSelf());
    EXPECT_TRUE(GameplayManager::gameStarted);
    EXPECT_FALSE(registry().storyCanvas) << "the story canvas goes once the play is back";
    EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), 5.4f);
}

// The story's hand-back builds the tutorial when it is due, whatever the story condition said.
TEST_F(GameplayManagerTest, StoryHandBackMakesTheDueTutorialAndShowsTheModesElements) {
    GlobalVariables::state.levels.storyLevelXmls = {{"", "scene_0001.xml", ""}};
    GlobalVariables::state.tutorials.tutorialCompletedFlashlight = false;
    StartPlay(GameplayManager::kNightMode);
    play->DisableNotStoryElements();
    world->StepFrames(1);
    EXPECT_FALSE(registry().timerHolder->activeSelf());
    EXPECT_FALSE(registry().hintButtonAnimator->gameObject()->activeSelf());
    engine::Camera::main()->SetOrthographicSize(3);
    world->StepSeconds(3.5);
    EXPECT_TRUE(registry().timerHolder->activeSelf());
    EXPECT_TRUE(registry().hintButtonAnimator->gameObject()->activeSelf());
    ASSERT_TRUE(play->tutorialObject);
    EXPECT_TRUE(play->tutorialObject->gameObject()->Find("TutorialHolder")->activeSelf()) << "shown as the play starts";
    EXPECT_NEAR(engine::Camera::main()->orthographicSize(), 5.4f, 1e-4);
    EXPECT_FALSE(GameplayManager::gameStarted) << "the tutorial holds the play";
}

// A first play of a mode opens on its tutorial; its continue hands the play back and stores the key.
TEST_F(GameplayManagerTest, DueTutorialTakesThePlayAndItsButtonHandsItBack) {
    GlobalVariables::state.tutorials.tutorialCompletedSilhouettes = false;
    BuildLevel(GameplayManager::kSilhouettes);
    ASSERT_TRUE(play->tutorialObject);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 3.5);
    EXPECT_FALSE(GameplayManager::gameStarted);
    engine::GameObject* holder = play->tutorialObject->gameObject()->Find("TutorialHolder");
    ASSERT_TRUE(holder && holder->activeSelf());
    auto* text = holder->FindDeep("TextTutorial")->GetComponent<engine::Text>();
    EXPECT_NE(text->text().find("Silhouettes"), std::string::npos) << text->text();
    Press(ScreenOf(holder->Find("CharacterPopUpHolder/BubbleHolder/YesButtonHolder/Button")));
    EXPECT_TRUE(GameplayManager::gameStarted);
    EXPECT_TRUE(GlobalVariables::state.tutorials.tutorialCompletedSilhouettes);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(GlobalVariables::TutorialKey(GameplayManager::kSilhouettes))), 1);
}

// The tutorial's skip pressed where it shows: the pop-up takes no more presses at once, and the
// player's next tap already reaches the picture.
TEST_F(GameplayManagerTest, TheTutorialCardGoesAtItsOkAndTheNextTapFinds) {
    GlobalVariables::state.tutorials.tutorialCompletedRegular = false;
    BuildLevel(0);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 1.0);
    ASSERT_FALSE(GameplayManager::gameStarted);
    engine::GameObject* skip = play->tutorialObject->gameObject()->Find(
        "TutorialHolder/CharacterPopUpHolder/NoButtonHolder/Button");
    Press(ScreenOf(skip));
    ASSERT_TRUE(GameplayManager::gameStarted);
    const ObjectProperties* target = FirstTappable();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(TapObject(target));
    EXPECT_FALSE(Offered(target));
    EXPECT_EQ(play->score, GlobalVariables::state.configuration.basicPointsValue);
}

// A Time attack clock runs under its tutorial; when it ran out first, the continue closes the
// pop-up and leaves the play over rather than starting it again.
TEST_F(GameplayManagerTest, TheTutorialCardsOkAfterThePlayEndedStartsNothing) {
    GlobalVariables::state.tutorials.tutorialCompletedTimeAttack = false;
    GlobalVariables::state.configuration.timeAttackModeTime = 2;
    BuildLevel(GameplayManager::kTimeAttack);
    world->StepSeconds(GameplayManager::kCurtainSeconds + 3.0);
    ASSERT_TRUE(play->tutorialObject);
    play->GameOver();
    ASSERT_TRUE(play->gameOverCalled());
    engine::GameObject* next = play->tutorialObject->gameObject()->Find(
        "TutorialHolder/CharacterPopUpHolder/BubbleHolder/YesButtonHolder/Button");
    Press(ScreenOf(next));
    EXPECT_FALSE(GameplayManager::gameStarted);
    EXPECT_TRUE(play->gamePaused);
    EXPECT_TRUE(GlobalVariables::state.tutorials.tutorialCompletedTimeAttack) << "the tutorial was seen";
    world->StepSeconds(1.5);
    EXPECT_TRUE(registry().gameOverPanel->activeInHierarchy());
}

struct DifficultyCase {
    int mode;
    std::string record;
    int expected;
};

TEST_F(GameplayManagerTest, NumberOfHiddenObjectsFollowsTheDifficultyAndSurvivesBadRecords) {
    const DifficultyCase cases[] = {
        {0, "2,0,1", 6},   {0, "0,1,2", 8},   {0, "0,2", 10},     {7, "0,0", 4},   {7, "1,1", 6},
        {7, "2,2", 8},     {7, "0,5", 4},     {0, "0,5", 10},     {0, "0,-3", 6},  {0, "0", 6},
        {0, "", 6},        {0, "0,x", 6},     {7, "", 4},
    };
    StartPlay(0);
    for (const DifficultyCase& c : cases) {
        SetDifficulties(c.record);
        play->gameMode = c.mode;
        EXPECT_EQ(play->GetNumberOfHiddenObjects(), c.expected) << c.mode << " \"" << c.record << "\"";
    }
    SetDifficulties("0,1,2");
    play->GetNumberOfHiddenObjects();
    EXPECT_EQ(play->difficultiesByLevels, (std::vector<std::string>{"0", "1", "2"}));
}

struct OfferCase {
    int mode;
    const char* bar;  // the container that must hold the slots; none for Find The Difference
    size_t slots;
};

TEST_F(GameplayManagerTest, EachModeOffersItsObjectsInItsBar) {
    const OfferCase cases[] = {
        {0, "TextHOHolder", 4}, {1, "TextHOHolder", 4},        {2, "PicturesHOHolder", 3},
        {3, "SilhouettesHOHolder", 3}, {4, "TextHOHolder", 4}, {5, "TextHOHolder", 4},
        {7, nullptr, 0},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.mode);
        StartPlay(c.mode);
        if (!c.bar) {
            EXPECT_EQ(play->hiddenObjectsNumber, 4);
            EXPECT_EQ(play->currentHiddenObjects.size(), 4u);
            EXPECT_TRUE(play->remainingHiddenObjectsList.empty());
            EXPECT_EQ(registry().findTheDifferenceRequirementText->text(), "/4");
            EXPECT_EQ(registry().findTheDifferenceText->text(), "0");
            EXPECT_FLOAT_EQ(engine::Camera::main()->rect().width, 0.5f);
            for (const auto& o : play->currentHiddenObjects) {
                EXPECT_TRUE(ColliderOn(o.get()));
                engine::GameObject* sprite = o->gameObject()->Find(ObjectProperties::kObjectSpritePath);
                EXPECT_TRUE(sprite->layer() == 9 || sprite->layer() == 10);
                EXPECT_LE(std::fabs(o->transform()->position().x - engine::Camera::main()->transform()->position().x),
                          play->halfScreenWidth * 0.5f - 0.3f);
            }
            continue;
        }
        engine::GameObject* holder = world->engine().Find(std::string("Canvas/GameplayPanel/ObjectsBar/Slots/") + c.bar);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(static_cast<size_t>(holder->childCount()), c.slots);
        ASSERT_EQ(play->currentHiddenObjects.size(), c.slots);
        for (size_t i = 0; i < c.slots; ++i) {
            auto* slot = holder->GetChild(static_cast<int>(i))->GetComponent<HiddenObjectInterface>();
            const ObjectProperties& o = *play->currentHiddenObjects[i];
            EXPECT_EQ(slot->offeredObject.get(), &o);
            if (c.mode == 2 || c.mode == 3) {
                EXPECT_EQ(slot->hiddenObjectImage->sprite(), o.objectSprite);
                if (c.mode == 3) {
                    EXPECT_TRUE(o.isSilhouette);
                }
            } else {
                EXPECT_EQ(slot->hiddenObjectText->text(), c.mode == 4 ? o.anagram : o.translation);
            }
        }
        if (c.mode == 1) {
            // Time attack hides every object a tap can reach, and its clock starts from the budget.
            size_t reachable = 0;
            for (const auto& o : play->listOfAllHiddenObjects) reachable += play->VisibleAtStart(*o, play->ControlsOnScreen());
            EXPECT_EQ(reachable, play->listOfAllHiddenObjects.size()) << "the picture keeps its objects clear of the bar";
            EXPECT_EQ(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size(), reachable);
            EXPECT_FLOAT_EQ(play->timeAttackStartMinutes, 1);
            EXPECT_FLOAT_EQ(play->timeAttackStartSeconds, 35);
            EXPECT_NE(world->engine().FindIncludingInactive(GameplayManager::kTimeAttackClockPath), nullptr);
            EXPECT_FALSE(registry().timerHolder);
        } else {
            EXPECT_EQ(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size(),
                      static_cast<size_t>(play->hiddenObjectsNumber));
        }
    }
}

TEST_F(GameplayManagerTest, ReplayOfTheSameLevelHidesTheFirstTwoObjectsAgain) {
    StartPlay(0);
    for (int replay = 0; replay < 3; ++replay) {
        const std::string remembered = GlobalVariables::state.selection.lastTwoObjects;
        ASSERT_NE(remembered.find(','), std::string::npos);
        const std::string a = remembered.substr(0, remembered.find(','));
        const std::string b = remembered.substr(remembered.find(',') + 1);
        StartPlay(0);
        std::set<std::string> hidden;
        for (const auto& o : play->currentHiddenObjects) hidden.insert(o->objectName);
        for (const auto& o : play->remainingHiddenObjectsList) hidden.insert(o->objectName);
        EXPECT_EQ(hidden.size(), 6u);
        EXPECT_TRUE(hidden.count(a) && hidden.count(b)) << remembered;
        // Emptied by the reuse, then the first two of the new list are remembered.
        ASSERT_FALSE(GlobalVariables::state.selection.lastTwoObjects.empty());
    }
    // Another level ends the reuse: the memory stays as it was.
    const std::string before = GlobalVariables::state.selection.lastTwoObjects;
    GlobalVariables::state.selection.selectedLevel = 2;
    StartPlay(0);
    EXPECT_EQ(GlobalVariables::state.selection.lastTwoObjects, before);
    // A picture mode always overwrites it.
    StartPlay(2);
    const auto& first = play->currentHiddenObjects;
    ASSERT_FALSE(first.empty());
    EXPECT_NE(GlobalVariables::state.selection.lastTwoObjects, before);
}

TEST_F(GameplayManagerTest, TooFewCandidatesHideWhatThereIsAndShowTheNewCount) {
    GlobalVariables::state.configuration.hiddenObjectsByDifficulty = {500, 500, 500};
    StartPlay(3);
    size_t silhouettes = 0;
    for (const auto& o : play->listOfAllHiddenObjects)
        silhouettes += o->objectSprite && o->isSilhouette && play->VisibleAtStart(*o, play->ControlsOnScreen());
    EXPECT_EQ(static_cast<size_t>(play->hiddenObjectsNumber), silhouettes);
    EXPECT_EQ(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size(), silhouettes);

    // One object in all: the bar gets one slot and the memory copes.
    GlobalVariables::state.configuration.hiddenObjectsByDifficulty = {1, 1, 1};
    GlobalVariables::state.selection.selectedLevel = 2;
    GlobalVariables::state.selection.lastTwoObjects.clear();
    StartPlay(0);
    EXPECT_EQ(play->currentHiddenObjects.size(), 1u);
    EXPECT_EQ(registry().textHOHolder->childCount(), 1);
    EXPECT_EQ(GlobalVariables::state.selection.lastTwoObjects, play->currentHiddenObjects[0]->objectName + ",");
    const std::string memory = GlobalVariables::state.selection.lastTwoObjects;
    StartPlay(0);
    EXPECT_EQ(play->currentHiddenObjects.size(), 1u);
    EXPECT_EQ(play->currentHiddenObjects[0]->objectName + ",", memory);
}

TEST_F(GameplayManagerTest, LocationZeroStillGivesAPlayablePicture) {
    StartPlay(0, 0);
    EXPECT_TRUE(play->sceneHolderObject);
    EXPECT_EQ(play->currentHiddenObjects.size(), 4u);
}

TEST_F(GameplayManagerTest, ShuffleKeepsEveryEntry) {
    engine::Random random;
    for (size_t n : {0u, 1u, 2u, 7u}) {
        std::vector<int> list(n);
        for (size_t i = 0; i < n; ++i) list[i] = static_cast<int>(i);
        GameplayManager::ShuffleListElements(list, random);
        std::sort(list.begin(), list.end());
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(list[i], static_cast<int>(i));
    }
}

// A picture of the level screen in a few modes under the build folder, for a person to judge.
TEST_F(GameplayManagerTest, LevelScreenRendersInItsModes) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    auto same = [](engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
    };
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        StartPlay(mode);
        world->StepSeconds(3.5);
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((screens / ("level-mode-" + std::to_string(mode) + ".png")).string()));
        const auto pixels = renderer->ReadPixels();
        // The curtain has gone and the painted picture shows: no plain colour over the upper screen.
        std::set<int> shades;
        for (int y = 150; y < 700; y += 110)
            for (int x = 120; x < 1800; x += 210) {
                const engine::Color32 p = pixels.At(x, y);
                shades.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
            }
        // (Night Mode's picture is dark but under the light, which its own screens test reads.)
        if (mode != GameplayManager::kNightMode) {
            EXPECT_GE(shades.size(), 5u) << "a picture, not a plain screen";
        }
        if (mode <= GameplayManager::kNightMode) {
            // What the bar offers shows above it.
            engine::GameObject* bar = registry().textHOHolder->parent()->parent();
            const auto c = dynamic_cast<engine::RectTransform*>(bar->transform())->GetWorldCorners();
            for (const auto& o : play->currentHiddenObjects) {
                const engine::Bounds b = ColliderObject(o.get())->GetComponent<engine::BoxCollider2D>()->bounds();
                EXPECT_GT(engine::Camera::main()->WorldToScreenPoint(b.center).y, c[2].y) << o->objectName;
            }
        }
        if (mode == GameplayManager::kFindTheDifference) {
            // The two halves show the same part of the picture, the differences aside.
            int agree = 0, samples = 0;
            for (int y = 250; y < 1000; y += 75)
                for (int x = 60; x < 900; x += 84, ++samples) agree += same(pixels.At(x, y), pixels.At(x + 960, y));
            EXPECT_GT(agree * 10, samples * 7) << agree << " of " << samples;
        }
    }
    GlobalVariables::state.tutorials.tutorialCompletedRegular = false;
    StartPlay(0);
    world->StepSeconds(3.5);
    renderer->RenderFrame(world->engine());
    EXPECT_TRUE(renderer->SavePng((screens / "level-tutorial.png").string()));
}

// An object the bar covers at every zoom, or one off the picture, can never be tapped: it is
// never chosen, in any mode with a bar, Time attack included.
TEST_F(GameplayManagerTest, ObjectsNoTapCanReachAreNeverChosen) {
    for (int mode : {0, GameplayManager::kTimeAttack, GameplayManager::kPictureSearch}) {
        SCOPED_TRACE(mode);
        std::vector<std::string> hidden;
        StartPlay(mode, 1, [&] {
            int moved = 0;
            for (ObjectProperties* o : world->engine().FindAll<ObjectProperties>(true)) {
                if (mode == GameplayManager::kPictureSearch && !o->objectSprite) continue;
                // Under the bar even with the view zoomed in and pushed down; above the picture.
                o->transform()->SetPosition({0, moved % 2 == 0 ? -6.0f : 7.0f, 0});
                hidden.push_back(o->objectName);
                if (++moved == 4) break;
            }
        });
        std::vector<ObjectProperties*> chosen;
        for (const auto& o : play->currentHiddenObjects) chosen.push_back(o.get());
        for (const auto& o : play->remainingHiddenObjectsList) chosen.push_back(o.get());
        EXPECT_FALSE(chosen.empty());
        for (ObjectProperties* o : chosen)
            EXPECT_EQ(std::find(hidden.begin(), hidden.end(), o->objectName), hidden.end()) << o->objectName;
    }
    // Just above the bar of the first view: fair game. Under it, though a zoom would bring it
    // up: the player does not see it, so it is not offered.
    GlobalVariables::state.configuration.hiddenObjectsByDifficulty = {2, 2, 2};
    std::string under;
    StartPlay(0, 1, [&] {
        auto all = world->engine().FindAll<ObjectProperties>(true);
        for (size_t i = 0; i < all.size(); ++i) all[i]->transform()->SetPosition({0, 20.0f, 0});
        all[0]->transform()->SetPosition({-2, -2.9f, 0});
        all[1]->transform()->SetPosition({2, -4.3f, 0});
        under = all[1]->objectName;
    });
    EXPECT_EQ(play->hiddenObjectsNumber, 1);
    ASSERT_EQ(play->currentHiddenObjects.size(), 1u);
    EXPECT_NE(play->currentHiddenObjects[0]->objectName, under);
}

// Every mode sets up on every picture the game ships, built in and in content bundles, with its
// objects on offer (or its panel) and nothing worse than a logged content warning.
// The picture of a location as the play takes it: built in, or from its bundle as the build
// packs it under the package's own folder.
class ContentPictures {
public:
    ContentPictures() {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SEEKSCAPE_CONTENT_DIR) / "Android"))
            if (entry.is_directory()) bundles_ = entry.path();
        GameplayManager::loadedBundleSource = [this] { return bundle_; };
    }
    ~ContentPictures() {
        if (bundle_) bundle_->Unload(true);
        GameplayManager::loadedBundleSource = nullptr;
    }
    ::testing::AssertionResult Use(int location) {
        if (bundle_) bundle_->Unload(true);
        bundle_.reset();
        if (location < 4) return ::testing::AssertionSuccess();
        const auto file = bundles_ / ("Level" + std::to_string(location));
        std::string error;
        auto archive = opener_->OpenFile(file, engine::BundleLimits{}, error);
        if (!archive) return ::testing::AssertionFailure() << file << ": " << error;
        bundle_ = std::make_shared<engine::AssetBundle>("Level" + std::to_string(location), 1, std::move(archive));
        return ::testing::AssertionSuccess();
    }

private:
    std::filesystem::path bundles_;
    std::shared_ptr<engine::ZipBundleArchiveOpener> opener_ = std::make_shared<engine::ZipBundleArchiveOpener>();
    std::shared_ptr<engine::AssetBundle> bundle_;
};

TEST_F(GameplayManagerTest, EveryModeSetsUpOnEveryContentPicture) {
    ContentPictures pictures;
    for (int location = 1; location <= 12; ++location) {
        ASSERT_TRUE(pictures.Use(location));
        for (int mode = 0; mode <= GameplayManager::kStory; ++mode) {
            SCOPED_TRACE("location " + std::to_string(location) + ", mode " + std::to_string(mode));
            StartPlay(mode, location);
            world->StepFrames(2);
            ASSERT_EQ(GameplayManager::gameplayManager.get(), play);
            EXPECT_TRUE(play->sceneHolderObject);
            if (mode <= GameplayManager::kPictureParts) {
                EXPECT_FALSE(play->currentHiddenObjects.empty());
                EXPECT_EQ(play->offeredSlots.size(), play->currentHiddenObjects.size());
            } else if (mode == GameplayManager::kFindTheDifference) {
                EXPECT_FALSE(play->currentHiddenObjects.empty());
            } else {
                EXPECT_TRUE(play->currentHiddenObjects.empty());
            }
        }
        world.reset();
    }
}

// What a new player is asked to find is all there to be seen at the start, on a 4:3, a 16:9 and
// a 21:9 screen: Time attack, which hides every object it may, hides the picture's whole set.
TEST_F(GameplayManagerTest, EveryPictureOffersItsWholeSetOnEveryScreenShape) {
    ContentPictures pictures;
    const std::pair<int, int> screens[] = {{1440, 1080}, {1920, 1080}, {2520, 1080}};
    for (int location = 1; location <= 12; ++location) {
        ASSERT_TRUE(pictures.Use(location));
        for (const auto& [w, h] : screens) {
            SCOPED_TRACE("location " + std::to_string(location) + " on " + std::to_string(w) + " x " + std::to_string(h));
            StartPlay(GameplayManager::kTimeAttack, location, [&, w = w, h = h] { world->input().SetScreen(w, h); });
            world->StepFrames(2);
            ASSERT_EQ(GameplayManager::gameplayManager.get(), play);
            ASSERT_NE(engine::Camera::main(), nullptr);
            EXPECT_NEAR(engine::Camera::main()->aspect(), static_cast<float>(w) / h, 0.01f) << "played on that screen";
            EXPECT_EQ(play->currentHiddenObjects.size() + play->remainingHiddenObjectsList.size(),
                      play->listOfAllHiddenObjects.size());
            world.reset();
        }
    }
}

TEST(GameplayManagerClock, BudgetSplitsIntoMinutesAndSeconds) {
    EXPECT_EQ(GameplayManager::ClockStart(95), std::make_pair(1.0f, 35.0f));
    EXPECT_EQ(GameplayManager::ClockStart(59.9f).first, 0.0f);
    EXPECT_FLOAT_EQ(GameplayManager::ClockStart(59.9f).second, 59.9f);
    EXPECT_FLOAT_EQ(GameplayManager::ClockStart(150.5f).first, 2.0f);
    EXPECT_FLOAT_EQ(GameplayManager::ClockStart(150.5f).second, 30.5f);
}

}  // namespace
