#pragma once

namespace weekwise::engine {

// A colour with components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// The standard HSV model: hue in [0, 1), saturation and value (brightness = the largest of
// red, green and blue) in [0, 1].
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv ToHsv(const Color& c);
Color FromHsv(const Hsv& hsv, float alpha = 1);

} // namespace weekwise::engine
