#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// A value at a time of a clip, in seconds from the clip's start.
template <class T>
struct Keyframe {
    float time = 0;
    T value{};
};

// One animated number over a clip: linear between keys, or a step that holds each key's value
// until the next key (flags, sprite indices). Before the first key the first value holds, after
// the last key the last one, so a clip that is longer than its keys keeps its pose.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time here; builders may list them in any order.
    AnimationCurve(std::vector<Keyframe<float>> keys, bool step = false);
    AnimationCurve(std::initializer_list<Keyframe<float>> keys, bool step = false)
        : AnimationCurve(std::vector<Keyframe<float>>(keys), step) {}

    float Evaluate(float time) const;
    bool empty() const { return keys_.empty(); }
    bool step() const { return step_; }
    const std::vector<Keyframe<float>>& keys() const { return keys_; }

private:
    std::vector<Keyframe<float>> keys_;
    bool step_ = false;
};

}  // namespace engine
