/*
 * Turns placement requests into anchors or positions. Pin, Fill and Dock replace a widget's
 * anchors with ones tied to a target rectangle. The groups work in two steps: Fit measures the
 * children through ContentSize and resizes the container, while Arrange hands the container to
 * Place, which sums up the room taken, asks PlanRun for the starting point and the share of
 * growing children, then walks the children setting positions. SizeOf joins the steps by fitting
 * nested groups before their size is read. No arrangement is stored between calls: the children
 * are gathered anew whenever they are needed.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cassert>

namespace weekwise::engine::ui {

namespace {

// A null target means the parent, so the widget must already have one by then; the assert checks
// this only in builds without NDEBUG.
Widget& TargetOr(Widget& w, Widget* target) {
    if (target)
        return *target;
    Widget* parent = w.ParentWidget();
    assert(parent && "anchoring to the parent needs a parent widget");
    return *parent;
}

// 0, 0.5 or 1 of the target's extent on each axis for a place.
Vec2 Fraction(Place place) {
    // Relies on the order of Place, three per row from the top: TopRight is 2, so column 2 and row
    // 0 give {1, 1}; Bottom is 7, so column 1 and row 2 give {0.5, 0}. The vertical part is turned
    // over because y points up.
    const int i = static_cast<int>(place);
    const float x[3] = {0, 0.5f, 1};
    return {x[i % 3], 1 - x[i / 3]};
}

// One run of children along an axis: where the first one starts and how much room is
// handed to growing children.
struct Run {
    float start = 0;
    float extra = 0; // per unit of Grow
};

// Growing children use up all the spare room, so the alignment counts only when nothing grows or
// nothing is spare. With room 300, used 120 and a grow total of 3, a unit of Grow is worth 60.
// When the children need more than the room, spare is negative: Center spills equally at both
// ends, End spills past the start, and growing children get 0.
Run PlanRun(Align align, float room, float used, float grow) {
    const float spare = room - used;
    if (grow > 0 && spare > 0)
        return {0, spare / grow};
    switch (align) {
    case Align::Center:
        return {spare / 2, 0};
    case Align::End:
        return {spare, 0};
    default:
        return {0, 0};
    }
}

// The centre of a child of extent `size` across a room from `lo` to `hi`.
float CrossCenter(Align align, float lo, float hi, float size) {
    switch (align) {
    case Align::Start:
        return lo + size / 2;
    case Align::End:
        // Stretch falls to the default: the child is as large as the room by then, so its centre
        // is the room's.
        return hi - size / 2;
    default:
        return (lo + hi) / 2;
    }
}

} // namespace

// --- anchoring ---

void Pin(Widget& w, Place place, Vec2 offset, Widget* target) {
    Widget& t = TargetOr(w, target);
    const Vec2 f = Fraction(place);
    // Old anchors go first, so that calling Pin, Fill or Dock again replaces the earlier placement
    // instead of adding to it.
    w.ClearAnchors();
    // Comparing floats exactly is fine here, since Fraction returns only the literals 0, 0.5 and
    // 1.
    if (f.x == 0)
        w.SetAnchor(Edge::Left, &t, 0, offset.x);
    else if (f.x == 1)
        w.SetAnchor(Edge::Right, &t, 1, offset.x);
    else
        w.SetCenterAnchor(Axis::Horizontal, &t, 0.5f, offset.x);
    if (f.y == 0)
        w.SetAnchor(Edge::Bottom, &t, 0, offset.y);
    else if (f.y == 1)
        w.SetAnchor(Edge::Top, &t, 1, offset.y);
    else
        w.SetCenterAnchor(Axis::Vertical, &t, 0.5f, offset.y);
}

void Fill(Widget& w, Insets insets, Widget* target) {
    Widget& t = TargetOr(w, target);
    w.ClearAnchors();
    w.SetAnchor(Edge::Left, &t, 0, insets.left);
    // Offsets run right and up, so the right and top insets are negated to point inwards.
    w.SetAnchor(Edge::Right, &t, 1, -insets.right);
    w.SetAnchor(Edge::Bottom, &t, 0, insets.bottom);
    w.SetAnchor(Edge::Top, &t, 1, -insets.top);
}

void Dock(Widget& w, Edge edge, float thickness, Insets insets, Widget* target) {
    Widget& t = TargetOr(w, target);
    w.ClearAnchors();
    const bool horizontalBand = edge == Edge::Top || edge == Edge::Bottom;
    if (horizontalBand) {
        w.SetAnchor(Edge::Left, &t, 0, insets.left);
        w.SetAnchor(Edge::Right, &t, 1, -insets.right);
        // Both long edges of the band hang on the same target edge, which keeps the thickness
        // constant when the target is resized. For Top with an inset of 10 and a thickness of 100,
        // the band's top sits at -10 and its bottom at -110 from the target's top.
        const float in = edge == Edge::Top ? -insets.top : insets.bottom;
        const float rel = edge == Edge::Top ? 1.f : 0.f;
        const float sign = edge == Edge::Top ? -1.f : 1.f;
        w.SetAnchor(edge, &t, rel, in);
        w.SetAnchor(edge == Edge::Top ? Edge::Bottom : Edge::Top, &t, rel, in + sign * thickness);
    } else {
        w.SetAnchor(Edge::Bottom, &t, 0, insets.bottom);
        w.SetAnchor(Edge::Top, &t, 1, -insets.top);
        const float in = edge == Edge::Right ? -insets.right : insets.left;
        const float rel = edge == Edge::Right ? 1.f : 0.f;
        const float sign = edge == Edge::Right ? -1.f : 1.f;
        w.SetAnchor(edge, &t, rel, in);
        w.SetAnchor(edge == Edge::Right ? Edge::Left : Edge::Right, &t, rel, in + sign * thickness);
    }
}

// --- arranging ---

Widget* LayoutGroup::Container() const {
    return gameObject().GetComponent<Widget>();
}

// A skipped child takes no room and adds no gap, because callers count gaps from the size of this
// list.
std::vector<Widget*> LayoutGroup::Items() const {
    std::vector<Widget*> items;
    for (const auto& child : gameObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed())
            continue;
        auto* w = child->GetComponent<Widget>();
        if (!w || !w->Enabled())
            continue;
        if (auto* item = child->GetComponent<LayoutItem>(); item && item->Ignore)
            continue;
        items.push_back(w);
    }
    return items;
}

// A negative Grow counts as 0, which keeps the total that PlanRun divides by from being cancelled
// out.
float LayoutGroup::Grow(const Widget& w) {
    auto* item = w.gameObject().GetComponent<LayoutItem>();
    return item ? std::max(0.f, item->Grow) : 0;
}

// Not a plain getter: fitting a nested group may resize it, and that group's ContentSize comes
// back here for its own children, so sizes settle from the innermost container outwards.
Vec2 LayoutGroup::SizeOf(Widget& w) {
    if (auto* g = w.gameObject().GetComponent<LayoutGroup>(); g && g->Enabled())
        g->Fit();
    return w.Size();
}

void LayoutGroup::Fit() {
    Widget* c = Container();
    if (!FitContent || !c)
        return;
    const Vec2 need = ContentSize();
    // A stack sets only its height and a row only its width, leaving the other axis to anchors or
    // to the caller. Other groups, such as Grid, set both.
    if (dynamic_cast<Stack*>(this))
        c->SetHeight(need.y);
    else if (dynamic_cast<Row*>(this))
        c->SetWidth(need.x);
    else
        c->SetSize(need);
}

void LayoutGroup::Arrange() {
    if (Widget* c = Container())
        Place(*c);
}

// --- Stack ---

Vec2 Stack::ContentSize() const {
    float w = 0, h = 0;
    const auto items = Items();
    for (Widget* item : items) {
        const Vec2 s = SizeOf(*item);
        w = std::max(w, s.x);
        h += s.y;
    }
    if (items.size() > 1)
        h += Spacing.y * static_cast<float>(items.size() - 1);
    return {w + Padding.Horizontal(), h + Padding.Vertical()};
}

// Positions are relative to the container's centre, as the inner rectangle is built around the
// origin. With an inner height of 300, a gap of 20, a fixed child of 100 and one with Grow 1, used
// is 120 and extra 180. The first is centred at 150 - 50 = 100, the second at 30 - 90 = -60,
// ending exactly at -150.
void Stack::Place(Widget& container) {
    const Rect inner = Padding.Shrink(Rect::FromCenter({}, container.Size()));
    const auto items = Items();
    float used = 0, grow = 0;
    for (Widget* item : items) {
        // A growing child starts from nothing and takes its share of what is left.
        used += Grow(*item) > 0 ? 0 : SizeOf(*item).y;
        grow += Grow(*item);
    }
    if (items.size() > 1)
        used += Spacing.y * static_cast<float>(items.size() - 1);
    const Run run = PlanRun(Main, inner.Height(), used, grow);
    float top = inner.yMax - run.start;
    for (Widget* item : items) {
        if (Cross == Align::Stretch)
            item->SetWidth(inner.Width());
        const float h = Grow(*item) > 0 ? Grow(*item) * run.extra : item->Height();
        item->SetHeight(h);
        item->SetPosition(CrossCenter(Cross, inner.xMin, inner.xMax, item->Width()), top - h / 2);
        top -= h + Spacing.y;
    }
}

// --- Row ---

Vec2 Row::ContentSize() const {
    float w = 0, h = 0;
    const auto items = Items();
    for (Widget* item : items) {
        const Vec2 s = SizeOf(*item);
        w += s.x;
        h = std::max(h, s.y);
    }
    if (items.size() > 1)
        w += Spacing.x * static_cast<float>(items.size() - 1);
    return {w + Padding.Horizontal(), h + Padding.Vertical()};
}

// The same walk as Stack's, along x. With an inner width of 300, a gap of 20, children 60 and 100
// wide and Main at End, used is 180 and left starts at -150 + 120 = -30, so the centres are 0 and
// 100 and the last child ends at 150.
void Row::Place(Widget& container) {
    const Rect inner = Padding.Shrink(Rect::FromCenter({}, container.Size()));
    const auto items = Items();
    float used = 0, grow = 0;
    for (Widget* item : items) {
        // A growing child starts from nothing and takes its share of what is left.
        used += Grow(*item) > 0 ? 0 : SizeOf(*item).x;
        grow += Grow(*item);
    }
    if (items.size() > 1)
        used += Spacing.x * static_cast<float>(items.size() - 1);
    const Run run = PlanRun(Main, inner.Width(), used, grow);
    float left = inner.xMin + run.start;
    for (Widget* item : items) {
        if (Cross == Align::Stretch)
            item->SetHeight(inner.Height());
        const float w = Grow(*item) > 0 ? Grow(*item) * run.extra : item->Width();
        item->SetWidth(w);
        // Start is the top: y points up, so the room runs from yMax down.
        item->SetPosition(left + w / 2,
                          -CrossCenter(Cross, -inner.yMax, -inner.yMin, item->Height()));
        left += w + Spacing.x;
    }
}

// --- Grid ---

namespace {
// Needs columns of at least 1, or the clamp's bounds would cross; callers pass std::max(1,
// Columns).
int SpanOf(const Widget& w, int columns) {
    auto* item = w.gameObject().GetComponent<LayoutItem>();
    return std::clamp(item ? item->Span : 1, 1, columns);
}
// The cell (column, row) where each item starts, with spans filling rows.
std::vector<std::pair<int, int>> Cells(const std::vector<Widget*>& items, int columns) {
    std::vector<std::pair<int, int>> cells;
    int c = 0, r = 0;
    for (Widget* item : items) {
        const int span = SpanOf(*item, columns);
        // With 3 columns, spans of 2, 2 and 1 start at (0, 0), (0, 1) and (2, 1). A span is never
        // wider than a row, so this cannot trigger at column 0 and leave an empty row.
        if (c + span > columns) {
            c = 0;
            ++r;
        }
        cells.emplace_back(c, r);
        c += span;
    }
    return cells;
}
// Rows only ever increase along the list, so the last item is in the bottom row.
int RowsOf(const std::vector<std::pair<int, int>>& cells) {
    return cells.empty() ? 0 : cells.back().second + 1;
}
} // namespace

Vec2 Grid::CellSize(const Widget& container) const {
    const int columns = std::max(1, Columns);
    // At least one row, so that an empty grid does not divide by zero below.
    const int rows = std::max(1, RowsOf(Cells(Items(), columns)));
    const Vec2 room = container.Size() - Vec2{Padding.Horizontal(), Padding.Vertical()};
    Vec2 cell = Cell;
    if (cell.x <= 0)
        cell.x = (room.x - Spacing.x * (columns - 1)) / static_cast<float>(columns);
    if (cell.y <= 0)
        cell.y = (room.y - Spacing.y * (rows - 1)) / static_cast<float>(rows);
    return cell;
}

Vec2 Grid::ContentSize() const {
    const int columns = std::max(1, Columns);
    const auto items = Items();
    const auto cells = Cells(items, columns);
    const int rows = RowsOf(cells);
    // Columns actually reached, which can be fewer than Columns: two single cells in a grid of
    // four measure as two.
    int used = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        used = std::max(used, cells[i].first + SpanOf(*items[i], columns));
    Vec2 cell = Cell;
    for (Widget* item : items) {
        const Vec2 s = SizeOf(*item);
        // An unset cell width becomes the widest need per column: a child 210 wide spanning 2 asks
        // for 105.
        if (Cell.x <= 0)
            cell.x = std::max(cell.x, s.x / static_cast<float>(SpanOf(*item, columns)));
        if (Cell.y <= 0)
            cell.y = std::max(cell.y, s.y);
    }
    const float w = used * cell.x + std::max(0, used - 1) * Spacing.x;
    const float h = rows * cell.y + std::max(0, rows - 1) * Spacing.y;
    return {w + Padding.Horizontal(), h + Padding.Vertical()};
}

void Grid::Place(Widget& container) {
    const Rect inner = Padding.Shrink(Rect::FromCenter({}, container.Size()));
    const int columns = std::max(1, Columns);
    const Vec2 cell = CellSize(container);
    const auto items = Items();
    const auto cells = Cells(items, columns);
    const int rows = RowsOf(cells);
    int used = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        used = std::max(used, cells[i].first + SpanOf(*items[i], columns));
    const float blockW = used * cell.x + std::max(0, used - 1) * Spacing.x;
    const float blockH = rows * cell.y + std::max(0, rows - 1) * Spacing.y;
    // Main aligns the whole block on both axes; growth is passed as 0, so only the start of each
    // run matters.
    const Run across = PlanRun(Main, inner.Width(), blockW, 0);
    const Run down = PlanRun(Main, inner.Height(), blockH, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Widget* item = items[i];
        const auto [c, r] = cells[i];
        const int span = SpanOf(*item, columns);
        const Vec2 size{span * cell.x + (span - 1) * Spacing.x, cell.y};
        const float x0 = inner.xMin + across.start + c * (cell.x + Spacing.x);
        const float y1 = inner.yMax - down.start - r * (cell.y + Spacing.y);
        if (Cross == Align::Stretch)
            item->SetSize(size);
        item->SetPosition(x0 + size.x / 2, y1 - size.y / 2);
    }
}

} // namespace weekwise::engine::ui
