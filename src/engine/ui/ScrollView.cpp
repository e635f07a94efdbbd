/*
 * Scrolls by moving the content widget inside the viewport. The content's position is the only
 * record of the scroll: Offset derives from it and Place writes it back, clamped. Dragging moves
 * the content directly while estimating a velocity, which Update then uses to glide once the drag
 * ends. ScrollTo also ends the glide, whereas Place leaves the velocity alone.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace weekwise::engine::ui {

namespace {
// A flick glides on, its speed falling as exp(-Friction t).
constexpr float Friction = 6;
} // namespace

void ScrollView::Awake() {
    if (!gameObject().GetComponent<Collider>())
        gameObject().AddComponent<Collider>();
}

Widget* ScrollView::Viewport() const {
    return gameObject().GetComponent<Widget>();
}

void ScrollView::SetContent(Widget* content) {
    content_ = content;
    ScrollTo({0, 0});
}

// With a viewport 400 high and content 1000 high centred at y = -300, the content's top is at 200,
// giving offset 0. Centred at 300, its top is at 800, giving 600, the maximum.
Vec2 ScrollView::Offset() const {
    const Widget* vp = Viewport();
    if (!content_ || !vp)
        return {};
    // In the viewport's units: the content's top-left corner against the viewport's.
    const Vec2 c = content_->Position();
    const Vec2 cs = content_->Size() * content_->Scale();
    const float top = c.y + cs.y / 2;
    const float left = c.x - cs.x / 2;
    return {-vp->Width() / 2 - left, top - vp->Height() / 2};
}

Vec2 ScrollView::MaxOffset() const {
    const Widget* vp = Viewport();
    if (!content_ || !vp)
        return {};
    const Vec2 cs = content_->Size() * content_->Scale();
    return {std::max(0.f, cs.x - vp->Width()), std::max(0.f, cs.y - vp->Height())};
}

void ScrollView::ScrollTo(Vec2 offset) {
    velocity_ = {};
    Place(offset);
}

void ScrollView::Place(Vec2 offset) {
    const Widget* vp = Viewport();
    if (!content_ || !vp)
        return;
    // The maximum is never negative, so content smaller than the viewport stays at its top-left
    // corner. A locked axis is held at 0.
    const Vec2 max = MaxOffset();
    offset.x = axis_ == Axis::Vertical ? 0 : std::clamp(offset.x, 0.f, max.x);
    offset.y = axis_ == Axis::Horizontal ? 0 : std::clamp(offset.y, 0.f, max.y);
    const Vec2 cs = content_->Size() * content_->Scale();
    content_->SetPosition(-vp->Width() / 2 + cs.x / 2 - offset.x,
                          vp->Height() / 2 - cs.y / 2 + offset.y);
}

Vec2 ScrollView::Restrict(Vec2 d) const {
    if (axis_ == Axis::Vertical)
        d.x = 0;
    if (axis_ == Axis::Horizontal)
        d.y = 0;
    return d;
}

void ScrollView::Clamp() {
    ScrollTo(Offset());
}

void ScrollView::OnBeginDrag(const input::PointerInfo&) {
    dragging_ = true;
    velocity_ = {};
    lastDragTime_ = engine().time().RealSeconds();
}

void ScrollView::OnDrag(const input::PointerInfo& info) {
    const Widget* vp = Viewport();
    if (!vp)
        return;
    // Pointer movement is divided by the world scale to get viewport units; a zero scale yields no
    // movement instead of a division by zero.
    const Vec2 s = vp->WorldScale();
    const Vec2 d = Restrict({s.x ? info.delta.x / s.x : 0, s.y ? info.delta.y / s.y : 0});
    // Moving the pointer up raises the vertical offset, while moving it right lowers the
    // horizontal one.
    Place(Offset() + Vec2{-d.x, d.y});
    const double now = engine().time().RealSeconds();
    // The floor keeps two events at nearly the same time from producing a huge or infinite speed.
    const float dt = static_cast<float>(std::max(now - lastDragTime_, 1.0 / 120));
    lastDragTime_ = now;
    // Smoothed, so one late event does not decide the flick.
    velocity_ = Lerp(velocity_, Vec2{-d.x, d.y} / dt, 0.5f);
}

void ScrollView::OnEndDrag(const input::PointerInfo&, input::PointerHandler*) {
    dragging_ = false;
    // A finger that stopped before lifting does not flick.
    if (engine().time().RealSeconds() - lastDragTime_ > 0.1)
        velocity_ = {};
}

void ScrollView::OnWheel(const input::PointerInfo&, Vec2 amount) {
    velocity_ = {};
    ScrollTo(Offset() + Restrict(Vec2{amount.x, -amount.y}));
}

void ScrollView::Update() {
    if (dragging_)
        return;
    // The same threshold as in Moving, in units per second.
    if (velocity_.Length() <= 1) {
        velocity_ = {};
        Clamp(); // the content may have changed size
        return;
    }
    const float dt = engine().time().UnscaledDeltaTime();
    // Measured around Place because clamping may cut the step short.
    const Vec2 before = Offset();
    Place(before + velocity_ * dt);
    const Vec2 after = Offset();
    // Stopped by an edge on an axis: that axis stops gliding.
    if (std::abs(after.x - before.x) < 0.01f)
        velocity_.x = 0;
    if (std::abs(after.y - before.y) < 0.01f)
        velocity_.y = 0;
    // Scaling by the elapsed time makes the slowdown independent of frame rate: 0.1 seconds leaves
    // exp(-0.6), about 55% of the speed.
    velocity_ = velocity_ * std::exp(-Friction * dt);
}

} // namespace weekwise::engine::ui
