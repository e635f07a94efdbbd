#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace weekwise::engine::ui {

// A named picture of assets/pictures ("Star_Fill" is Star_Fill.svg or Star_Fill.png),
// tinted by the widget's colour and rasterised at the size drawn. With no picture it is a
// plain flat panel of its colour, square or with rounded corners.
class Sprite : public Widget {
public:
    Sprite() = default;
    explicit Sprite(std::string picture) : picture_(std::move(picture)) {}

    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string name) { picture_ = std::move(name); }

    // Corner radius of a plain panel, in units (pictures ignore it).
    float CornerRadius() const { return radius_; }
    void SetCornerRadius(float radius) { radius_ = radius; }

    // Flip the picture (a mirrored arrow) without a second file.
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipX() const { return flipX_; }

    void Draw(render::Painter& painter, const Rect& rect, Color tint) override;

private:
    std::string picture_;
    float radius_ = 0;
    bool flipX_ = false;
};

} // namespace weekwise::engine::ui
