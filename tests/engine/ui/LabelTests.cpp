/*
 * Builds labels under the fixture's root and checks the lines, widths and font size that Lines()
 * reports for wrapping, for each overflow mode and for text beyond ASCII. Make sets the text, the
 * box and the font size; a test may then change a mode, and it calls Lines() again after each
 * later change to see the new layout. No frame is run, since the layout is worked out when it is
 * asked for.
 */
#include "UiTestSupport.h"
#include "engine/render/Painter.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

class Labels : public UiTest {
protected:
    Label& Make(const std::string& text, Vec2 size, float fontSize = 40) {
        auto& l = GameObject::Create("Label", &root->gameObject()).AddComponent<Label>(text);
        l.SetSize(size);
        l.SetFontSize(fontSize);
        return l;
    }
    // Measures at the size the layout settled on, which may be below the requested one, so the
    // result compares directly with the layout's widths.
    float Width(const Label& l, const std::string& text) {
        return driver.Ui().Text()->Width(l.Font(), l.Lines().fontSize, text);
    }
};

TEST_F(Labels, WrappingBreaksBetweenWordsWithinTheWidth) {
    auto& l = Make("Go to work on time and keep your job", {300, 1000});
    const auto& layout = l.Lines();
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        EXPECT_LE(layout.widths[i], 300.5f) << layout.lines[i];
        EXPECT_EQ(layout.lines[i].front() == ' ' || layout.lines[i].back() == ' ', false);
        // One blank goes back in per break, so the joined text equals the original only if each
        // break used up exactly one blank and no other character was lost or moved.
        joined += (i ? " " : "") + layout.lines[i];
        // Greedy: the next line's first word would not have fitted on this one.
        if (i + 1 < layout.lines.size()) {
            // For a line of a single word find() gives npos, and substr then takes the whole line.
            const std::string next = layout.lines[i + 1].substr(0, layout.lines[i + 1].find(' '));
            EXPECT_GT(Width(l, layout.lines[i] + " " + next), 300.f);
        }
    }
    EXPECT_EQ(joined, l.Text());
    // The box is 1000 high, so nothing has to shrink and the requested size stays.
    EXPECT_FLOAT_EQ(layout.fontSize, 40);
}

TEST_F(Labels, NewlinesAlwaysBreakAndAWordWiderThanTheLineIsSplit) {
    auto& l = Make("A\nSupercalifragilistic", {200, 1000});
    // Without this the label would shrink, as the shrink test below shows for a label with no mode
    // set, and the long word would stay whole.
    l.SetOverflow(Overflow::Overflow);
    const auto& layout = l.Lines();
    ASSERT_GE(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0], "A");
    std::string rest;
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        EXPECT_LE(layout.widths[i], 200.5f);
        // The pieces are joined with nothing between them: a split inside a word adds no hyphen
        // and drops no character.
        rest += layout.lines[i];
    }
    EXPECT_EQ(rest, "Supercalifragilistic");

    // Shrinking keeps the word whole at a smaller size when it can.
    l.SetOverflow(Overflow::Shrink);
    EXPECT_EQ(l.Lines().lines, (std::vector<std::string>{"A", "Supercalifragilistic"}));
    EXPECT_LT(l.Lines().fontSize, 40);
    EXPECT_LE(l.Lines().widths[1], 200.5f);
}

TEST_F(Labels, WithoutWrappingAParagraphIsOneLine) {
    auto& l = Make("Go to work on time and keep your job", {300, 100});
    l.SetWrap(false);
    // Clip keeps the size at 40, so the one line may run past the 300 width.
    l.SetOverflow(Overflow::Clip);
    EXPECT_EQ(l.Lines().lines.size(), 1u);
    EXPECT_GT(l.Lines().widths[0], 300.f);
}

TEST_F(Labels, ShrinkStepsTheSizeDownUntilTheTextFitsButNotBelowTheMinimum) {
    auto& l = Make("Professionalism and Well-Being", {300, 60}, 48);
    const auto& shrunk = l.Lines();
    EXPECT_LT(shrunk.fontSize, 48);
    EXPECT_LE(shrunk.textSize.x, 300.5f);
    EXPECT_LE(shrunk.textSize.y, 60.5f);

    // The text needs less than 40 to fit the box, so the minimum wins and the text may now stick
    // out.
    l.SetMinFontSize(40);
    EXPECT_FLOAT_EQ(l.Lines().fontSize, 40);
    // Text that fits keeps its size; a wider label takes the text back up.
    l.SetSize(1200, 80);
    // The requested 48 is kept apart from the shrunk size, so the label can return to it.
    EXPECT_FLOAT_EQ(l.Lines().fontSize, 48);
}

TEST_F(Labels, UnicodeTextIsMeasuredAndSplitOnCharacterBoundaries) {
    auto& l = Make("Café déjà vu ÄÖÜ — 25 °C", {90, 1000}, 30);
    // A UTF-8 continuation byte has the form 10xxxxxx. If a line ended inside "é" (C3 A9), the
    // next one would begin with A9, and A9 & C0 is 80. A cut character always leaves such a byte
    // at the start of the following line, so checking the first byte of each line is enough.
    for (const auto& line : l.Lines().lines)
        for (std::size_t i = 0; i < line.size(); ++i)
            if (i == 0)
                EXPECT_NE(static_cast<unsigned char>(line[i]) & 0xC0, 0x80) << line;
}

} // namespace
} // namespace weekwise::engine::ui
