/*
 * Converts colours between RGB and HSV, treating the hue circle as six equal sectors.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace weekwise::engine {

Hsv ToHsv(const Color& c) {
    const float max = std::max({c.r, c.g, c.b});
    const float min = std::min({c.r, c.g, c.b});
    const float delta = max - min;
    Hsv out;
    out.v = max;
    out.s = max > 0 ? delta / max : 0;
    // Greys have no hue: h stays 0, and the divisions below never meet a delta of 0.
    if (delta <= 0)
        return out;
    float h;
    // For {1, 0, 0.5} this gives -0.5 + 6 = 5.5, a hue of about 0.917; the 6 keeps it from going
    // negative.
    if (max == c.r)
        h = (c.g - c.b) / delta + (c.g < c.b ? 6.0f : 0.0f);
    else if (max == c.g)
        h = (c.b - c.r) / delta + 2.0f;
    else
        h = (c.r - c.g) / delta + 4.0f;
    out.h = h / 6.0f;
    return out;
}

Color FromHsv(const Hsv& hsv, float alpha) {
    const float h = (hsv.h - std::floor(hsv.h)) * 6.0f;
    // A hue of -0.25 wraps to 0.75, then 4.5: sector 4. The remainder catches a tiny negative hue
    // that rounds up to exactly 6.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float v = hsv.v;
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

} // namespace weekwise::engine
