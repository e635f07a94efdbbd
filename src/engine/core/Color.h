#pragma once

#include <optional>
#include <string_view>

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

// An HTML colour code: "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa", hex digits of either case
// (a short digit counts twice: "#f80" is "#ff8800"); none for anything else.
constexpr std::optional<Color> ParseHtmlColor(std::string_view code) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (code.empty() || code[0] != '#')
        return std::nullopt;
    code.remove_prefix(1);
    const std::size_t size = code.size();
    if (size != 3 && size != 4 && size != 6 && size != 8)
        return std::nullopt;
    const bool shortForm = size <= 4;
    float parts[4] = {1, 1, 1, 1};
    const std::size_t count = shortForm ? size : size / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = digit(code[shortForm ? i : 2 * i]);
        const int low = digit(code[shortForm ? i : 2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        parts[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// The standard HSV model: hue in [0, 1), saturation and value (brightness = the largest of
// red, green and blue) in [0, 1].
struct Hsv {
    float h = 0, s = 0, v = 0;
};
Hsv ToHsv(const Color& c);
Color FromHsv(const Hsv& hsv, float alpha = 1);

} // namespace weekwise::engine
