#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"

namespace engine {

// Writes a clip in a few lines for scene builders:
//   ClipBuilder(0.54f)
//       .Scale("Panel", {{0, {0, 0, 1}}, {0.54f, {1, 1, 1}}})
//       .Alpha("Panel/Shade", animated::kImage, {{0, 0}, {0.3f, 0.6f}})
//       .Event(0.54f, "OnOpened")
// Paths are relative to the animated object ("" is the object itself). Keys may come in any
// order. Per-axis tracks of one path merge into one track, so x and y can come from two calls.
class ClipBuilder {
public:
    explicit ClipBuilder(float lengthSeconds) : length_(lengthSeconds) {}

    ClipBuilder& Loop(bool loop = true);

    // Transform values and the active flag, set directly.
    ClipBuilder& Position(std::string_view path, const std::vector<Keyframe<Vector3>>& keys);
    ClipBuilder& PositionX(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& PositionY(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& PositionZ(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& Scale(std::string_view path, const std::vector<Keyframe<Vector3>>& keys);
    ClipBuilder& ScaleX(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& ScaleY(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& Rotation(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& Active(std::string_view path, const std::vector<Keyframe<bool>>& keys);

    // Values of other modules' components, through the registered setters.
    ClipBuilder& AnchoredPosition(std::string_view path, const std::vector<Keyframe<Vector2>>& keys);
    ClipBuilder& Size(std::string_view path, const std::vector<Keyframe<Vector2>>& keys);
    ClipBuilder& Color(std::string_view path, std::string_view component, const std::vector<Keyframe<engine::Color>>& keys);
    ClipBuilder& Alpha(std::string_view path, std::string_view component, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& FillAmount(std::string_view path, const std::vector<Keyframe<float>>& keys);
    ClipBuilder& Sprite(std::string_view path, std::string_view component,
                        const std::vector<Keyframe<std::string>>& keys);
    ClipBuilder& OrthographicSize(std::string_view path, const std::vector<Keyframe<float>>& keys);
    // Any registered number or name property.
    ClipBuilder& Float(std::string_view path, std::string_view component, std::string_view property,
                       const std::vector<Keyframe<float>>& keys, bool step = false);
    ClipBuilder& Text(std::string_view path, std::string_view component, std::string_view property,
                      const std::vector<Keyframe<std::string>>& keys);

    ClipBuilder& Event(float time, std::string method);
    ClipBuilder& Event(float time, std::string method, std::string text);

    ClipRef Done() const;
    operator ClipRef() const { return Done(); }  // NOLINT: a builder stands where a clip goes

private:
    AnimationTrack& TrackFor(std::string_view path, TrackTarget target, std::string_view component = {},
                             std::string_view property = {});
    ClipBuilder& Axis(std::string_view path, TrackTarget target, int axis, const std::vector<Keyframe<float>>& keys);
    template <class V>
    ClipBuilder& Vector(std::string_view path, TrackTarget target, const std::vector<Keyframe<V>>& keys, int axes);

    float length_;
    bool loop_ = false;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
