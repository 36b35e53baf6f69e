/*
 * Exercises AssetBundle over an archive held in memory: loading bytes and text by name, the
 * warning each failed load leaves, and what Unload does to the registered copy destroyers. The
 * entries in Sample each drive a different path: text with a byte-order mark, binary data with a
 * zero byte, text that is not UTF-8, and an entry that is listed but cannot be read.
 */
#include "engine/bundle/AssetBundle.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/engine/bundle/BundleTestSupport.h"

namespace engine {
namespace {

// An archive of fixed entries; "broken" ones fail to read, as damaged data would.
class MapArchive final : public BundleArchive {
public:
    // The names are copied out in the map's sorted order, so that Names can return a reference to
    // a vector.
    explicit MapArchive(std::map<std::string, std::string, std::less<>> entryBytes) : entries(std::move(entryBytes)) {
        for (const auto& [name, bytes] : entries) names.push_back(name);
    }
    const std::vector<std::string>& Names() const override { return names; }
    bool Contains(std::string_view name) const override { return entries.find(name) != entries.end(); }
    std::optional<std::string> ReadEntry(std::string_view name, std::string* error) override {
        const auto found = entries.find(name);
        // The broken entry is still listed and still found by Contains, which sets damage apart
        // from a missing name.
        if (found == entries.end() || found->first == "broken") {
            if (error) *error = "damaged";
            return std::nullopt;
        }
        return found->second;
    }
    bool Verify(std::string&) override { return true; }

private:
    std::map<std::string, std::string, std::less<>> entries;
    std::vector<std::string> names;
};

std::unique_ptr<AssetBundle> Sample() {
    return std::make_unique<AssetBundle>(
        "Level5", 3,
        std::make_unique<MapArchive>(std::map<std::string, std::string, std::less<>>{
            {"SceneHolder.prefab", "\xef\xbb\xbf<SceneHolder/>"},
            {"image.png", std::string("\x89PNG\0\xff", 6)},
            {"latin1.txt", "caf\xe9"},
            {"broken", "x"}}));
}

TEST(AssetBundle, LoadsBytesAndTextByName) {
    bundletest::LogRecorder log;
    auto bundle = Sample();
    EXPECT_TRUE(bundle->InUse());
    EXPECT_EQ(bundle->Names().size(), 4u);
    // The length is passed explicitly because a plain literal would stop at the zero byte.
    EXPECT_EQ(bundle->LoadBytes("image.png"), std::string("\x89PNG\0\xff", 6));
    EXPECT_EQ(bundle->LoadText("SceneHolder.prefab"), "<SceneHolder/>") << "the byte-order mark stays";
    // The raw bytes keep the mark: 3 bytes of it and 14 characters of text.
    EXPECT_EQ(bundle->LoadBytes("SceneHolder.prefab")->size(), 17u);

    EXPECT_FALSE(bundle->LoadText("latin1.txt"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "\"latin1.txt\" is not UTF-8 text"));
    EXPECT_FALSE(bundle->LoadBytes("missing.png"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Bundle Level5 has no asset \"missing.png\""));
    EXPECT_FALSE(bundle->LoadBytes("broken"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "cannot read \"broken\": damaged"));
}

TEST(AssetBundle, UnloadTrueDestroysTheCopiesAndUnloadFalseKeepsThem) {
    bundletest::LogRecorder log;
    std::vector<std::string> destroyed;
    // `what` is captured by value, as the parameter is gone by the time the destroyer runs.
    auto record = [&](std::string what) { return [&destroyed, what] { destroyed.push_back(what); }; };

    auto keeping = Sample();
    keeping->AddCopyDestroyer(record("kept"));
    keeping->Unload(false);
    EXPECT_FALSE(keeping->InUse());
    EXPECT_TRUE(destroyed.empty());
    keeping->Unload(true);
    EXPECT_TRUE(destroyed.empty()) << "the destroyers are forgotten by Unload(false)";

    auto bundle = Sample();
    bool sawUnloaded = false;
    AssetBundle* raw = bundle.get();
    bundle->AddCopyDestroyer(record("scene"));
    const auto removed = bundle->AddCopyDestroyer(record("already gone"));
    bundle->AddCopyDestroyer([&] {
        // The bundle must already count as unloaded while its destroyers run.
        sawUnloaded = !raw->InUse();
        raw->Unload(true);  // a destroyer reaching back is harmless
    });
    bundle->AddCopyDestroyer(record("particles"));
    bundle->RemoveCopyDestroyer(removed);
    bundle->Unload(true);
    // Registration order, without the removed one, and each once in spite of the nested Unload.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"scene", "particles"}));
    EXPECT_TRUE(sawUnloaded);
    EXPECT_TRUE(bundle->Names().empty());
    EXPECT_FALSE(bundle->LoadBytes("image.png"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "the bundle is unloaded"));
    bundle->Unload(true);
    EXPECT_EQ(destroyed.size(), 2u) << "a second unload runs nothing";
}

}  // namespace
}  // namespace engine
