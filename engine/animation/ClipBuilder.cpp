/*
 * Turns lists of keyframes into animation tracks and gathers them with timed events into a
 * constant, shared clip. Position, scale and rotation fill the numbered curves of one track for
 * each path and target, while colors, sizes and anchored positions are split into one track per
 * number, told apart by component and property. TrackFor finds or creates the track for each of
 * these calls, so writing the same curve again replaces its keys. Done copies what was gathered,
 * so a builder can go on and produce further clips.
 */
#include "engine/animation/ClipBuilder.h"

#include "engine/animation/AnimatedProperty.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Takes one number out of each compound key and keeps its time: the keys (0 s, {1, 2}) and (0.5 s,
// {3, 4}) with a pick of y give (0 s, 2) and (0.5 s, 4).
template <class V, class F>
std::vector<Keyframe<float>> Channel(const std::vector<Keyframe<V>>& keys, F pick) {
    std::vector<Keyframe<float>> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back({k.time, pick(k.value)});
    return out;
}

// Any axis other than 0 and 1 reads z.
float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

ClipBuilder& ClipBuilder::Loop(bool loop) {
    loop_ = loop;
    return *this;
}

// The reference points into tracks_, and adding another track may move them all, so callers finish
// with it before asking for the next.
AnimationTrack& ClipBuilder::TrackFor(std::string_view path, TrackTarget target, std::string_view component,
                                      std::string_view property) {
    // Transform calls leave component and property empty, so for them path and target alone decide
    // the match.
    for (auto& t : tracks_)
        if (t.path == path && t.target == target && t.component == component && t.property == property) return t;
    AnimationTrack& t = tracks_.emplace_back();
    t.path = std::string(path);
    t.target = target;
    t.component = std::string(component);
    t.property = std::string(property);
    return t;
}

ClipBuilder& ClipBuilder::Axis(std::string_view path, TrackTarget target, int axis,
                               const std::vector<Keyframe<float>>& keys) {
    // Sets one curve and leaves the others: PositionY after Position replaces the keys of y and
    // keeps those of x and z.
    TrackFor(path, target).curves[axis] = AnimationCurve(keys);
    return *this;
}

template <class V>
ClipBuilder& ClipBuilder::Vector(std::string_view path, TrackTarget target, const std::vector<Keyframe<V>>& keys,
                                 int axes) {
    AnimationTrack& t = TrackFor(path, target);
    // Each axis gets a curve of its own with the same key times. The loop adds no track, so the
    // reference to this one stays valid.
    for (int axis = 0; axis < axes; ++axis)
        t.curves[axis] = AnimationCurve(Channel(keys, [axis](const V& v) { return AxisOf(v, axis); }));
    return *this;
}

ClipBuilder& ClipBuilder::Position(std::string_view path, const std::vector<Keyframe<Vector3>>& keys) {
    return Vector(path, TrackTarget::Position, keys, 3);
}
ClipBuilder& ClipBuilder::PositionX(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Axis(path, TrackTarget::Position, 0, keys);
}
ClipBuilder& ClipBuilder::PositionY(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Axis(path, TrackTarget::Position, 1, keys);
}
ClipBuilder& ClipBuilder::PositionZ(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Axis(path, TrackTarget::Position, 2, keys);
}
ClipBuilder& ClipBuilder::Scale(std::string_view path, const std::vector<Keyframe<Vector3>>& keys) {
    return Vector(path, TrackTarget::Scale, keys, 3);
}
ClipBuilder& ClipBuilder::ScaleX(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Axis(path, TrackTarget::Scale, 0, keys);
}
ClipBuilder& ClipBuilder::ScaleY(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Axis(path, TrackTarget::Scale, 1, keys);
}
ClipBuilder& ClipBuilder::Rotation(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    // The rotation is a single number per key and takes curve 0, the one that holds x for
    // positions and scales.
    return Axis(path, TrackTarget::Rotation, 0, keys);
}

ClipBuilder& ClipBuilder::Active(std::string_view path, const std::vector<Keyframe<bool>>& keys) {
    // The flag is stored as 1 or 0 in a stepped curve, so it switches at a key instead of passing
    // through the values between.
    TrackFor(path, TrackTarget::Active).curves[0] =
        AnimationCurve(Channel(keys, [](bool b) { return b ? 1.0f : 0.0f; }), true);
    return *this;
}

ClipBuilder& ClipBuilder::AnchoredPosition(std::string_view path, const std::vector<Keyframe<Vector2>>& keys) {
    // The two axes are separate properties, so one call writes two tracks with equal key times.
    Float(path, animated::kRectTransform, animated::kAnchoredPositionX, Channel(keys, [](Vector2 v) { return v.x; }));
    return Float(path, animated::kRectTransform, animated::kAnchoredPositionY,
                 Channel(keys, [](Vector2 v) { return v.y; }));
}

ClipBuilder& ClipBuilder::Size(std::string_view path, const std::vector<Keyframe<Vector2>>& keys) {
    Float(path, animated::kRectTransform, animated::kSizeX, Channel(keys, [](Vector2 v) { return v.x; }));
    return Float(path, animated::kRectTransform, animated::kSizeY, Channel(keys, [](Vector2 v) { return v.y; }));
}

ClipBuilder& ClipBuilder::Color(std::string_view path, std::string_view component,
                                const std::vector<Keyframe<engine::Color>>& keys) {
    // The alpha track is the same one that Alpha writes for this path and component. Alpha after
    // Color therefore replaces only the alpha keys, while Color after Alpha discards the keys
    // Alpha set.
    Float(path, component, animated::kColorR, Channel(keys, [](const engine::Color& c) { return c.r; }));
    Float(path, component, animated::kColorG, Channel(keys, [](const engine::Color& c) { return c.g; }));
    Float(path, component, animated::kColorB, Channel(keys, [](const engine::Color& c) { return c.b; }));
    return Float(path, component, animated::kColorA, Channel(keys, [](const engine::Color& c) { return c.a; }));
}

ClipBuilder& ClipBuilder::Alpha(std::string_view path, std::string_view component,
                                const std::vector<Keyframe<float>>& keys) {
    return Float(path, component, animated::kColorA, keys);
}

ClipBuilder& ClipBuilder::FillAmount(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Float(path, animated::kImage, animated::kFillAmount, keys);
}

ClipBuilder& ClipBuilder::Sprite(std::string_view path, std::string_view component,
                                 const std::vector<Keyframe<std::string>>& keys) {
    // Sprites are given by name, and names cannot be blended, so they go into a text curve that
    // holds each one until the next key.
    return Text(path, component, animated::kSprite, keys);
}

ClipBuilder& ClipBuilder::OrthographicSize(std::string_view path, const std::vector<Keyframe<float>>& keys) {
    return Float(path, animated::kCamera, animated::kOrthographicSize, keys);
}

ClipBuilder& ClipBuilder::Float(std::string_view path, std::string_view component, std::string_view property,
                                const std::vector<Keyframe<float>>& keys, bool step) {
    // A track has one step setting per call: writing the property again replaces both its keys and
    // the choice of stepping.
    TrackFor(path, TrackTarget::Float, component, property).curves[0] = AnimationCurve(keys, step);
    return *this;
}

ClipBuilder& ClipBuilder::Text(std::string_view path, std::string_view component, std::string_view property,
                               const std::vector<Keyframe<std::string>>& keys) {
    // The target is part of the match, so a Text track never shares an entry with a Float track of
    // the same path, component and property.
    TrackFor(path, TrackTarget::Text, component, property).text = TextCurve(keys);
    return *this;
}

ClipBuilder& ClipBuilder::Event(float time, std::string method) {
    // No text is kept apart from an empty text, which the other overload can store.
    events_.push_back({time, std::move(method), std::nullopt});
    return *this;
}

ClipBuilder& ClipBuilder::Event(float time, std::string method, std::string text) {
    events_.push_back({time, std::move(method), std::move(text)});
    return *this;
}

ClipRef ClipBuilder::Done() const {
    // Done is const and the times may be corrected below, so it changes a copy. Events stay in the
    // order written.
    std::vector<AnimationEvent> events = events_;
    for (auto& e : events) {
        // An event outside the clip could never be crossed; that is a mistake in the builder.
        if (e.time < 0 || e.time > length_) {
            Log::Error("Animation event '" + e.method + "' at " + std::to_string(e.time) +
                       " s lies outside the clip of " + std::to_string(length_) + " s");
            // Moves the event to the nearer end: in a clip of 0.7 s, -0.1 becomes 0 and 0.9
            // becomes 0.7. Times exactly at either end are accepted as they are.
            e.time = e.time < 0 ? 0 : length_;
        }
    }
    return std::make_shared<const AnimationClip>(length_, loop_, tracks_, std::move(events));
}

}  // namespace engine
