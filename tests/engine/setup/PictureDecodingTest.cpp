// Decoding a description's pictures on worker threads ahead of building it: the pictures come out
// as one decoder at a time makes them, a damaged one among them is reported by the build as ever
// while the rest load, what is decoded already is not decoded again, and leaving mid-way is safe.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefab/PrefabSources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/setup/EngineSetup.h"
#include "engine/setup/PictureDecoding.h"
#include "engine/setup/PictureFiles.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A built-in place's files under a cache of their own, so that no other test has decoded them.
struct Place {
    std::shared_ptr<ResourceFolderAssets> assets = std::make_shared<ResourceFolderAssets>("Level1");
    std::vector<std::string> pictures;
    Place() {
        // Only the list of file names is taken from this source; the tests read and cache the
        // pictures through the assets member.
        PictureSource source = LoadBuiltInPicture("Level1");
        pictures = source.pictureFiles;
    }
};

// Asks the cache without loading anything, so null means the picture has not been decoded into it.
// The cast is unchecked and relies on picture keys holding textures only.
std::shared_ptr<Texture> CachedPicture(PrefabAssets& assets, const std::string& file) {
    return std::static_pointer_cast<Texture>(assets.Cached(PictureFiles::CacheKey(file)));
}

// Serves files from memory, so a test decides exactly which are there, damaged or absent. The
// transparent comparison in the map lets find take the string_view without building a string.
class MapAssets : public PrefabAssets {
public:
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string> LoadBytes(std::string_view name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::string Describe() const override { return "test files"; }
};

class PictureDecodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's place_ is a member, so its description has been loaded before this runs;
        // decoder and component types are in place before a test body decodes or builds.
        SdlImageDecoder::Install();
        InstallEngineTypes();
        ASSERT_GE(place_.pictures.size(), 8u) << "the first place names a background and many objects";
    }
    Place place_;
};

TEST_F(PictureDecodingTest, PicturesComeOutAsDecodedOneAtATime) {
    auto decoding = PictureDecoding::Start(place_.assets, place_.pictures, PictureDecoding::kMaxWorkers);
    // The cache may be read only after this: a decoding dropped without Finish leaves nothing
    // there, as a later test checks.
    decoding->Finish();
    EXPECT_TRUE(decoding->done());
    for (const std::string& file : place_.pictures) {
        SCOPED_TRACE(file);
        const auto parallel = CachedPicture(*place_.assets, file);
        ASSERT_TRUE(parallel);
        const auto bytes = place_.assets->LoadBytes(file);
        ASSERT_TRUE(bytes);
        // Decodes the same stored bytes once more on this thread, giving an independent picture to
        // compare with the workers' result.
        const auto serial = Texture::Decode(
            std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), file);
        ASSERT_TRUE(serial);
        EXPECT_EQ(parallel->width(), serial->width());
        EXPECT_EQ(parallel->height(), serial->height());
        // The name shows that a result was filed under its own file and not swapped with that of
        // another worker.
        EXPECT_EQ(parallel->name(), serial->name());
        EXPECT_TRUE(parallel->pixels() == serial->pixels());
    }
}

TEST_F(PictureDecodingTest, WhatIsDecodedAlreadyIsKeptAndNotDecodedAgain) {
    // The decoding object is gone at the end of this statement, so what the second round finds can
    // come only from the cache in the assets.
    PictureDecoding::Start(place_.assets, place_.pictures)->Finish();
    std::vector<std::shared_ptr<Texture>> first;
    // Holding these pointers keeps the first textures alive, so a newly decoded one could not land
    // at an old address and pass the comparison below.
    for (const std::string& file : place_.pictures) first.push_back(CachedPicture(*place_.assets, file));

    // As on a Replay: the place's files still hold every picture.
    auto again = PictureDecoding::Start(place_.assets, place_.pictures);
    EXPECT_TRUE(again->done()) << "nothing is left to decode";
    again->Finish();
    // Comparing shared pointers compares addresses: the very same texture must still be there, not
    // an equal copy.
    for (size_t i = 0; i < place_.pictures.size(); ++i)
        EXPECT_EQ(CachedPicture(*place_.assets, place_.pictures[i]), first[i]) << place_.pictures[i];
}

TEST_F(PictureDecodingTest, LeavingMidWayStopsTheWorkersAndKeepsNothing) {
    // How far the workers have got when the object goes depends on timing, so several rounds give
    // different moments a chance.
    for (int round = 0; round < 5; ++round) {
        // A new cache for each round, so an entry found below can come only from this round's
        // workers.
        auto fresh = std::make_shared<ResourceFolderAssets>("Level1");
        {
            auto decoding = PictureDecoding::Start(fresh, place_.pictures, PictureDecoding::kMaxWorkers);
        }  // gone before it was finished, as when the game closes on the loading screen
        for (const std::string& file : place_.pictures) EXPECT_FALSE(CachedPicture(*fresh, file)) << file;
    }
}

// Three good pictures, a damaged one and a missing one, named by one description.
constexpr const char* kMixed = R"(<prefab>
  <object name="Mixed">
    <object name="A"><component type="SpriteRenderer" sprite="a.png"/></object>
    <object name="Broken"><component type="SpriteRenderer" sprite="broken.png"/></object>
    <object name="B"><component type="SpriteRenderer" sprite="b.jpg"/></object>
    <object name="Missing"><component type="SpriteRenderer" sprite="missing.png"/></object>
    <object name="C"><component type="SpriteRenderer" sprite="c.png"/></object>
  </object>
</prefab>)";

TEST_F(PictureDecodingTest, ADamagedPictureIsReportedByTheBuildAsEverAndTheRestLoad) {
    // Real files from the place are borrowed, the last of each kind being kept, so the good
    // pictures are ones the decoder is known to meet.
    std::string png, jpeg;
    for (const std::string& file : place_.pictures) {
        auto bytes = place_.assets->LoadBytes(file);
        ASSERT_TRUE(bytes);
        (file.ends_with(".jpg") ? jpeg : png) = *bytes;
    }
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(jpeg.empty());
    // Makes new assets on each call, so the build that decodes ahead cannot leave pictures in the
    // cache of the other.
    auto files = [&] {
        auto assets = std::make_shared<MapAssets>();
        // The damaged file is the first third of a real PNG, so it starts properly and breaks off.
        // No entry exists for missing.png, so loading it gives nullopt.
        assets->files = {{"a.png", png}, {"b.jpg", jpeg}, {"c.png", png}, {"broken.png", png.substr(0, png.size() / 3)}};
        return assets;
    };
    auto prefab = Prefab::Parse(kMixed);
    ASSERT_TRUE(prefab);

    // What one build reports and shows, with the pictures decoded ahead or not.
    struct Outcome {
        std::vector<std::string> warnings;
        std::map<std::string, bool> drawn;
    };
    // Each run has its own world and so its own log, which lets the warnings of the two runs be
    // compared whole.
    auto build = [&](bool ahead) {
        testing_support::TestWorld world;
        world.Build([](Scene&) {});
        auto assets = files();
        if (ahead) {
            auto decoding = PictureDecoding::Start(assets, PictureFilesOf(prefab->root()), PictureDecoding::kMaxWorkers);
            decoding->Finish();
            // Has to be checked before Instantiate, which adds the warnings for the broken and the
            // missing picture to the same log.
            EXPECT_TRUE(world.log().empty()) << "decoding ahead reports nothing itself";
            EXPECT_TRUE(CachedPicture(*assets, "a.png") && CachedPicture(*assets, "b.jpg") && CachedPicture(*assets, "c.png"));
            // The broken picture stays out of the cache, so the build meets it afresh and reports
            // it just as without decoding ahead.
            EXPECT_FALSE(CachedPicture(*assets, "broken.png"));
        }
        GameObject* root = prefab->Instantiate(assets);
        Outcome out;
        for (const auto& line : world.log())
            if (line.level == LogLevel::Warning) out.warnings.push_back(line.text);
        for (const char* name : {"A", "Broken", "B", "Missing", "C"}) {
            GameObject* object = root ? root->Find(name) : nullptr;
            auto* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
            // An object that was not built, one without a renderer and one without a sprite all
            // count as not drawn.
            out.drawn[name] = renderer && renderer->sprite();
        }
        return out;
    };
    const Outcome serial = build(false);
    const Outcome ahead = build(true);
    // Vectors compare element by element, so the warnings must agree in order as well as in
    // wording.
    EXPECT_EQ(ahead.warnings, serial.warnings);
    EXPECT_EQ(ahead.drawn, serial.drawn);
    const std::map<std::string, bool> expected{{"A", true}, {"Broken", false}, {"B", true}, {"Missing", false}, {"C", true}};
    EXPECT_EQ(ahead.drawn, expected);
    // An assertion that stops the test, because the lines below index both entries. Broken comes
    // before Missing, as in the description.
    ASSERT_EQ(ahead.warnings.size(), 2u);
    EXPECT_NE(ahead.warnings[0].find("'broken.png' could not be read"), std::string::npos) << ahead.warnings[0];
    EXPECT_NE(ahead.warnings[1].find("no picture 'missing.png'"), std::string::npos) << ahead.warnings[1];
}

}  // namespace
