#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

// Simple bursts of particles: each cycle of `duration` seconds starts with a burst of
// `emissionCount` particles (and, with a rate, a steady stream), which fly off from the object's
// position at startSpeed in directions spread around `direction` by `spreadAngle`, fall with
// gravity, and fade from startColor to endColor over their lifetime. Particles live in the world:
// they stay where they were emitted when the object moves. They advance in game time.
class ParticleSystem : public SceneRenderer {
public:
    void Play();
    // Stops emitting; the particles already out live on unless clear is asked for.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Playing, or particles still out.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Runs the simulation forward by hand (tests, or a system made to look already running).
    void Simulate(float seconds);

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds > 0.01f ? seconds : 0.01f; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    int emissionCount() const { return emissionCount_; }
    void SetEmissionCount(int count) { emissionCount_ = count < 0 ? 0 : count; }
    float rateOverTime() const { return rate_; }
    void SetRateOverTime(float perSecond) { rate_ = perSecond < 0 ? 0 : perSecond; }
    int maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count) { maxParticles_ = count < 0 ? 0 : count; }
    float startLifetime() const { return lifetime_; }
    void SetStartLifetime(float seconds) { lifetime_ = seconds > 0.001f ? seconds : 0.001f; }
    float startSpeed() const { return speed_; }
    void SetStartSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    float startSize() const { return size_; }
    void SetStartSize(float units) { size_ = units; }
    float endSize() const { return endSize_; }
    void SetEndSize(float units) { endSize_ = units; }
    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 unitsPerSecondSquared) { gravity_ = unitsPerSecondSquared; }
    // Middle direction of the spray in degrees (90 = up) and the spread around it (360 = all).
    float direction() const { return direction_; }
    void SetDirection(float degrees) { direction_ = degrees; }
    float spreadAngle() const { return spread_; }
    void SetSpreadAngle(float degrees) { spread_ = degrees; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    // The particle's picture; a soft round dot by default.
    const TextureRef& texture() const { return texture_; }
    void SetTexture(TextureRef texture) { texture_ = std::move(texture); }
    bool additive() const { return additive_; }
    void SetAdditive(bool on) { additive_ = on; }
    void SetSeed(uint32_t seed) { random_.seed(seed); }

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float z = 0;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    Bounds bounds() const override;
    void Draw(DrawContext& context) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int count);
    void Step(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;        // into the current cycle
    float rateCarry_ = 0;   // fraction of a particle owed by the stream
    float duration_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    int emissionCount_ = 20;
    float rate_ = 0;
    int maxParticles_ = 500;
    float lifetime_ = 1;
    float speed_ = 3;
    float size_ = 0.2f;
    float endSize_ = 0.2f;
    Vector2 gravity_{0, 0};
    float direction_ = 90;
    float spread_ = 360;
    Color startColor_ = Color::White();
    Color endColor_{1, 1, 1, 0};
    TextureRef texture_;
    bool additive_ = false;
    std::mt19937 random_{0x9A871C1Eu};
};

}  // namespace engine
