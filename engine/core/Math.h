/*
 * Small value types for points, colours and rectangles, with the helpers that blend and step them.
 * The Lerp overloads limit their factor through Clamp01, and the MoveTowards overloads return the
 * target itself once it is within reach, so a caller can test for arrival with ==. Nothing here
 * keeps state between calls; SmoothDamp hands its velocity back through a reference.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison with no tolerance, so the same point reached by different arithmetic may
    // compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is taken; going back drops z and needs
    // an explicit xy().
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: widening like the engine's vectors
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

// A default Color is opaque white, which leaves a colour unchanged when multiplied with it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // The colour channels are black too, so a Lerp from Clear to White passes through grey:
    // halfway, all four channels are 0.5.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The low edges are inside and the high edges outside, so neighbours do not both claim a point
    // on their shared edge: with x 0 and width 10, 0 is in and 10 is out. A zero or negative size
    // contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// If lo is above hi, hi wins: Clamp(5, 10, 0) gives 0.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// There is no extrapolation: Lerp(10, 20, 1.5) gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids both overshoot and rounding: from 9 toward 10 with maxDelta 3
    // the result is exactly 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Serves types with a Magnitude; three floats pick the scalar overload above, since a non-template
// wins an equal match.
template <class V>
V MoveTowards(V current, V target, float maxDistance) {
    V delta = target - current;
    float distance = delta.Magnitude();
    // The zero test matters for a negative maxDistance, where a point already on the target would
    // otherwise divide by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}
// Floor and modulo that behave on negative values the way the game's arithmetic expects.
inline float Floor(float v) { return std::floor(v); }
// Floor rounds down, so negatives wrap upward: Repeat(-1, 3) is -1 + 3 = 2. The clamp catches
// rounding just outside the range; length must be above zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Critically damped spring toward target; velocity is carried between calls by the caller.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);

}  // namespace math
}  // namespace engine
