/*
 * Tests the way from an XML description to live objects: Prefab::Parse checks the text, and
 * Instantiate builds the tree, calling the registered factory for each component it knows.
 * RegisterProps supplies such a factory, which copies attributes into a Props component and loads
 * files through the context. MapAssets and MemoryArchive serve those files from memory, while the
 * tests of built-in pictures use a temporary folder. The component registry, the transform maker
 * and the Resources root are process-wide, so tests that change the last two put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Transform.h"
#include "engine/prefab/Prefab.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/resources/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A stand-in for a game component described in picture data.
struct Props : Component {
    // -1 when the attribute is missing.
    int translationIndex = -1;
    std::string objectName;
    bool isSilhouette = false;
    // A private copy of the file's bytes, unlike shared below.
    std::string spriteBytes;
    std::shared_ptr<std::string> shared;  // what "picture" decoded, shared with later copies
    // Starts at -2 because -1 is what Awake records for a missing index; -2 therefore means that
    // Awake has not run.
    int seenInAwake = -2;
    void Awake() override { seenInAwake = translationIndex; }
};

// Teaches the registry the "TestProps" type. The two file attributes differ in how long their
// bytes are kept: "sprite" uses Cached, tested within one copy, and "picture" uses Shared, tested
// across copies.
void RegisterProps() {
    PrefabRegistry::Register("TestProps", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* p = o.AddComponent<Props>();
        p->translationIndex = prefab_fields::Int(c, "translationIndex").value_or(-1);
        p->objectName = prefab_fields::Text(c, "objectName").value_or("");
        p->isSilhouette = prefab_fields::Bool(c, "isSilhouette").value_or(false);
        if (auto sprite = prefab_fields::Text(c, "sprite")) {
            // A reference to the cache slot, so assigning to it below is what stores the bytes for
            // the next component that names this file. The prefix keeps sprite and picture entries
            // under separate keys.
            auto& cached = ctx.Cached("sprite:" + *sprite);
            if (!cached) {
                auto bytes = ctx.assets().LoadBytes(*sprite);
                // Gives up with the slot still empty, so a failed load is not remembered as a
                // result.
                if (!bytes) return false;
                cached = std::make_shared<std::string>(*bytes);
            }
            // The slot does not know its type and the cast does not check it, so whatever is
            // stored under a "sprite:" key must be a std::string.
            p->spriteBytes = *std::static_pointer_cast<std::string>(cached);
        }
        if (auto picture = prefab_fields::Text(c, "picture")) {
            // The component keeps a pointer to this same string rather than a copy, so comparing
            // pointers shows whether two copies got one decoded picture.
            auto& shared = ctx.Shared("picture:" + *picture);
            if (!shared) {
                auto bytes = ctx.assets().LoadBytes(*picture);
                if (!bytes) return false;
                shared = std::make_shared<std::string>(*bytes);
            }
            p->shared = std::static_pointer_cast<std::string>(shared);
        }
        return true;
    });
}

// A mirrored root with an active and an inactive component below it. Apple names apple.png, so
// whoever instantiates this must be able to supply that file; Hidden needs none. Scale and
// position are given with two numbers in places and with three in others, and both forms must
// parse.
const char* kPicture = R"(<?xml version="1.0"?>
<prefab>
  <object name="SceneHolder" scale="-1 1">
    <object name="BackgroundHolder">
      <object name="BackgroundImage" layer="9"/>
    </object>
    <object name="ObjectsHolder">
      <object name="Apple" position="1.5 -2 0">
        <component type="TestProps" objectName="Apple" translationIndex="12" isSilhouette="true" sprite="apple.png"/>
        <object name="AnimationHolder">
          <object name="ObjectSprite" tag="HiddenObject"/>
          <object name="Pivot" position="0 0.5"/>
        </object>
      </object>
      <object name="Hidden" active="false">
        <component type="TestProps" objectName="Hidden" translationIndex="3"/>
      </object>
    </object>
  </object>
</prefab>)";

class MapAssets : public PrefabAssets {
public:
    // The transparent comparator lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> files;
    int loads = 0;
    std::optional<std::string> LoadBytes(std::string_view name) override {
        // Counts requests, including those for files that are missing, so a repeated load cannot
        // go unnoticed.
        ++loads;
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::string Describe() const override { return "test files"; }
};

class MemoryArchive : public BundleArchive {
public:
    // names is a separate list and is not derived from entries; a test that adds an entry has to
    // list it there as well.
    std::map<std::string, std::string, std::less<>> entries;
    std::vector<std::string> names;
    const std::vector<std::string>& Names() const override { return names; }
    bool Contains(std::string_view n) const override { return entries.count(n) > 0; }
    std::optional<std::string> ReadEntry(std::string_view n, std::string* = nullptr) override {
        auto it = entries.find(n);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
    bool Verify(std::string&) override { return true; }
};

TEST(PrefabTest, BuildsTheDescribedTreeWithFieldsSetBeforeAwake) {
    TestWorld world;
    RegisterProps();
    world.Build([](Scene&) {});
    std::string error;
    auto prefab = Prefab::Parse(kPicture, &error);
    ASSERT_TRUE(prefab) << error;
    auto assets = std::make_shared<MapAssets>();
    assets->files["apple.png"] = "APPLE";
    GameObject* root = prefab->Instantiate(assets);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "SceneHolder");
    // The description gives only "-1 1"; the missing z becomes 1, not 0.
    EXPECT_EQ(root->transform()->localScale(), (Vector3{-1, 1, 1}));
    GameObject* apple = root->Find("ObjectsHolder/Apple");
    ASSERT_NE(apple, nullptr);
    auto* props = apple->GetComponent<Props>();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->translationIndex, 12);
    // Equal to the index from the file rather than -1, which proves that the factory filled the
    // fields before Awake ran.
    EXPECT_EQ(props->seenInAwake, 12);
    EXPECT_TRUE(props->isSilhouette);
    EXPECT_EQ(props->spriteBytes, "APPLE");
    EXPECT_EQ(apple->GetChild(0)->name(), "AnimationHolder");
    EXPECT_EQ(apple->Find("AnimationHolder/ObjectSprite")->tag(), "HiddenObject");
    EXPECT_EQ(root->Find("BackgroundHolder/BackgroundImage")->layer(), 9);
    // Mirrored: the object sits on the other side of the picture's centre.
    EXPECT_FLOAT_EQ(apple->transform()->position().x, -1.5f);
    GameObject* hidden = root->Find("ObjectsHolder/Hidden");
    ASSERT_NE(hidden, nullptr);
    // Inactive, yet built with its component and fields; only Awake is held back.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->GetComponent<Props>()->seenInAwake, -2);  // never woke
}

TEST(PrefabTest, OneDecodedFilePerCopyIsShared) {
    TestWorld world;
    RegisterProps();
    world.Build([](Scene&) {});
    auto prefab = Prefab::Parse(R"(<prefab><object name="R">
        <object name="A"><component type="TestProps" sprite="x.png"/></object>
        <object name="B"><component type="TestProps" sprite="x.png"/></object></object></prefab>)");
    ASSERT_TRUE(prefab);
    auto assets = std::make_shared<MapAssets>();
    assets->files["x.png"] = "X";
    prefab->Instantiate(assets);
    // Two components name x.png, but the second finds the first one's bytes in the cache.
    EXPECT_EQ(assets->loads, 1);
}

TEST(PrefabTest, DamagedOrHostileDescriptionsAreRefusedWithAReason) {
    // 70 nested objects, more than the default depth limit is expected to allow.
    std::string deep = "<prefab>";
    for (int i = 0; i < 70; ++i) deep += "<object name=\"n\">";
    for (int i = 0; i < 70; ++i) deep += "</object>";
    deep += "</prefab>";
    // 201 objects, the root and 200 children. They are siblings, so this trips the object count
    // and not the depth.
    std::string wide = "<prefab><object name=\"r\">";
    for (int i = 0; i < 200; ++i) wide += "<object name=\"c\"/>";
    wide += "</object></prefab>";
    struct Case {
        std::string xml;
        const char* reason;
    };
    // Each reason is a fragment of the expected message, so the wording around it may change. The
    // layer cases sit on both sides of the range: 32 is the first value above it and -1 the first
    // below; 31 is accepted in a later test.
    const Case cases[] = {
        {"", "not XML"},
        {"<prefab><object name=\"a\">", "not XML"},
        {"\x01\x02garbage", "not XML"},
        {"<scene><object name=\"a\"/></scene>", "not <prefab>"},
        {"<prefab/>", "exactly one root"},
        {"<prefab><object name=\"a\"/><object name=\"b\"/></prefab>", "exactly one root"},
        {"<prefab><object/></prefab>", "without a name"},
        {"<prefab><object name=\"a\" layer=\"40\"/></prefab>", "layer must be 0 to 31"},
        {"<prefab><object name=\"a\" layer=\"32\"/></prefab>", "layer must be 0 to 31"},
        {"<prefab><object name=\"a\" layer=\"-1\"/></prefab>", "layer must be 0 to 31"},
        {"<prefab><object name=\"a\" active=\"no\"/></prefab>", "active must be true or false"},
        {"<prefab><object name=\"a\" rotation=\"right\"/></prefab>", "rotation must be"},
        {"<prefab><object name=\"a\" position=\"1,5 2\"/></prefab>", "position must be"},
        {"<prefab><object name=\"a\"><component/></object></prefab>", "without a type"},
        {"<prefab><object name=\"a\"><script/></object></prefab>", "unknown element <script>"},
        {deep, "nest deeper"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that a failure on the deeply nested case does not print the
        // whole text.
        SCOPED_TRACE(c.xml.substr(0, 60));
        std::string error;
        EXPECT_FALSE(Prefab::Parse(c.xml, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    PrefabLimits small;
    // A lowered limit keeps the input small: 201 objects against 100.
    small.maxNodes = 100;
    std::string error;
    EXPECT_FALSE(Prefab::Parse(wide, &error, small));
    EXPECT_NE(error.find("more than 100 objects"), std::string::npos);
}

// Marks the objects built as UI objects.
struct UiTransform : Transform {};

TEST(PrefabTest, RotationLayersUiObjectsAndNumericSwitchesAreReadAsWritten) {
    TestWorld world;
    RegisterProps();
    // The maker supplies the transform for objects marked rect="true"; returning a subclass makes
    // the choice visible to dynamic_cast.
    PrefabRegistry::SetRectTransformMaker([] { return std::make_unique<UiTransform>(); });
    world.Build([](Scene&) {});
    const char* xml = R"(<prefab>
  <object name="Root" layer="31">
    <object name="Turned" rotation="90">
      <object name="Arm" position="2 0"/>
    </object>
    <object name="Panel" rect="true"/>
    <object name="Plain" rect="false"/>
    <object name="Off" active="0">
      <component type="TestProps" objectName="Off" isSilhouette="0"/>
    </object>
    <object name="On" active="1">
      <component type="TestProps" objectName="On" isSilhouette="1"/>
    </object>
  </object>
</prefab>)";
    std::string error;
    auto prefab = Prefab::Parse(xml, &error);
    ASSERT_TRUE(prefab) << error;
    GameObject* root = prefab->Instantiate(std::make_shared<MapAssets>());
    // Put back right after use and ahead of the assertions below, which can end the test early and
    // would leave the maker installed for later tests.
    PrefabRegistry::SetRectTransformMaker(nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer(), 31) << "the top layer is allowed";
    // Degrees counter-clockwise: a quarter turn puts the arm above its parent, not below.
    EXPECT_FLOAT_EQ(root->Find("Turned")->transform()->localRotation(), 90);
    // The arm is at (2, 0) in its parent's space; turned by 90 degrees it lands at (0, 2). A
    // clockwise reading would give (0, -2). The tolerance absorbs rounding in the rotation.
    const Vector3 arm = root->Find("Turned/Arm")->transform()->position();
    EXPECT_NEAR(arm.x, 0, 1e-5);
    EXPECT_NEAR(arm.y, 2, 1e-5);
    EXPECT_NE(dynamic_cast<UiTransform*>(root->Find("Panel")->transform()), nullptr);
    EXPECT_EQ(dynamic_cast<UiTransform*>(root->Find("Plain")->transform()), nullptr);
    GameObject* off = root->Find("Off");
    GameObject* on = root->Find("On");
    ASSERT_NE(off, nullptr);
    ASSERT_NE(on, nullptr);
    // "0" and "1" count as false and true, both for the object's own active attribute and for a
    // component's field.
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(off->GetComponent<Props>()->isSilhouette);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(on->GetComponent<Props>()->isSilhouette);
}

TEST(PrefabTest, UnknownComponentTypesAreLeftOutWithAWarning) {
    TestWorld world;
    world.Build([](Scene&) {});
    // Here TestProps is not needed. An unknown type is no parse error: the description is accepted
    // and the object is still built, just without that component.
    auto prefab = Prefab::Parse(R"(<prefab><object name="R"><component type="Teleporter" power="9"/></object></prefab>)");
    ASSERT_TRUE(prefab);
    GameObject* root = prefab->Instantiate(std::make_shared<MapAssets>());
    EXPECT_NE(root, nullptr);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "unknown type 'Teleporter'"));
}

TEST(PrefabTest, BuiltInPicturesLoadFromTheirAssetsFolder) {
    TestWorld world;
    RegisterProps();
    world.Build([](Scene&) {});
    // The process id keeps test processes that run at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("prefab-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Level9");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(root / "Level9" / "SceneHolder.prefab") << kPicture;
    std::ofstream(root / "Level9" / "apple.png") << "PNGDATA";
    // From here a folder name such as "Level9" is looked up below this root, until ResetRoot.
    Resources::SetRoot(root);
    TemplateRef tmpl = LoadBuiltInPrefab("Level9");
    ASSERT_TRUE(tmpl);
    GameObject* copy = world.engine().Instantiate(*tmpl);
    EXPECT_EQ(copy->Find("ObjectsHolder/Apple")->GetComponent<Props>()->spriteBytes, "PNGDATA");
    // A folder that does not exist gives an empty reference.
    EXPECT_FALSE(LoadBuiltInPrefab("Level404"));
    Resources::ResetRoot();
    std::filesystem::remove_all(root);
}

TEST(PrefabTest, UnloadingABundleWithItsCopiesDestroysThem) {
    TestWorld world;
    RegisterProps();
    world.Build([](Scene&) {});
    auto archive = std::make_unique<MemoryArchive>();
    archive->entries["SceneHolder.prefab"] = kPicture;
    // A bundle's pictures are checked before anything is built: this one has a real PNG header.
    const std::string bundled = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24) + "BUNDLED";
    archive->entries["apple.png"] = bundled;
    archive->names = {"SceneHolder.prefab", "apple.png"};
    // The archive moves into the bundle, so entries and names have to be filled in before this.
    auto bundle = std::make_shared<AssetBundle>("Level5", 3, std::move(archive));
    TemplateRef tmpl = LoadBundlePrefab(bundle);
    ASSERT_TRUE(tmpl);
    // A Ref can be asked whether its object was destroyed, which a plain pointer could not answer
    // after the unload.
    Ref<GameObject> first(world.engine().Instantiate(*tmpl));
    Ref<GameObject> second(world.engine().Instantiate(*tmpl));
    EXPECT_EQ(first->Find("ObjectsHolder/Apple")->GetComponent<Props>()->spriteBytes, bundled);
    // True also takes down the copies made from the bundle, not just its files.
    bundle->Unload(true);
    EXPECT_TRUE(first.destroyed());
    EXPECT_TRUE(second.destroyed());

    // An archive without entries: loading gives an empty reference and a warning that names the
    // missing description.
    auto other = std::make_shared<AssetBundle>("Level6", 1, std::make_unique<MemoryArchive>());
    EXPECT_FALSE(LoadBundlePrefab(other));
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "holds no 'SceneHolder.prefab'"));
}

// What a copy decoded is there for the next copy from the same files: a Replay or the next level
// in the same place decodes nothing again, and a place left is let go.
TEST(PrefabTest, DecodedPicturesAreSharedByLaterCopiesOfTheSamePlace) {
    TestWorld world;
    RegisterProps();
    world.Build([](Scene&) {});
    const char* picture = R"(<prefab><object name="SceneHolder">
        <object name="Back"><component type="TestProps" picture="back.png"/></object></object></prefab>)";
    const auto root = std::filesystem::temp_directory_path() / ("prefab-shared-" + std::to_string(::getpid()));
    // Both folders hold the same description and file names, but back.png contains its folder's
    // name, so the bytes tell which place a picture came from.
    for (const char* folder : {"Level7", "Level8"}) {
        std::filesystem::create_directories(root / folder);
        std::ofstream(root / folder / "SceneHolder.prefab") << picture;
        std::ofstream(root / folder / "back.png") << folder;
    }
    Resources::SetRoot(root);
    // Builds a copy, takes its decoded picture and destroys the copy at once, so that the
    // component no longer owns the picture when the lambda returns. A failure is handled by hand
    // since ASSERT_ macros do not work in a lambda that returns a value.
    auto back = [&](const std::string& folder) {
        TemplateRef tmpl = LoadBuiltInPrefab(folder);
        EXPECT_TRUE(tmpl);
        if (!tmpl) return std::shared_ptr<std::string>();
        GameObject* copy = world.engine().Instantiate(*tmpl);
        auto decoded = copy->Find("Back")->GetComponent<Props>()->shared;
        world.engine().DestroyImmediate(copy);
        return decoded;
    };
    auto first = back("Level7");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "Level7");
    EXPECT_EQ(back("Level7"), first);  // the same decoded picture, not a second one
    // Another place: its own pictures, and the first place's are let go.
    std::weak_ptr<std::string> left = first;
    // Gives up the test's own ownership; otherwise the weak pointer could not expire, whatever the
    // store did.
    first.reset();
    const auto other = back("Level8");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(*other, "Level8");
    EXPECT_TRUE(left.expired());
    Resources::ResetRoot();
    std::filesystem::remove_all(root);

    // A bundle's pictures are shared by every description read from it until it is unloaded.
    auto archive = std::make_unique<MemoryArchive>();
    archive->entries["SceneHolder.prefab"] = R"(<prefab><object name="SceneHolder">
        <object name="Back"><component type="TestProps" picture="back.png"/></object></object></prefab>)";
    archive->entries["back.png"] = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24);
    archive->names = {"SceneHolder.prefab", "back.png"};
    auto bundle = std::make_shared<AssetBundle>("Level5", 3, std::move(archive));
    // Unlike the lambda above, this leaves its copies alive; Unload(true) has to destroy them
    // before their hold on the picture ends.
    auto fromBundle = [&] {
        TemplateRef tmpl = LoadBundlePrefab(bundle);
        EXPECT_TRUE(tmpl);
        if (!tmpl) return std::shared_ptr<std::string>();
        return world.engine().Instantiate(*tmpl)->Find("Back")->GetComponent<Props>()->shared;
    };
    const auto bundled = fromBundle();
    ASSERT_NE(bundled, nullptr);
    // Each call reads the description anew, yet the pointer is the same: sharing belongs to the
    // bundle, not to one loaded description.
    EXPECT_EQ(fromBundle(), bundled);
    std::weak_ptr<std::string> held = bundled;
    bundle->Unload(true);
    EXPECT_EQ(held.use_count(), 1);  // only this test's copy is left
}

}  // namespace
