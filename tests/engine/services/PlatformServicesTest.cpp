/*
 * Checks who owns the services handed to an Engine and when they end. While the engine lives, the
 * static lookups must return exactly the objects it was given; once it is gone they are empty, or
 * still hold what had been installed from outside. The order of teardown is read from a shared
 * Journal, to which destructors, a component's OnDestroy and the store's Save each add a line. The
 * journal therefore has to outlive the engine that owns those objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/plugin/MobileAds.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/PlatformServices.h"
#include "platform/headless/app/RecordingAppServices.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "platform/headless/plugin/RecordingPlugin.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// On its way out with the scene, reaches for the services as a game component does on quit.
class Farewell : public Component {
public:
    // Static because AddComponent creates the component without arguments. It must be set before a
    // scene holding a Farewell is destroyed, as OnDestroy uses it unchecked.
    static inline Journal* journal = nullptr;

protected:
    void OnDestroy() override {
        // Current gives a reference even when the engine's plug-in is gone, so only the result of
        // the call tells whether one answered.
        journal->push_back(PluginBridge::Current().Call("Goodbye").ok() ? "the plug-in answers" : "no plug-in");
        journal->push_back(AppServices::Current() ? "app services there" : "no app services");
        // Leaves a trace for Save to find: a save before this point would note "lastWords 0", one
        // after it "lastWords 1".
        PlayerPrefs::SetInt("lastWords", 1);
    }
};

// A host's store, noting each save with what it holds then.
class JournalledPreferences final : public Preferences {
public:
    explicit JournalledPreferences(Journal& journal) : journal_(journal) {}
    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, std::int32_t value) override { values_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { values_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { values_.SetString(key, value); }
    void DeleteKey(std::string_view key) override { values_.DeleteKey(key); }
    void DeleteAll() override { values_.DeleteAll(); }
    bool Save() override {
        journal_.push_back("saved, lastWords " + std::to_string(GetInt("lastWords")));
        return true;
    }

private:
    MemoryPreferences values_;
    Journal& journal_;
};

// Its destructor body runs before that of RecordingPlugin, so the entry marks the moment the
// plug-in begins to end.
class JournalledPlugin : public RecordingPlugin {
public:
    JournalledPlugin(Engine& engine, Journal& journal) : RecordingPlugin(engine), journal_(journal) {}
    ~JournalledPlugin() override { journal_.push_back("plug-in ends"); }

private:
    Journal& journal_;
};

// Does just enough to be installed as the ads service: it hands out no loader, and only the moment
// of its destruction matters.
class JournalledAds : public MobileAds {
public:
    explicit JournalledAds(Journal& journal) : journal_(journal) {}
    ~JournalledAds() override { journal_.push_back("ads end"); }
    void Initialise(const std::string&) override {}
    std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string&) override { return nullptr; }

private:
    Journal& journal_;
};

TEST(PlatformServicesTest, TheEngineOwnsItsServicesAndEndsThemAroundItsScenes) {
    Journal journal;
    Farewell::journal = &journal;
    auto platform = std::make_unique<PlatformServices>();
    // The raw pointers here and below serve to compare identities after the bundle has moved into
    // the engine. The bundle owns the objects, so the pointers must not be followed once the
    // engine has ended.
    auto* prefs = new JournalledPreferences(journal);
    platform->preferences.reset(prefs);
    auto* app = new RecordingAppServices(AppFolders("/d", "/c"));
    platform->app.reset(app);
    auto* audio = new HeadlessAudioBackend();
    platform->audio.reset(audio);
    PluginBridge* plugin = nullptr;
    MobileAds* ads = nullptr;
    // The plug-in needs a reference to the engine, which does not exist yet, so the bundle carries
    // a function to make it. The lambda captures locals by reference, so they must still be alive
    // when the engine calls it.
    platform->makePlugin = [&](Engine& engine) {
        auto made = std::make_unique<JournalledPlugin>(engine, journal);
        plugin = made.get();
        return made;
    };
    platform->makeAds = [&](Engine&) {
        auto made = std::make_unique<JournalledAds>(journal);
        ads = made.get();
        return made;
    };
    {
        Engine engine(std::move(platform));
        ASSERT_NE(plugin, nullptr) << "the plug-in is made with the engine";
        EXPECT_EQ(&PluginBridge::Current(), plugin);
        EXPECT_EQ(MobileAds::Current(), ads);
        EXPECT_EQ(AppServices::Current(), app);
        EXPECT_EQ(AudioBackend::Current(), audio);
        EXPECT_EQ(&PlayerPrefs::Store(), prefs);
        engine.RegisterScene("Only", [](Scene& scene) { scene.CreateObject("Farewell")->AddComponent<Farewell>(); });
        engine.LoadScene(0);
        engine.Step(1.0 / 60);
        // Drops whatever was noted while the engine ran, so the expected list covers the teardown
        // alone.
        journal.clear();
    }
    // The stand-ins go before the scenes; the store is saved after them, so what a component
    // writes on its way out is kept.
    EXPECT_EQ(journal, (Journal{"ads end", "plug-in ends", "no plug-in", "app services there", "saved, lastWords 1"}));
    // A call after the engine's end has to come back as a failed result.
    EXPECT_FALSE(PluginBridge::Current().Call("Hello").ok());
    EXPECT_EQ(MobileAds::Current(), nullptr);
    EXPECT_EQ(AppServices::Current(), nullptr);
    EXPECT_EQ(AudioBackend::Current(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("lastWords")) << "the lookup no longer reaches the engine's store";
}

TEST(PlatformServicesTest, ServicesLeftEmptyKeepWhatIsInstalled) {
    RecordingAppServices installed(AppFolders("/d", "/c"));
    AppServices::Install(&installed);
    {
        auto platform = std::make_unique<PlatformServices>();
        // Only audio is filled in; the app field stays empty, and that must not displace the
        // services installed above.
        platform->audio = std::make_unique<HeadlessAudioBackend>();
        Engine engine(std::move(platform));
        EXPECT_EQ(AppServices::Current(), &installed);
        EXPECT_NE(AudioBackend::Current(), nullptr);
    }
    EXPECT_EQ(AppServices::Current(), &installed);
    // The audio backend came with the engine and leaves with it, while the app services from
    // outside stay.
    EXPECT_EQ(AudioBackend::Current(), nullptr);
    // The lookup holds the address of a local object, so it is cleared before that object goes out
    // of scope.
    AppServices::Install(nullptr);
}

}  // namespace
