#include "engine/ui/NineSlice.h"

#include "engine/render/Painter.h"

namespace weekwise::engine::ui {

void NineSlice::Draw(render::Painter& painter, const Rect& rect, Color tint) {
    // Corners follow the widget's scale (a pop), not its size.
    painter.DrawNineSlice(picture_, rect, corners_, WorldScale() * cornerScale_, tint);
}

} // namespace weekwise::engine::ui
