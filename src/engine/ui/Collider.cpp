/*
 * Works out the rectangle in which a widget catches the pointer, from its world rectangle and the
 * padding.
 */
#include "engine/ui/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace weekwise::engine::ui {

void Collider::SetPadding(float padding) {
    if (padding != padding_)
        Widget::NoteChange();
    padding_ = padding;
}

Widget* Collider::GetWidget() const {
    return gameObject().GetComponent<Widget>();
}

Rect Collider::HitRect() const {
    const Widget* w = GetWidget();
    if (!w)
        return {};
    Rect r = w->WorldRect();
    const Vec2 s = w->WorldScale();
    // Padding is in the widget's own units: 10 at scale 2 moves each edge by 20.
    r.xMin -= padding_ * s.x;
    r.xMax += padding_ * s.x;
    r.yMin -= padding_ * s.y;
    r.yMax += padding_ * s.y;
    return r;
}

} // namespace weekwise::engine::ui
