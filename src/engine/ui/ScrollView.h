#pragma once

#include "engine/core/Component.h"
#include "engine/input/Pointer.h"
#include "engine/core/Geometry.h"

namespace weekwise::engine::ui {

class Widget;

// A window onto a larger content widget: put it on the viewport's object (a widget with a
// collider; one is added when missing) and give it the content, a child widget. Dragging
// anywhere inside (buttons included: a press that moves past the drag threshold scrolls
// instead of clicking) moves the content; the mouse wheel scrolls too. The content never
// leaves a gap at an edge it could fill; after a flick it glides to a stop. Everything
// below the viewport is clipped to it, for drawing and for hit-testing.
class ScrollView : public Component, public input::PointerHandler {
public:
    enum class Axis { Vertical, Horizontal, Both };

    void SetContent(Widget* content);
    Widget* Content() const { return content_; }
    void SetAxis(Axis axis) { axis_ = axis; }
    Widget* Viewport() const;

    // How far the content has moved from its start (top-left aligned), in units, >= 0.
    Vec2 Offset() const;
    // Moves there at once (clamped) and stops any glide.
    void ScrollTo(Vec2 offset);
    // The offsets the content can take (0 up to this on each axis).
    Vec2 MaxOffset() const;
    bool Moving() const { return dragging_ || velocity_.Length() > 1; }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const input::PointerInfo&) override;
    void OnDrag(const input::PointerInfo&) override;
    void OnEndDrag(const input::PointerInfo&, input::PointerHandler*) override;
    void OnWheel(const input::PointerInfo&, Vec2 amount) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Vec2 Restrict(Vec2 delta) const;
    void Place(Vec2 offset);
    void Clamp();

    Widget* content_ = nullptr;
    Axis axis_ = Axis::Vertical;
    bool dragging_ = false;
    Vec2 velocity_;
    double lastDragTime_ = 0;
};

} // namespace weekwise::engine::ui
