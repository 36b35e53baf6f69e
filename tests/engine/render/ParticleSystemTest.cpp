/*
 * Checks a particle system's burst from emission to death: when it plays, how many particles are
 * out, how they move and what colour they are drawn in. The tests share one burst of 12, then
 * either step the world's clock or advance the system directly with Simulate. Playing and being
 * alive are separate states, since particles can outlast a stop and a cycle can outlast its
 * particles.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The pointer is filled in while Build runs the scene function. The settings made there already
// hold for the burst played on awake, which has 12 particles when Build returns.
ParticleSystem* MakeBurst(TestWorld& w, bool playOnAwake = true) {
    ParticleSystem* ps = nullptr;
    w.Build([&](Scene& s) {
        GameObject* o = s.CreateObject("ParticlesHolder");
        o->transform()->SetPosition({2, 3, 0});
        ps = o->AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(playOnAwake);
        ps->SetEmissionCount(12);
        ps->SetStartLifetime(0.5f);
        ps->SetDuration(1);
        ps->SetStartColor({1, 0, 0, 1});
        ps->SetEndColor({1, 1, 0, 0});
    });
    return ps;
}

TEST(ParticleSystemTest, BurstLivesItsLifetimeOnTheGameClock) {
    TestWorld w;
    ParticleSystem* ps = MakeBurst(w);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    for (const auto& p : ps->particles()) EXPECT_EQ(p.position, (Vector2{2, 3}));

    w.StepSeconds(0.3);
    EXPECT_EQ(ps->particleCount(), 12);
    for (const auto& p : ps->particles()) EXPECT_GT(Vector2::Distance(p.position, {2, 3}), 0.3f);

    // Lifetimes vary by a fifth around 0.5 s; by 0.65 s all are gone, the cycle runs to 1 s.
    w.StepSeconds(0.4);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    // 0.3 + 0.4 + 0.35 = 1.05 s, just past the 1 s cycle.
    w.StepSeconds(0.35);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());

    // Frozen time freezes the particles.
    ps->Play();
    w.engine().time().timeScale = 0;
    // Two seconds would outlast both lifetime and cycle if the clock ran.
    w.StepSeconds(2);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST(ParticleSystemTest, StopKeepsParticlesUnlessCleared) {
    TestWorld w;
    ParticleSystem* ps = MakeBurst(w, false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Stop(true);
    EXPECT_FALSE(ps->isAlive());
}

TEST(ParticleSystemTest, LoopingEmitsEveryCycleAndColourFadesOverLife) {
    TestWorld w;
    ParticleSystem* ps = MakeBurst(w);
    ps->SetLoop(true);
    ps->SetStartLifetime(5);  // 4 to 6 s: every burst is still out at 2.5 s
    // Clears the awake burst, which was emitted with the short lifetime, so that the count starts
    // from zero.
    ps->Stop(true);
    ps->Play();
    ps->Simulate(2.5f);  // bursts at 0, 1 and 2 s
    EXPECT_EQ(ps->particleCount(), 36);
    EXPECT_TRUE(ps->isPlaying());

    ps->Stop(true);
    ps->SetLoop(false);
    ps->SetStartLifetime(1);
    ps->SetGravity({0, 0});
    ps->Play();
    ps->Simulate(0.5f);
    DrawList list;
    DrawContext ctx{list, Projection{100, 0, -100, 1000}, {}, nullptr, 1, 1};
    ps->Draw(ctx);
    // Four corners for each of the 12 particles.
    ASSERT_EQ(list.vertices().size(), 12u * 4);
    // Half-way through its life a particle is between red and transparent yellow.
    for (const Vertex& v : list.vertices()) {
        EXPECT_EQ(v.color.r, 255);
        // Lifetimes of 0.8 to 1.2 s put a particle between 42% and 63% of its life at 0.5 s, so
        // green lies between about 106 and 159, and alpha mirrors it; hence the wide tolerance.
        EXPECT_NEAR(v.color.g, 128, 40);
        EXPECT_NEAR(v.color.a, 128, 40);
    }
}

TEST(ParticleSystemTest, MaxParticlesCapsTheBurst) {
    TestWorld w;
    ParticleSystem* ps = MakeBurst(w, false);
    ps->SetMaxParticles(5);
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace
