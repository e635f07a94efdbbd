/*
 * Places widgets on the canvas and keeps the links between those anchored to one another. Setters
 * store an anchor and register this widget in the target's dependants_, which lets either end drop
 * its pointers on destruction. ResolveLayout later turns anchors into position and size, working
 * in canvas coordinates and converting back to the parent's units. World queries are computed on
 * demand by walking up through ParentWidget, whose answer is cached per tree version.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace weekwise::engine::ui {

Widget::~Widget() = default;

float Widget::FinalAlpha() const {
    float a = alpha_;
    for (const Widget* w = ParentWidget(); w; w = w->ParentWidget())
        a *= w->alpha_;
    return a;
}

Band Widget::GetBand() const {
    for (const Widget* w = this; w; w = w->ParentWidget())
        if (w->band_ >= 0)
            return static_cast<Band>(w->band_);
    return Band::Interface;
}

// Writes depth_ directly instead of through SetDepth, so shifting a whole subtree counts as one
// change; a delta of 0 counts as none.
void Widget::AddDepthToTree(int delta) {
    for (auto* w : gameObject().GetComponentsInChildren<Widget>(true))
        w->depth_ += delta;
    if (delta != 0)
        NoteChange();
}

// --- anchors ---

void Widget::SetAnchor(Edge edge, Widget* target, float relative, float absolute) {
    Anchor& a = anchors_[static_cast<int>(edge)];
    // The dependants lists change only when the target does, and this must run before the slot is
    // overwritten below, while a.target still names the old target.
    if (a.target != target) {
        Undepend(a.target);
        Depend(target);
        anchorChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    if (a.target != target || a.relative != relative || a.absolute != absolute)
        Reshaped();
    a = Anchor{target, relative, absolute};
}

void Widget::SetCenterAnchor(Axis axis, Widget* target, float relative, float absolute) {
    // Centre anchors share the array with the edges: Horizontal is slot 4, Vertical slot 5.
    Anchor& a = anchors_[4 + static_cast<int>(axis)];
    if (a.target != target) {
        Undepend(a.target);
        Depend(target);
        anchorChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    if (a.target != target || a.relative != relative || a.absolute != absolute)
        Reshaped();
    a = Anchor{target, relative, absolute};
}

// Only the link goes: position and size keep the values the last layout pass wrote.
void Widget::ClearAnchor(Edge edge) {
    SetAnchor(edge, nullptr, 0, 0);
}

void Widget::ClearAnchors() {
    for (int e = 0; e < 4; ++e)
        ClearAnchor(static_cast<Edge>(e));
    SetCenterAnchor(Axis::Horizontal, nullptr, 0);
    SetCenterAnchor(Axis::Vertical, nullptr, 0);
}

// With an inset of 10, a target spanning 0 to 200 gives edges at 10 and 190 when the parent's
// scale is 1.
void Widget::Stretch(Widget* target, float inset) {
    SetAnchor(Edge::Left, target, 0, inset);
    SetAnchor(Edge::Right, target, 1, -inset);
    SetAnchor(Edge::Bottom, target, 0, inset);
    SetAnchor(Edge::Top, target, 1, -inset);
}

bool Widget::HasAnchors() const {
    return std::any_of(anchors_.begin(), anchors_.end(), [](const Anchor& a) { return a.Set(); });
}

// A widget anchored to itself is not listed, since its own OnDestroy already clears that anchor.
void Widget::Depend(Widget* target) {
    if (target && target != this)
        target->dependants_.push_back(this);
}

void Widget::Undepend(Widget* target) {
    if (!target)
        return;
    // One entry per anchored edge: remove just one.
    auto it = std::find(target->dependants_.begin(), target->dependants_.end(), this);
    if (it != target->dependants_.end())
        target->dependants_.erase(it);
}

void Widget::OnDestroy() {
    for (auto& a : anchors_)
        if (a.target) {
            Undepend(a.target);
            a.target = nullptr;
        }
    // A widget anchored by several edges appears here several times; its first visit clears them
    // all and the repeats find nothing.
    for (Widget* d : std::exchange(dependants_, {}))
        for (auto& a : d->anchors_)
            if (a.target == this)
                a.target = nullptr;
    if (auto* ui = UiSystem::Of(engine()))
        ui->Input().Forget(&gameObject());
}

// --- placement ---

Widget* Widget::ParentWidget() const {
    // A null result is cached too, so a root widget does not search again until the tree version
    // moves.
    const std::uint64_t version = gameObject().engine().TreeVersion();
    if (parentVersion_ == version)
        return parentWidget_;
    parentWidget_ = nullptr;
    for (GameObject* o = gameObject().Parent(); o && !parentWidget_; o = o->Parent())
        parentWidget_ = o->GetComponent<Widget>();
    parentVersion_ = version;
    return parentWidget_;
}

Vec2 Widget::WorldScale() const {
    Vec2 s = scale_;
    for (const Widget* w = ParentWidget(); w; w = w->ParentWidget())
        s = s * w->scale_;
    return s;
}

Vec2 Widget::WorldCenter() const {
    // One walk up instead of a walk per level: c is the centre in each ancestor's units.
    Vec2 c = position_;
    // For example, position 10 under a parent at 100 with scale 2 gives 100 + 10 * 2 = 120.
    for (const Widget* p = ParentWidget(); p; p = p->ParentWidget())
        c = p->position_ + c * p->scale_;
    return c;
}

Rect Widget::WorldRect() const {
    Vec2 c = position_;
    Vec2 s = scale_;
    for (const Widget* p = ParentWidget(); p; p = p->ParentWidget()) {
        c = p->position_ + c * p->scale_;
        s = s * p->scale_;
    }
    return Rect::FromCenter(c, size_ * s);
}

Vec2 Widget::WorldToLocal(Vec2 world) const {
    const Vec2 s = WorldScale();
    const Vec2 d = world - WorldCenter();
    // An axis scaled to zero has no inverse, so it reports 0, the widget's centre.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

bool Widget::Visible() const {
    return IsActiveAndEnabled() && FinalAlpha() > 0;
}

// Each pass needs a number different from the last one, or the widget returns without resolving.
void Widget::ResolveLayout(std::uint64_t pass) {
    if (layoutPass_ == pass)
        return;
    layoutPass_ = pass; // set first: a cycle of anchors resolves once instead of looping
    // The parent comes first because ApplyAnchors converts through its world centre and scale.
    if (Widget* parent = ParentWidget())
        parent->ResolveLayout(pass);
    // A container that fits its content takes its size first, so its anchors place it at
    // that size; its children are arranged once it stands.
    auto* group = gameObject().GetComponent<LayoutGroup>();
    if (group && group->Enabled())
        group->Fit();
    if (HasAnchors()) {
        for (auto& a : anchors_)
            if (a.target)
                a.target->ResolveLayout(pass);
        ApplyAnchors();
    }
    if (group && group->Enabled())
        group->Arrange();
}

void Widget::ApplyAnchors() {
    // Edges are computed on the canvas, then expressed in the parent's units.
    const Widget* parent = ParentWidget();
    const Vec2 parentCenter = parent ? parent->WorldCenter() : Vec2{};
    const Vec2 parentScale = parent ? parent->WorldScale() : Vec2{1, 1};
    const Vec2 ownScale = WorldScale();

    auto edge = [&](Edge e, bool horizontal) -> std::optional<float> {
        const Anchor& a = anchors_[static_cast<int>(e)];
        if (!a.target)
            return std::nullopt;
        const Rect r = a.target->WorldRect();
        const float lo = horizontal ? r.xMin : r.yMin;
        const float hi = horizontal ? r.xMax : r.yMax;
        const float sc = horizontal ? parentScale.x : parentScale.y;
        // The offset is in the parent's units: a target from 100 to 300 with relative 0.5,
        // absolute 10 and parent scale 2 gives 100 + 100 + 20 = 220.
        return lo + (hi - lo) * a.relative + a.absolute * sc;
    };
    auto axis = [&](Edge minEdge, Edge maxEdge, bool horizontal) {
        const auto lo = edge(minEdge, horizontal);
        const auto hi = edge(maxEdge, horizontal);
        float& pos = horizontal ? position_.x : position_.y;
        if (!lo && !hi) {
            // The casts to 4 and 5 are not real edges; they let the lambda read the centre slots.
            const auto centre = edge(static_cast<Edge>(horizontal ? 4 : 5), horizontal);
            const float psc = horizontal ? parentScale.x : parentScale.y;
            const float pc = horizontal ? parentCenter.x : parentCenter.y;
            // Reshape counts a change only when the value differs, so repeating a settled layout
            // leaves Changes() alone.
            if (centre && psc != 0)
                Reshape(pos, (*centre - pc) / psc);
            return;
        }
        float& size = horizontal ? size_.x : size_.y;
        const float own = horizontal ? ownScale.x : ownScale.y;
        const float psc = horizontal ? parentScale.x : parentScale.y;
        const float pc = horizontal ? parentCenter.x : parentCenter.y;
        float wLo = 0, wHi = 0;
        if (lo && hi) {
            wLo = *lo;
            wHi = *hi;
            // Edges at 100 and 300 with own scale 2 give size 100; at scale 0 the old size stays
            // and only the position follows.
            if (own != 0)
                Reshape(size, (wHi - wLo) / own);
        } else if (lo) {
            wLo = *lo;
            // One edge keeps the size: left at 100, size 50 and scale 2 put the right edge at 200,
            // so the centre lands at 150.
            wHi = *lo + size * own;
        } else {
            wHi = *hi;
            wLo = *hi - size * own;
        }
        if (psc != 0)
            Reshape(pos, ((wLo + wHi) / 2 - pc) / psc);
    };
    axis(Edge::Left, Edge::Right, true);
    axis(Edge::Bottom, Edge::Top, false);
}

} // namespace weekwise::engine::ui
