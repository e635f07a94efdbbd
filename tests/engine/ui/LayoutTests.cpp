/*
 * Checks where widgets end up on the screen and how much work it takes to put them there. The
 * tests build small trees of panels, let anchors and stacks settle by running frames or one layout
 * pass, and compare the result with worked coordinates. Plain offsets, scales and alphas can be
 * read at once, while anchored and stacked places are right only after a layout. World coordinates
 * start at the centre of the canvas, with y going up. Several tests also read how many widgets the
 * last pass laid out, to show that a settled screen costs nothing and a change is not missed.
 */
#include "UiTestSupport.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Layout.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

class Layout : public UiTest {};

TEST_F(Layout, AlphaMultipliesDownTheTreeAndObjectsWithoutWidgetsPassItOn) {
    auto& outer = Panel("Outer", root, {100, 100}, {}, Color::White());
    outer.SetAlpha(0.5f);
    auto& plain = GameObject::Create("Plain", &outer.gameObject());
    auto& inner = GameObject::Create("Inner", &plain).AddComponent<Widget>();
    inner.SetAlpha(0.5f);
    // The factors are 0.5 from Outer and 0.5 from Inner. Plain has no widget and adds no factor,
    // but it must not cut the chain either.
    EXPECT_FLOAT_EQ(inner.FinalAlpha(), 0.25f);
    root->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(inner.FinalAlpha(), 0.125f);
    outer.SetAlpha(0);
    EXPECT_FALSE(inner.Visible());
}

TEST_F(Layout, PositionsAreOffsetsFromTheParentCentreScaledByTheParent) {
    auto& parent = Panel("Parent", root, {200, 200}, {100, -50}, Color::White());
    parent.SetScale({2, 0.5f});
    auto& child = Panel("Child", &parent, {40, 40}, {10, 20}, Color::White());
    // The child's offset is scaled by the parent: x is 100 + 10 * 2 = 120 and y is -50 + 20 * 0.5
    // = -40.
    EXPECT_EQ(child.WorldCenter(), (Vec2{120, -40}));
    // The size is scaled as well, from 40 by 40 to 80 by 20, which gives 40 and 10 units to either
    // side of the centre.
    EXPECT_EQ(child.WorldRect(), (Rect{80, -50, 160, -30}));
    EXPECT_EQ(child.WorldToLocal({120, -40}), (Vec2{0, 0}));
}

TEST_F(Layout, AWidgetIsPlacedByTheWidgetAboveItAsTheTreeChanges) {
    auto& a = Panel("A", root, {200, 200}, {100, 0}, Color::White());
    auto& b = Panel("B", root, {200, 200}, {-300, 0}, Color::White());
    auto& plain = GameObject::Create("Plain", &a.gameObject());
    auto& child = Panel("Child", nullptr, {10, 10}, {5, 5}, Color::White());
    // A change of parent keeps the offset, not the place on the screen: the child's (5, 5) now
    // counts from A, so its centre moves to (105, 5).
    child.gameObject().SetParent(&plain);
    EXPECT_EQ(child.ParentWidget(), &a);
    EXPECT_EQ(child.WorldCenter(), (Vec2{105, 5}));
    // A widget given to the object between them places the child from then on.
    auto& middle = plain.AddComponent<Widget>();
    middle.SetPosition({0, 50});
    EXPECT_EQ(child.ParentWidget(), &middle);
    EXPECT_EQ(child.WorldCenter(), (Vec2{105, 55}));
    plain.SetParent(&b.gameObject());
    // The widget between them keeps its own offset when it moves to B, so x is -300 + 0 + 5 and y
    // is 0 + 50 + 5.
    EXPECT_EQ(child.WorldCenter(), (Vec2{-295, 55}));
    child.gameObject().SetParent(nullptr);
    EXPECT_EQ(child.ParentWidget(), nullptr);
    EXPECT_EQ(child.WorldCenter(), (Vec2{5, 5}));
}

TEST_F(Layout, StretchedAnchorsFollowTheTargetAfterAResize) {
    auto& panel = Panel("Panel", root, {800, 400}, {0, 0}, Color::White());
    auto& inset = Panel("Inset", &panel, {10, 10}, {}, Color::White());
    inset.Stretch(&panel, 20);
    driver.RunFrames(1);
    EXPECT_EQ(inset.WorldRect(), (Rect{-380, -180, 380, 180}));

    panel.SetSize(400, 200);
    panel.SetPosition(100, 100);
    // Anchors are worked out during layout, so a frame has to run before the rectangle is read.
    // The panel now spans -100 to 300 and 0 to 200, and a margin of 20 on each side leaves -80 to
    // 280 and 20 to 180.
    driver.RunFrames(1);
    EXPECT_EQ(inset.WorldRect(), (Rect{-80, 20, 280, 180}));
    EXPECT_EQ(inset.Size(), (Vec2{360, 160}));
}

TEST_F(Layout, RelativeAndSingleEdgeAnchorsKeepTheirSizeWhereOnlyOneEdgeIsSet) {
    // A bar whose bottom edge sits 110 units below the canvas top and whose top edge is the top.
    auto& bar = Panel("Bar", root, {50, 50}, {}, Color::White());
    // The first number is a fraction of the target's extent, 0 at the left or bottom and 1 at the
    // right or top; the optional second one is an offset in units. The bar's bottom edge is
    // therefore 540 - 110 = 430.
    bar.SetAnchor(Edge::Left, root, 0);
    bar.SetAnchor(Edge::Right, root, 1);
    bar.SetAnchor(Edge::Top, root, 1);
    bar.SetAnchor(Edge::Bottom, root, 1, -110);
    // A badge tied by its left edge only, a fifth into the bar: its width stays.
    auto& badge = Panel("Badge", &bar, {60, 30}, {}, Color::White());
    badge.SetAnchor(Edge::Left, &bar, 0.2f, 10);
    driver.RunFrames(1);
    EXPECT_EQ(bar.WorldRect(), (Rect{-960, 430, 960, 540}));
    // A fifth of the bar's width of 1920 is 384, counted from its left edge at -960, and the
    // offset of 10 is added.
    EXPECT_FLOAT_EQ(badge.WorldRect().xMin, -960 + 384 + 10);
    EXPECT_FLOAT_EQ(badge.Width(), 60);
    EXPECT_FLOAT_EQ(badge.WorldRect().Center().y,
                    485); // its vertical place is its own: the bar's centre
}

TEST_F(Layout, AnchorsToADestroyedTargetAreDroppedAndTheWidgetStaysPut) {
    auto& target = Panel("Target", root, {400, 400}, {}, Color::White());
    auto& follower = Panel("Follower", root, {10, 10}, {}, Color::White());
    follower.Stretch(&target);
    driver.RunFrames(1);
    target.gameObject().Destroy();
    driver.RunFrames(2);
    EXPECT_FALSE(follower.HasAnchors());
    // The follower keeps the size its last layout gave it; it does not go back to the 10 by 10 it
    // was created with.
    EXPECT_EQ(follower.Size(), (Vec2{400, 400}));
}

// --- laying out only what changed ---

TEST_F(Layout, ASettledScreenIsNotLaidOutAgainAndAChangeRedoesOnlyItsOwnTree) {
    auto& ui = driver.Ui();
    auto& panel = Panel("Panel", root, {800, 400}, {}, Color::White());
    auto& inset = Panel("Inset", &panel, {10, 10}, {}, Color::White());
    inset.Stretch(&panel, 20);
    // It is created without a parent, so it is a tree of its own beside the one under root.
    auto& other = GameObject::Create("Other").AddComponent<Widget>(Vec2{100, 100});
    auto& badge = Panel("Badge", &other, {10, 10}, {}, Color::White());
    Pin(badge, Place::TopRight, {-5, -5});
    driver.RunFrames(2);
    ui.Layout();
    // The count covers the latest pass only and is not a running total, so it can go from 2 back
    // to 0 further down.
    EXPECT_EQ(ui.LaidOut(), 0u);

    panel.SetSize(400, 200);
    ui.Layout();
    EXPECT_EQ(ui.LaidOut(), 2u) << "Panel and Inset; not the root above them nor the other tree";
    EXPECT_EQ(inset.Size(), (Vec2{360, 160}));
    driver.RunFrames(2);
    ui.Layout();
    EXPECT_EQ(ui.LaidOut(), 0u);
    EXPECT_EQ(badge.WorldRect(), (Rect{35, 35, 45, 45}));
}

TEST_F(Layout, ATreeAnchoredToAnotherFollowsItsChanges) {
    auto& ui = driver.Ui();
    auto& panel = Panel("Panel", root, {200, 200}, {}, Color::White());
    auto& other = GameObject::Create("Other").AddComponent<Widget>(Vec2{100, 100});
    auto& badge = Panel("Badge", &other, {10, 10}, {}, Color::White());
    // The badge is a child of Other but is tied to Panel's corner, so its place depends on a tree
    // it does not belong to.
    Pin(badge, Place::TopRight, {}, &panel);
    driver.RunFrames(2);
    EXPECT_EQ(badge.WorldRect(), (Rect{90, 90, 100, 100}));

    panel.SetPosition(-300, 0);
    ui.Layout();
    EXPECT_EQ(badge.WorldRect(), (Rect{-210, 90, -200, 100}));
    // Tied the other way round too, once the anchor moves to the first tree.
    Pin(panel, Place::BottomLeft, {}, &other);
    // Panel now depends on Other, while the badge no longer decides which tree has to come first.
    // Other spans 50 to 150, so Panel, 200 wide and high, starts at its corner and ends at 250,
    // all within one pass.
    other.SetPosition(100, 100);
    ui.Layout();
    EXPECT_EQ(panel.WorldRect(), (Rect{50, 50, 250, 250}));
}

TEST_F(Layout, ChangesMadeWithoutANoticeAreStillLaidOut) {
    auto& ui = driver.Ui();
    // Three rows of 50 from the top of a 400 high stack, 10 apart: the second sits at 115.
    const struct {
        const char* name;
        std::function<void(Stack&, GameObject& first)> change;
        float second; // where the second row sits after the change
    } cases[] = {
        {"a wider gap", [](Stack& s, GameObject&) { s.Spacing.y = 30; }, 95},
        {"the first switched off", [](Stack&, GameObject& f) { f.GetComponent<Widget>()->SetEnabled(false); }, 175},
        {"the first destroyed", [](Stack&, GameObject& f) { f.Destroy(); }, 175},
        {"the first set aside", [](Stack&, GameObject& f) { f.GetComponent<LayoutItem>()->Ignore = true; }, 175},
        {"the stack from the bottom", [](Stack& s, GameObject&) { s.Main = Align::End; }, -115},
    };
    // The second row's centre is 200 - 50 - 30 - 25 = 95 with the wider gap and 200 - 25 = 175
    // when the first row no longer counts. Stacked from the bottom the order stays the same, so C
    // lies lowest and B's centre is -200 + 50 + 10 + 25 = -115.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& list = Panel("List", root, {200, 400}, {}, Color::White());
        auto& stack = list.gameObject().AddComponent<Stack>(10.f);
        std::vector<Widget*> rows;
        for (const char* name : {"A", "B", "C"})
            rows.push_back(&Panel(name, &list, {200, 50}, {}, Color::White()));
        rows[0]->gameObject().AddComponent<LayoutItem>();
        driver.RunFrames(2);
        ui.Layout();
        // The list has to be settled before the change; otherwise work left over from building it
        // could move the row and hide a change that went unnoticed.
        ASSERT_EQ(ui.LaidOut(), 0u);
        ASSERT_EQ(rows[1]->Position().y, 115);

        c.change(stack, rows[0]->gameObject());
        ui.Layout();
        // Only the second row is read here, since one of the cases has destroyed the first.
        EXPECT_EQ(rows[1]->Position().y, c.second);
        // The rounds share one root, so a finished list is switched off before the next one is
        // built.
        list.gameObject().SetActive(false);
    }
}

TEST_F(Layout, AddDepthToTreeRaisesEveryWidgetBelow) {
    auto& window = Panel("Window", root, {10, 10}, {}, Color::White(), 2);
    auto& title = Panel("Title", &window, {10, 10}, {}, Color::White(), 3);
    // The amount is added to each depth and does not replace it, so the title stays one above its
    // window. The window itself is raised too, but not the root above it.
    window.AddDepthToTree(15);
    EXPECT_EQ(window.Depth(), 17);
    EXPECT_EQ(title.Depth(), 18);
    EXPECT_EQ(root->Depth(), 0);
}

TEST_F(Layout, TheMeterFillSpansItsValueInsideTheBorderAtAnyBackWidth) {
    auto& back = Panel("Meter", root, {412, 40}, {0, 0}, Color::White());
    auto& meter = back.gameObject().AddComponent<HorizontalMeter>();
    const struct {
        float back, value, fillWidth;
    } cases[] = {{412, 0, 0}, {412, 0.5f, 200}, {412, 1, 400}, {812, 0.25f, 200}, {812, 2, 800}};
    // The border takes 6 units on each side, so a back of 412 leaves 400 for the fill, and half of
    // that is 200. A value of 2 is held at the full 800 of the wider back. The fill grows from the
    // left, so its left edge does not depend on the value.
    for (const auto& c : cases) {
        back.SetWidth(c.back);
        meter.SetValue(c.value);
        driver.RunFrames(1);
        const Rect fill = meter.Fill()->WorldRect();
        EXPECT_FLOAT_EQ(fill.Width(), c.fillWidth) << c.back << " " << c.value;
        EXPECT_FLOAT_EQ(fill.xMin, -c.back / 2 + 6);
        EXPECT_FLOAT_EQ(fill.Height(), 28);
    }
}

} // namespace
} // namespace weekwise::engine::ui
