#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/play/PlayModeTraits.h"

namespace game {

// One hidden object of a level picture, on the object's root. Below the root:
//   "AnimationHolder" (child 0)       its animator, with "ObjectClicked" played on a find
//   "AnimationHolder/ObjectSprite"    the picture and the tap collider (enabled while on offer)
//   "AnimationHolder/Pivot"           where the hint marker goes
//   "AnimationHolder/AudioHolder"     the audio source of the idle and click sounds (and, with an
//                                     idle sound, an ObjectSound for the music switch)
//   "AnimationHolder/ParticlesHolder" optional particles of a find
//
// At creation it takes its shown name from the language's object names, in Scrambled Words
// its scrambled name, starts its idle sound and renames its object after objectName.
class ObjectProperties : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kAnimationHolderPath = "AnimationHolder";
    static constexpr std::string_view kObjectSpritePath = "AnimationHolder/ObjectSprite";
    static constexpr std::string_view kPivotPath = "AnimationHolder/Pivot";
    static constexpr std::string_view kAudioHolderPath = "AnimationHolder/AudioHolder";
    static constexpr std::string_view kParticlesHolderPath = "AnimationHolder/ParticlesHolder";
    static constexpr std::string_view kClickedState = "ObjectClicked";
    static constexpr int kScrambledWordsMode = modes::kScrambledWords;

    // ---- Set with the picture.
    std::string objectName;
    // Index into LanguageManager::words. A picture whose index has no name (a damaged download)
    // shows objectName instead, with a log line.
    int translationIndex = -1;
    std::shared_ptr<engine::AudioClip> soundIdle;   // none: no idle sound
    std::shared_ptr<engine::AudioClip> soundClick;  // played through the audio holder on a find
    // Held for the picture's own use; the play finds the object's particles by path.
    engine::Ref<engine::ParticleSystem> particleIdle;
    engine::Ref<engine::ParticleSystem> particleClick;
    // The bar picture in Picture Search and Silhouettes; an object without one is never offered
    // in those modes.
    engine::SpriteRef objectSprite;
    bool isSilhouette = false;
    // Seconds between two idle sounds.
    float idleSoundPlayTimeDelay = 0;

    // ---- Set at creation.
    std::string translation;
    std::string anagram;  // Scrambled Words only; empty in the other modes
    engine::Vector3 objectPosition;

    // A scrambled form of `s`: word by word, the first letter upper-cased, the letters shuffled
    // (see Anagram). It may equal `s`; creation draws again until it does not, within a bound.
    static std::string MakeAnagram(const std::string& s);

    // Starts the idle sound's routine by name.
    void PlayIdleSound();
    // Stops it by name, for good: a found object never sounds again, so neither does the
    // ObjectSound on its audio holder (see ObjectSound::Retire), and showing the object again
    // does not bring it back.
    void StopIdleSoundCoroutine();
    bool idleSoundStopped() const { return idleSoundStopped_; }

    // The source the idle sound plays through; none when the picture lacks it.
    engine::AudioSource* audioHolder() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine PlayIdleSoundCoroutine();
    bool IdlePeriodUsable() const;
    void TakeTranslation();

    bool created_ = false;
    bool idleSoundStopped_ = false;
    bool warnedIdle_ = false;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kIdleRoutine =
        engine::Named("PlayIdleSoundCoroutine", &ObjectProperties::PlayIdleSoundCoroutine);
};

}  // namespace game
