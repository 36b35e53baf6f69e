/*
 * Drives the asset bundle manager through the menu and level scenes against a scripted web client,
 * and checks what a location launch leaves behind. The usual order is to script the server, start
 * the game, launch a location, let frames or seconds pass, then look at the pop-up, the scene, the
 * loaded bundle, the cache and the stored keys. The cache and the "LevelNDownloaded" keys are two
 * separate records of what is held, so many tests set or check both. Global state outlives a
 * single launch, which is why some tests put a field back at the end and the tables of cases reset
 * between rounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/prefab/PrefabSources.h"
#include "game/state/LanguageManager.h"
#include "tests/game/state/ScreensFixture.h"

using game::AssetBundleManager;
using game::GlobalVariables;
using namespace screens_state_tests;

namespace {

class AssetBundleManagerTest : public ScreensFixture {
protected:
    // The content check has started the menu's curtain: the loading scene follows 2 s later.
    void ExpectCurtainThenLoadingScene() {
        // The scene is checked before the wait as well as after it, so a level that starts without
        // its curtain fails here. The 2.1 s wait leaves a tenth of a second past the delay.
        EXPECT_TRUE(menu().loadingHolder->activeSelf());
        EXPECT_EQ(Scene(), "MainMenu");
        Seconds(2.1);
        EXPECT_EQ(Scene(), "LoadingScene");
    }
    // The failure is on screen and the menu can be used again.
    void ExpectMenuFailure(const std::string& header) {
        EXPECT_EQ(Scene(), "MainMenu");
        EXPECT_EQ(MenuPopUp(), "NoConnection");
        EXPECT_FALSE(menu().clickBlocker->activeSelf());
        EXPECT_FALSE(menu().loadingHolder->activeSelf());
        // An empty header means the caller does not check the header. The no-internet cases pass
        // "" and compare their own texts afterwards.
        if (!header.empty()) {
            EXPECT_EQ(menu().noConnectionHeaderText->text(), header);
        }
    }
    // Puts a bundle in the cache without going through the manager, so no "LevelNDownloaded" key
    // is set here; a caller that wants the two records to agree must set the key itself. The
    // request is given at most 10 frames.
    void HoldLocation(int location, int version = 1) {
        auto request = cache().Request(BundleUrl(location), version);
        for (int i = 0; i < 10 && !request->IsDone(); ++i) Frames(1);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and reports its own failures as well.
        ASSERT_TRUE(request->Bundle()) << request->Error();
        // Lets go of the loaded bundle while its cache entry stays, which is the state a bundle
        // from an earlier run would be in.
        request->Bundle()->Unload(false);
    }
};

// ---- Start-up.

TEST_F(AssetBundleManagerTest, TheStartReadsThePathFileThenTheVersions) {
    ServeEverything();
    // Scripted after ServeEverything so that this answer is the one served. The values 2, 1 and 31
    // then show that the table and the game version were read from this file.
    web.Script(VersionsUrl(), Ok(VersionsXml({{4, 2}, {5, 1}}, 31)));
    Start();
    Frames(3);
    EXPECT_EQ(content().serverPath, kBundleFolder);
    EXPECT_EQ(content().levelsAndVersions, (std::map<std::string, int>{{"Level4", 2}, {"Level5", 1}}));
    EXPECT_EQ(GlobalVariables::state.platform.gameVersionFromXML, 31);
    // The whole list is compared, so it proves both the order (the path file gives the folder the
    // versions file is read from) and that nothing else was requested.
    EXPECT_EQ(web.requestedUrls(), (std::vector<std::string>{kPathFile, VersionsUrl()}));
}

TEST_F(AssetBundleManagerTest, VersionsFilesThatSayLittleOrNothing) {
    struct Case {
        const char* what;
        std::string xml;
        std::map<std::string, int> table;  // after a first file with Level4 at 3
        int gameVersion;
    };
    // Every case starts from a table holding Level4 at 3 and a game version set to 0. An expected
    // 0 therefore means that the file was refused as a whole, and an expected 9 that its version
    // was taken even if its table was empty.
    const Case cases[] = {
        {"no children keeps the table, sets the version", "<levels GameVersion=\"9\"/>", {{"Level4", 3}}, 9},
        {"other children empty the table", "<levels GameVersion=\"9\"><Note/></levels>", {}, 9},
        {"a repeated name is refused", "<levels GameVersion=\"9\"><Level name=\"Level5\" version=\"1\"/>"
                                       "<Level name=\"Level5\" version=\"2\"/></levels>", {{"Level4", 3}}, 0},
        {"no game version is refused", "<levels><Level name=\"Level5\" version=\"1\"/></levels>", {{"Level4", 3}}, 0},
        {"a version that is no number", "<levels GameVersion=\"9\"><Level name=\"Level5\" version=\"new\"/></levels>",
         {{"Level4", 3}}, 0},
        {"not XML", "<levels", {{"Level4", 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeEverything();
        web.Script(VersionsUrl(), Ok(VersionsXml({{4, 3}}, 5)));
        Start();
        Frames(3);
        // Makes sure the first file has arrived. Otherwise a case that expects the old table to
        // survive would be comparing against nothing.
        ASSERT_EQ(content().levelsAndVersions.size(), 1u);
        web.Script(VersionsUrl(), Ok(c.xml));
        world().engine().ApplicationPause(true);
        // A resume asks nothing while a game version is known, so it is set to 0 here to force the
        // second read. The 0 also serves as the mark of an untouched value.
        GlobalVariables::state.platform.gameVersionFromXML = 0;
        world().engine().ApplicationPause(false);  // the resume reads it again
        Frames(3);
        EXPECT_EQ(content().levelsAndVersions, c.table);
        EXPECT_EQ(GlobalVariables::state.platform.gameVersionFromXML, c.gameVersion);
    }
}

TEST_F(AssetBundleManagerTest, TheResumeRetriesWhatNeverArrived) {
    web.Script(kPathFile, Fails("Could not resolve host"));
    Start();
    Frames(3);
    // With no folder known, the versions file has no address either, so the failed start leaves
    // both reads still to do.
    EXPECT_TRUE(content().serverPath.empty());
    ServeEverything();
    world().engine().ApplicationPause(true);
    Frames(1);
    EXPECT_EQ(Requests(kPathFile), 1) << "nothing is asked when the app goes to the background";
    world().engine().ApplicationPause(false);
    Frames(3);
    // The path file is read again first: without it there is no folder for the versions file.
    EXPECT_EQ(Requests(kPathFile), 2);
    EXPECT_EQ(Requests(VersionsUrl()), 1);
    EXPECT_EQ(content().serverPath, kBundleFolder);
    EXPECT_EQ(GlobalVariables::state.platform.gameVersionFromXML, 7);
    // With a game version in hand a resume asks nothing.
    world().engine().ApplicationPause(false);
    Frames(3);
    // Three in all: the failed path file, its retry, and one versions file. The second resume has
    // added none.
    EXPECT_EQ(web.requestedUrls().size(), 3u);
}

TEST_F(AssetBundleManagerTest, TheOneTimeCleanEmptiesTheCacheAndItsMirrorOnce) {
    ServeEverything();
    Start();
    HoldLocation(5);
    engine::PlayerPrefs::SetInt("Level5Downloaded", 1);
    // The stored key is what marks the clean as done, so deleting it makes the next start clean
    // again.
    engine::PlayerPrefs::DeleteKey("CacheCleared");
    // Location 5 has to be among the listed locations before the start runs, as it is the one
    // whose stored key is expected to go.
    beforeStart = [] { GlobalVariables::state.levels.levelLocations = {{1, 2, 3, 4, 5}}; };
    Start();
    EXPECT_FALSE(cache().IsCached("Level5", 1));
    EXPECT_FALSE(Has("Level5Downloaded"));
    EXPECT_EQ(Int("CacheCleared"), 1);
    // The same bundle and key are put back, but this time "CacheCleared" is left at 1, so the
    // third start must leave both alone.
    HoldLocation(5);
    engine::PlayerPrefs::SetInt("Level5Downloaded", 1);
    Start();
    EXPECT_TRUE(cache().IsCached("Level5", 1)) << "cleaned once only";
    EXPECT_EQ(Int("Level5Downloaded"), 1);
}

TEST_F(AssetBundleManagerTest, TheDeveloperKeyClearsTheCacheAndTheStoredVersionsInDeveloperBuildsOnly) {
    ServeEverything();
    StartAtMenu();
    LaunchLocation(4);
    Frames(5);
    // There must be something to lose before the key is pressed, or the half of the test where
    // nothing is cleared would prove nothing.
    ASSERT_TRUE(content().loadedAssetBundle);
    ASSERT_TRUE(cache().IsCached("Level4", 1));
    EXPECT_FALSE(services.developerKeys) << "off unless the build is a developer's";
    world().PressKey(engine::KeyCode::P);
    Frames(2);
    EXPECT_TRUE(cache().IsCached("Level4", 1));
    EXPECT_TRUE(content().loadedAssetBundle);

    // Only this switch differs between the two presses of the same key. With it on, the loaded
    // bundle, the cache entry and both kinds of stored key go together.
    services.developerKeys = true;
    world().PressKey(engine::KeyCode::P);
    Frames(2);
    EXPECT_FALSE(content().loadedAssetBundle);
    EXPECT_FALSE(cache().IsCached("Level4", 1));
    EXPECT_FALSE(Has("Level4Downloaded"));
    EXPECT_FALSE(Has("LastDownloadedAssetBundle"));
    EXPECT_TRUE(world().LogContains("Successfully cleaned all caches."));
}

// ---- The level check's paths.

TEST_F(AssetBundleManagerTest, BuiltInLocationsStartAtOnceWithoutTheirOwnRequest) {
    ServeEverything();
    StartAtMenu();
    Frames(3);
    // The start has made requests of its own, so only those after this point are looked at. They
    // are compared by address rather than counted, because the first check may fetch location 4 in
    // the background.
    const size_t before = web.requestedUrls().size();
    LaunchLocation(3);
    Frames(1);
    for (size_t i = before; i < web.requestedUrls().size(); ++i) EXPECT_NE(web.requestedUrls()[i], BundleUrl(3));
    EXPECT_FALSE(content().loadedAssetBundle);
    ExpectCurtainThenLoadingScene();

    // In the level scene the same check replays the level.
    Go("Level");
    // In the level scene a passed check ends in a replay instead of the curtain and the loading
    // scene.
    LaunchLocation(2);
    EXPECT_EQ(play().replays, 1);
}

TEST_F(AssetBundleManagerTest, AStoryLocationStandsForLocationZero) {
    ServeEverything();
    StartAtMenu();
    Frames(3);
    // The last entry is the one used: with "2" and "5" stored, launching location 0 selects 5, and
    // the bundle cached afterwards is Level5.
    GlobalVariables::state.story.storyLocations = {"2", "5"};
    LaunchLocation(0);
    EXPECT_EQ(GlobalVariables::state.selection.locationIndex, 5);
    Frames(5);
    EXPECT_TRUE(cache().IsCached("Level5", 1));
    // The list is global state, so it is emptied rather than left for whatever runs next.
    GlobalVariables::state.story.storyLocations.clear();
}

TEST_F(AssetBundleManagerTest, ANewLocationIsDownloadedUnderTheProgressPopUp) {
    ServeEverything();
    // The answer takes 6 frames and reports progress on the way, so after 3 frames the pop-up and
    // a partly filled bar can be seen, and after 6 more the transfer is over.
    web.Script(BundleUrl(4), Ok(Bundle("Workshop"), 6, {0.2f, 0.5f, 0.8f}));
    StartAtMenu();
    Frames(3);
    LaunchLocation(4);
    Frames(3);
    EXPECT_EQ(Requests(kProbe), 1);
    EXPECT_EQ(MenuPopUp(), "DownloadProgressBar");
    EXPECT_GT(menu().downloadProgressBarImage->fillAmount(), 0.1f);
    EXPECT_TRUE(menu().clickBlocker->activeSelf());
    Frames(6);
    ASSERT_TRUE(content().loadedAssetBundle);
    EXPECT_TRUE(content().loadedAssetBundle->Contains("SceneHolder.prefab"));
    // The key is stored with the version that was downloaded, here 1, while
    // "LastDownloadedAssetBundle" takes the location number.
    EXPECT_EQ(Int("Level4Downloaded"), 1);
    EXPECT_EQ(Int("LastDownloadedAssetBundle"), 4);
    EXPECT_EQ(GlobalVariables::state.selection.sceneToLoad, "Level");
    ExpectCurtainThenLoadingScene();
    // The level scene takes its picture from what stays loaded.
    engine::TemplateRef picture = engine::LoadBundlePrefab(content().loadedAssetBundle);
    ASSERT_TRUE(picture);
    // "Workshop" is the name given to the scripted bundle. Finding it in the copy proves that the
    // picture comes from the downloaded bytes and that the bundle was still loaded after the scene
    // change.
    engine::GameObject* copy = world().engine().Instantiate(*picture);
    EXPECT_NE(copy->Find("Workshop"), nullptr);
}

TEST_F(AssetBundleManagerTest, AFirstCheckBeforeThePathFileArrivesWaitsForBothFiles) {
    ServeEverything();
    // The path file takes 20 frames, so the launch comes while that read is still under way.
    web.Script(kPathFile, Ok(PathFileXml(), 20));
    StartAtMenu();
    LaunchLocation(4);
    EXPECT_TRUE(content().setServerPathAtRuntime);
    EXPECT_EQ(Requests(kPathFile), 1) << "the check joins the read under way";
    EXPECT_EQ(Requests(BundleUrl(4)), 0);
    // Storing 3 makes 4 the next location for the background fetch, since the choice is the last
    // one plus one.
    EXPECT_EQ(Int("LastDownloadedAssetBundle"), 3) << "the first check ever stores 3";
    // 30 frames cover the 20 of the path file and leave 10 for the versions file and the bundle
    // that follow it.
    Frames(30);
    EXPECT_FALSE(content().setServerPathAtRuntime);
    EXPECT_EQ(Requests(VersionsUrl()), 1);
    ASSERT_TRUE(content().loadedAssetBundle);
    ExpectCurtainThenLoadingScene();
}

TEST_F(AssetBundleManagerTest, ALocationHeldAtItsCurrentVersionLoadsWithNoProbePopUpOrBar) {
    ServeEverything();
    StartAtMenu();
    HoldLocation(6);
    engine::PlayerPrefs::SetInt("Level6Downloaded", 1);
    // Without this key the first check would store 3 and fetch location 4 behind the menu, and
    // that request would upset the count compared below.
    engine::PlayerPrefs::SetInt("LastDownloadedAssetBundle", 8);
    // An odd value put in as a marker: if the launch touched the bar at all, 0.42 would be gone.
    menu().downloadProgressBarImage->SetFillAmount(0.42f);
    const size_t before = web.requestedUrls().size();
    LaunchLocation(6);
    Frames(2);
    EXPECT_EQ(web.requestedUrls().size(), before) << "nothing is asked of the network";
    EXPECT_EQ(MenuPopUp(), "");
    EXPECT_FLOAT_EQ(menu().downloadProgressBarImage->fillAmount(), 0.42f);
    ASSERT_TRUE(content().loadedAssetBundle);
    ExpectCurtainThenLoadingScene();
}

TEST_F(AssetBundleManagerTest, ANewerVersionOnTheServerIsDownloadedAgain) {
    ServeEverything();
    StartAtMenu();
    HoldLocation(5);
    engine::PlayerPrefs::SetInt("Level5Downloaded", 1);
    web.Script(VersionsUrl(), Ok(VersionsXml({{4, 1}, {5, 2}})));
    web.Script(BundleUrl(5), Ok(Bundle("Beach v2")));
    // Makes the coming resume read the versions file again, which it skips while a game version is
    // known. After that the server says 2 while the cache and the key still say 1.
    GlobalVariables::state.platform.gameVersionFromXML = 0;
    world().engine().ApplicationPause(false);
    Frames(3);
    ASSERT_EQ(content().levelsAndVersions["Level5"], 2);
    LaunchLocation(5);
    Frames(6);
    EXPECT_EQ(Requests(kProbe), 1);
    ASSERT_TRUE(content().loadedAssetBundle);
    EXPECT_EQ(content().loadedAssetBundle->Version(), 2);
    // The key holds a version and not a plain flag. It moves from 1 to 2 here, and comparing it
    // with the server's table is what tells a stale bundle from a current one.
    EXPECT_EQ(Int("Level5Downloaded"), 2);
    EXPECT_TRUE(cache().IsCached("Level5", 2));
}

TEST_F(AssetBundleManagerTest, OfflineAHeldBundleStillLoadsAfterARestart) {
    ServeEverything();
    StartAtMenu();
    LaunchLocation(4);
    Frames(8);
    ASSERT_TRUE(cache().IsCached("Level4", 1));

    // The network is gone: no path file, no probe, no bundles.
    web.ClearScripts();
    for (const char* url : {kPathFile, kProbe}) web.Script(url, Fails("Could not resolve host"));
    // Starting again keeps the cache and the stored keys from the first run. As the path file
    // fails, the folder stays empty and the bundle can come only from the cache.
    StartAtMenu();
    EXPECT_TRUE(content().serverPath.empty());
    LaunchLocation(4);
    Frames(2);
    ASSERT_TRUE(content().loadedAssetBundle);
    EXPECT_EQ(content().loadedAssetBundle->Name(), "Level4");
    ExpectCurtainThenLoadingScene();
}

TEST_F(AssetBundleManagerTest, NoFetchIsStartedAgainstAnEmptyBaseAddress) {
    // The store says Level 7 was downloaded, but the cache lost it, and the path file is down.
    web.Script(kPathFile, Fails("Could not resolve host"));
    // The key and the cache disagree on purpose. A manager that believed the key alone would go
    // straight to loading, find nothing in the cache and fall back on a download with no folder to
    // download from.
    engine::PlayerPrefs::SetInt("Level7Downloaded", 1);
    engine::PlayerPrefs::SetInt("LastDownloadedAssetBundle", 7);
    StartAtMenu();
    LaunchLocation(7);
    Frames(3);
    // An address built on an empty folder would have no scheme in front, so it would be caught
    // here.
    for (const auto& url : web.requestedUrls()) {
        EXPECT_TRUE(url.starts_with("https://")) << url;
    }
    EXPECT_EQ(Requests(kPathFile), 2) << "the check waits for the path file";
    ExpectMenuFailure("");
    EXPECT_EQ(menu().noInternetConnectionText->text(), game::LanguageManager::texts.noInternetConnection);
}

// ---- Every failure ends with the pop-up and a usable menu.

TEST_F(AssetBundleManagerTest, EveryFailureInTheMenuShowsItsPopUpAndLiftsTheBlocker) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeWebClient&)> script;
        bool serverReadFirst;  // the path file is read before the check
        bool noInternet;       // the "no internet" texts rather than the download failure
        double seconds;
    };
    // The waiting times follow the point of failure. Failures before the bundle download show
    // within 1 s; those during it get 2.5 s, because the progress pop-up has to close first; the
    // stuck download gets 12.5 s, as it must first be given up. The delay of 10 frames on the path
    // file keeps that read unfinished when the check begins.
    const Case cases[] = {
        {"the probe finds no connection", [](auto& w) { w.Script(kProbe, Fails("Could not connect")); }, true, true, 1},
        {"the path file fails while the check waits",
         [](auto& w) { w.Script(kPathFile, Fails("Could not resolve host", 10)); }, false, true, 1},
        {"the path file has no path",
         [](auto& w) { w.Script(kPathFile, Ok("<assetbundles><base>x</base></assetbundles>", 10)); },
         false, false, 1},
        {"the path file is not XML", [](auto& w) { w.Script(kPathFile, Ok("<<<", 10)); }, false,
         false, 1},
        {"the versions file is unreadable while the check waits",
         [](auto& w) {
             w.Script(kPathFile, Ok(PathFileXml(), 10));
             // A game version that is not a number makes the whole file refused, so the waiting
             // check has a folder but no versions and must fail.
             w.Script(VersionsUrl(), Ok("<levels GameVersion=\"x\"/>"));
         },
         false, false, 1},
        {"the bundle is missing on the server", [](auto& w) { w.Script(BundleUrl(4), Http(404)); }, true, false, 2.5},
        {"the download is not a bundle", [](auto& w) { w.Script(BundleUrl(4), Ok("not a zip at all")); }, true,
         false, 2.5},
        {"the bundle holds no picture",
         [](auto& w) {
             std::string error;
             // A proper archive that opens without error but has no "SceneHolder.prefab", so the
             // failure must come from looking inside it and not from unpacking.
             w.Script(BundleUrl(4), Ok(*engine::ZipBundlePacker::Pack({{"readme.txt", "hello"}}, error)));
         },
         true, false, 2.5},
        {"the download is stuck below 10 %",
         [](auto& w) { w.Script(BundleUrl(4), Ok(Bundle(), 100000, {0.05f})); },
         true, false, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeEverything();
        c.script(web);
        StartAtMenu();
        if (c.serverReadFirst) {
            ASSERT_FALSE(content().serverPath.empty());
        }
        LaunchLocation(4);
        Seconds(c.seconds);
        ExpectMenuFailure(c.noInternet ? "" : game::LanguageManager::texts.connectionProblems);
        if (c.noInternet) {
            EXPECT_EQ(menu().pleaseTurnOnInternetConnectionText->text(),
                      game::LanguageManager::texts.pleaseTurnOnInternetConnection);
        } else {
            EXPECT_EQ(menu().noConnectionText->text(), game::LanguageManager::texts.ThereWasAnError);
        }
        EXPECT_FALSE(content().DownloadRunning());
        EXPECT_FALSE(content().loadedAssetBundle);
        // 3 s is longer than the 2 s curtain, so a level start that had been set going despite the
        // failure would show by now.
        Seconds(3);
        EXPECT_EQ(Scene(), "MainMenu") << "nothing starts a level later";
        // Resets between rounds, so that a bundle or key left by one case cannot decide the
        // outcome of the next.
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, TheFailurePopUpWaitsForTheDownloadPopUpToClose) {
    ServeEverything();
    // The refusal comes after 30 frames. The first look, at frame 10, finds the progress pop-up
    // open; the second, at frame 35, falls just after the failure, while that pop-up is closing.
    web.Script(BundleUrl(4), Http(500, 30));
    StartAtMenu();
    LaunchLocation(4);
    Frames(10);
    ASSERT_EQ(MenuPopUp(), "DownloadProgressBar");
    Frames(25);
    // Closing: the failure pop-up may not open yet, and the blocker still holds.
    EXPECT_FALSE(menu().downloadingPopup->GetComponent<game::Menu>()->IsOpen());
    EXPECT_NE(MenuPopUp(), "NoConnection");
    Seconds(1.1);
    ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
}

TEST_F(AssetBundleManagerTest, ARequestErrorWithoutAProbeOfItsOwnIsAFailureToo) {
    // An earlier probe found no network; the next check of a location whose mirror says it is held
    // finds the cache without it, and the server refuses.
    ServeEverything();
    web.Script(kProbe, Fails("Could not connect"));
    StartAtMenu();
    LaunchLocation(5);
    Frames(3);
    // The failed probe for location 5 leaves this flag false, and it stays so for the next launch,
    // which makes no probe because of the key set below.
    ASSERT_FALSE(content().hasConnection);
    // The old failure pop-up is closed and given time to go, so that the one checked at the end
    // can only come from the second launch.
    menu().menuManager->ClosePopUpMenu(menu().noConnectionPopup.get());
    Seconds(1.1);
    engine::PlayerPrefs::SetInt("Level6Downloaded", 1);
    web.Script(BundleUrl(6), Http(404));
    LaunchLocation(6);
    Frames(3);
    EXPECT_EQ(Requests(BundleUrl(6)), 1);
    Seconds(0.5);
    ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
}

TEST_F(AssetBundleManagerTest, GivingUpOnAStuckDownloadStopsItAndARetryAsksAgain) {
    ServeEverything();
    web.Script(BundleUrl(4), Ok(Bundle(), 100000, {0.05f}));
    StartAtMenu();
    LaunchLocation(4);
    Seconds(12.5);
    ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
    // The transfer and the cache's record of it must both be gone. If the cache still held a
    // pending download, the retry would join it and never finish.
    EXPECT_EQ(web.inFlightCount(), 0u) << "the stuck transfer is stopped";
    EXPECT_EQ(cache().PendingDownloads(), 0u);
    web.Script(BundleUrl(4), Ok(Bundle()));
    menu().menuManager->ClosePopUpMenu(menu().noConnectionPopup.get());
    Seconds(1);
    LaunchLocation(4);
    Seconds(1);
    // One request from the stuck attempt and one from the retry. Had the retry joined the old
    // transfer, the count would have stayed at 1.
    EXPECT_EQ(Requests(BundleUrl(4)), 2) << "a new request, not the stuck one joined";
    EXPECT_TRUE(content().loadedAssetBundle);
}

TEST_F(AssetBundleManagerTest, ASlowDownloadPastTenPercentKeepsGoing) {
    ServeEverything();
    // 60 * 30 frames is 30 s at 60 frames a second. After 25 s, twice the time in which the stuck
    // download is given up, this one must still be running; 6 s more brings it to 31 s and past
    // its end.
    web.Script(BundleUrl(4), Ok(Bundle(), 60 * 30, {0.02f, 0.1f}));
    StartAtMenu();
    LaunchLocation(4);
    Seconds(25);
    EXPECT_TRUE(content().DownloadRunning());
    EXPECT_EQ(MenuPopUp(), "DownloadProgressBar");
    Seconds(6);
    EXPECT_TRUE(content().loadedAssetBundle);
}

TEST_F(AssetBundleManagerTest, ARefusedProgressPopUpDoesNotStopTheDownload) {
    ServeEverything();
    StartAtMenu();
    // Another pop-up is opened first, so the progress pop-up cannot open. The download must not
    // depend on it, and the pop-up already there must stay.
    ASSERT_TRUE(menu().menuManager->ShowPopUpMenu(menu().levelSelectMenu->parent()->Find("PopUps/Other")));
    LaunchLocation(4);
    Frames(8);
    EXPECT_EQ(MenuPopUp(), "Other");
    ASSERT_TRUE(content().loadedAssetBundle);
    ExpectCurtainThenLoadingScene();
}

// ---- In the level scene.

TEST_F(AssetBundleManagerTest, TheLevelSceneReplaysOrGoesBackToTheMenu) {
    struct Case {
        const char* what;
        std::function<void(engine::FakeWebClient&)> script;
        int replays, backs;
        double seconds;
    };
    // Each launch ends in exactly one replay or one return to the menu, so both counters are
    // checked in every case. The first case changes nothing in the script and uses the default
    // answers.
    const Case cases[] = {
        {"downloaded", [](auto&) {}, 1, 0, 1},
        {"no connection", [](auto& w) { w.Script(kProbe, Fails("Could not connect")); }, 0, 1, 1},
        {"the download fails under its pop-up", [](auto& w) { w.Script(BundleUrl(5), Http(404)); }, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeEverything();
        c.script(web);
        Start();
        Frames(3);
        Go("Level");
        LaunchLocation(5);
        Seconds(c.seconds);
        EXPECT_EQ(play().replays, c.replays);
        EXPECT_EQ(play().backs, c.backs);
        // In the menu the first check would fetch location 4. No such request may appear when the
        // check is made from the level scene.
        EXPECT_EQ(Requests(BundleUrl(4)), 0) << "the level scene fetches nothing in the background";
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, TheLevelLeavesOnlyOnceTheDownloadPopUpHasClosed) {
    ServeEverything();
    // The refusal comes after 10 frames: at frame 5 the progress pop-up is open, at frame 13 the
    // download has failed but the level has not been left, and 0.8 s later it has been, once.
    web.Script(BundleUrl(5), Http(404, 10));
    Start();
    Frames(3);
    Go("Level");
    LaunchLocation(5);
    Frames(5);
    ASSERT_EQ(LevelPopUp(), "DownloadProgressBar");
    Frames(8);
    EXPECT_EQ(play().backs, 0);
    Seconds(0.8);
    EXPECT_EQ(play().backs, 1);
}

// ---- The background fetch.

TEST_F(AssetBundleManagerTest, TheFirstCheckFetchesLocationFourInTheBackground) {
    ServeEverything();
    StartAtMenu();
    // Location 2 needs no download of its own, so everything cached or stored below comes from the
    // background fetch.
    LaunchLocation(2);
    EXPECT_EQ(GlobalVariables::state.selection.assetBundleToDownloadIndex, 4);
    Frames(4);
    EXPECT_TRUE(cache().IsCached("Level4", 1));
    EXPECT_EQ(Int("Level4Downloaded"), 1);
    EXPECT_EQ(Int("LastDownloadedAssetBundle"), 4);
    // The index goes back to -1 when the fetch is over, the same value that means no fetch was
    // chosen.
    EXPECT_EQ(GlobalVariables::state.selection.assetBundleToDownloadIndex, -1);
    EXPECT_FALSE(content().BackgroundFetchRunning());
    EXPECT_EQ(Requests(kProbe), 0) << "a background fetch asks nobody";
}

TEST_F(AssetBundleManagerTest, TheNextLocationIsChosenByTheLastOneFetched) {
    struct Case {
        int lastDownloaded;
        int expected;  // -1: no fetch
    };
    const Case cases[] = {{9, -1}, {8, 9}, {3, 4}, {12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDownloaded);
        ServeEverything();
        // Locations 10 to 13 are listed too, so the missing fetch after 9 or 12 comes from the
        // choice of location and not from an unknown version.
        web.Script(VersionsUrl(), Ok(VersionsXml({{4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1},
                                                         {11, 1}, {12, 1}, {13, 1}})));
        engine::PlayerPrefs::SetInt("LastDownloadedAssetBundle", c.lastDownloaded);
        StartAtMenu();
        LaunchLocation(1);
        // Checked before the frames pass, because a finished fetch sets the index to -1 and would
        // hide which location was chosen.
        EXPECT_EQ(GlobalVariables::state.selection.assetBundleToDownloadIndex, c.expected);
        Frames(4);
        for (int n = 4; n <= 12; ++n)
            EXPECT_EQ(Requests(BundleUrl(n)), n == c.expected ? 1 : 0) << "Level" << n;
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, TheBackgroundFetchRacingAVisibleDownloadAgreesWithTheCache) {
    ServeEverything();
    web.Script(BundleUrl(4), Ok(Bundle(), 8, {0.3f}));
    StartAtMenu();
    // The first check: the visible download of 4 and the background fetch of 4 at once.
    LaunchLocation(4);
    EXPECT_TRUE(content().BackgroundFetchRunning());
    // Another check while the fetch runs moves the blackboard's next location on; the fetch still
    // records what it fetched.
    GlobalVariables::state.selection.assetBundleToDownloadIndex = 6;
    Frames(12);
    // The visible download and the background fetch want the same bundle at the same version, so
    // they share a single request.
    EXPECT_EQ(Requests(BundleUrl(4)), 1) << "one download serves both";
    ASSERT_TRUE(content().loadedAssetBundle);
    EXPECT_EQ(Int("Level4Downloaded"), 1);
    EXPECT_FALSE(Has("Level6Downloaded"));
    EXPECT_TRUE(cache().IsCached("Level4", 1));
    EXPECT_TRUE(content().loadedAssetBundle->InUse()) << "the fetch's own unload leaves the level's bundle loaded";
    ExpectCurtainThenLoadingScene();
}

TEST_F(AssetBundleManagerTest, ALateBackgroundFetchNeverMovesTheLastFetchedLocationBack) {
    ServeEverything();
    // Location 4 takes 30 frames, so location 6 is finished and recorded first. At frame 42 the
    // fetch of 4 is over as well, and 4 must not replace the higher 6, or the locations after 4
    // would be chosen again.
    web.Script(BundleUrl(4), Ok(Bundle(), 30));
    StartAtMenu();
    // The first check: location 6 downloaded under the pop-up while 4 is fetched behind it.
    LaunchLocation(6);
    ASSERT_TRUE(content().BackgroundFetchRunning());
    Frames(12);
    ASSERT_EQ(Int("Level6Downloaded"), 1);
    ASSERT_EQ(Int("LastDownloadedAssetBundle"), 6);
    Frames(30);
    EXPECT_EQ(Int("Level4Downloaded"), 1) << "the late fetch is still kept";
    EXPECT_EQ(Int("LastDownloadedAssetBundle"), 6);
}

TEST_F(AssetBundleManagerTest, OneBackgroundFetchAtATime) {
    ServeEverything();
    web.Script(BundleUrl(4), Ok(Bundle(), 20));
    StartAtMenu();
    LaunchLocation(1);
    ASSERT_TRUE(content().BackgroundFetchRunning());
    // The second fetch is dropped and not queued: 25 frames outlast the 20 of the first one, and
    // still no request for Level5 has been made.
    content().DownloadLevelInAdvance("Level5", 1);
    Frames(25);
    EXPECT_EQ(Requests(BundleUrl(5)), 0);
    EXPECT_EQ(Int("Level4Downloaded"), 1);
    EXPECT_FALSE(Has("Level5Downloaded"));
    // A failed fetch stays silent and records nothing.
    web.Script(BundleUrl(5), Http(503));
    // With the first fetch over, the same call is accepted, so this time the request reaches the
    // failing server.
    content().DownloadLevelInAdvance("Level5", 1);
    Frames(3);
    EXPECT_FALSE(Has("Level5Downloaded"));
    EXPECT_FALSE(content().BackgroundFetchRunning());
    EXPECT_EQ(MenuPopUp(), "");
}

// ---- Numbers from outside.

TEST_F(AssetBundleManagerTest, AHugeLocationInTheVersionsFileIsNoLocationAndTheCacheStillClears) {
    ServeEverything();
    // 2147483647 is the largest int. A loop that counted up to it inclusively could never end, so
    // the clearing must leave such a number out of its range.
    web.Script(VersionsUrl(), Ok(VersionsXml({{4, 1}, {9999, 1}, {2147483647, 1}})));
    StartAtMenu();
    LaunchLocation(4);
    Frames(5);
    ASSERT_EQ(Int("Level4Downloaded"), 1);
    // No bundle of this number was ever fetched; the key is planted to show that clearing reaches
    // 9999 itself.
    engine::PlayerPrefs::SetInt("Level9999Downloaded", 1);
    services.developerKeys = true;
    world().PressKey(engine::KeyCode::P);
    Frames(2);
    EXPECT_FALSE(Has("Level4Downloaded"));
    EXPECT_FALSE(Has("Level9999Downloaded")) << "the bound itself is still a location";
    EXPECT_TRUE(world().LogContains("Successfully cleaned all caches."));
}

TEST_F(AssetBundleManagerTest, AStoredStoryLocationOutOfBoundsIsNoLocation) {
    ServeEverything();
    StartAtMenu();
    Frames(3);
    // The largest int, the first number above the bound of 9999, and a negative one. The valid "5"
    // stored before it is not used in its place: the selection stays at 0.
    for (const char* stored : {"2147483647", "10000", "-4"}) {
        SCOPED_TRACE(stored);
        GlobalVariables::state.story.storyLocations = {"5", stored};
        LaunchLocation(0);
        EXPECT_EQ(GlobalVariables::state.selection.locationIndex, 0);
        EXPECT_TRUE(world().LogContains("is no location"));
    }
    GlobalVariables::state.story.storyLocations.clear();
}

TEST_F(AssetBundleManagerTest, APathFileFromTheServerCannotSendTheGameToLocalFiles) {
    ServeEverything();
    web.Script(kPathFile, Ok(PathFileXml("file:///")));
    StartAtMenu();
    Frames(3);
    // The answer is refused whole and leaves the folder empty, so the launch below ends as if
    // there were no connection.
    EXPECT_TRUE(content().serverPath.empty());
    EXPECT_TRUE(world().LogContains("does not keep the scheme"));
    LaunchLocation(4);
    Frames(5);
    ExpectMenuFailure("");
    // rfind with position 0 matches only at the very start, so this rejects addresses that begin
    // with "file:" and not those that merely contain it.
    for (const auto& url : web.requestedUrls()) EXPECT_NE(url.rfind("file:", 0), 0u) << url;
}

// ---- Bundles that are well formed but cannot be played.

// The first bytes of a PNG of the given size: enough for its size to be read, not to decode it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them. The width and height follow with the highest byte first, so 64 becomes 0,
    // 0, 0, 64.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    // Zero bytes again, so again an explicit length. The result is 16 + 8 + 5 = 29 bytes and holds
    // no picture data at all.
    return png + std::string("\x08\x06\0\0\0", 5);
}

// A picture naming these files (each a sprite of a hidden object, unless `objects` is false).
std::string PictureWith(const std::vector<std::pair<std::string, std::string>>& files, bool objects = true) {
    std::string xml = "<prefab><object name=\"SceneHolder\">";
    int n = 0;
    // Each file gets an object of its own, numbered o0, o1 and so on. The description names a file
    // even when its bytes are empty.
    for (const auto& [name, bytes] : files) {
        xml += "<object name=\"o" + std::to_string(n++) + "\">";
        if (objects) xml += "<component type=\"ObjectProperties\" objectName=\"o\"/>";
        xml += "<component type=\"SpriteRenderer\" sprite=\"" + name + "\"/></object>";
    }
    std::vector<std::pair<std::string, std::string>> entries{{"SceneHolder.prefab", xml + "</object></prefab>"}};
    // A file with empty bytes is named in the description but left out of the archive, which is
    // how a test asks for a missing picture. {"a.png", ""} gives a sprite of a.png and no such
    // entry.
    for (const auto& file : files)
        if (!file.second.empty()) entries.push_back(file);
    std::string error;
    auto bytes = engine::ZipBundlePacker::Pack(entries, error);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // failed packing is reported and an empty string is returned.
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

TEST_F(AssetBundleManagerTest, ABrokenBundleIsRefusedBeforeTheLevelDroppedAndFetchedAgain) {
    struct Case {
        const char* what;
        std::string bundle;
    };
    // Only the sizes matter here. The 8192 picture is too large alone; five of 4096 by 4096 come
    // to 64 MiB each at four bytes a pixel, 320 MiB together, so the sum must be checked and not
    // just each picture.
    const std::string picture = PngHeader(64, 64);
    const std::string huge = PngHeader(8192, 8192);
    const std::string large = PngHeader(4096, 4096);
    const Case cases[] = {
        {"a picture file is missing", PictureWith({{"a.png", picture}, {"background.jpg", ""}})},
        {"a picture file is no picture", PictureWith({{"a.png", "hello"}})},
        {"a picture larger than the game draws", PictureWith({{"a.png", huge}})},
        {"pictures that together would not fit in memory",
         PictureWith({{"a.png", large}, {"b.png", large}, {"c.png", large}, {"d.png", large}, {"e.png", large}})},
        {"the picture description is damaged", [] {
             std::string error;
             return *engine::ZipBundlePacker::Pack({{"SceneHolder.prefab", "<prefab><object"}}, error);
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeEverything();
        web.Script(BundleUrl(4), Ok(c.bundle));
        StartAtMenu();
        LaunchLocation(4);
        Seconds(2.5);
        ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
        EXPECT_FALSE(content().loadedAssetBundle);
        // The cache entry and the key must both go. If either stayed, later launches could take
        // the broken bundle for a held one and fail in the same way each time.
        EXPECT_FALSE(cache().IsCached("Level4", 1)) << "dropped, not kept for ever";
        EXPECT_FALSE(Has("Level4Downloaded"));
        EXPECT_TRUE(world().LogContains("cannot be played"));
        // Mended on the server: the next launch fetches it again and plays it.
        web.Script(BundleUrl(4), Ok(Bundle("Mended")));
        // Counted just before the relaunch, so that any higher number means the bundle was asked
        // for again and the mended one did not come from the cache.
        const int asked = Requests(BundleUrl(4));
        menu().menuManager->ClosePopUpMenu(menu().noConnectionPopup.get());
        Seconds(1);
        LaunchLocation(4);
        Seconds(1);
        EXPECT_GT(Requests(BundleUrl(4)), asked);
        EXPECT_TRUE(content().loadedAssetBundle);
        EXPECT_EQ(Int("Level4Downloaded"), 1);
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, APictureWithoutHiddenObjectsIsRefusedToTheSearchingModes) {
    for (int mode : {0, 5, 7}) {
        SCOPED_TRACE(mode);
        ServeEverything();
        web.Script(BundleUrl(4), Ok(PictureWith({{"a.png", PngHeader(64, 64)}}, false)));
        StartAtMenu();
        // The mode is set before the launch because the check of the bundle depends on it: this
        // picture has sprites but no hidden objects, which these three modes need.
        GlobalVariables::state.selection.gameMode = mode;
        LaunchLocation(4);
        Seconds(2.5);
        ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
        EXPECT_FALSE(content().loadedAssetBundle);
        EXPECT_TRUE(world().LogContains("no hidden objects"));
        EXPECT_FALSE(Scene() == "LoadingScene");
        GlobalVariables::state.selection.gameMode = 0;
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, APictureWithoutHiddenObjectsServesTheCardAndMosaicGames) {
    for (int mode : {8, 9}) {
        SCOPED_TRACE(mode);
        ServeEverything();
        // The same bundle the searching modes refuse. Only the game mode differs, so a refusal
        // here would mean the check for hidden objects is applied too widely.
        web.Script(BundleUrl(4), Ok(PictureWith({{"a.png", PngHeader(64, 64)}}, false)));
        StartAtMenu();
        GlobalVariables::state.selection.gameMode = mode;
        LaunchLocation(4);
        Seconds(1);
        EXPECT_TRUE(content().loadedAssetBundle);
        GlobalVariables::state.selection.gameMode = 0;
        WipeDevice();
    }
}

TEST_F(AssetBundleManagerTest, ABrokenBundleHeldFromAnEarlierRunIsDroppedAndFetchedAgain) {
    ServeEverything();
    // The picture names a.png but does not contain it. The archive itself is well formed, so the
    // cache accepts it and the fault shows only when a level wants to use it.
    web.Script(BundleUrl(4), Ok(PictureWith({{"a.png", ""}})));
    Start();
    HoldLocation(4);
    engine::PlayerPrefs::SetInt("Level4Downloaded", 1);
    // The server is already mended before the first launch, yet that launch still fails: the held
    // bundle is used, refused and removed, and the new one is asked for only at the next launch.
    web.Script(BundleUrl(4), Ok(Bundle("Mended")));
    Go("MainMenu");
    LaunchLocation(4);
    Seconds(2.5);
    ExpectMenuFailure(game::LanguageManager::texts.connectionProblems);
    EXPECT_TRUE(world().LogContains("removed, to be downloaded again"));
    menu().menuManager->ClosePopUpMenu(menu().noConnectionPopup.get());
    Seconds(1);
    LaunchLocation(4);
    Seconds(1);
    ASSERT_TRUE(content().loadedAssetBundle);
    // The description is read from the loaded bundle itself, as the key and the version are 1 for
    // the broken bundle and the mended one alike and could not tell them apart.
    EXPECT_NE(content().loadedAssetBundle->LoadText("SceneHolder.prefab").value_or("").find("Mended"), std::string::npos);
    EXPECT_EQ(Int("Level4Downloaded"), 1);
}

}  // namespace
