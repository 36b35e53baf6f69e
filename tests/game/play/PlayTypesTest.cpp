// The play's component types through the engine's picture loader, on the real built-in pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/prefab/Prefab.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/setup/AnimatorControllers.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/Colorizer.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/ObjectProperties.h"
#include "game/play/ObjectSound.h"
#include "game/play/ParticleSystemScaler.h"
#include "game/play/PlayAnimatorControllers.h"
#include "game/play/PlayTypes.h"
#include "game/play/WaterScript.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/play/PlayFixture.h"

using game::ObjectProperties;
using namespace play_tests;

namespace {

// Reads the raw bytes below the resource root. A file that cannot be opened yields an empty
// string, so the failure shows up later, when the text is parsed.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(engine::Resources::Root() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the picture's data says of each hidden object, read from the description itself.
struct Described {
    // The expected values come from the parsed description and not from created components, so a
    // field lost during creation shows as a difference.
    std::string objectName;
    int translationIndex;
    // True when the matching field, objectSprite or soundIdle, is not an empty string.
    bool hasSprite, hasIdle;
};

// Looks at ObjectsHolder nodes directly under the root and at their direct children, and adds one
// entry for each ObjectProperties component. Entries keep the document's order, which the tests
// rely on to pair them with created children by index. The four fields read must be present, and
// translationIndex must be numeric, since std::stoi throws otherwise.
std::vector<Described> DescribedObjects(const std::string& xml) {
    std::string error;
    auto prefab = engine::Prefab::Parse(xml, &error);
    EXPECT_TRUE(prefab) << error;
    std::vector<Described> out;
    // A fatal ASSERT needs a void function, so a parse error is recorded with EXPECT and an empty
    // list goes back to the caller.
    if (!prefab) return out;
    for (const engine::PrefabNode& holder : prefab->root().children) {
        if (holder.name != "ObjectsHolder") continue;
        for (const engine::PrefabNode& node : holder.children)
            for (const engine::PrefabComponent& c : node.components)
                if (c.type == "ObjectProperties")
                    out.push_back({*c.Field("objectName"), std::stoi(*c.Field("translationIndex")),
                                   !c.Field("objectSprite")->empty(), !c.Field("soundIdle")->empty()});
    }
    return out;
}

class PlayTypesTest : public PlayFixture {
protected:
    // The loader turns type strings such as "ObjectProperties" into components, so the types have
    // to be registered before a test creates a picture. GoogleTest runs this before each test, so
    // the registrations must bear being repeated in one process.
    void SetUp() override {
        PlayFixture::SetUp();
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
        engine::SdlImageDecoder::Install();
    }

    // The level scene with object names made for the test, one per entry of the real English
    // table, so that every valid index has a name the test knows.
    void StartWithFixtureNames(int gameMode) {
        // StartLevel has to come first: it saves the loaded table in tableWords and then puts the
        // fixture's six words in its place, too few for a picture's indices. The new names must be
        // set before a picture is created, because objects already carry their translation when
        // Instantiate returns. Index 5 then reads "Name 5".
        StartLevel(gameMode);
        realNames = tableWords.size();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_GT(realNames, 0u);
        std::vector<std::string> names;
        for (size_t i = 0; i < realNames; ++i) names.push_back("Name " + std::to_string(i));
        language->words = names;
    }

    // Size of the real English table, kept as the upper bound for translation indices after its
    // words have been replaced.
    size_t realNames = 0;
};

// Builds the same picture once per game mode, since the mode decides whether an object gets an
// anagram, and compares each created object with its description.
TEST_F(PlayTypesTest, EveryHiddenObjectOfABuiltInPictureIsMadeFromItsData) {
    for (int mode : {0, ObjectProperties::kScrambledWordsMode}) {
        SCOPED_TRACE(mode);
        StartWithFixtureNames(mode);
        const std::vector<Described> described = DescribedObjects(ReadAsset("Level1/SceneHolder.prefab"));
        // Guards against an empty or badly read description, with which the loop below would check
        // nothing and still pass.
        ASSERT_GE(described.size(), 30u);

        engine::TemplateRef picture = engine::LoadBuiltInPrefab("Level1");
        ASSERT_TRUE(picture);
        engine::GameObject* root = world->engine().Instantiate(*picture);
        engine::GameObject* objects = root->Find("ObjectsHolder");
        ASSERT_NE(objects, nullptr);
        // Fatal because the loop uses the child index to read from described; a differing count
        // would pair wrong entries or run past the end.
        ASSERT_EQ(objects->childCount(), static_cast<int>(described.size()));
        for (int i = 0; i < objects->childCount(); ++i) {
            const Described& d = described[static_cast<size_t>(i)];
            SCOPED_TRACE(d.objectName);
            engine::GameObject* object = objects->GetChild(i);
            auto* properties = object->GetComponent<ObjectProperties>();
            ASSERT_NE(properties, nullptr);
            EXPECT_EQ(properties->objectName, d.objectName);
            EXPECT_EQ(object->name(), d.objectName);
            ASSERT_GE(properties->translationIndex, 0);
            // The names are made up but the bound is real: an index beyond the English table is
            // caught here as an error in the picture's data.
            ASSERT_LT(properties->translationIndex, static_cast<int>(realNames)) << "no name in the English table";
            EXPECT_EQ(properties->translationIndex, d.translationIndex);
            EXPECT_EQ(properties->translation, "Name " + std::to_string(d.translationIndex));
            // A scrambled word must differ from its solution, or there would be nothing to solve;
            // in mode 0 the anagram stays empty.
            if (mode == ObjectProperties::kScrambledWordsMode)
                EXPECT_NE(properties->anagram, properties->translation);
            else
                EXPECT_EQ(properties->anagram, "");
            EXPECT_EQ(static_cast<bool>(properties->objectSprite), d.hasSprite);
            EXPECT_TRUE(properties->soundClick);
            EXPECT_EQ(static_cast<bool>(properties->soundIdle), d.hasIdle);
            // The animator sits on the object's first child, not on the object itself, so that
            // child has to keep its place.
            auto* animator = object->GetChild(0)->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->controller(), game::PlayAnimatorControllers::HiddenObject());
            EXPECT_TRUE(animator->keepStateOnDisable());
            EXPECT_NE(properties->audioHolder(), nullptr);
            if (d.hasIdle) {
                EXPECT_GT(properties->idleSoundPlayTimeDelay, 0);
                EXPECT_NE(properties->audioHolder()->GetComponent<game::ObjectSound>(), nullptr);
            }
        }
        // Creation must also be silent: one warning fails the test. The streamed text is evaluated
        // just on failure, when the log has at least one entry, so back() is not called on an
        // empty log.
        EXPECT_EQ(world->CountLog(engine::LogLevel::Warning), 0) << world->log().back().text;
        // The world goes before the statics, in the same order as TearDown, so the second mode
        // starts without state from the first.
        world.reset();
        ResetStatics();
    }
}

TEST_F(PlayTypesTest, TheSceneObjectTakesItsNameFromObjectName) {
    StartWithFixtureNames(0);
    // The same picture with every hidden object's node renamed: creation must name it back.
    std::string xml = ReadAsset("Level1/SceneHolder.prefab");
    // Read before the renaming below, so it keeps the true names to compare with.
    const std::vector<Described> described = DescribedObjects(xml);
    // The search works on plain text and depends on how the asset is written: type must be the
    // component's first attribute and name the object's first.
    const std::string component = "<component type=\"ObjectProperties\"", opening = "<object name=\"";
    for (size_t at = xml.find(component); at != std::string::npos; at = xml.find(component, at + 1)) {
        // The nearest object opening before the component is taken as its owner, which holds as
        // long as the component stands ahead of any child objects. Adding the opening's length
        // moves to the name's first character.
        const size_t name = xml.rfind(opening, at) + opening.size();
        const size_t end = xml.find('"', name);
        xml.replace(name, end - name, "Unnamed");
        // The replacement shifts the text: a six-letter name grows by one, so the old position
        // would lie before the component and find it a second time. Searching again from the name
        // gives its new place, and the loop goes on from there.
        at = xml.find(component, name);
    }
    std::string error;
    auto prefab = engine::Prefab::Parse(xml, &error);
    ASSERT_TRUE(prefab) << error;
    // The altered text has no file of its own, so the picture's assets are still looked up in the
    // Level1 folder.
    engine::GameObject* root = prefab->Instantiate(std::make_shared<engine::ResourceFolderAssets>("Level1"));
    engine::GameObject* objects = root->Find("ObjectsHolder");
    ASSERT_EQ(objects->childCount(), static_cast<int>(described.size()));
    for (int i = 0; i < objects->childCount(); ++i)
        EXPECT_EQ(objects->GetChild(i)->name(), described[static_cast<size_t>(i)].objectName);
    EXPECT_EQ(objects->Find("Unnamed"), nullptr);
}

// Follows one real object through its clicked animation by stepping time and reading the sprite's
// scale and alpha, first at rest so that later changes can be put down to the click.
TEST_F(PlayTypesTest, AFoundObjectPopsAndFadesOutWithinASecondAndStaysGone) {
    StartWithFixtureNames(0);
    engine::GameObject* root = world->engine().Instantiate(*engine::LoadBuiltInPrefab("Level1"));
    engine::GameObject* object = root->Find("ObjectsHolder")->GetChild(0);
    auto* animator = object->Find("AnimationHolder")->GetComponent<engine::Animator>();
    engine::GameObject* sprite = object->Find(ObjectProperties::kObjectSpritePath);
    auto* renderer = sprite->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(animator->GetCurrentStateName(), game::PlayAnimatorControllers::kIdleState);
    world->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(sprite->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(renderer->color().a, 1);

    animator->Play(ObjectProperties::kClickedState);
    // Early in the animation the sprite has grown by more than a fifth but must still be opaque:
    // the pop comes before the fade.
    world->StepSeconds(0.12);
    EXPECT_GT(sprite->transform()->localScale().x, 1.2f) << "the pop";
    EXPECT_FLOAT_EQ(renderer->color().a, 1);
    // This makes 1.02 seconds since the click, just past the promised second.
    world->StepSeconds(0.9);
    EXPECT_FLOAT_EQ(renderer->color().a, 0);
    EXPECT_LT(sprite->transform()->localScale().x, 1);
    // Two more seconds would expose a clicked state that runs back into idle, where the alpha is
    // 1.
    world->StepSeconds(2);
    EXPECT_FLOAT_EQ(renderer->color().a, 0) << "a found object does not come back";
}

// Pictures refer to controllers by name while code uses the accessors, so both ways must lead to
// the same controller object.
TEST_F(PlayTypesTest, TheControllersArePutInTheLibraryByTheNamesThePicturesAndSlotsUse) {
    using C = game::PlayAnimatorControllers;
    using S = game::HiddenObjectInterface;
    ASSERT_EQ(engine::AnimatorControllers::Find(C::kHiddenObject), C::HiddenObject());
    ASSERT_EQ(engine::AnimatorControllers::Find(C::kHiddenObjectSlot), C::HiddenObjectSlot());
    const engine::AnimatorController& slot = *C::HiddenObjectSlot();
    // FindState gives a negative index for an unknown state, so a state renamed on one side alone
    // fails here and not silently in play.
    for (std::string_view state : {S::kDepartingState, S::kComingState, S::kAnagramSolveState})
        EXPECT_GE(slot.FindState(0, state), 0) << state;
    EXPECT_GE(C::HiddenObject()->FindState(0, ObjectProperties::kClickedState), 0);
    // The departure is the swap: the slot is gone exactly when its new content is put in.
    EXPECT_FLOAT_EQ(C::kDepartingSeconds, S::kSwapSeconds);
}

// Loads a small hand-written picture, which allows attribute values that differ from the defaults
// and a scaler without a particle system.
TEST_F(PlayTypesTest, TheEffectTypesTakeTheirFields) {
    const char* xml = R"(<prefab><object name="SceneHolder">
        <object name="Sea">
          <component type="MeshRenderer"/>
          <component type="WaterScript" WaveSpeedX="0.25" WaveSpeedY="-0.5"/>
          <component type="Colorizer"/>
        </object>
        <object name="Sparks">
          <component type="ParticleSystem"/>
          <component type="ParticleSystemScaler" particlesScale="1.5"/>
        </object>
        <object name="Plain">
          <component type="ParticleSystemScaler"/>
        </object>
        <object name="Birds">
          <component type="AudioSource"/>
          <component type="ObjectSound" timeDelay="14" playOnAwake="true"/>
        </object>
      </object></prefab>)";
    // A running level scene has to exist before the picture is instantiated into it.
    StartLevel();
    std::string error;
    auto prefab = engine::Prefab::Parse(xml, &error);
    ASSERT_TRUE(prefab) << error;
    engine::GameObject* root = prefab->Instantiate(std::make_shared<engine::ResourceFolderAssets>("Level1"));
    auto* water = root->Find("Sea")->GetComponent<game::WaterScript>();
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->WaveSpeedX, 0.25f);
    EXPECT_FLOAT_EQ(water->WaveSpeedY, -0.5f);
    EXPECT_NE(root->Find("Sea")->GetComponent<game::Colorizer>(), nullptr);
    auto* scaler = root->Find("Sparks")->GetComponent<game::ParticleSystemScaler>();
    ASSERT_NE(scaler, nullptr);
    // One frame runs before oldScale is read; by then it must have caught up with the scale set in
    // the data.
    world->Step();
    EXPECT_FLOAT_EQ(scaler->particlesScale, 1.5f);
    EXPECT_FLOAT_EQ(scaler->oldScale, 1.5f);
    // This scaler has no ParticleSystem beside it: it must get through the frame above and keep
    // the default of 1 for its missing attribute.
    EXPECT_FLOAT_EQ(root->Find("Plain")->GetComponent<game::ParticleSystemScaler>()->particlesScale, 1);
    auto* birds = root->Find("Birds")->GetComponent<game::ObjectSound>();
    ASSERT_NE(birds, nullptr);
    EXPECT_FLOAT_EQ(birds->timeDelay, 14);
    EXPECT_TRUE(birds->playOnAwake);
    // The component must find the AudioSource on its own object, as the picture's data does not
    // link the two.
    EXPECT_EQ(birds->audioSource(), root->Find("Birds")->GetComponent<engine::AudioSource>());
}

}  // namespace
