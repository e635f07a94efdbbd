#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace weekwise::engine::ui {

// A panel drawn from a picture cut in nine: the four corners keep their size whatever the
// panel's, the edges stretch along their length and the middle both ways. `Corners` are the
// corner insets in the picture's own units (an SVG's viewBox units, a PNG's pixels); each
// picture unit is drawn CornerScale canvas units (so an SVG drawn at canvas scale needs none).
// A panel smaller than its two corners shrinks the corners to fit.
class NineSlice : public Widget {
public:
    NineSlice() = default;
    NineSlice(std::string picture, Insets corners)
        : picture_(std::move(picture)), corners_(corners) {}

    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string name) { picture_ = std::move(name); }
    const Insets& Corners() const { return corners_; }
    void SetCorners(Insets corners) { corners_ = corners; }
    float CornerScale() const { return cornerScale_; }
    void SetCornerScale(float scale) { cornerScale_ = scale; }

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

private:
    std::string picture_;
    Insets corners_;
    float cornerScale_ = 1;
};

} // namespace weekwise::engine::ui
