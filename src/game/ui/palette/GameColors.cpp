/*
 * Looks up palette colours by number and derives the pressed and highlighted shades through HSV.
 * The table is indexed by the number of a use, so a new use must take the same position in the
 * enum and the table, with UseCount raised to match.
 */
#include "game/ui/palette/GameColors.h"

#include "game/ui/palette/Constants.h"

#include <algorithm>
#include <array>

namespace weekwise::ui {

namespace {

using C = Constants;
using G = GameColors;

// In the order of GameColors::Uses.
constexpr std::array<engine::Color, GameColors::UseCount> useTable{
    G::CHOICE_BUTTON,    G::TOOL_BUTTON,     G::TIME_CAPSULE,     G::PREPAREDNESS,
    G::STRESS,           G::TOOL_BAR,        G::TIME_TEXT,        G::CONFIRM_GREEN,
    G::CANCEL_RED,       G::OTHER_TASK_BLUE, G::WARNING_ORANGE,   C::PurpleColor,
    C::PurplePressColor, C::OrangeColor,     C::OrangePressColor, C::DateBlueColor,
    C::BluePressColor,   C::LightBlueColor,  C::MoneyGreenColor,  C::GeneralPanelGreyColor,
    C::ChoiceFrozenGrey, C::OrangeColor,     C::PurpleColor,
};

engine::Color ScaleBrightness(const engine::Color& color, float factor) {
    engine::Hsv hsv = engine::ToHsv(color);
    // Only the upper end needs a cap: 0.8 darkens to 0.4, while 0.95 lightens to 1.045 and is held
    // at 1.
    hsv.v = std::min(hsv.v * factor, 1.0f);
    return engine::FromHsv(hsv, 1.0f);
}

} // namespace

engine::Color GameColors::ForUse(Uses use) {
    const auto index = static_cast<std::int32_t>(use);
    // An enum class can hold numbers outside its list, so both ends are checked: -1 and 23 give
    // white.
    if (index < 0 || index >= UseCount)
        return engine::Color::White();
    return useTable[static_cast<std::size_t>(index)];
}

engine::Color GameColors::Darken(const engine::Color& color) {
    return ScaleBrightness(color, 0.5f);
}

engine::Color GameColors::Lighten(const engine::Color& color) {
    return ScaleBrightness(color, 1.1f);
}

} // namespace weekwise::ui
