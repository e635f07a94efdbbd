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
    return Rect::FromCenter(r.Center() + Pan * w->WorldScale(), r.Size() / zoom);
}

} // namespace weekwise::engine::ui
