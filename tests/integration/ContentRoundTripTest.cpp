// A level picture's whole road: packed by the tool's code, served from a file address and from a
// local web server, cached, loaded into an object tree, and found again offline after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/WebBundleDownloader.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/web/WebUrl.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/archive/ZipBundlePacker.h"
#include "platform/sdl/net/CurlWebClient.h"
#include "tests/engine/web/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The root's name and the path ObjectsHolder/Lantern/AnimationHolder/ObjectSprite are what
// ExpectPicture looks for, so a change to this tree must be matched there.
const char* kPicture = R"(<prefab><object name="SceneHolder">
  <object name="BackgroundHolder"><object name="BackgroundImage" position="0 0 10"/></object>
  <object name="ObjectsHolder">
    <object name="Lantern" position="2 1"><object name="AnimationHolder"><object name="ObjectSprite"/></object></object>
  </object></object></prefab>)";

class ContentRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the two tests, and runs side by side, out of each
        // other's folders and caches.
        root = fs::temp_directory_path() / ("seekscape-roundtrip-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "source");
        // Both streams are temporaries that close at the end of their statement, so the bytes are
        // on disk before PackFolder reads the folder.
        std::ofstream(root / "source" / "SceneHolder.prefab") << kPicture;
        std::ofstream(root / "source" / "lantern.png") << "not really a png";
        // Level5 is the packed file itself, not a folder, and its name is what the tests later
        // pass to IsCached.
        packed = root / "content" / "Android" / "com.kestrova.seekscape" / "Level5";
        fs::create_directories(packed.parent_path());
        std::string error;
        // A fatal failure here makes gtest skip the test body, while TearDown still removes the
        // folder.
        ASSERT_TRUE(ZipBundlePacker::PackFolder(root / "source", packed, error)) << error;
        world.Build([](Scene&) {});
    }
    void TearDown() override { fs::remove_all(root); }

    // Polls the way the frame does: web requests first, then the cache.
    std::shared_ptr<AssetBundle> Fetch(BundleCache& cache, WebClient& web, const std::string& url, int version) {
        auto request = cache.Request(url, version);
        // The first 101 rounds run without a pause, so quick work ends at once. Later rounds sleep
        // 1 ms each, which gives a stuck request about 20 seconds or more before the loop gives
        // up.
        for (int i = 0; i < 20000 && !request->IsDone(); ++i) {
            web.Poll();
            cache.Poll();
            if (i > 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // ASSERT macros need a void function, so these checks only record the failure.
        // ExpectPicture then stops on a null bundle.
        EXPECT_TRUE(request->IsDone());
        EXPECT_TRUE(request->Bundle()) << request->Error();
        return request->Bundle();
    }

    void ExpectPicture(const std::shared_ptr<AssetBundle>& bundle) {
        ASSERT_TRUE(bundle);
        TemplateRef tmpl = LoadBundlePrefab(bundle);
        ASSERT_TRUE(tmpl);
        GameObject* copy = world.engine().Instantiate(*tmpl);
        EXPECT_EQ(copy->name(), "SceneHolder");
        EXPECT_NE(copy->Find("ObjectsHolder/Lantern/AnimationHolder/ObjectSprite"), nullptr);
        EXPECT_EQ(bundle->LoadBytes("lantern.png"), "not really a png");
        // Taken before Unload, because the raw pointer must not be used once the copy is
        // destroyed. Unload(true) is expected to take the instantiated copy with it.
        Ref<GameObject> ref(copy);
        bundle->Unload(true);
        EXPECT_TRUE(ref.destroyed());
    }

    testing_support::TestWorld world;
    fs::path root, packed;
    std::shared_ptr<const BundleArchiveOpener> opener = std::make_shared<ZipBundleArchiveOpener>();
};

TEST_F(ContentRoundTrip, FromTheDefaultFileAddressThenOfflineAfterARestart) {
    {
        // Leaving this block destroys the cache first and then the client its downloader was built
        // on. Only the files under root/cache carry over to the second cache.
        CurlWebClient web;
        BundleCache cache(root / "cache", opener, WebBundleDownloader::For(web));
        ExpectPicture(Fetch(cache, web, FileUrlFromPath(packed), 3));
    }
    // A restart with no network at all: the held version needs no request.
    fs::remove(packed);
    CurlWebClient web;
    int downloads = 0;
    BundleDownloader offline = [&downloads](const std::string&, uint64_t) -> std::shared_ptr<BundleDownload> {
        ++downloads;
        return nullptr;
    };
    BundleCache cache(root / "cache", opener, offline);
    EXPECT_TRUE(cache.IsCached("Level5", 3));
    // This address differs from the file address of the first fetch; only the last part, Level5,
    // and version 3 agree. The hit therefore shows that the host and folders don't matter, and the
    // .invalid domain can never resolve.
    ExpectPicture(Fetch(cache, web, "https://content.invalid/Android/com.kestrova.seekscape/Level5", 3));
    EXPECT_EQ(downloads, 0);
}

TEST_F(ContentRoundTrip, FromAWebServer) {
    seekscape_test::LocalHttpServer server;
    std::string bytes;
    {
        // Binary mode keeps the archive's bytes unchanged on platforms that translate line
        // endings.
        std::ifstream in(packed, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    server.server().Get("/Android/com.kestrova.seekscape/Level5", [&bytes](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/zip");
    });
    ASSERT_TRUE(server.Start());
    CurlWebClient web;
    BundleCache cache(root / "cache", opener, WebBundleDownloader::For(web));
    ExpectPicture(Fetch(cache, web, server.Url("/Android/com.kestrova.seekscape/Level5"), 1));
    EXPECT_TRUE(cache.IsCached("Level5", 1));
}

}  // namespace
