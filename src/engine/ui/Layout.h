#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

#include <string>
#include <utility>

// The screen kit's layout: where a widget goes, said once, and kept true by the layout pass
// whatever the parent's size. Two tools:
//
//   Anchoring      Pin (to a corner, an edge's middle or the centre), Fill (with insets) and
//                  Dock (a band along one edge): anchors on the parent's edges, so a screen
//                  holds no coordinate arithmetic.
//   Arranging      Stack (top to bottom), Row (left to right) and Grid (rows of cells): a
//                  component on a container that places its active child widgets in sibling
//                  order, with padding and gaps, each time the layout runs.
//
// Making widgets: AddChild<T>(parent, name, ...) creates a child object with a widget of type T
// one depth above its parent.
namespace weekwise::engine::ui {

// --- making widgets ---

// A new child object of `parent` named `name` with a widget T(args...), drawn just above it.
template <class T, class... Args> T& AddChild(Widget& parent, std::string name, Args&&... args) {
    auto& w = GameObject::Create(std::move(name), &parent.gameObject())
                  .AddComponent<T>(std::forward<Args>(args)...);
    w.SetDepth(parent.Depth() + 1);
    return w;
}

// --- anchoring ---

// Nine places on a rectangle: its corners, the middles of its edges and its centre.
enum class Place { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Keeps `w` at `place` of `target` (its parent when null), at its own size: the widget's
// matching corner, edge middle or centre sits at that point, moved by `offset` canvas units
// (x right, y up). Pin(w, Place::TopRight, {-24, -24}) keeps it 24 units inside the corner.
void Pin(Widget& w, Place place, Vec2 offset = {}, Widget* target = nullptr);
// Stretches `w` over `target` (its parent when null), less `insets` on each edge.
void Fill(Widget& w, Insets insets = {}, Widget* target = nullptr);
// A band `thickness` units deep along `edge` of `target` (its parent when null), spanning the
// whole edge less `insets` (the inset of `edge` itself moves the band inwards).
void Dock(Widget& w, Edge edge, float thickness, Insets insets = {}, Widget* target = nullptr);

// --- arranging ---

// Where a run of children sits on an axis with room to spare; Stretch (cross axis only) makes
// each child as wide (Stack) or tall (Row) as the room.
enum class Align { Start, Center, End, Stretch };

// How one child takes part in its container's arrangement (optional).
class LayoutItem : public Component {
public:
    // Share of the room left on the main axis (0: keeps its size). Rows and stacks only.
    float Grow = 0;
    // Placed by hand: the container skips it.
    bool Ignore = false;
    // Cells it spans along a grid's row (with the gaps between them). Grids only.
    int Span = 1;
};

// The common part of Stack, Row and Grid. Placed on an object with a widget (the container).
// Arranging happens in the layout pass, after the container's own anchors and before its
// children's; children should not anchor the axes the container sets.
class LayoutGroup : public Component {
public:
    Insets Padding;
    // Units between neighbours: x between columns, y between rows (Stack and Row use their
    // own axis only).
    Vec2 Spacing;
    // Where the run of children sits along the main axis (Start: top for a stack, left for
    // a row and a grid's first column, top row first).
    Align Main = Align::Start;
    // Where each child sits across it.
    Align Cross = Align::Center;
    // The container's size follows its children on the main axis (and a grid's on both).
    bool FitContent = false;

    // Sets the children's positions (and sizes where Stretch or Grow say so). Called by the
    // layout pass; call it yourself only to read the result before the next frame.
    void Arrange();
    // With FitContent: sets the container's size from ContentSize (the layout pass does this
    // before the container's anchors apply).
    void Fit();
    // The size the children need, padding included.
    virtual Vec2 ContentSize() const = 0;

protected:
    Widget* Container() const;
    // The child widgets taking part, in sibling order.
    std::vector<Widget*> Items() const;
    virtual void Place(Widget& container) = 0;
    static float Grow(const Widget& w);
    // The size of a child, fitted first when it is a container that fits its content.
    static Vec2 SizeOf(Widget& w);
};

// Children from top to bottom.
class Stack : public LayoutGroup {
public:
    Stack() = default;
    explicit Stack(float gap, Insets padding = {}) {
        Spacing = {0, gap};
        Padding = padding;
    }
    Vec2 ContentSize() const override;

protected:
    void Place(Widget& container) override;
};

// Children from left to right.
class Row : public LayoutGroup {
public:
    Row() = default;
    explicit Row(float gap, Insets padding = {}) {
        Spacing = {gap, 0};
        Padding = padding;
    }
    Vec2 ContentSize() const override;

protected:
    void Place(Widget& container) override;
};

// Children in rows of `Columns` cells, left to right, top row first. Each cell is `Cell` units
// (a zero component: the room divided evenly among the cells on that axis); a child takes its
// cell's size when Cross is Stretch, else keeps its own and sits at its cell's centre. A child
// with a LayoutItem Span of n takes n cells of its row (and the gaps between them); one that
// does not fit the rest of a row starts the next.
class Grid : public LayoutGroup {
public:
    int Columns = 1;
    Vec2 Cell;
    Grid() = default;
    Grid(int columns, Vec2 cell, Vec2 spacing, Insets padding = {}) : Columns(columns), Cell(cell) {
        Spacing = spacing;
        Padding = padding;
    }
    Vec2 ContentSize() const override;
    // The cell size used for `container` (Cell, with zero parts filled in).
    Vec2 CellSize(const Widget& container) const;

protected:
    void Place(Widget& container) override;
};

} // namespace weekwise::engine::ui
