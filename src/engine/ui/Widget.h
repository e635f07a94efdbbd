#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace weekwise::engine::render {
class Painter;
}

namespace weekwise::engine::ui {

enum class Edge { Left, Right, Bottom, Top };

// Drawing order across the whole canvas: by band first, then by depth. The world is a
// place's background (larger than the canvas, moved by its Camera), the interface the top bar
// and choice buttons, the dialog band the dialog window and phone, the overlay the
// platform's windows and toasts. Hit-testing goes the other way: overlay first.
enum class Band { World, Interface, Dialog, Overlay };
enum class Axis { Horizontal, Vertical };

// One edge's anchor: the edge sits at `relative` of the target's extent (0 = the target's
// left or bottom edge, 1 = its right or top edge) plus `absolute` canvas units.
struct Anchor {
    class Widget* target = nullptr;
    float relative = 0;
    float absolute = 0;
    bool Set() const { return target != nullptr; }
};

// The base of everything on screen: a rectangle with a colour, an alpha, a depth and a
// scale, placed as an offset from the parent widget's centre (y up). Objects without a
// widget are transparent to placement: a child measures from the nearest widget above it,
// or from the canvas centre.
//
// - Alpha multiplies down the tree: FinalAlpha() is the product of the alphas from the
//   root; a widget at final alpha 0 is not drawn (its colliders still catch touches).
// - Colour is the widget's own tint; only its own drawing uses it.
// - Depth orders drawing and hit-testing across the whole canvas; equal depths keep tree
//   order (later objects on top).
// - Anchors tie edges to a target widget's edges. Anchored edges are applied by the layout
//   pass (UiSystem::Layout, run before input and before drawing each frame), which writes the
//   resulting position and size back, so Position() and Size() always read what is shown.
//   An edge pair with only one edge set keeps the widget's size on that axis.
class Widget : public Component {
public:
    Widget() = default;
    explicit Widget(Vec2 size) : size_(size) {}
    ~Widget() override;

    Vec2 Size() const { return size_; }
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    void SetSize(Vec2 size) { Reshape(size_, size); }
    void SetSize(float w, float h) { Reshape(size_, Vec2{w, h}); }
    void SetWidth(float w) { Reshape(size_.x, w); }
    void SetHeight(float h) { Reshape(size_.y, h); }

    // Offset of the centre from the parent widget's centre, in the parent's units.
    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 p) { Reshape(position_, p); }
    void SetPosition(float x, float y) { Reshape(position_, Vec2{x, y}); }

    // Multiplies the size of this widget and everything below it (for tweens and pops).
    Vec2 Scale() const { return scale_; }
    void SetScale(Vec2 s) { Reshape(scale_, s); }
    void SetScale(float s) { Reshape(scale_, Vec2{s, s}); }

    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { Assign(alpha_, a); }
    float FinalAlpha() const;

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    int Depth() const { return depth_; }
    void SetDepth(int d) { Assign(depth_, d); }
    // The band of this widget and of every widget below it that sets none (Interface when no
    // widget above sets one).
    Band GetBand() const;
    void SetBand(Band band) { Assign(band_, static_cast<int>(band)); }
    // Whether this widget sets a band itself (rather than taking the one above).
    bool SetsBand() const { return band_ >= 0; }
    // Adds to the depth of this widget and of every widget below it.
    void AddDepthToTree(int delta);

    // --- anchors ---
    void SetAnchor(Edge edge, Widget* target, float relative, float absolute = 0);
    void ClearAnchor(Edge edge);
    void ClearAnchors();
    const Anchor& GetAnchor(Edge edge) const { return anchors_[static_cast<int>(edge)]; }
    // The centre on one axis at `relative` of the target's extent plus `absolute` units, at the
    // widget's own size; used when neither edge of that axis is anchored.
    void SetCenterAnchor(Axis axis, Widget* target, float relative, float absolute = 0);
    const Anchor& GetCenterAnchor(Axis axis) const { return anchors_[4 + static_cast<int>(axis)]; }
    // Every edge to the same edge of `target`, moved inwards by `inset` units.
    void Stretch(Widget* target, float inset = 0);
    bool HasAnchors() const;

    // --- where it is on the canvas ---
    Widget* ParentWidget() const;
    Vec2 WorldScale() const;
    Vec2 WorldCenter() const;
    Rect WorldRect() const;
    // Canvas point to this widget's local space (units of Size(), origin at its centre).
    Vec2 WorldToLocal(Vec2 world) const;
    // Drawn: object active in the tree, widget enabled, final alpha above zero.
    bool Visible() const;

    // Counts every change to where a widget is, how big, how clear, how deep, and to what a
    // label says or a button or collider takes (NoteChange): while it and the tree version
    // hold, a layout pass or a listing of the screen would find what the last one found.
    static std::uint64_t Changes() { return changes_.load(std::memory_order_relaxed); }
    static void NoteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }
    // The count of Changes at this widget's last change of place, size, scale or anchors.
    std::uint64_t ReshapedAt() const { return reshapedAt_; }
    // Counts the changes of anchor targets anywhere (which may tie one tree to another).
    static std::uint64_t AnchorChanges() { return anchorChanges_.load(std::memory_order_relaxed); }

    // Applies this widget's anchors (targets first). Called by the layout pass; `pass`
    // makes each widget resolve once per pass.
    void ResolveLayout(std::uint64_t pass);

    // Draws this widget alone (children are drawn by the UI system in depth order).
    // `rect` is the world rectangle, `tint` the colour with the final alpha applied.
    virtual void Draw(render::Painter& painter, const Rect& rect, Color tint) {
        (void)painter, (void)rect, (void)tint;
    }

protected:
    void OnDestroy() override;

private:
    template <class T> void Assign(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            NoteChange();
        }
    }
    template <class T> void Reshape(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            Reshaped();
        }
    }
    void Reshaped() { reshapedAt_ = changes_.fetch_add(1, std::memory_order_relaxed) + 1; }
    void Depend(Widget* target);
    void Undepend(Widget* target);
    void ApplyAnchors();

    Vec2 size_{100, 100};
    Vec2 position_{};
    Vec2 scale_{1, 1};
    float alpha_ = 1;
    Color color_ = Color::White();
    int depth_ = 0;
    int band_ = -1; // -1: the band of the widget above
    std::array<Anchor, 6> anchors_{}; // the four edges, then the two centres
    std::vector<Widget*> dependants_; // widgets anchored to this one
    std::uint64_t layoutPass_ = 0;
    std::uint64_t reshapedAt_ = 0;
    inline static std::atomic<std::uint64_t> changes_{0};
    inline static std::atomic<std::uint64_t> anchorChanges_{0};
    mutable Widget* parentWidget_ = nullptr;
    mutable std::uint64_t parentVersion_ = 0; // the tree version parentWidget_ was found at
};

} // namespace weekwise::engine::ui
