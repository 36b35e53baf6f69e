/*
 * Sorts keyframes once on construction, which the binary search in Evaluate depends on.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe<float>> keys, bool step) : keys_(std::move(keys)), step_(step) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe<float>& a, const Keyframe<float>& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    // This 0 looks like a real value, so callers that treat an empty curve differently must ask
    // empty() first.
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key later than the time; the one before it is at or before the time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe<float>& k) { return t < k.time; });
    // The two end checks above leave a time strictly between the first and last key, so next is
    // neither begin nor end.
    auto prev = next - 1;
    if (step_) return prev->value;
    const float span = next->time - prev->time;
    if (span <= 0) return next->value;
    const float t = (time - prev->time) / span;
    // Keys (0 s, 10) and (2 s, 20) at 0.5 s give t = 0.25 and 12.5; a step curve gives 10.
    return prev->value + (next->value - prev->value) * t;
}

}  // namespace engine
