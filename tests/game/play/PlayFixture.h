#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/play/ObjectProperties.h"
#include "game/play/ObjectSound.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/SoundManager.h"
#include "game/state/StateServices.h"
#include "platform/headless/audio/HeadlessAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace play_tests {

using Kind = engine::HeadlessAudioEvent::Kind;

// What a hidden object is made with, as a level picture gives it.
struct ObjectSpec {
    std::string objectName = "Teacup";
    int translationIndex = 0;
    double idleSeconds = 0;  // 0: no idle sound
    float idlePeriod = 0;
    engine::Vector3 position;
};

// A headless level scene with the language service, its object names replaced by a small fixture
// (so a test knows every name), on the recording audio backend and a fresh memory store. Hidden
// objects are built as a level picture builds them: every field set before the object wakes.
class PlayFixture : public ::testing::Test {
protected:
    static inline const std::vector<std::string> kWords = {"teacup", "Egg cup", "A", "red  apple", "čaša", "Cat"};

    void SetUp() override {
        engine::AudioBackend::SetCurrent(&audio);
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        ResetStatics();
    }

    void TearDown() override {
        world.reset();
        ResetStatics();
        engine::PlayerPrefs::Install(std::make_unique<engine::MemoryPreferences>());
        engine::AudioBackend::SetCurrent(nullptr);
    }

    static void ResetStatics() {
        game::StateServices::ResetStatics();
    }

    // The level scene; `more` adds to it before anything wakes.
    void StartLevel(int gameMode = 0, const std::function<void(engine::Scene&)>& more = {}) {
        game::GlobalVariables::state.selection.gameMode = gameMode;
        world = std::make_unique<testing_support::TestWorld>();
        world->Build([&](engine::Scene& scene) {
            language = scene.CreateObject("LanguageManager")->AddComponent<game::LanguageManager>();
            if (more) more(scene);
        }, "Level");
        ASSERT_NE(language, nullptr);
        tableWords = language->words;
        language->words = kWords;
    }

    // One hidden object under `parent` (a scene root without one), woken once it is whole.
    game::ObjectProperties* MakeObject(const ObjectSpec& shape, engine::GameObject* parent = nullptr) {
        engine::Template tmpl;
        tmpl.name = "HiddenObject";
        game::ObjectProperties* made = nullptr;
        tmpl.build = [&](engine::GameObject& root) {
            root.transform()->SetLocalPosition(shape.position);
            engine::GameObject* holder = root.CreateChild("AnimationHolder");
            holder->AddComponent<engine::Animator>();
            holder->CreateChild("ObjectSprite");
            holder->CreateChild("Pivot");
            engine::GameObject* audioHolder = holder->CreateChild("AudioHolder");
            auto* source = audioHolder->AddComponent<engine::AudioSource>();
            holder->CreateChild("ParticlesHolder");
            made = root.AddComponent<game::ObjectProperties>();
            made->objectName = shape.objectName;
            made->translationIndex = shape.translationIndex;
            made->soundClick = audio.MakeClip("click", 0.3);
            if (shape.idleSeconds > 0) {
                made->soundIdle = audio.MakeClip("idle-" + shape.objectName, shape.idleSeconds);
                made->idleSoundPlayTimeDelay = shape.idlePeriod;
                source->SetClip(made->soundIdle);
                auto* ambient = audioHolder->AddComponent<game::ObjectSound>();
                ambient->timeDelay = shape.idlePeriod;
            }
        };
        world->engine().Instantiate(tmpl, parent);
        return made;
    }

    int Starts(const engine::AudioSource* source) const { return audio.CountEvents(Kind::Start, source->voiceId()); }

    // Declared first: it outlives the sources of the world.
    engine::HeadlessAudioBackend audio;
    std::unique_ptr<testing_support::TestWorld> world;
    game::LanguageManager* language = nullptr;
    // The object names the language loaded from the game's own table, before the fixture's.
    std::vector<std::string> tableWords;
};

}  // namespace play_tests
