#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace weekwise::engine::render {

using engine::Insets;
using engine::Rect;
using engine::Vec2;

// A font by family name as fontconfig knows it ("DejaVu Sans"); empty is the default font.
struct FontSpec {
    std::string family;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text measurement in canvas units, for laying out labels before they are drawn.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Advance width of one line of UTF-8 text set at `size` units.
    virtual float Width(const FontSpec& font, float size, std::string_view text) = 0;
    // Distance from one line's top to the next line's top.
    virtual float LineHeight(const FontSpec& font, float size) = 0;
    // False when no font at all could be found; labels then draw nothing.
    virtual bool Available() const = 0;
};

// The pixels of a layer for an effect to rework in place: ARGB8888 (straight alpha), rows
// `stride` pixels apart, top row first.
struct Pixels {
    std::uint32_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

// A screen effect on a layer: a function of its pixels and named float parameters
// ("_Amount"). The software path runs it on the layer's pixels; a GPU port runs a shader of
// the same name with the same parameters.
using EffectParams = std::map<std::string, float, std::less<>>;
struct Effect {
    std::function<void(Pixels&, const EffectParams&)> apply;
    EffectParams params;
};

// What widgets draw with. Every rectangle is in canvas units (y up, origin at the centre);
// the backend maps them to pixels. A phone backend implements this over its own GPU API.
//
// Colours multiply the drawn pixels: pictures and text are drawn white-on-clear by their
// owners' art, so a colour tints them; alpha comes in through the colour's a.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    // A flat panel with rounded corners (radius in canvas units).
    virtual void FillRoundedRect(const Rect& rect, float radius, Color color) = 0;
    // A picture of assets/pictures by name ("Star_Fill"), rasterised at the drawn size.
    // A missing or broken picture draws a placeholder.
    virtual void DrawPicture(std::string_view name, const Rect& rect, Color color) = 0;
    // Gets a picture ready to be drawn at `rect` (no transform) a little later, the next
    // screen's while a fade plays: a window rasterises it off the frame. Nothing otherwise.
    virtual void PreparePicture(std::string_view /*name*/, const Rect& /*rect*/) {}
    // A picture cut in nine (a panel): the corners, `corners` picture units each, drawn at
    // `cornerScale` canvas units per picture unit and never stretched; the edges stretched
    // along their length, the middle both ways. Corners shrink to fit a smaller rectangle.
    virtual void DrawNineSlice(std::string_view name, const Rect& rect, const Insets& corners,
                               Vec2 cornerScale, Color color) = 0;
    // An encoded PNG or SVG held in memory (a downloaded picture), cached under `key`.
    virtual void DrawEncodedImage(std::string_view key, std::string_view bytes, const Rect& rect,
                                  Color color) = 0;
    // One line of text whose top-left corner is `topLeft`; `scale` multiplies `size`.
    virtual void DrawText(const FontSpec& font, float size, std::string_view text, Vec2 topLeft,
                          float scale, Color color) = 0;

    // Clipping nests: each push intersects with the clip in force.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
    // Maps every later rectangle: p -> p * scale + offset (nests like clips). For drawing one
    // view into another's rectangle.
    virtual void PushTransform(Vec2 scale, Vec2 offset) = 0;
    virtual void PopTransform() = 0;

    // Layers: what is drawn from BeginLayer to the matching EndLayer goes into an offscreen
    // layer (a texture target in the window, a surface offscreen) instead: the canvas
    // rectangle `area` of the drawing fills the layer, at the target's pixel density. EndLayer
    // runs `effect` (if any) on the layer and draws it into `dst` tinted by `tint`. Layers
    // nest; clips and transforms in force outside do not reach inside. An `opaque` layer is
    // one the drawing covers with opaque pixels: it is neither cleared nor blended when it is
    // composited, which in software halves its cost. `drawnAt`, when given, promises where
    // EndLayer will draw it, untinted: a software painter then draws an opaque layer shown
    // at its own pixel size straight into the frame and runs the effect on the frame's pixels
    // there, with no layer to clear, read back, upload and copy.
    virtual void BeginLayer(const Rect& area, bool opaque = false,
                            const Rect* drawnAt = nullptr) = 0;
    virtual void EndLayer(const Rect& dst, Color tint, const Effect* effect = nullptr) = 0;

    virtual TextMetrics& Text() = 0;
};

} // namespace weekwise::engine::render
