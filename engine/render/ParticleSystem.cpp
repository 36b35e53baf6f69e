/*
 * Simulates short-lived particles in world space and draws each as a tinted quad. Update and
 * Simulate both advance through Step, which moves and retires the existing particles before it
 * emits, so new ones first move on the following step. Emit reads the object's position only at
 * birth, so particles already flying do not follow it when it moves.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ProceduralTextures.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake_) Play();
}

void ParticleSystem::Play() {
    // Playing again restarts the cycle, so a repeated hit gives a fresh burst.
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    // The burst is added to particles still alive from an earlier cycle, within the maximum.
    Emit(emissionCount_);
}

void ParticleSystem::Stop(bool clear) {
    // Without clear, living particles fly on until they expire, because Step moves them before it
    // looks at this flag.
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Update() {
    Engine* engine = Engine::TryCurrent();
    if (engine) Step(engine->time().deltaTime);
}

void ParticleSystem::Simulate(float seconds) {
    // In steps no longer than a frame, so gravity bends the paths the same way as in play.
    while (seconds > 0) {
        // For 0.04 seconds this gives two steps of 1/60 and a last one of about 0.007.
        const float dt = std::min(seconds, 1.0f / 60.0f);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts on this step's movement.
        p.velocity += gravity_ * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    time_ += dt;
    if (rate_ > 0) {
        // The fraction left over is carried between steps: a rate of 30 at 1/60 second adds 0.5,
        // so one particle appears every second step. Capping dt at the duration limits what one
        // long frame can emit.
        rateCarry_ += rate_ * std::min(dt, duration_);
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= duration_) {
        if (loop_) {
            // Keeps the overshoot so loops do not drift: 1.02 with a duration of 1 continues at
            // 0.02. A frame spanning several cycles still gives one burst.
            time_ = std::fmod(time_, duration_);
            Emit(emissionCount_);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const Vector3 origin = transform()->position();
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    std::uniform_real_distribution<float> speedJitter(0.6f, 1.0f);
    // Particles beyond the maximum are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        // The spread is the full width of the cone: direction 90 with spread 40 gives angles from
        // 70 to 110 degrees.
        const float angle = (direction_ + unit(random_) * spread_) * math::kDegToRad;
        const float speed = speed_ * speedJitter(random_);
        Particle p;
        p.position = origin.xy();
        p.z = origin.z;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The random factor runs from 0.8 to 1.2, so a burst does not vanish all at once.
        p.lifetime = lifetime_ * (0.8f + 0.4f * (unit(random_) + 0.5f));
        particles_.push_back(p);
    }
}

Bounds ParticleSystem::bounds() const {
    const Vector3 origin = gameObject() ? transform()->position() : Vector3{};
    if (particles_.empty()) return {origin, {}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Half the larger of the start and end sizes pads every particle, so the box also holds those
    // still growing or shrinking.
    const float half = std::max(size_, endSize_) * 0.5f;
    for (const Particle& p : particles_) {
        x0 = std::min(x0, p.position.x - half), x1 = std::max(x1, p.position.x + half);
        y0 = std::min(y0, p.position.y - half), y1 = std::max(y1, p.position.y + half);
    }
    return Bounds::FromMinMax({x0, y0, origin.z}, {x1, y1, origin.z});
}

void ParticleSystem::Draw(DrawContext& context) const {
    const auto& picture = texture_ ? texture_ : ProceduralTextures::SoftDot();
    for (const Particle& p : particles_) {
        // Runs from 0 at birth towards 1 at death and drives both size and colour.
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        const float half = (size_ + (endSize_ - size_) * t) * 0.5f;
        // Only the top left and bottom right corners are projected and the other two are combined
        // from them, which keeps the quad axis-aligned.
        const Vector2 a = context.projection({p.position.x - half, p.position.y + half});
        const Vector2 b = context.projection({p.position.x + half, p.position.y - half});
        context.list.AddQuad(picture, {a, Vector2{b.x, a.y}, b, Vector2{a.x, b.y}}, {}, context.Tint(math::Lerp(startColor_, endColor_, t)),
                             additive_ ? BlendMode::Additive : BlendMode::Alpha);
    }
}

}  // namespace engine
