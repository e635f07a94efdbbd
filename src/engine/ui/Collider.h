#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace weekwise::engine::ui {

class Widget;

// Makes its object's widget catch the pointer. Hit-testing takes the colliders of active
// objects whose collider and widget are enabled, in depth order (the topmost wins), inside
// the clip of any scroll view above them. A collider with no pointer handler on its object
// is a blocker: it swallows touches so nothing below it gets them.
class Collider : public Component {
public:
    // Grows (or with negative values shrinks) the hit area beyond the widget's rectangle.
    void SetPadding(float padding);
    float Padding() const { return padding_; }

    Widget* GetWidget() const;
    Rect HitRect() const;

private:
    float padding_ = 0;
};

} // namespace weekwise::engine::ui
