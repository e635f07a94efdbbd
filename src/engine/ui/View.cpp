/*
 * Turns the widget's rectangle and the view's frame, pan and zoom into the canvas rectangle that a
 * texture shows.
 */
#include "engine/ui/View.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace weekwise::engine::ui {

Widget* View::GetWidget() const {
    return gameObject().GetComponent<Widget>();
}

Rect View::Source() const {
    const Widget* w = GetWidget();
    if (!w)
        return {};
    const Rect r = w->WorldRect();
    const float zoom = Zoom > 0 ? Zoom : 1;
    const Vec2 frame = Frame.x > 0 && Frame.y > 0 ? Frame * w->WorldScale() : r.Size();
    // Zoom divides the frame: 200 by 100 at zoom 2 shows 100 by 50, magnified.
    return Rect::FromCenter(r.Center() + Pan * w->WorldScale(), frame / zoom);
}

} // namespace weekwise::engine::ui
