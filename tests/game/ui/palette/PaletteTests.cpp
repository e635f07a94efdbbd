/*
 * Checks the interface's colour helpers against plain channel values. Colour codes are parsed from
 * text, named uses are looked up, and two functions shift the brightness of a colour. Computed
 * colours go through ExpectColor with a small tolerance, while looked-up ones are compared
 * exactly. Malformed codes are no error but give transparent black.
 */
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"

#include <gtest/gtest.h>

using namespace weekwise;
using namespace weekwise::ui;
using engine::Color;

namespace {

// Divisions by 255 and trips through HSV round, so equal colours can differ in their last bits.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(StringToColor, ReadsHtmlCodesAndGivesTransparentBlackOtherwise) {
    // A short form doubles each digit: #f80 reads as ff, 88, 00, and hexadecimal 88 is 136. Four
    // or eight digits carry alpha last; otherwise alpha is 1. The code needs its # and 3, 4, 6 or
    // 8 hex digits, and one bad character or blank spoils all of it, not just one channel.
    struct Case {
        const char* code;
        Color color;
    } cases[] = {
        {"#b4b4b4", {180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1}},
        {"#ff8500", {1, 133 / 255.0f, 0, 1}},
        {"#FFD09E", {1, 208 / 255.0f, 158 / 255.0f, 1}},
        {"#000000", {0, 0, 0, 1}},
        {"", Color::Clear()},
        {"b4b4b4", Color::Clear()},
        {"#b4b4b", Color::Clear()},
        {"#gg0000", Color::Clear()},
        {"#12 456", Color::Clear()},
        // The short and the alpha forms, as HTML colour codes have them.
        {"#f80", {1, 136 / 255.0f, 0, 1}},
        {"#F80", {1, 136 / 255.0f, 0, 1}},
        {"#f808", {1, 136 / 255.0f, 0, 136 / 255.0f}},
        {"#b4b4b4b4", {180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 180 / 255.0f}},
        {"#ff850000", {1, 133 / 255.0f, 0, 0}},
        {"#", Color::Clear()},
        {"#f8", Color::Clear()},
        {"#ff8500800", Color::Clear()},
        {"#f8g", Color::Clear()},
        {"#ff8500g0", Color::Clear()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ExpectColor(Constants::StringToColor(c.code), c.color);
    }
}

TEST(ColourUses, EachUseNamesItsColour) {
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::CooldownGrey), Constants::ChoiceFrozenGrey);
    ExpectColor(GameColors::ForUse(GameColors::Uses::CooldownGrey),
                Constants::StringToColor("#b4b4b4"));
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::Professionalism),
              GameColors::ForUse(GameColors::Uses::Orange));
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::WellBeing), Constants::PurpleColor);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::ChoiceButton), GameColors::CHOICE_BUTTON);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::WarningOrange), GameColors::WARNING_ORANGE);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::PurpleButtonPressed),
              Constants::PurplePressColor);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::DateBluePressed), Constants::BluePressColor);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::PhoneAndMapBlue), Constants::LightBlueColor);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::GeneralPanelGrey),
              Constants::GeneralPanelGreyColor);
    EXPECT_EQ(GameColors::ForUse(GameColors::Uses::MoneyGreen), Constants::MoneyGreenColor);
    // The cast number 23 has to yield a usable colour, white, rather than fail.
    EXPECT_EQ(GameColors::ForUse(static_cast<GameColors::Uses>(23)), Color::White());
}

TEST(Darken, HalvesTheBrightnessKeepingHueAndSaturation) {
    // Halving the brightness scales the three channels by one factor, so hue and saturation stay.
    // The 0.345 below is half of 0.69.
    const Color dark = GameColors::Darken(GameColors::CONFIRM_GREEN);
    const auto before = engine::ToHsv(GameColors::CONFIRM_GREEN);
    const auto after = engine::ToHsv(dark);
    EXPECT_NEAR(after.h, before.h, 1e-5f);
    EXPECT_NEAR(after.s, before.s, 1e-5f);
    EXPECT_NEAR(after.v, 0.345f, 1e-5f);
    EXPECT_EQ(dark.a, 1.0f);
    ExpectColor(dark, {0.235f, 0.345f, 0.135f, 1});
}

TEST(Darken, ATransparentColourBecomesOpaque) {
    const Color dark = GameColors::Darken(Color(1, 0, 0, 0));
    ExpectColor(dark, {0.5f, 0, 0, 1});
    ExpectColor(GameColors::Darken(Color::Clear()), Color::Black());
}

TEST(Lighten, RaisesTheBrightnessByATenthUpToOne) {
    // 0.95 times 1.1 is 1.045, which is held at 1.
    const auto bright = engine::ToHsv(GameColors::Lighten({0.95f, 0.5f, 0.2f, 0.3f}));
    EXPECT_FLOAT_EQ(bright.v, 1.0f);
    // The tenth is a share of the brightness, not an added 0.1: 0.5 becomes 0.55, where adding
    // would give 0.6.
    const Color lighter = GameColors::Lighten({0.5f, 0.25f, 0.0f, 1});
    ExpectColor(lighter, {0.55f, 0.275f, 0.0f, 1});
    ExpectColor(GameColors::Lighten(Color::White().WithAlpha(0.5f)), Color::White());
}

} // namespace
