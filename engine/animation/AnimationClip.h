#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/TextCurve.h"

namespace engine {

enum class TrackTarget {
    Position,  // the transform's local position, per axis
    Scale,     // the transform's local scale, per axis
    Rotation,  // the transform's rotation about the view axis, degrees
    Active,    // the object's own active flag, stepped
    Float,     // a registered number property of a component (see AnimatedProperty)
    Text,      // a registered name property of a component (sprites), stepped
};

// What one track animates: an object below the animated one by relative path ("" is the animated
// object itself) and one of its values.
struct AnimationTrack {
    std::string path;
    TrackTarget target = TrackTarget::Position;
    std::string component;  // Float and Text: the registered component type name
    std::string property;   // Float and Text: the registered property name
    // Position and Scale: x, y, z; an empty curve leaves that axis alone. Others use [0].
    AnimationCurve curves[3];
    TextCurve text;
};

// A method called by name on the animated object's components when the playhead crosses `time`.
struct AnimationEvent {
    float time = 0;
    std::string method;
    std::optional<std::string> text;  // the argument, when the method takes one
};

// One clip: a length in seconds, whether it loops, its tracks and its events (kept in time
// order). Immutable once made; states of many controllers may share one.
class AnimationClip {
public:
    AnimationClip(float length, bool loop, std::vector<AnimationTrack> tracks, std::vector<AnimationEvent> events);

    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // The clip time that a state time shows: wrapped for a looping clip, held at the end for one
    // that is not.
    float SampleTime(double stateTime) const;

private:
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
