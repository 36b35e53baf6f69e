// Every search scene the configuration plays, read as a player meets it: what the bar offers can
// be seen at the view the play starts on, on every screen shape, clear of the controls; the
// objects lie among clutter that is never asked for and partly under it; and the cut-outs the
// Picture Parts and Mosaic modes make of that view each show something, not a bare wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "engine/prefab/Prefab.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "engine/resources/Resources.h"
#include "game/play/GameplayManager.h"
#include "game/state/LevelConfiguration.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/pictures/PictureFiles.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr float kPixelsPerUnit = 100;
constexpr float kPictureWidth = 20.48f, kPictureHeight = 15.36f;
constexpr float kStartHalfHeight = 5.4f;      // the play camera's size at the start
constexpr float kWideHalfHeight = 4.98f;      // and on screens wider than 2:1
// How far down from the screen's top the timer and the menu button reach, and the hint button's
// square in the bottom right corner above the bar (shares of the screen's height).
constexpr float kTopControlsShare = 0.111f;
constexpr float kHintButtonShare = 0.14f;
constexpr float kHintButtonMarginShare = 0.05f;

struct Box {
    float x0, y0, x1, y1;  // world units, y up
    float Area() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
    float Shared(const Box& o) const {
        return Box{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}.Area();
    }
};

using picture_files::PictureFolder;
using picture_files::ReadFile;

const PrefabNode* Child(const PrefabNode& node, std::string_view name) {
    for (const PrefabNode& c : node.children)
        if (c.name == name) return &c;
    return nullptr;
}

struct Scene {
    std::map<std::string, Box> findable;  // the hidden objects' tap boxes
    std::vector<Box> clutter;
};

Scene ReadScene(const PrefabNode& root) {
    Scene scene;
    if (const PrefabNode* holder = Child(root, "ObjectsHolder"))
        for (const PrefabNode& o : holder->children) {
            const PrefabNode* animation = Child(o, "AnimationHolder");
            const PrefabNode* sprite = animation ? Child(*animation, "ObjectSprite") : nullptr;
            if (!sprite) continue;
            for (const PrefabComponent& c : sprite->components) {
                if (c.type != "BoxCollider2D") continue;
                const Vector2 size = prefab_fields::Vec2(c, "size").value_or(Vector2{1, 1});
                const Vector2 offset = prefab_fields::Vec2(c, "offset").value_or(Vector2{0, 0});
                const float cx = o.position.x + offset.x, cy = o.position.y + offset.y;
                scene.findable[o.name] = {cx - size.x / 2, cy - size.y / 2, cx + size.x / 2, cy + size.y / 2};
            }
        }
    if (const PrefabNode* holder = Child(root, "ClutterHolder"))
        for (const PrefabNode& c : holder->children)
            scene.clutter.push_back({c.position.x - c.scale.x / 2, c.position.y - c.scale.y / 2,
                                     c.position.x + c.scale.x / 2, c.position.y + c.scale.y / 2});
    return scene;
}

// The search modes each location is played in, from the configuration the game ships.
std::map<int, std::set<int>> SearchModesByLocation() {
    auto text = Resources::LoadText("WorldLevelStarsPoints");
    std::string error;
    auto config = text ? game::LevelConfiguration::Parse(*text, &error) : std::nullopt;
    std::map<int, std::set<int>> modes;
    if (!config) {
        ADD_FAILURE() << "configuration: " << error;
        return modes;
    }
    for (const auto& world : config->worlds)
        for (const auto& level : world.levels)
            for (const std::string& part : Split(level.locationField, '!'))
                if (auto location = ParseInt(part); location && level.gameMode != game::LevelConfiguration::kStoryMode)
                    modes[*location].insert(level.gameMode);
    return modes;
}

// The picture's part a screen of this shape shows when the play starts (camera on the middle),
// and the bands of it the bar and the controls cover.
struct StartView {
    const char* name;
    float aspect;
    float halfHeight;
};
const StartView kScreens[] = {{"4:3", 4.f / 3, kStartHalfHeight},
                              {"16:9", 16.f / 9, kStartHalfHeight},
                              {"2:1", 2.f, kStartHalfHeight},
                              {"21:9", 21.f / 9, kWideHalfHeight}};

std::string Where(const Box& b) {
    std::ostringstream s;
    s << "(" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
    return s.str();
}

class SearchScenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SdlImageDecoder::Install();
        for (const auto& [location, modes] : SearchModesByLocation()) {
            std::string error;
            auto prefab = Prefab::Parse(ReadFile(PictureFolder(location) / "SceneHolder.prefab"), &error);
            ASSERT_TRUE(prefab) << "location " << location << ": " << error;
            scenes_[location] = ReadScene(prefab->root());
            modes_[location] = modes;
        }
    }
    static inline std::map<int, Scene> scenes_;
    static inline std::map<int, std::set<int>> modes_;
};

TEST_F(SearchScenes, TwelveLocationsAtLeastAreSearched) {
    EXPECT_GE(scenes_.size(), 12u);
}

TEST_F(SearchScenes, EveryFindableObjectIsInTheStartingViewClearOfTheBarAndTheControls) {
    const float bar = game::GameplayManager::kBarShareOfScreenHeight;
    for (const auto& [location, scene] : scenes_)
        for (const StartView& screen : kScreens) {
            const float h = screen.halfHeight;
            const float halfWidth = std::min(h * screen.aspect, kPictureWidth / 2);
            const float barTop = -h + 2 * h * bar;
            const float controlsBottom = h - 2 * h * kTopControlsShare;
            const float hintSide = 2 * h * kHintButtonShare, hintMargin = 2 * h * kHintButtonMarginShare;
            const Box hint{h * screen.aspect - hintMargin - hintSide, barTop, h * screen.aspect - hintMargin, barTop + hintSide};
            for (const auto& [name, b] : scene.findable) {
                SCOPED_TRACE("location " + std::to_string(location) + " on a " + screen.name + " screen: " + name + " " + Where(b));
                EXPECT_GE(b.x0, -halfWidth);
                EXPECT_LE(b.x1, halfWidth);
                EXPECT_GE(b.y0, barTop) << "under the bar";
                EXPECT_LE(b.y1, controlsBottom) << "under the controls at the top";
                EXPECT_LE(b.Shared(hint), 0.f) << "under the hint button";
            }
        }
}

TEST_F(SearchScenes, ObjectsLieAmongMoreClutterAndPartlyUnderIt) {
    for (const auto& [location, scene] : scenes_) {
        SCOPED_TRACE("location " + std::to_string(location));
        const int n = static_cast<int>(scene.findable.size());
        EXPECT_GE(n, 40);
        EXPECT_LE(n, 60);
        EXPECT_GE(static_cast<int>(scene.clutter.size()), n) << "clutter that is never asked for";
        int tucked = 0;
        for (const auto& [name, b] : scene.findable) {
            float covered = 0, nearest = 1e9f;
            for (const Box& c : scene.clutter) {
                covered = std::max(covered, b.Shared(c) / b.Area());
                const float dx = std::max({c.x0 - b.x1, b.x0 - c.x1, 0.f});
                const float dy = std::max({c.y0 - b.y1, b.y0 - c.y1, 0.f});
                nearest = std::min(nearest, std::hypot(dx, dy));
            }
            for (const auto& [other, o] : scene.findable)
                if (other != name) {
                    const float dx = std::max({o.x0 - b.x1, b.x0 - o.x1, 0.f});
                    const float dy = std::max({o.y0 - b.y1, b.y0 - o.y1, 0.f});
                    nearest = std::min(nearest, std::hypot(dx, dy));
                }
            EXPECT_LE(nearest, 0.3f) << name << " stands alone " << Where(b);
            tucked += covered >= 0.1f;
        }
        EXPECT_GE(tucked * 2, n) << "objects that clutter overlaps";
    }
}

// Luminance spread and the share of pixels on an edge inside a window of the background.
struct Detail {
    float spread = 0, edges = 0;
};

Detail Measure(const DecodedImage& img, int x0, int y0, int x1, int y1) {
    double sum = 0, sum2 = 0;
    int n = 0, edges = 0;
    auto lum = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    };
    for (int y = std::max(0, y0); y < std::min(img.height - 1, y1); y += 2)
        for (int x = std::max(0, x0); x < std::min(img.width - 1, x1); x += 2) {
            const float l = lum(x, y);
            sum += l;
            sum2 += l * l;
            ++n;
            edges += std::fabs(lum(x + 1, y) - l) + std::fabs(lum(x, y + 1) - l) > 40;
        }
    Detail d;
    if (n == 0) return d;
    const double mean = sum / n;
    d.spread = static_cast<float>(std::sqrt(std::max(0.0, sum2 / n - mean * mean)));
    d.edges = static_cast<float>(edges) / n;
    return d;
}

// A cut-out holds something a player can match when its picture varies and things drawn on it
// (objects or clutter) fill a good part of it.
void ExpectWindowsHoldSomething(const Scene& scene, const DecodedImage& img, float wShare, float hShare,
                                float u0, float u1, float v0, float v1, float step, const char* what) {
    // The 16:9 starting view, in picture pixels, as the modes cut it up.
    const float viewW = 2 * kStartHalfHeight * 16.f / 9 * kPixelsPerUnit, viewH = 2 * kStartHalfHeight * kPixelsPerUnit;
    const float left = img.width / 2.f - viewW / 2, top = img.height / 2.f - viewH / 2;
    for (float v = v0; v <= v1 + 1e-4f; v += step)
        for (float u = u0; u <= u1 + 1e-4f; u += step) {
            // v counts up from the view's bottom
            const int x0 = static_cast<int>(left + u * viewW), x1 = static_cast<int>(left + (u + wShare) * viewW);
            const int y1 = static_cast<int>(top + (1 - v) * viewH), y0 = static_cast<int>(top + (1 - v - hShare) * viewH);
            const Detail d = Measure(img, x0, y0, x1, y1);
            const Box window{(x0 - img.width / 2.f) / kPixelsPerUnit, (img.height / 2.f - y1) / kPixelsPerUnit,
                             (x1 - img.width / 2.f) / kPixelsPerUnit, (img.height / 2.f - y0) / kPixelsPerUnit};
            float drawn = 0;
            for (const auto& [name, b] : scene.findable) drawn += window.Shared(b);
            for (const Box& c : scene.clutter) drawn += window.Shared(c);
            SCOPED_TRACE(std::string(what) + " at u " + std::to_string(u) + ", v " + std::to_string(v));
            EXPECT_GE(d.spread, 14.f) << "flat";
            EXPECT_GE(d.edges, 0.005f) << "featureless";
            EXPECT_GE(drawn / window.Area(), 0.12f) << "nothing drawn on it";
        }
}

TEST_F(SearchScenes, PicturePartsPiecesAndMosaicTilesEachShowSomething) {
    const float partW = game::GameplayManager::kPartWidth, partH = game::GameplayManager::kPartHeight;
    for (const auto& [location, scene] : scenes_) {
        const bool parts = modes_[location].count(6) > 0, mosaic = modes_[location].count(8) > 0;
        if (!parts && !mosaic) continue;
        SCOPED_TRACE("location " + std::to_string(location));
        const std::string bytes = ReadFile(PictureFolder(location) / "background.jpg");
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(SdlImageDecoder::Shared().Decode(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), img, error))
            << error;
        // Pieces start anywhere in u 0..0.58 and v 0.16..0.88 of the view; tiles are the view in
        // three rows of up to five (the most the mosaic cuts).
        if (parts) ExpectWindowsHoldSomething(scene, img, partW, partH, 0, 0.58f, 0.16f, 0.88f, 0.08f, "piece");
        if (mosaic) ExpectWindowsHoldSomething(scene, img, 0.2f, 1.f / 3, 0, 0.8f, 0, 2.f / 3, 0.2f, "tile");
    }
}

}  // namespace
