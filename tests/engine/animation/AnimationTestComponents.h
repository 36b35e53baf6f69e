/*
 * Gives the animation tests two components to watch an Animator through. Listener receives clip
 * events by method name through its class table and records them, with calls and times growing
 * together so that one index serves both. FakeImage receives animated values through setters that
 * Register hands to AnimatedProperty, so Register has to run before a track can write to it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace animation_tests {

// Takes animation events and writes down each call, with the time the animator told it.
class Listener : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    std::vector<std::string> calls;
    std::vector<float> times;  // the animator's normalised time at each call
    // Lets a test act from inside an event, such as destroying the animator that is sending it.
    std::function<void(Listener&)> onKill;

    void A() { Note("A"); }
    void B() { Note("B"); }
    void C() { Note("C"); }
    void Say(const std::string& text) { Note("Say:" + text); }
    void Kill() {
        Note("Kill");
        // The call is noted before the hook runs, as the hook may destroy this component or its
        // animator.
        if (onKill) onKill(*this);
    }

private:
    void Note(std::string what) {
        calls.push_back(std::move(what));
        auto* animator = GetComponent<engine::Animator>();
        // -1 marks a call made with no Animator on the object.
        times.push_back(animator ? animator->normalizedTime() : -1);
    }
};

// An event finds its method by the text given here, so a name changed on one side alone stops it
// from arriving. The table is built on first use and then reused.
inline const engine::ClassTable& Listener::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("A", &Listener::A)
                                  .Method("B", &Listener::B)
                                  .Method("C", &Listener::C)
                                  .Method("Say", &Listener::Say)
                                  .Method("Kill", &Listener::Kill);
    return table;
}

// Stands for the images and sprite renderers other modules own: values reach it only through
// the registered setters.
class FakeImage : public engine::Component {
public:
    static constexpr const char* kType = "FakeImage";
    float alpha = 1;
    float fill = 0;
    std::string sprite;

    static void Register() {
        engine::AnimatedProperty::RegisterFloat<FakeImage>(kType, engine::animated::kColorA,
                                                           [](FakeImage& i, float v) { i.alpha = v; });
        engine::AnimatedProperty::RegisterFloat<FakeImage>(kType, engine::animated::kFillAmount,
                                                           [](FakeImage& i, float v) { i.fill = v; });
        engine::AnimatedProperty::RegisterText<FakeImage>(kType, engine::animated::kSprite,
                                                          [](FakeImage& i, const std::string& v) { i.sprite = v; });
    }
};

}  // namespace animation_tests
