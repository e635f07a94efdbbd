// The screen kit: layout helpers, containers, nine-slice panels.
#include "UiTestSupport.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NineSlice.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::ColorNear;
using testing::UiTest;

// Builds bare widgets and runs the layout by itself. Positions are read after Lay, since pins,
// docks and containers do their placing in the layout pass.
class Kit : public UiTest {
protected:
    Widget& Box(Widget& parent, const std::string& name, Vec2 size) {
        auto& w = AddChild<Widget>(parent, name);
        w.SetSize(size);
        return w;
    }
    void Lay() { driver.Ui().Layout(); }
};

TEST_F(Kit, PinKeepsAWidgetAtItsPlaceWhenTheParentResizes) {
    auto& panel = Box(*root, "Panel", {800, 400});
    struct Case {
        Place place;
        Vec2 offset;
        Vec2 center; // for the 800 x 400 panel, then for 400 x 200
        Vec2 centerSmall;
    };
    // Each sum is the panel's edge, then the offset, then half the widget: for TopLeft, -400 + 10
    // + 50 = -340 and 200 - 10 - 25 = 165. Offsets are plain x right and y up, so Right needs -20
    // to move inwards and TopLeft needs -10 to move down.
    const Case cases[] = {
        {Place::TopLeft, {10, -10}, {-400 + 10 + 50, 200 - 10 - 25}, {-200 + 60, 100 - 35}},
        {Place::Top, {0, 0}, {0, 175}, {0, 75}},
        {Place::Right, {-20, 5}, {400 - 20 - 50, 5}, {200 - 70, 5}},
        {Place::Center, {30, 40}, {30, 40}, {30, 40}},
        {Place::BottomRight, {0, 0}, {350, -175}, {150, -75}},
    };
    for (const Case& c : cases) {
        // The round before left the panel at 400 x 200.
        panel.SetSize(800, 400);
        auto& w = Box(panel, "Pinned", {100, 50});
        Pin(w, c.place, c.offset);
        Lay();
        EXPECT_EQ(w.WorldCenter(), c.center) << static_cast<int>(c.place);
        panel.SetSize(400, 200);
        Lay();
        EXPECT_EQ(w.WorldCenter(), c.centerSmall) << static_cast<int>(c.place);
        EXPECT_EQ(w.Size(), (Vec2{100, 50}));
        w.gameObject().Destroy();
        // The frame lets the destruction take effect, so the next round's widget is the only one
        // in the panel.
        engine().RunFrames(1);
    }
}

TEST_F(Kit, FillAndDockFollowTheirTargetsEdges) {
    auto& panel = Box(*root, "Panel", {600, 400});
    auto& inner = Box(panel, "Inner", {});
    // The insets run left, right, bottom, top. The panel spans -300 to 300 and -200 to 200, so the
    // result is -300 + 10, -200 + 30, 300 - 20 and 200 - 40.
    Fill(inner, {10, 20, 30, 40});
    auto& bar = Box(panel, "Bar", {});
    // The inset is taken off first and the thickness measured from there: the top is 200 - 8 = 192
    // and the bottom 192 - 80 = 112.
    Dock(bar, Edge::Top, 80, Insets::All(8));
    auto& side = Box(panel, "Side", {});
    Dock(side, Edge::Left, 50);
    Lay();
    EXPECT_EQ(inner.WorldRect(), (Rect{-290, -170, 280, 160}));
    EXPECT_EQ(bar.WorldRect(), (Rect{-292, 112, 292, 192}));
    EXPECT_EQ(side.WorldRect(), (Rect{-300, -200, -250, 200}));
}

TEST_F(Kit, AStackPlacesChildrenTopDownWithGapsPaddingAndGrowth) {
    auto& column = Box(*root, "Column", {300, 500});
    auto& stack = column.gameObject().AddComponent<Stack>(10.f, Insets::All(20));
    auto& a = Box(column, "A", {100, 50});
    auto& b = Box(column, "B", {200, 80});
    auto& hidden = Box(column, "Hidden", {50, 50});
    hidden.gameObject().SetActive(false);
    auto& c = Box(column, "C", {100, 40});
    Lay();
    EXPECT_EQ(a.WorldCenter(), (Vec2{0, 250 - 20 - 25}));
    EXPECT_EQ(b.WorldCenter(), (Vec2{0, 250 - 20 - 50 - 10 - 40}));
    // C follows B after a single gap, so the inactive child takes up neither room nor a gap of its
    // own.
    EXPECT_EQ(c.WorldCenter(), (Vec2{0, 250 - 20 - 50 - 10 - 80 - 10 - 20}));

    stack.Cross = Align::Stretch;
    stack.Main = Align::End;
    Lay();
    // Stretch overrides the box's own width of 100 with the column's 300 less 20 of padding on
    // either side.
    EXPECT_EQ(a.Width(), 260);
    EXPECT_EQ(c.WorldRect().yMin, -250 + 20) << "the run sits on the bottom padding";

    b.gameObject().AddComponent<LayoutItem>().Grow = 1;
    Lay();
    // B takes what the others and the gaps leave: 460 - 50 - 40 - 20.
    EXPECT_EQ(b.Height(), 350);
    // With B grown, the run fills the column from padding to padding, so Main has no spare room
    // left to distribute.
    EXPECT_EQ(c.WorldRect().yMin, -230);
    EXPECT_EQ(a.WorldRect().yMax, 230);
}

TEST_F(Kit, ARowThatFitsItsContentIsPinnedAtItsFittedSize) {
    // The width of 10 is only a starting value: FitContent replaces it with 12 + 360 + 32 + 12 =
    // 416. The height stays 60 although the boxes are 40 high, so fitting works along the row
    // only.
    auto& row = Box(*root, "Buttons", {10, 60});
    auto& r = row.gameObject().AddComponent<Row>(16.f, Insets::Symmetric(12, 0));
    r.FitContent = true;
    r.Cross = Align::Start;
    for (const char* n : {"Ok", "Cancel", "Help"})
        Box(row, n, {120, 40});
    // The pin must work from the fitted width. The right edge is at 936, so a width of 416 puts
    // the left edge at 520 and Ok, after the padding, at 532.
    Pin(row, Place::BottomRight, {-24, 24}, root);
    Lay();
    EXPECT_EQ(row.Width(), 12 + 120 * 3 + 16 * 2 + 12);
    EXPECT_EQ(row.WorldRect().xMax, 960 - 24);
    auto* ok = row.gameObject().Child("Ok")->GetComponent<Widget>();
    EXPECT_EQ(ok->WorldRect().xMin, 960 - 24 - row.Width() + 12);
    EXPECT_EQ(ok->WorldRect().yMax, -540 + 24 + 60) << "Cross Start: the top of a row";
}

TEST_F(Kit, AGridFillsRowsOfCellsAndDividesTheRoomWhenACellIsOpen) {
    auto& cards = Box(*root, "Cards", {1000, 620});
    // A cell width of 0 leaves the width open, so the three columns share what padding and gaps
    // leave over. The height of 300 is fixed.
    auto& grid = cards.gameObject().AddComponent<Grid>(3, Vec2{0, 300}, Vec2{20, 20},
                                                      Insets::All(10));
    grid.Cross = Align::Stretch;
    std::vector<Widget*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&Box(cards, "Card" + std::to_string(i), {1, 1}));
    Lay();
    // 20 is the padding on both sides and 40 the two gaps between three columns, which gives about
    // 313.3 for each.
    const float w = (1000 - 20 - 40) / 3.f;
    EXPECT_FLOAT_EQ(cells[0]->Width(), w);
    EXPECT_EQ(cells[0]->WorldRect().xMin, -490);
    EXPECT_EQ(cells[0]->WorldRect().yMax, 300);
    EXPECT_FLOAT_EQ(cells[2]->WorldRect().xMax, 490);
    EXPECT_FLOAT_EQ(cells[4]->WorldRect().xMin, -490 + w + 20) << "second row, second column";
    EXPECT_EQ(cells[4]->WorldRect().yMax, 300 - 300 - 20);

    // A card spanning two columns: the next one that does not fit starts a new row.
    cells[1]->gameObject().AddComponent<LayoutItem>().Span = 2;
    cells[2]->gameObject().AddComponent<LayoutItem>().Span = 2;
    // The spans push the cards into three rows: card 0 with card 1, card 2 with card 3, then card
    // 4. At a height of 300 these would need 940 units with their gaps, and the padded area has
    // 600; at 150 they need 490.
    grid.Cell.y = 150;
    Lay();
    EXPECT_FLOAT_EQ(cells[1]->Width(), 2 * w + 20);
    EXPECT_FLOAT_EQ(cells[1]->WorldRect().xMax, 490);
    EXPECT_FLOAT_EQ(cells[2]->WorldRect().xMin, -490) << "no room left in the first row";
    EXPECT_EQ(cells[2]->WorldRect().yMax, 300 - 170);
    // Card 3 takes the one column that card 2 leaves free in the second row, after two cells and
    // two gaps.
    EXPECT_FLOAT_EQ(cells[3]->WorldRect().xMin, -490 + 2 * w + 40);
}

class NineSlices : public UiTest {
protected:
    void SetUp() override {
        // The path is built from the source folder, so the picture is found whatever the working
        // directory is.
        panel = &AddChild<NineSlice>(*root, "Panel",
                                     (weekwise::testing::SourceDir() /
                                      "tests/engine/render/fixtures/slices.svg")
                                         .string(),
                                     Insets::All(20));
    }
    Color At(Vec2 p) { return driver.PixelAt(p); }
    NineSlice* panel = nullptr;
};

TEST_F(NineSlices, CornersKeepTheirSizeAtEverySize) {
    constexpr Color Red{1, 0, 0, 1}, Green{0, 1, 0, 1}, Blue{0, 0, 1, 1};
    for (Vec2 size : {Vec2{60, 60}, Vec2{200, 100}, Vec2{600, 300}, Vec2{1200, 700}}) {
        panel->SetSize(size);
        driver.RunFrames(1);
        const Rect r = panel->WorldRect();
        const std::string at = std::to_string(size.x) + " x " + std::to_string(size.y);
        // Inside each corner, 20 units square; just past it the edge begins.
        EXPECT_TRUE(ColorNear(At({r.xMin + 16, r.yMax - 16}), Red)) << at;
        EXPECT_TRUE(ColorNear(At({r.xMax - 16, r.yMin + 16}), Red)) << at;
        // The samples lie on both sides of the corner's limit at 20 units: 16 must still be corner
        // and 24 already edge. A corner that scaled with the panel would miss one or the other.
        EXPECT_TRUE(ColorNear(At({r.xMin + 24, r.yMax - 10}), Green)) << at;
        EXPECT_TRUE(ColorNear(At({r.xMax - 10, r.yMin + 24}), Green)) << at;
        EXPECT_TRUE(ColorNear(At({r.xMax - 24, r.yMax - 10}), Green)) << at;
        EXPECT_TRUE(ColorNear(At(r.Center()), Blue)) << at;
    }
}

TEST_F(NineSlices, ASmallerPanelShrinksItsCornersAndAMissingPictureShowsThePlaceholder) {
    constexpr Color Red{1, 0, 0, 1}, Magenta{1, 0, 1, 1};
    // Two corners along a side need 40 units and have 20, so each shrinks to 10. The points
    // sampled are the middles of the top left and bottom right corners.
    panel->SetSize(20, 20);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At({-5, 5}), Red)) << "four corners of 10 units fill it";
    EXPECT_TRUE(ColorNear(At({5, -5}), Red));
    // Enlarged so that the point sampled below lies inside: the panel now reaches 50 units each
    // way, where the smaller one reached 10.
    panel->SetSize(100, 100);
    panel->SetPicture("NoSuchPanel");
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At({20, 30}), Magenta));
}

} // namespace
} // namespace weekwise::engine::ui
