/*
 * Normalises a clip's data when it is built and maps a running state time to a time within the
 * clip.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(float length, bool loop, std::vector<AnimationTrack> tracks,
                             std::vector<AnimationEvent> events)
    : length_(length > 0 ? length : 0), loop_(loop), tracks_(std::move(tracks)), events_(std::move(events)) {
    // Stable, so events at the same time keep the order they were given in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::SampleTime(double stateTime) const {
    // Also keeps a zero length away from fmod, which would give NaN.
    if (length_ <= 0 || stateTime <= 0) return 0;
    if (!loop_) return stateTime >= length_ ? length_ : static_cast<float>(stateTime);
    // With length 2, a state time of 5 shows 1, and exactly 2 shows the start again.
    const double wrapped = std::fmod(stateTime, static_cast<double>(length_));
    return static_cast<float>(wrapped < 0 ? 0 : wrapped);
}

}  // namespace engine
