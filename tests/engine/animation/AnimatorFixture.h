#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "tests/engine/animation/AnimationTestComponents.h"
#include "tests/support/TestWorld.h"

namespace animation_tests {

// One object "Holder" with a Listener and an Animator in a fresh headless world.
class AnimatorFixture : public ::testing::Test {
protected:
    // `more` builds on the holder (children, components) before anything wakes.
    // A table of cases gives each case its own scene name, so that each builds anew.
    void Make(engine::ControllerRef controller, const std::function<void(engine::GameObject&)>& more = {},
              std::string scene = "Test") {
        world.Build([&](engine::Scene& s) {
            holder = s.CreateObject("Holder");
            listener = holder->AddComponent<Listener>();
            animator = holder->AddComponent<engine::Animator>(std::move(controller));
            if (more) more(*holder);
        }, std::move(scene));
    }

    testing_support::TestWorld world;
    engine::GameObject* holder = nullptr;
    engine::Animator* animator = nullptr;
    Listener* listener = nullptr;
};

}  // namespace animation_tests
