/*
 * Draws the named picture, or a flat panel when there is none, in the given tint.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Painter.h"

namespace weekwise::engine::ui {

void Sprite::Draw(render::Painter& painter, const Rect& rect, Color tint) {
    if (picture_.empty()) {
        if (radius_ > 0)
            painter.FillRoundedRect(rect, radius_ * WorldScale().y, tint);
        else
            painter.FillRect(rect, tint);
        return;
    }
    // A copy, since flipping swaps its left and right edges.
    Rect r = rect;
    if (flipX_)
        std::swap(r.xMin, r.xMax);
    painter.DrawPicture(picture_, r, tint);
}

} // namespace weekwise::engine::ui
