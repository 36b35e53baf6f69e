/*
 * Tests the advertisement cell in a world's strip of level cards: its slot, the moment it asks for
 * an ad, what its buttons do, and which of its views shows, "placeholder", "network" or
 * "fallback". An ads SDK is installed before the menu opens, then the strip is paged towards the
 * cell, which sets off the request. DesktopMobileAds answers by itself, while HoldingAds leaves
 * the moment and order of answers to the test. Paying a video reward in the menu is the second way
 * to make the cell ask.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/ads/DesktopMobileAds.h"
#include "desktop/ads/SampleNativeAd.h"
#include "engine/plugin/MobileAds.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotion.h"
#include "game/state/LanguageManager.h"
#include "tests/game/menu/MenuOffersFixture.h"

namespace {

using game::CrossPromotion;
using game::CrossPromotionData;

// An ads SDK that keeps every loader it made, as a real one may while a request is under way,
// and answers only when the test says so.
class HoldingAds : public engine::MobileAds {
public:
    // Load only counts its calls. An answer reaches the cell when the test calls Arrive or Fail,
    // which pass it on through the base class, so a loader can answer long after the game has
    // turned to another one.
    class Loader : public engine::NativeAdLoader {
    public:
        explicit Loader(std::string id) : id_(std::move(id)) {}
        const std::string& placementId() const override { return id_; }
        void Load() override { ++loads; }
        void RegisterView(engine::NativeAdView, engine::GameObject*) override {}
        void PressCallToAction() override {}
        void Arrive(const engine::NativeAd& ad) { RaiseLoaded(ad); }
        void Fail() { RaiseFailed("no fill"); }
        // Tells a loader that was merely created from one that was really asked for an ad.
        int loads = 0;

    private:
        std::string id_;
    };
    void Initialise(const std::string&) override {}
    // The list shares ownership with the caller, so a loader the game has let go of stays alive
    // and can still be made to answer.
    std::shared_ptr<engine::NativeAdLoader> CreateNativeAdLoader(const std::string& id) override {
        loaders.push_back(std::make_shared<Loader>(id));
        return loaders.back();
    }
    // In order of creation, so index 0 is the first request and index 1 the one that replaced it.
    std::vector<std::shared_ptr<Loader>> loaders;
};

class NativeAdCellTest : public menu_tests::MenuOffersFixture {
protected:
    // The installed SDK is a local of the test's body. Its pointer is taken out here so that
    // neither the fixture's teardown nor the next test meets an object that is gone.
    void TearDown() override {
        engine::MobileAds::Install(nullptr);
        MenuOffersFixture::TearDown();
    }
    // The map on world 1's levels with the ads SDK given, as a returning player opens it.
    void OpenStrip(engine::MobileAds& ads) {
        engine::MobileAds::Install(&ads);
        NotAFirstRun();
        Boot();
        OpenMenu();
        OpenFirstWorldByTaps();
    }
    // The slot next to the ad cell, on the side of the first card.
    int BesideTheCell() { return LevelsStrip(0)->nativeAdIndex - 1; }
};

TEST_F(NativeAdCellTest, TheCellTakesASlotBetweenTheCardsAndAsksForAnAdOnlyWhenItComesInReach) {
    // The 0.6 s step further down outlasts the 500 given here, so the ad has arrived by then.
    desktop::DesktopMobileAds ads(world().engine(), true, 500);
    OpenStrip(ads);
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    const int cell = strip.nativeAdIndex;
    ASSERT_GE(cell, 1);
    // With a card on either side, the slots before and after the cell can both be read below
    // without leaving the list.
    ASSERT_LE(cell, strip.elementCount() - 2) << "never the first or last slot";
    EXPECT_EQ(strip.listOfElements[static_cast<size_t>(cell)]->name(), "NativeAdHolder");
    // The level cards keep their order around it.
    EXPECT_EQ(strip.listOfElements[static_cast<size_t>(cell - 1)]->name(), "Level" + std::to_string(cell));
    // Slots count from 0 and levels from 1. With the cell in slot 3, slot 2 holds Level3 and slot
    // 4 holds Level4: the cell pushes later cards one slot on without using up a number.
    EXPECT_EQ(strip.listOfElements[static_cast<size_t>(cell + 1)]->name(), "Level" + std::to_string(cell + 1));
    // With the cell in slot 1 the first card is already its neighbour, so the request could have
    // gone out as the strip opened.
    if (cell > 1) {
        EXPECT_TRUE(ads.loaders().empty()) << "out of reach, nothing is asked for";
        EXPECT_EQ(AdView(0), "placeholder");
    }

    // One slot away is near enough: the request goes out before the player stands on the cell.
    PageTo(strip, BesideTheCell());
    ASSERT_EQ(ads.loaders().size(), 1u);
    EXPECT_EQ(ads.loaders()[0]->placementId(), G::state.platform.nativeAdPlacementID);
    EXPECT_EQ(ads.loaders()[0]->loadCount(), 1);
    world().StepSeconds(0.6);
    ASSERT_EQ(AdView(0), "network");
    game::FacebookNativeAd& ad = *Ad(0);
    const engine::NativeAd sample = desktop::SampleNativeAd::Make();
    EXPECT_EQ(ad.title->text(), sample.headline);
    EXPECT_EQ(ad.callToAction->text(), sample.callToAction);
    ASSERT_TRUE(ad.iconImage->sprite());
    EXPECT_TRUE(ad.iconImage->enabled());
    ASSERT_TRUE(ad.adChoiceIcon->sprite());
    EXPECT_TRUE(strip.nativeAdShown);
    EXPECT_EQ(ads.loaders()[0]->registeredViews().size(), 4u);

    // On the cell, its call to action goes to the SDK.
    PageTo(strip, cell);
    // The press is counted by the loader that brought the ad, which is how the test knows the tap
    // went to the SDK.
    TapObject(ad.callToActionButton->gameObject());
    EXPECT_EQ(ads.loaders()[0]->callToActionPresses(), 1);
}

TEST_F(NativeAdCellTest, WithNoAdTheCellShowsAPromotedGameWhoseButtonOpensItsStorePage) {
    desktop::DesktopMobileAds ads(world().engine());  // every load: no fill
    OpenStrip(ads);
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    const int cell = strip.nativeAdIndex;
    PageTo(strip, cell);
    ASSERT_EQ(AdView(0), "fallback");
    EXPECT_FALSE(G::state.platform.isInternetAvailable) << "a failed ad counts as no network";
    game::FacebookNativeAd& ad = *Ad(0);
    const auto& covers = CrossPromotion::Instance()->coversCrossPromotionData;
    ASSERT_FALSE(covers.empty());
    const CrossPromotionData* shown = nullptr;
    // Which cover the cell picks is not fixed, so the test finds it by the link the cell kept and
    // then compares title and picture with that entry.
    for (const auto& game : covers)
        if (game.link == ad.kestrovaAdURL) shown = &game;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ad.kestrovaAdTitle->text(), shown->Title(game::LanguageManager::selectedLanguage));
    EXPECT_FALSE(ad.kestrovaAdTitle->text().empty());
    EXPECT_EQ(ad.kestrovaAdIcon->texture(), shown->appIcon);
    TapObject(ad.gameObject()->Find("KestrovaAd/InstallButton"));
    ASSERT_FALSE(openedUrls().empty());
    EXPECT_EQ(openedUrls().back(), shown->link);
}

TEST_F(NativeAdCellTest, WithoutCoversThePlaceholderStaysAndNothingOpens) {
    desktop::DesktopMobileAds ads(world().engine());
    engine::MobileAds::Install(&ads);
    NotAFirstRun();
    Boot();
    // Emptied after Boot, when the catalogue is there to be changed, and before the menu opens, so
    // the cell finds no game to promote.
    CrossPromotion::Instance()->coversCrossPromotionData.clear();
    OpenMenu();
    OpenFirstWorldByTaps();
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    PageTo(strip, strip.nativeAdIndex);
    // Without this the placeholder could simply mean that the cell never came in reach.
    EXPECT_FALSE(ads.loaders().empty()) << "the ad was asked for";
    EXPECT_EQ(AdView(0), "placeholder");
    EXPECT_TRUE(Ad(0)->kestrovaAdURL.empty());
    TapObject(Ad(0)->gameObject());
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(NativeAdCellTest, OutOfReachTheCellFallsBackToItsPlaceholderAndBackInReachShowsTheSameAdAgain) {
    desktop::DesktopMobileAds ads(world().engine(), true, 200);
    OpenStrip(ads);
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    const int cell = strip.nativeAdIndex;
    PageTo(strip, cell);
    world().StepSeconds(0.3);
    ASSERT_EQ(AdView(0), "network");
    // Two slots away, since one slot still counts as in reach. In a strip of 8 slots a cell in
    // slot 5 gives 7, while a cell in slot 6 would give 8, past the end, and so gives 4.
    const int far = cell + 2 < strip.elementCount() ? cell + 2 : cell - 2;
    // In a strip too short to have a slot two away on either side, the test stops here instead of
    // paging to a negative slot.
    ASSERT_GE(far, 0);
    PageTo(strip, far);
    EXPECT_EQ(AdView(0), "placeholder");
    PageTo(strip, cell);
    EXPECT_EQ(AdView(0), "network");
    EXPECT_EQ(ads.loaders().size(), 1u) << "an ad that arrived is shown again, not asked for anew";
}

TEST_F(NativeAdCellTest, AnAnswerToADroppedRequestIsIgnoredAndANewAdKeepsNothingOfTheOld) {
    HoldingAds ads;
    OpenStrip(ads);
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    PageTo(strip, strip.nativeAdIndex);
    ASSERT_EQ(ads.loaders.size(), 1u);
    // The failed answer puts up the promoted game, a view the late ad would visibly replace if it
    // were accepted.
    ads.loaders[0]->Fail();
    ASSERT_EQ(AdView(0), "fallback");
    // A paid video in the menu asks the shown strip's cell for a new ad: a second loader.
    world().PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#6");
    world().Step();
    ASSERT_EQ(ads.loaders.size(), 2u);
    EXPECT_EQ(ads.loaders[1]->loads, 1);

    engine::NativeAd old = desktop::SampleNativeAd::Make();
    old.headline = "An ad that came too late";
    // The first loader answers a second time, after the cell has moved on to loaders[1]. Neither
    // the view nor the stored ad may change.
    ads.loaders[0]->Arrive(old);
    EXPECT_EQ(AdView(0), "fallback") << "the dropped request's ad never shows";
    EXPECT_FALSE(Ad(0)->nativeAd.has_value());

    ads.loaders[1]->Arrive(desktop::SampleNativeAd::Make());
    ASSERT_EQ(AdView(0), "network");
    ASSERT_TRUE(Ad(0)->iconImage->sprite());
    // Weak pointers watch the textures without keeping them alive; a shared pointer here would
    // stop them from ever being released and the last two checks would fail.
    std::weak_ptr<engine::Texture> firstPicture = Ad(0)->iconImage->sprite()->texture();
    std::weak_ptr<engine::Texture> firstLogo = Ad(0)->adChoiceIcon->sprite()->texture();

    // The next ad has neither picture nor logo: the old ones go, rather than standing in for it.
    world().PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#6");
    world().Step();
    ASSERT_EQ(ads.loaders.size(), 3u);
    // Picture and logo are left unset, so whatever the cell shows in their place could only come
    // from the ad before.
    engine::NativeAd bare;
    bare.headline = "Words only";
    bare.callToAction = "Open";
    ads.loaders[2]->Arrive(bare);
    EXPECT_EQ(Ad(0)->title->text(), "Words only");
    EXPECT_FALSE(Ad(0)->iconImage->sprite());
    EXPECT_FALSE(Ad(0)->iconImage->enabled());
    EXPECT_FALSE(Ad(0)->adChoiceIcon->sprite());
    EXPECT_TRUE(firstPicture.expired()) << "the replaced ad's picture is released";
    EXPECT_TRUE(firstLogo.expired());
}

TEST_F(NativeAdCellTest, APromotedGameWhoseLinkIsNotAStoreOrHttpsPageIsNotOpened) {
    desktop::DesktopMobileAds ads(world().engine());
    engine::MobileAds::Install(&ads);
    NotAFirstRun();
    Boot();
    auto& covers = CrossPromotion::Instance()->coversCrossPromotionData;
    ASSERT_FALSE(covers.empty());
    // Every cover gets the link, because the test cannot know which one the cell will pick.
    for (auto& game : covers) game.link = "javascript:alert(1)";
    OpenMenu();
    OpenFirstWorldByTaps();
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    PageTo(strip, strip.nativeAdIndex);
    // The game is still promoted with its unusable link. It is the tap that opens nothing and
    // leaves a warning in the log.
    ASSERT_EQ(AdView(0), "fallback");
    TapObject(Ad(0)->gameObject()->Find("KestrovaAd/InstallButton"));
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "a promoted game's link is ignored"));
}

TEST_F(NativeAdCellTest, TheOtherStoresEditionHasNoAdCellAndAsksForNoAd) {
    desktop::DesktopMobileAds ads(world().engine(), true, 100);
    engine::MobileAds::Install(&ads);
    NotAFirstRun();
    Boot();
    // Set between Boot and OpenMenu, so the strip is built with the flag already in place.
    G::state.platform.isAmazon = true;
    OpenMenu();
    OpenFirstWorldByTaps();
    game::ScrollRectSnapController& strip = *LevelsStrip(0);
    EXPECT_EQ(strip.nativeAdIndex, -1);
    EXPECT_EQ(Ad(0), nullptr);
    // The names run on without a gap, so no slot was kept free for the missing cell.
    for (int slot = 0; slot < strip.elementCount(); ++slot)
        EXPECT_EQ(strip.listOfElements[static_cast<size_t>(slot)]->name(), "Level" + std::to_string(slot + 1));
    // Paging through the strip and a paid video are the two things that make a cell ask in the
    // tests above; here both must stay without effect.
    PageTo(strip, strip.elementCount() - 1);
    world().PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#6");
    world().StepSeconds(0.5);
    EXPECT_TRUE(ads.loaders().empty());
}

}  // namespace
