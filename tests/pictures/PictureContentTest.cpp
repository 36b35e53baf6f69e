// Every level picture the configuration plays: it loads through the game's loader, its pictures
// and sounds decode, and it holds what each mode it is played in needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/prefab/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/setup/EngineSetup.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "game/state/LevelConfiguration.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "tests/pictures/PictureFiles.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using picture_files::PictureFolder;
using picture_files::ReadFile;

// Lets a prefab fetch its assets by name from one location's folder on disk.
class FolderAssets : public PrefabAssets {
public:
    explicit FolderAssets(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> LoadBytes(std::string_view name) override {
        const fs::path file = folder_ / std::string(name);
        // The check comes before reading because ReadFile returns an empty string for a file it
        // can't open, which would pass for an empty asset. A missing name or a directory gives
        // nullopt instead.
        if (!fs::is_regular_file(file)) return std::nullopt;
        return ReadFile(file);
    }
    std::string Describe() const override { return folder_.string(); }

private:
    fs::path folder_;
};

struct HiddenObject {
    std::string name;
    bool sprite = false;
    bool silhouette = false;
    Vector3 position;
};

// Reads the direct children of the root's ObjectsHolder from the parsed prefab. An object without
// an ObjectProperties component is still returned, with both flags false, so it counts towards the
// total but not towards the sprite or silhouette minimums.
std::vector<HiddenObject> HiddenObjects(const PrefabNode& root) {
    std::vector<HiddenObject> out;
    for (const PrefabNode& holder : root.children) {
        if (holder.name != "ObjectsHolder") continue;
        for (const PrefabNode& o : holder.children) {
            HiddenObject h;
            h.name = o.name;
            h.position = o.position;
            for (const PrefabComponent& c : o.components) {
                if (c.type != "ObjectProperties") continue;
                const std::string* sprite = c.Field("objectSprite");
                // A field that is absent and one that is present but empty both mean no picture.
                h.sprite = sprite && !sprite->empty();
                const std::string* silhouette = c.Field("isSilhouette");
                h.silhouette = silhouette && *silhouette == "true";
            }
            out.push_back(h);
        }
    }
    return out;
}

// Which modes play each location, from the configuration the game ships.
std::map<int, std::set<int>> ModesByLocation(const game::LevelConfiguration& config) {
    std::map<int, std::set<int>> modes;
    for (const auto& world : config.worlds)
        for (const auto& level : world.levels) {
            // One level can name several locations: "4!7" adds its mode to both 4 and 7. Parts
            // that don't parse as a number are skipped, and the set keeps a mode once however many
            // levels repeat it.
            for (const std::string& part : Split(level.locationField, '!'))
                if (auto location = ParseInt(part)) modes[*location].insert(level.gameMode);
        }
    return modes;
}

TEST(PictureContent, EveryPlayedPictureLoadsAndMeetsItsModes) {
    auto configText = Resources::LoadText("WorldLevelStarsPoints");
    ASSERT_TRUE(configText);
    std::string error;
    auto config = game::LevelConfiguration::Parse(*configText, &error);
    ASSERT_TRUE(config) << error;
    // The largest count over the difficulties, so a picture that meets it has enough objects for
    // each of them.
    const int mostObjects = *std::max_element(config->hiddenObjectsByDifficulty.begin(),
                                              config->hiddenObjectsByDifficulty.end());

    InstallEngineTypes();
    SdlImageDecoder::Install();
    HeadlessAudioBackend audio;
    AudioBackend::SetCurrent(&audio);
    testing_support::TestWorld world;
    // The screen is 4:3 like the 20.48 x 15.36 picture, so the camera's half height of 7.68 below
    // frames the full width as well.
    world.input().SetScreen(1024, 768);
    auto renderer = SdlRenderer::CreateOffscreen(1024, 768);
    ASSERT_TRUE(renderer);
    world.Build([](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(7.68f);  // the whole 1536-pixel height
    });
    world.Step();  // the off-screen size reaches the input snapshot the cameras read
    const fs::path screens = fs::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    fs::create_directories(screens);

    const auto modes = ModesByLocation(*config);
    // With no locations the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(modes.empty());
    for (const auto& [location, played] : modes) {
        SCOPED_TRACE("location " + std::to_string(location));
        const fs::path folder = PictureFolder(location);
        ASSERT_TRUE(fs::is_regular_file(folder / "SceneHolder.prefab")) << folder;
        auto prefab = Prefab::Parse(ReadFile(folder / "SceneHolder.prefab"), &error);
        ASSERT_TRUE(prefab) << error;

        // Built for real: every picture and sound it names is there and decodes.
        world.ClearLog();
        GameObject* copy = prefab->Instantiate(std::make_shared<FolderAssets>(folder));
        ASSERT_NE(copy, nullptr);
        // The log was cleared just before Instantiate, so a line found here belongs to this
        // location. The match is on the message's wording, so changing that wording in the engine
        // would blind these two checks.
        for (const auto& line : world.log())
            EXPECT_EQ(line.text.find("no picture"), std::string::npos) << line.text;
        for (const auto& line : world.log())
            EXPECT_EQ(line.text.find("no sound"), std::string::npos) << line.text;
        // A picture of it under the build folder, for a person to judge.
        renderer->RenderFrame(world.engine());
        EXPECT_TRUE(renderer->SavePng((screens / ("location-" + std::to_string(location) + ".png")).string()));
        // Removed only after the frame is rendered, and before the next location is built, so each
        // saved picture shows one location.
        world.engine().DestroyImmediate(copy);

        // Counts from the parsed prefab, not from the copy, which is already gone.
        const auto objects = HiddenObjects(prefab->root());
        // True only when story is the sole mode. A location played in story and in another mode
        // goes on to the checks below.
        const bool story = played.size() == 1 && played.count(game::LevelConfiguration::kStoryMode);
        if (story) continue;  // a story only shows the picture
        // At least 30 objects are needed however few the difficulties ask for: a largest count of
        // 20 still needs 30, and one of 35 needs 35.
        EXPECT_GE(static_cast<int>(objects.size()), std::max(30, mostObjects));
        int sprites = 0, silhouettes = 0, central = 0;
        for (const auto& o : objects) {
            sprites += o.sprite;
            // A silhouette without a sprite doesn't count, so this total can't exceed sprites.
            silhouettes += o.sprite && o.silhouette;
            // The middle half of a 20.48 x 15.36 picture, where both halves of the split view look.
            central += std::fabs(o.position.x) < 5.12f && std::fabs(o.position.y) < 3.84f;
        }
        // A row applies only if the location is played in its mode. With mostObjects at 15, a
        // location with 13 sprites played in modes 2 and 9 fails the first row and passes the
        // third.
        const struct {
            int mode;
            int have, need;
            const char* what;
        } minimums[] = {{2, sprites, mostObjects, "Picture Search: objects with a bar picture"},
                        {3, silhouettes, mostObjects, "Silhouettes: silhouette objects"},
                        {9, sprites, 12, "Memory Game: objects with a picture"},
                        {7, central, 8, "Find The Difference: objects in the middle"}};
        for (const auto& m : minimums) {
            if (played.count(m.mode)) {
                EXPECT_GE(m.have, m.need) << m.what;
            }
        }
    }
    // The backend is a local of this test, so its address is taken back out before it is
    // destroyed.
    AudioBackend::SetCurrent(nullptr);
}

}  // namespace
