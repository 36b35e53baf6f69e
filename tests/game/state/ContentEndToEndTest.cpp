// The content check on real transfers: the build's own content folder through the built-in file
// address, and a local web server, both with the curl client; cached, loaded into the level's
// picture, and found again offline after a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/prefab/PrefabSources.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/PlayTypes.h"
#include "platform/sdl/net/CurlWebClient.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/game/state/ScreensFixture.h"

using game::GlobalVariables;
using namespace screens_state_tests;

namespace {

// Must stay above kContentUrl, which is built from it: within one file these constants are
// initialised in the order they are written.
const std::filesystem::path kContent = SEEKSCAPE_CONTENT_DIR;
// The closing slash matters, because file and folder names are appended to this text directly.
const std::string kContentUrl = "file://" + kContent.string() + "/";

// Binary mode keeps the bundle's bytes unaltered. A file that cannot be opened gives an empty
// string, which the caller has to check for.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ContentEndToEndTest : public ScreensFixture {
protected:
    // The base fixture is set up first; after that its client pointer is turned to this test's own
    // curl client, so the transfers are real. As a member, curl lives through the whole test body.
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        engine::SdlImageDecoder::Install();
        client = &curl;
    }
    // Each test calls this before StartAtMenu, so the menu starts with these addresses in place.
    void UseAddresses(const std::string& pathFile, const std::string& probe) {
        services.assetsPathXML = pathFile;
        services.connectivityProbeUrl = probe;
    }
    // Real transfers take real time: frames go on, a little apart, until the condition holds.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. With the default limit and a sleep of at least 1 ms a frame, a
        // failing wait lasts three seconds or more.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
    void ExpectPictureOfLocation4() {
        ASSERT_TRUE(content().loadedAssetBundle);
        EXPECT_EQ(content().loadedAssetBundle->Name(), "Level4");
        engine::TemplateRef picture = engine::LoadBundlePrefab(content().loadedAssetBundle);
        ASSERT_TRUE(picture);
        // A loaded bundle alone does not prove its content is usable, so the picture is also
        // instantiated and searched for the holder of its objects.
        engine::GameObject* copy = world().engine().Instantiate(*picture);
        EXPECT_EQ(copy->name(), "SceneHolder");
        EXPECT_NE(copy->Find("ObjectsHolder"), nullptr);
    }

    engine::CurlWebClient curl;
};

TEST_F(ContentEndToEndTest, LocationFourFromTheBuildsContentFolderThenFromTheCacheWithTheNetworkCut) {
    ASSERT_TRUE(std::filesystem::exists(kContent / "AssetbundlesPath.xml")) << "the build makes its content folder";
    const std::string pathFile = game::ContentServices::PathFileUnder(kContentUrl);
    // The path file doubles as the probe address, so the content folder needs no extra file for
    // the connectivity check.
    UseAddresses(pathFile, pathFile);
    StartAtMenu();
    // A non-zero version serves as the sign that the start-up files have arrived; the server path
    // and the level list are checked only after it.
    ASSERT_TRUE(FramesUntil([&] { return GlobalVariables::state.platform.gameVersionFromXML != 0; }));
    EXPECT_EQ(content().serverPath, kContentUrl + "Android/com.kestrova.seekscape/");
    EXPECT_EQ(content().levelsAndVersions.size(), 9u);

    LaunchLocation(4);
    // Waits for whichever comes first. If the bundle arrived without the pop-up, the next line
    // would fail at once instead of the wait running to its limit.
    ASSERT_TRUE(FramesUntil([&] { return MenuPopUp() == "DownloadProgressBar" || content().loadedAssetBundle; }));
    EXPECT_EQ(MenuPopUp(), "DownloadProgressBar") << "a new download shows its progress";
    ASSERT_TRUE(FramesUntil([&] { return content().loadedAssetBundle != nullptr; }));
    // The cache entry and the saved number must name the same version, 2 here.
    EXPECT_TRUE(cache().IsCached("Level4", 2));
    EXPECT_EQ(Int("Level4Downloaded"), 2);
    EXPECT_FLOAT_EQ(menu().downloadProgressBarImage->fillAmount(), 1);
    ExpectPictureOfLocation4();
    Seconds(2.1);
    EXPECT_EQ(Scene(), "LoadingScene");

    // A new start with no content server at all.
    UseAddresses("file:///nonexistent/seekscape/AssetbundlesPath.xml", "file:///nonexistent/seekscape/probe");
    StartAtMenu();
    Frames(5);
    EXPECT_TRUE(content().serverPath.empty());
    LaunchLocation(4);
    // Two frames, not a wait: the picture check below needs the bundle by then, which shows that
    // no transfer was waited for.
    Frames(2);
    EXPECT_EQ(MenuPopUp(), "") << "taken from the cache: no probe, no pop-up";
    ExpectPictureOfLocation4();
    Seconds(2.1);
    EXPECT_EQ(Scene(), "LoadingScene");

    // A location the cache does not hold fails with its pop-up, and the menu can be used.
    StartAtMenu();
    // Only location 4 has been downloaded so far, and the addresses still point nowhere, so
    // neither the cache nor a server can supply this one.
    LaunchLocation(6);
    ASSERT_TRUE(FramesUntil([&] { return MenuPopUp() == "NoConnection"; }));
    EXPECT_FALSE(menu().clickBlocker->activeSelf());
    // Longer than the 2.1 seconds after which a successful launch has reached LoadingScene, so
    // staying in the menu means the launch was dropped.
    Seconds(3);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(ContentEndToEndTest, FromALocalWebServer) {
    const std::string folder = "/content/Android/com.kestrova.seekscape/";
    const std::string level4 = ReadBytes(kContent / "Android/com.kestrova.seekscape/Level4");
    ASSERT_FALSE(level4.empty());
    seekscape_test::LocalHttpServer server;
    std::string base;
    // The handler takes base by reference because its value is known only once the server has
    // started. It is filled in before the game makes its first request.
    server.server().Get("/content/AssetbundlesPath.xml", [&base](const httplib::Request&, httplib::Response& res) {
        res.set_content(PathFileXml(base), "text/xml");
    });
    // Level 4 is offered at version 3, not the content folder's 2, so the checks below show that
    // the number comes from this answer. The final 12 is the game version the test waits for.
    server.server().Get(folder + "LevelsVersion.xml", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(VersionsXml({{4, 3}, {5, 1}}, 12), "text/xml");
    });
    // The bytes are captured by reference; level4 is declared before the server and so outlives
    // it.
    server.server().Get(folder + "Level4", [&level4](const httplib::Request&, httplib::Response& res) {
        res.set_content(level4, "application/octet-stream");
    });
    server.server().Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    ASSERT_TRUE(server.Start());
    base = server.Url("/content/");
    UseAddresses(server.Url("/content/AssetbundlesPath.xml"), server.Url("/probe"));

    StartAtMenu();
    ASSERT_TRUE(FramesUntil([&] { return GlobalVariables::state.platform.gameVersionFromXML == 12; }));
    LaunchLocation(4);
    ASSERT_TRUE(FramesUntil([&] { return content().loadedAssetBundle != nullptr; }));
    EXPECT_EQ(content().loadedAssetBundle->Version(), 3);
    EXPECT_EQ(Int("Level4Downloaded"), 3);
    ExpectPictureOfLocation4();

    // The server is missing Level 5: the failure pop-up, the menu usable.
    StartAtMenu();
    ASSERT_TRUE(FramesUntil([&] { return GlobalVariables::state.platform.gameVersionFromXML == 12; }));
    // Level 5 is in the versions list but has no handler, so the server answers its request with a
    // not-found status.
    LaunchLocation(5);
    ASSERT_TRUE(FramesUntil([&] { return MenuPopUp() == "NoConnection"; }));
    EXPECT_EQ(menu().noConnectionHeaderText->text(), game::LanguageManager::texts.connectionProblems);
    EXPECT_FALSE(menu().clickBlocker->activeSelf());

    // The server goes away; location 4 still starts.
    server.Stop();
    StartAtMenu();
    Frames(5);
    LaunchLocation(4);
    // A limit of 50 frames instead of 3000, since the bundle has to come from the cache now that
    // the server is stopped.
    ASSERT_TRUE(FramesUntil([&] { return content().loadedAssetBundle != nullptr; }, 50));
    ExpectPictureOfLocation4();
}

}  // namespace
