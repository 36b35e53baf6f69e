/*
 * Runs a bundle cache on top of a web client and checks what its requests report. The web client's
 * Poll moves the transfer on, then the cache's Poll lets the request show its progress, bundle or
 * error. Two tests use scripted answers; the third packs a real folder and reads it through a file
 * address. The fixture supplies a temporary folder, the archive opener and the log check.
 */
#include "engine/bundle/WebBundleDownloader.h"

#include <gtest/gtest.h>

#include "engine/bundle/BundleCache.h"
#include "engine/web/WebUrl.h"
#include "platform/headless/web/FakeWebClient.h"
#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/archive/ZipBundlePacker.h"
#include "platform/sdl/net/CurlWebClient.h"
#include "tests/engine/bundle/BundleTestSupport.h"

namespace engine {
namespace {

std::string LevelBundle() {
    std::string error;
    auto bytes = ZipBundlePacker::Pack({{"SceneHolder.prefab", "<SceneHolder/>"}}, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

class WebBundleDownloaderTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: its check for unannounced errors also covers lines
    // logged while the test's locals and the other members go away.
    bundletest::LogRecorder log;
    bundletest::TempFolder root;
    std::shared_ptr<const BundleArchiveOpener> opener = std::make_shared<ZipBundleArchiveOpener>();
};

TEST_F(WebBundleDownloaderTest, ProgressAndBodyComeThroughTheWebClient) {
    FakeWebClient web;
    const std::string url = "https://content.example/bundles/Level7";
    FakeWebResponse answer;
    answer.body = LevelBundle();
    answer.framesBeforeDone = 2;
    answer.progressSteps = {0.2f, 0.6f};
    web.Script(url, answer);
    BundleCache cache(root.Path() / "bundles", opener, WebBundleDownloader::For(web));

    auto request = cache.Request(url, 2);
    std::vector<float> seen;
    for (int frame = 0; frame < 5 && !request->IsDone(); ++frame) {
        // The web client's Poll comes first in a frame, then the cache's.
        web.Poll(1.0 / 60);
        cache.Poll();
        seen.push_back(request->Progress());
    }
    // Two frames report the scripted steps and the third completes with 1.0. Exactly three values
    // also show that the loop ended there, not at its cap of five.
    EXPECT_EQ(seen, (std::vector<float>{0.2f, 0.6f, 1.0f}));
    ASSERT_TRUE(request->Bundle()) << request->Error();
    EXPECT_EQ(request->Bundle()->LoadText("SceneHolder.prefab"), "<SceneHolder/>");
    ASSERT_EQ(web.calls().size(), 1u);
    EXPECT_EQ(web.calls()[0].options.maxBodyBytes, cache.Limits().maxBundleBytes);
    EXPECT_GT(web.calls()[0].options.totalTimeoutSeconds, 60.0) << "bundles need the long time-out";

    // Done without another Poll, and the call count stays at one: a second request for the same
    // address and version starts no download.
    EXPECT_TRUE(cache.Request(url, 2)->IsDone());
    EXPECT_EQ(web.calls().size(), 1u);
}

TEST_F(WebBundleDownloaderTest, AWebErrorIsTheRequestsError) {
    FakeWebClient web;
    const std::string url = "https://content.example/bundles/Level7";
    FakeWebResponse missing;
    missing.status = 404;
    web.Script(url, missing);
    BundleCache cache(root.Path() / "bundles", opener, WebBundleDownloader::For(web));
    auto request = cache.Request(url, 2);
    web.Poll();
    cache.Poll();
    ASSERT_TRUE(request->IsDone());
    // The status and address follow the bundle name and version. The failure is logged as a
    // warning; an error line would fail the test through the recorder.
    EXPECT_EQ(request->Error(), "download of Level7 v2 failed: HTTP 404 for " + url);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "HTTP 404"));
}

// The built-in default: packed content read through the real client from a file address.
TEST_F(WebBundleDownloaderTest, APackedFolderDownloadsFromAFileAddress) {
    const auto content = root.Path() / "Level4";
    bundletest::WriteFile(content / "SceneHolder.prefab", "<SceneHolder level=\"4\"/>");
    bundletest::WriteFile(content / "images" / "room.png", std::string("\x89PNG\0", 5));
    // The packed file has no extension because the last segment of its address becomes the bundle
    // name, the "Level4" looked up in the cache below. It also lies outside the content folder, as
    // PackFolder requires.
    const auto packed = root.Path() / "content" / "Android" / "com.example.seekscape" / "Level4";
    std::filesystem::create_directories(packed.parent_path());
    std::string error;
    ASSERT_TRUE(ZipBundlePacker::PackFolder(content, packed, error)) << error;

    CurlWebClient web;
    BundleCache cache(root.Path() / "bundles", opener, WebBundleDownloader::For(web));
    auto request = cache.Request(FileUrlFromPath(packed), 1);
    // A local file needs no more than a few polls; the cap only keeps a broken client from hanging
    // the test.
    for (int frame = 0; frame < 10000 && !request->IsDone(); ++frame) {
        web.Poll();
        cache.Poll();
    }
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(request->Bundle()) << request->Error();
    EXPECT_EQ(request->Bundle()->LoadText("SceneHolder.prefab"), "<SceneHolder level=\"4\"/>");
    EXPECT_EQ(request->Bundle()->Names(), (std::vector<std::string>{"SceneHolder.prefab", "images/room.png"}));
    EXPECT_TRUE(cache.IsCached("Level4", 1));
}

}  // namespace
}  // namespace engine
