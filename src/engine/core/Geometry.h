#pragma once

#include <algorithm>
#include <cmath>

namespace weekwise::engine {

// Canvas units: the logical screen is 1920 x 1080 units with (0, 0) at its centre and y
// pointing up, whatever the size of the window or phone screen it is shown on.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    float Length() const { return std::hypot(x, y); }
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// An axis-aligned rectangle by its edges, y up (yMin is the bottom edge).
struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    static constexpr Rect FromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
    }
    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
    constexpr Vec2 Size() const { return {Width(), Height()}; }
    constexpr Vec2 Center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    constexpr bool Empty() const { return xMax <= xMin || yMax <= yMin; }
    Rect Intersect(const Rect& o) const {
        return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
                std::min(yMax, o.yMax)};
    }
    constexpr bool Overlaps(const Rect& o) const {
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Distances inwards from each edge of a rectangle: padding, margins, the corners of a
// nine-slice picture.
struct Insets {
    float left = 0, right = 0, bottom = 0, top = 0;

    static constexpr Insets All(float v) { return {v, v, v, v}; }
    static constexpr Insets Symmetric(float horizontal, float vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return bottom + top; }
    constexpr Rect Shrink(const Rect& r) const {
        return {r.xMin + left, r.yMin + bottom, r.xMax - right, r.yMax - top};
    }
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

// The logical canvas every screen is laid out on.
inline constexpr Vec2 CanvasSize{1920, 1080};
inline constexpr Rect CanvasRect = Rect::FromCenter({0, 0}, CanvasSize);

} // namespace weekwise::engine

// The widgets, input and drawing all speak these; the ui names stay for the code above.
namespace weekwise::engine::ui {
using engine::CanvasRect;
using engine::CanvasSize;
using engine::Insets;
using engine::Lerp;
using engine::Rect;
using engine::Vec2;
} // namespace weekwise::engine::ui
