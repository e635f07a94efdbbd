#pragma once

#include "engine/core/Geometry.h"

namespace weekwise::engine::input {

using engine::Vec2;

// Mouse and touch are one pointer: a finger is a mouse whose button is down while it
// touches. Positions are canvas units (y up, origin at the centre).
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel, Wheel };
    Kind kind = Kind::Move;
    Vec2 position;
    Vec2 wheel;         // Wheel: scroll amount in units (y up)
    bool touch = false; // from a touch screen: no hover

    PointerEvent() = default;
    PointerEvent(Kind k, Vec2 at, bool fromTouch = false)
        : kind(k), position(at), touch(fromTouch) {}
    static PointerEvent Scroll(Vec2 at, Vec2 amount) {
        PointerEvent e(Kind::Wheel, at);
        e.wheel = amount;
        return e;
    }
};

// What a handler receives about its own object (see InputSystem for the rules).
struct PointerInfo {
    Vec2 position;      // where the pointer is now
    Vec2 pressPosition; // where it went down
    Vec2 delta;         // movement since the previous event (drag)
    bool touch = false;
};

// Implemented by components that react to the pointer. Events go to every handler on the
// object whose collider was hit; drags go to the nearest object (the hit one or one above
// it) that WantsDrag(), so a scroll view behind its buttons still scrolls.
//
// A press that moves farther than the drag threshold becomes a drag: the pressed object
// gets PointerUp without a click, and the drag handler gets BeginDrag, Drag..., EndDrag;
// on release the object under the pointer gets Drop (the dragged handler is told who it
// was through EndDrag's `dropTarget`).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerInfo&) {}
    virtual void OnPointerExit(const PointerInfo&) {}
    virtual void OnPointerDown(const PointerInfo&) {}
    // `inside`: released over the same object it was pressed on.
    virtual void OnPointerUp(const PointerInfo&, bool inside) { (void)inside; }
    virtual void OnClick(const PointerInfo&) {}

    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerInfo&) {}
    virtual void OnDrag(const PointerInfo&) {}
    virtual void OnEndDrag(const PointerInfo&, class PointerHandler* dropTarget) {
        (void)dropTarget;
    }
    virtual void OnDrop(const PointerInfo&, class PointerHandler* dragged) { (void)dragged; }
    // Mouse wheel over the object (or its nearest drag handler).
    virtual void OnWheel(const PointerInfo&, Vec2 amount) { (void)amount; }
};

} // namespace weekwise::engine::input
