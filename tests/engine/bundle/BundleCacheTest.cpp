/*
 * Runs BundleCache on a real temporary folder, with real zip bundles but a downloader whose
 * transfers the tests finish by hand. Request either hands out a held bundle at once or starts a
 * download through the seam; the test then settles the FakeDownload, and the next Poll carries
 * progress or the result over to the waiting requests. A restart is played by building another
 * cache on the same folder, which has only the index and the files there to go by. ClearCache is
 * refused while a bundle is in use, so tests unload or drop their bundles before they expect it to
 * work.
 */
#include "engine/bundle/BundleCache.h"

#include <gtest/gtest.h>

#include "platform/sdl/archive/ZipBundleArchiveOpener.h"
#include "platform/sdl/archive/ZipBundlePacker.h"
#include "tests/engine/bundle/BundleTestSupport.h"

namespace engine {
namespace {

using bundletest::ListFiles;
using bundletest::ReadFile;
using bundletest::WriteFile;

// A download the test finishes by hand, frame by frame.
class FakeDownload final : public BundleDownload {
public:
    bool done = false;
    std::string error;
    float progress = 0;
    std::string body;

    bool IsDone() const override { return done; }
    // The text itself is the error flag, so Fail needs a reason that is not empty.
    bool IsError() const override { return !error.empty(); }
    std::string Error() const override { return error; }
    float Progress() const override { return progress; }
    // Moves the body out, so it can be taken only once.
    std::string TakeBody() override { return std::move(body); }
    void Cancel() override { cancelled = true; }
    // Cancel only leaves this note. The fake can still succeed afterwards, as a real transfer may
    // end just after it was told to stop.
    bool cancelled = false;

    void Succeed(std::string bytes) {
        body = std::move(bytes);
        progress = 1;
        done = true;
    }
    // Progress stays where it was, as with a transfer that breaks off half way.
    void Fail(std::string reason) {
        error = std::move(reason);
        done = true;
    }
};

// Records every download asked for; none of them touches a network.
class FakeDownloader {
public:
    std::vector<std::string> urls;
    std::vector<std::uint64_t> caps;
    std::vector<std::shared_ptr<FakeDownload>> downloads;
    bool refuseToStart = false;

    // The returned function holds a pointer to this object, so the downloader has to outlive the
    // caches built with it. The fixture's `net` does, since the tests keep their caches in locals.
    BundleDownloader Seam() {
        return [this](const std::string& url, std::uint64_t maxBytes) -> std::shared_ptr<BundleDownload> {
            urls.push_back(url);
            caps.push_back(maxBytes);
            // The address and the cap are recorded before the refusal, so an empty `urls` proves
            // that nothing was even asked for.
            if (refuseToStart) return nullptr;
            // Shared with the cache, so a test can still reach a download after the cache has let
            // go of it.
            downloads.push_back(std::make_shared<FakeDownload>());
            return downloads.back();
        };
    }
    // Needs at least one started download; a refused one adds nothing here.
    FakeDownload& Last() { return *downloads.back(); }
};

// Packs a valid bundle with the marker in its scene and its image, so a test can tell from the
// content which download it was given. Entries in `more` are packed ahead of these two.
std::string LevelBundle(const std::string& marker, std::vector<ZipBundlePacker::Asset> more = {}) {
    more.emplace_back("SceneHolder.prefab", "<SceneHolder level=\"" + marker + "\"/>");
    more.emplace_back("images/room.png", std::string("\x89PNG\0", 5) + marker);
    std::string error;
    auto bytes = ZipBundlePacker::Pack(std::move(more), error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

// Gives a string in each case, with the error in it when there is no bundle, so a failed
// comparison shows the reason instead of crashing on a null bundle.
std::string SceneOf(const BundleRequest& request) {
    if (!request.Bundle()) return "(no bundle: " + request.Error() + ")";
    return request.Bundle()->LoadText("SceneHolder.prefab").value_or("(unreadable)");
}

// The last segment of the path, Level5, becomes the bundle's name.
const std::string url5 = "https://content.example/bundles/Android/com.example.seekscape/Level5";

class BundleCacheTest : public ::testing::Test {
protected:
    bundletest::LogRecorder log;
    bundletest::TempFolder root;
    std::filesystem::path folder = root.Path() / "cache" / "bundles";
    FakeDownloader net;
    std::shared_ptr<const BundleArchiveOpener> opener = std::make_shared<ZipBundleArchiveOpener>();

    // Taking the downloader as a parameter lets a test start a second run with another network.
    // The cache has to be ready at once, even when its folder cannot be used.
    std::unique_ptr<BundleCache> NewCache(FakeDownloader& downloader) {
        auto cache = std::make_unique<BundleCache>(folder, opener, downloader.Seam());
        EXPECT_TRUE(cache->IsReady());
        return cache;
    }
    std::unique_ptr<BundleCache> NewCache() { return NewCache(net); }

    // Requests, answers the download with `body` and polls once.
    std::shared_ptr<BundleRequest> Download(BundleCache& cache, const std::string& url, int version,
                                            const std::string& body) {
        const std::size_t before = net.downloads.size();
        auto request = cache.Request(url, version);
        EXPECT_EQ(net.downloads.size(), before + 1) << "no download started";
        // Without this check Last would answer an earlier download, or read an empty vector, when
        // no new one had started.
        if (net.downloads.size() == before + 1) net.Last().Succeed(body);
        cache.Poll();
        EXPECT_TRUE(request->IsDone());
        return request;
    }

    // Spells out the name a held file has on disk, such as Level5.v3.zip.
    std::filesystem::path Stored(const std::string& name, int version) const {
        return folder / (name + ".v" + std::to_string(version) + ".zip");
    }
};

TEST_F(BundleCacheTest, DownloadReportsProgressOnlyAtPollThenKeepsTheBundle) {
    auto cache = NewCache();
    auto request = cache->Request(url5, 3);
    ASSERT_EQ(net.urls, std::vector<std::string>{url5});
    // The size limit goes along with the download, so the downloader can stop early.
    EXPECT_EQ(net.caps.front(), cache->Limits().maxBundleBytes);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Name(), "Level5");

    net.Last().progress = 0.25f;
    // The transfer has moved on but the request has not: a request's state changes in Poll, so a
    // caller sees steady values between polls.
    EXPECT_EQ(request->Progress(), 0.0f) << "changed outside Poll";
    cache->Poll();
    EXPECT_FLOAT_EQ(request->Progress(), 0.25f);
    net.Last().progress = 0.75f;
    cache->Poll();
    EXPECT_FLOAT_EQ(request->Progress(), 0.75f);
    EXPECT_FALSE(request->IsDone());

    net.Last().Succeed(LevelBundle("five"));
    EXPECT_FALSE(request->IsDone()) << "finished outside Poll";
    cache->Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsError()) << request->Error();
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(SceneOf(*request), "<SceneHolder level=\"five\"/>");
    EXPECT_EQ(request->Bundle()->Name(), "Level5");
    EXPECT_EQ(request->Bundle()->Version(), 3);
    EXPECT_TRUE(cache->IsCached("Level5", 3));
    // Held means this exact version, not some version of the name.
    EXPECT_FALSE(cache->IsCached("Level5", 2));
    EXPECT_EQ(ListFiles(folder), (std::vector<std::string>{"Level5.v3.zip", "index.json"}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "stored Level5 v3"));
}

TEST_F(BundleCacheTest, AHeldBundleLoadsWithNoRequestEvenOfflineAfterARestart) {
    {
        // The scope ends this cache before the next one starts, so what the second knows can only
        // have come from the disk.
        auto cache = NewCache();
        Download(*cache, url5, 3, LevelBundle("five"));
        auto again = cache->Request(url5, 3);
        ASSERT_TRUE(again->IsDone()) << "a held bundle is handed out at once";
        EXPECT_EQ(SceneOf(*again), "<SceneHolder level=\"five\"/>");
        EXPECT_EQ(net.urls.size(), 1u);
    }
    // A new run: no base address known yet and no network at all.
    FakeDownloader offline;
    offline.refuseToStart = true;
    auto cache = NewCache(offline);
    EXPECT_TRUE(cache->IsCached("Level5", 3));
    // A bare name, the original address and another host with a query all lead to the same held
    // file, because it is looked up by name and version and not by address.
    for (const std::string& url : {std::string("Level5"), url5, std::string("https://other.example/x/Level5?v=3")}) {
        auto request = cache->Request(url, 3);
        ASSERT_TRUE(request->IsDone()) << url;
        EXPECT_FALSE(request->IsError()) << request->Error();
        EXPECT_EQ(SceneOf(*request), "<SceneHolder level=\"five\"/>");
    }
    EXPECT_TRUE(offline.urls.empty()) << "asked the network for a held bundle";
}

TEST_F(BundleCacheTest, ANewerVersionReplacesTheOlder) {
    auto cache = NewCache();
    Download(*cache, url5, 1, LevelBundle("old"))->Bundle()->Unload(false);
    auto newer = Download(*cache, url5, 2, LevelBundle("new"));
    EXPECT_EQ(SceneOf(*newer), "<SceneHolder level=\"new\"/>");
    EXPECT_FALSE(cache->IsCached("Level5", 1));
    EXPECT_TRUE(cache->IsCached("Level5", 2));
    EXPECT_EQ(ListFiles(folder), (std::vector<std::string>{"Level5.v2.zip", "index.json"}));

    // Other names are kept; and after a restart only the newer version is held.
    Download(*cache, "https://content.example/Level6", 1, LevelBundle("six"));
    cache.reset();
    cache = NewCache();
    EXPECT_TRUE(cache->IsCached("Level5", 2));
    EXPECT_FALSE(cache->IsCached("Level5", 1));
    EXPECT_TRUE(cache->IsCached("Level6", 1));
    const std::size_t downloads = net.urls.size();
    // The result is dropped on purpose; only the recorded address matters.
    cache->Request(url5, 1);
    EXPECT_EQ(net.urls.size(), downloads + 1) << "the dropped version must be downloaded again";
}

TEST_F(BundleCacheTest, ClearCacheRefusesWhileABundleIsInUse) {
    auto cache = NewCache();
    auto request = Download(*cache, url5, 3, LevelBundle("five"));
    auto other = Download(*cache, "https://content.example/Level6", 1, LevelBundle("six"));
    // Leaves Level5 as the only bundle in use, which is enough to refuse the whole clear.
    other->Bundle()->Unload(true);
    ASSERT_TRUE(request->Bundle()->InUse());
    EXPECT_TRUE(cache->AnyInUse());

    EXPECT_FALSE(cache->ClearCache());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "not cleared, a bundle is in use"));
    EXPECT_TRUE(cache->IsCached("Level5", 3));
    EXPECT_TRUE(std::filesystem::exists(Stored("Level5", 3)));

    request->Bundle()->Unload(false);
    EXPECT_FALSE(cache->AnyInUse());
    EXPECT_TRUE(cache->ClearCache());
    EXPECT_FALSE(cache->IsCached("Level5", 3));
    EXPECT_FALSE(cache->IsCached("Level6", 1));
    EXPECT_EQ(ListFiles(folder), std::vector<std::string>{"index.json"});
    // A fresh cache reads the index again, which shows that the saved one was emptied too and not
    // just the memory of this run.
    EXPECT_FALSE(NewCache()->IsCached("Level5", 3)) << "the clear did not reach the disk";
}

TEST_F(BundleCacheTest, ABundleDroppedWithoutUnloadIsNoLongerInUse) {
    auto cache = NewCache();
    auto request = Download(*cache, url5, 3, LevelBundle("five"));
    // The request was holding the bundle; with it gone the cache must not go on counting the
    // bundle as used.
    request.reset();
    EXPECT_FALSE(cache->AnyInUse());
    // Nor is a bundle nobody waited for: a request released before its download ended.
    auto released = cache->Request("https://content.example/Level6", 1);
    released.reset();
    net.Last().Succeed(LevelBundle("six"));
    cache->Poll();
    // The download is stored although nobody waits for it any more, so a later request finds it
    // held.
    EXPECT_TRUE(cache->IsCached("Level6", 1));
    EXPECT_FALSE(cache->AnyInUse());
    EXPECT_TRUE(cache->ClearCache());
}

TEST_F(BundleCacheTest, AHostileDownloadIsRefusedAndNothingLandsOnDisk) {
    auto cache = NewCache();
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"../x", "\"..\" segment"},
        {"../../x", "\"..\" segment"},
        {"/tmp/x", "absolute"},
        {"..\\x", "backslash"},
    };
    for (const auto& [name, reason] : hostile) {
        SCOPED_TRACE(name);
        // The manifest lists the hostile name as well, so the refusal has to come from the path
        // and not from a manifest that disagrees with its entries.
        const std::string zip = bundletest::MakeZip(
            {{"manifest.json", bundletest::ManifestOf({"SceneHolder.prefab", name})},
             {"SceneHolder.prefab", "<SceneHolder/>"},
             {name, "escaped"}});
        auto request = Download(*cache, url5, 3, zip);
        ASSERT_TRUE(request->IsError());
        EXPECT_NE(request->Error().find("Level5 v3 is not a valid bundle"), std::string::npos) << request->Error();
        EXPECT_NE(request->Error().find(reason), std::string::npos) << request->Error();
        EXPECT_FALSE(request->Bundle());
        EXPECT_FALSE(cache->IsCached("Level5", 3));
    }
    // Nothing outside the cache folder, and inside it not even a temporary.
    EXPECT_EQ(ListFiles(root.Path()), std::vector<std::string>{});
    // Some other program may own a file of that name, so only one with this entry's content counts
    // as an escape.
    EXPECT_FALSE(std::filesystem::exists("/tmp/x") && ReadFile("/tmp/x") == "escaped");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "is not a valid bundle"));
}

TEST_F(BundleCacheTest, FailedDownloadsAreErrorsAndKeepNothing) {
    auto cache = NewCache();
    auto request = cache->Request(url5, 3);
    net.Last().progress = 0.5f;
    cache->Poll();
    net.Last().Fail("HTTP 404 for " + url5);
    cache->Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "download of Level5 v3 failed: HTTP 404 for " + url5);
    EXPECT_FALSE(request->Bundle());

    auto garbage = Download(*cache, url5, 3, "<html>Not found</html>");
    EXPECT_NE(garbage->Error().find("not a bundle"), std::string::npos) << garbage->Error();

    auto huge = cache->Request(url5, 3);
    // One byte over the limit, delivered as a success: the cache measures the body itself and does
    // not rely on the downloader keeping to the cap.
    net.Last().Succeed(std::string(cache->Limits().maxBundleBytes + 1, 'x'));
    cache->Poll();
    EXPECT_NE(huge->Error().find("larger than"), std::string::npos) << huge->Error();

    // A download that cannot start settles its request inside Request, with no Poll needed.
    net.refuseToStart = true;
    auto unstarted = cache->Request(url5, 3);
    ASSERT_TRUE(unstarted->IsDone());
    EXPECT_NE(unstarted->Error().find("cannot start the download"), std::string::npos);
    EXPECT_FALSE(cache->IsCached("Level5", 3));
    EXPECT_FALSE(std::filesystem::exists(Stored("Level5", 3)));
}

TEST_F(BundleCacheTest, BadAddressesAndVersionsFailWithoutANetworkCall) {
    auto cache = NewCache();
    // In turn: nothing at all, no last segment, two dots, a space, a leading dot, and encoded
    // slashes. Each is settled as an error inside Request.
    for (const char* url : {"", "https://content.example/", "https://content.example/..", "https://x/Level 5",
                            "https://x/.index", "https://x/Level5%2F..%2Fx"}) {
        auto request = cache->Request(url, 1);
        ASSERT_TRUE(request->IsDone()) << url;
        EXPECT_NE(request->Error().find("bad bundle address"), std::string::npos) << request->Error();
    }
    auto negative = cache->Request(url5, -1);
    EXPECT_NE(negative->Error().find("bad version -1"), std::string::npos) << negative->Error();
    EXPECT_TRUE(net.urls.empty());
}

TEST_F(BundleCacheTest, RequestsForOneVersionShareOneDownloadButNotTheirBundles) {
    auto cache = NewCache();
    auto first = cache->Request(url5, 3);
    net.Last().progress = 0.4f;
    cache->Poll();
    auto second = cache->Request(url5, 3);
    // A request that joins a running transfer takes over its progress at once, before the next
    // Poll.
    EXPECT_FLOAT_EQ(second->Progress(), 0.4f);
    EXPECT_EQ(net.urls.size(), 1u);
    EXPECT_EQ(cache->PendingDownloads(), 1u);
    net.Last().Succeed(LevelBundle("five"));
    cache->Poll();
    ASSERT_TRUE(first->Bundle() && second->Bundle());
    // One body serves both requests, but each opens its own bundle from it.
    EXPECT_NE(first->Bundle(), second->Bundle());
    // A background fetch unloading its copy must not take the level's copy with it.
    first->Bundle()->Unload(true);
    EXPECT_EQ(SceneOf(*second), "<SceneHolder level=\"five\"/>");
}

TEST_F(BundleCacheTest, GivingUpOnAStuckDownloadStopsItSoThatARetryAsksAgain) {
    auto cache = NewCache();
    auto stuck = cache->Request(url5, 3);
    auto other = cache->Request(url5, 3);
    // The reference stays good when later downloads are added: the vector holds shared pointers,
    // and the object itself does not move.
    FakeDownload& first = net.Last();
    // One of two waiting gives up: the transfer goes on for the other.
    cache->Cancel(stuck);
    EXPECT_TRUE(stuck->IsDone() && stuck->IsError());
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(cache->PendingDownloads(), 1u);
    // The last one gives up: the transfer stops and a retry starts a new one.
    cache->Cancel(other);
    EXPECT_TRUE(first.cancelled);
    EXPECT_EQ(cache->PendingDownloads(), 0u);
    auto retry = cache->Request(url5, 3);
    EXPECT_EQ(net.urls.size(), 2u);
    // Last is now the retry's transfer; the stopped one is reached through `first`.
    net.Last().Succeed(LevelBundle("five"));
    // The stopped transfer ending late changes nothing.
    first.Succeed(LevelBundle("stale"));
    cache->Poll();
    ASSERT_TRUE(retry->Bundle()) << retry->Error();
    // The marker tells the transfers apart: had the late one been taken, this would read stale.
    EXPECT_EQ(SceneOf(*retry), "<SceneHolder level=\"five\"/>");
}

TEST_F(BundleCacheTest, ADamagedHeldBundleIsDownloadedAgain) {
    // Each case damages the stored file in its own way and names the part of the warning that only
    // this kind of damage gives.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"a flipped byte",
         [](const std::filesystem::path& path) {
             std::string bytes = ReadFile(path);
             // Inverts the middle byte and keeps the length, so the size check passes and only the
             // hash can notice.
             bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
             WriteFile(path, bytes);
         },
         "does not match its recorded hash"},
        {"truncated", [](const std::filesystem::path& path) { std::filesystem::resize_file(path, 100); },
         "has the wrong size"},
        {"deleted", [](const std::filesystem::path& path) { std::filesystem::remove(path); }, "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with nothing held. The downloader's lists do go on growing, which is
        // why the count is taken afresh before each request.
        std::filesystem::remove_all(folder);
        auto cache = NewCache();
        Download(*cache, url5, 3, LevelBundle("five"))->Bundle()->Unload(false);
        // The cache is still running and believes the bundle is held, so the damage has to be
        // found when the request opens the file.
        c.damage(Stored("Level5", 3));
        const std::size_t downloads = net.urls.size();

        auto request = cache->Request(url5, 3);
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(net.urls.size(), downloads + 1) << "not downloaded again";
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.logged)) << log.All();
        net.Last().Succeed(LevelBundle("five"));
        cache->Poll();
        EXPECT_EQ(SceneOf(*request), "<SceneHolder level=\"five\"/>");
        EXPECT_TRUE(cache->IsCached("Level5", 3));
    }
}

TEST_F(BundleCacheTest, AHeldBundleDamagedBetweenRunsIsDroppedAtStart) {
    {
        auto cache = NewCache();
        Download(*cache, url5, 3, LevelBundle("five"));
        Download(*cache, "https://content.example/Level6", 1, LevelBundle("six"));
    }
    // Done while no cache is running. The wrong length is noticed as the next one starts, before
    // anything is requested.
    std::filesystem::resize_file(Stored("Level5", 3), 10);
    auto cache = NewCache();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "held Level5 v3 has the wrong size"));
    EXPECT_FALSE(cache->IsCached("Level5", 3));
    // One damaged file costs only its own record; the other bundle stays held.
    EXPECT_TRUE(cache->IsCached("Level6", 1));
    EXPECT_FALSE(std::filesystem::exists(Stored("Level5", 3)));
    // The index on disk no longer names the dropped bundle.
    const std::string saved = ReadFile(folder / "index.json");
    EXPECT_EQ(saved.find("Level5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Level6"), std::string::npos) << saved;
}

TEST_F(BundleCacheTest, ADownloadWithALyingEntryIsNeitherStoredNorHandedOut) {
    auto cache = NewCache();
    std::string zip = LevelBundle("five", {{"lie.bin", std::string(1000, 'l')}});
    // The entry holds 1000 bytes but now claims 10, so the names and the manifest look right and
    // only the sizes disagree.
    bundletest::PatchAnnouncedSize(zip, "lie.bin", 10);
    auto request = Download(*cache, url5, 3, zip);
    ASSERT_TRUE(request->IsError());
    EXPECT_NE(request->Error().find("not a valid bundle"), std::string::npos) << request->Error();
    EXPECT_FALSE(request->Bundle());
    EXPECT_FALSE(cache->IsCached("Level5", 3));
    // Looks for any file with the name in it, so a leftover temporary would be caught as well.
    for (const std::string& file : ListFiles(folder)) EXPECT_EQ(file.find("Level5"), std::string::npos) << file;
    EXPECT_FALSE(NewCache()->IsCached("Level5", 3));
}

TEST_F(BundleCacheTest, AFailedIndexSaveKeepsTheVersionTheSavedIndexNames) {
    // The failed save below logs an error on purpose.
    log.AllowErrors();
    auto cache = NewCache();
    Download(*cache, url5, 1, LevelBundle("old"))->Bundle()->Unload(false);
    ASSERT_TRUE(std::filesystem::exists(Stored("Level5", 1)));
    // Nothing can take the index's temporary name: the next index save fails.
    std::filesystem::create_directories(folder / ".tmp-index.json");
    auto newer = Download(*cache, url5, 2, LevelBundle("new"));
    EXPECT_EQ(SceneOf(*newer), "<SceneHolder level=\"new\"/>") << "this run still gets the new version";
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot save the index"));
    // The older file may go only once an index naming the newer one is on disk. Removed earlier,
    // it would leave the saved index pointing at nothing after a restart.
    EXPECT_TRUE(std::filesystem::exists(Stored("Level5", 1))) << "deleted while the saved index still names it";
    newer->Bundle()->Unload(false);
    // The cache ends while the temporary name is still blocked, so it gets no chance to save its
    // index after all.
    cache.reset();
    std::filesystem::remove_all(folder / ".tmp-index.json");
    cache = NewCache();
    EXPECT_TRUE(cache->IsCached("Level5", 1)) << "the next start finds what its index names";
}

TEST_F(BundleCacheTest, ADamagedIndexMeansNothingIsHeld) {
    // These range from text that does not parse, through an unknown format and a record without
    // its hash, to well-formed records with a name that leads out of the folder or appears twice.
    // One bad record spoils the whole index.
    const std::vector<std::pair<const char*, std::string>> indexes = {
        {"garbage", "\x01\x02 not json"},
        {"empty", ""},
        {"truncated", R"({"format": 1, "bundles": [{"name": "Level5", "vers)"},
        {"another format", R"({"format": 7, "bundles": []})"},
        {"record without hash", R"({"format": 1, "bundles": [{"name": "Level5", "version": 3, "bytes": 10}]})"},
        {"hostile name",
         R"({"format": 1, "bundles": [{"name": "../Level5", "version": 3, "bytes": 10, "hash": "0000000000000000"}]})"},
        {"name twice", R"({"format": 1, "bundles": [
            {"name": "Level5", "version": 3, "bytes": 10, "hash": "0000000000000000"},
            {"name": "Level5", "version": 4, "bytes": 10, "hash": "0000000000000000"}]})"},
    };
    for (const auto& [what, text] : indexes) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(folder);
        {
            auto cache = NewCache();
            // The request is not kept, so no bundle stays open; the download is still stored when
            // Poll runs.
            cache->Request(url5, 3);
            net.Last().Succeed(LevelBundle("five"));
            cache->Poll();
        }
        // Only the index is replaced and the bundle's file stays, now with no record to vouch for
        // its size and hash.
        WriteFile(folder / "index.json", text);
        auto cache = NewCache();
        EXPECT_TRUE(log.Has(LogLevel::Warning, "damaged index")) << log.All();
        EXPECT_FALSE(cache->IsCached("Level5", 3));
        // The list is empty, so the damaged index itself has been removed along with the bundle.
        EXPECT_EQ(ListFiles(folder), std::vector<std::string>{}) << "the unmatched bundle was kept";
        EXPECT_TRUE(std::filesystem::exists(root.Path())) << "a hostile index reached outside";

        const std::size_t downloads = net.urls.size();
        auto request = cache->Request(url5, 3);
        EXPECT_EQ(net.urls.size(), downloads + 1);
        net.Last().Succeed(LevelBundle("five"));
        cache->Poll();
        EXPECT_EQ(SceneOf(*request), "<SceneHolder level=\"five\"/>");
    }
}

TEST_F(BundleCacheTest, LeftoversOfAnInterruptedWriteAreRemovedAtStart) {
    {
        auto cache = NewCache();
        Download(*cache, url5, 3, LevelBundle("five"));
    }
    WriteFile(folder / ".tmp-Level6.v1.zip", "half a bundle");
    WriteFile(folder / ".tmp-index.json", "{\"format\": 1");
    // A sound bundle, but the index names version 3, so this one is a leftover as well.
    WriteFile(folder / "Level5.v2.zip", LevelBundle("older"));
    // A name that is not of the cache's own pattern has to survive the cleaning.
    WriteFile(folder / "notes.txt", "not ours");
    auto cache = NewCache();
    EXPECT_EQ(ListFiles(folder), (std::vector<std::string>{"Level5.v3.zip", "index.json", "notes.txt"}));
    EXPECT_TRUE(cache->IsCached("Level5", 3));
}

TEST_F(BundleCacheTest, AnUnusableFolderStillServesDownloadsForThisRun) {
    log.AllowErrors();
    // A plain file named cache means cache/bundles cannot be created, whatever rights the user
    // running the tests has.
    WriteFile(root.Path() / "cache", "a file where the folder should be");
    auto cache = NewCache();
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot use the folder"));
    auto request = Download(*cache, url5, 3, LevelBundle("five"));
    EXPECT_EQ(SceneOf(*request), "<SceneHolder level=\"five\"/>");
    // It was handed out from the downloaded body alone; with no file behind it, it must not be
    // reported as held.
    EXPECT_FALSE(cache->IsCached("Level5", 3));
    // Every request waiting for one download gets its own bundle.
    auto first = cache->Request("https://content.example/Level6", 1);
    auto second = cache->Request("https://content.example/Level6", 1);
    auto third = cache->Request("https://content.example/Level6", 1);
    net.Last().Succeed(LevelBundle("six"));
    cache->Poll();
    for (const auto& waiting : {first, second, third}) EXPECT_EQ(SceneOf(*waiting), "<SceneHolder level=\"six\"/>");
    EXPECT_NE(first->Bundle(), second->Bundle());
    // Each of the three bundles counts as in use by itself, as does the one from the first
    // request, so all four are unloaded before the clear.
    for (const auto& waiting : {first, second, third}) waiting->Bundle()->Unload(false);
    request->Bundle()->Unload(false);
    EXPECT_TRUE(cache->ClearCache());
}

}  // namespace
}  // namespace engine
