/*
 * Turns HTML colour codes into engine colours at compile time, so they can stand in constant
 * tables such as the one in GameColors.cpp. The class first declares the colours, then
 * StringToColor gets its body, and only then do the colours get their values. That order must
 * hold, because a constexpr function cannot be evaluated before its definition.
 */
#pragma once

#include "engine/core/Color.h"

#include <string_view>

namespace weekwise::ui {

// Colours of panels, the calendar and the feedback pages, given as HTML colour codes, and the
// star pictures of the rating displays.
class Constants {
public:
    // An HTML colour code ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa"); anything else is
    // transparent black.
    static constexpr engine::Color StringToColor(std::string_view hex);

    static constexpr std::string_view EmptyStar = "Star_Outline";
    static constexpr std::string_view FilledStar = "Star_Fill";

    // Declared without values: StringToColor has no body yet at this point, so an initialiser here
    // could not be computed. A new colour needs a line here and a definition below the class.
    static const engine::Color OrangeColor;
    static const engine::Color OrangePressColor;
    static const engine::Color PurpleColor;
    static const engine::Color PurplePressColor;
    static const engine::Color DateBlueColor;
    static const engine::Color BluePressColor;
    static const engine::Color LightBlueColor;
    static const engine::Color MoneyGreenColor;
    static const engine::Color InteractionGreenColor;
    static const engine::Color GeneralPanelGreyColor;
    static const engine::Color ChoiceFrozenGrey;
    static const engine::Color PrevDayColor;
    static const engine::Color TodayColor;
    static const engine::Color NextDayColor;
    static const engine::Color PrevDayActivityColor;
    static const engine::Color TodayActivityColor_WellBeing;
    static const engine::Color TodayActivityColor_Professionalism;
    static const engine::Color NextDayColorActivityColor_WellBeing;
    static const engine::Color NextDayColorActivityColor_Professionalism;
};

constexpr engine::Color Constants::StringToColor(std::string_view hex) {
    // A mistyped code still compiles and falls back to an invisible colour, so a panel that seems
    // to vanish may simply have a bad code.
    return engine::ParseHtmlColor(hex).value_or(engine::Color::Clear());
}

// The constexpr makes the value usable in other constants, and inline lets several source files
// include the definition without a clash at link time. Here #ff8500 is 255, 133, 0, or about 1.0,
// 0.52, 0.0 as fractions.
inline constexpr engine::Color Constants::OrangeColor = StringToColor("#ff8500");
inline constexpr engine::Color Constants::OrangePressColor = StringToColor("#ed600a");
inline constexpr engine::Color Constants::PurpleColor = StringToColor("#7266ba");
inline constexpr engine::Color Constants::PurplePressColor = StringToColor("#42469d");
inline constexpr engine::Color Constants::DateBlueColor = StringToColor("#6acbeb");
inline constexpr engine::Color Constants::BluePressColor = StringToColor("#1697bf");
// Same code as BluePressColor and NextDayColor, yet a value of its own: changing one leaves the
// others as they are.
inline constexpr engine::Color Constants::LightBlueColor = StringToColor("#1697bf");
inline constexpr engine::Color Constants::MoneyGreenColor = StringToColor("#5ee75b");
inline constexpr engine::Color Constants::InteractionGreenColor = StringToColor("#79b244");
inline constexpr engine::Color Constants::GeneralPanelGreyColor = StringToColor("#2f2f2f");
inline constexpr engine::Color Constants::ChoiceFrozenGrey = StringToColor("#b4b4b4");
inline constexpr engine::Color Constants::PrevDayColor = StringToColor("#6f6f6f");
inline constexpr engine::Color Constants::TodayColor = StringToColor("#6acbeb");
inline constexpr engine::Color Constants::NextDayColor = StringToColor("#1697bf");
inline constexpr engine::Color Constants::PrevDayActivityColor = StringToColor("#c1c1c1");
inline constexpr engine::Color Constants::TodayActivityColor_WellBeing = StringToColor("#cdc4ff");
inline constexpr engine::Color Constants::TodayActivityColor_Professionalism =
    StringToColor("#ffd09e");
inline constexpr engine::Color Constants::NextDayColorActivityColor_WellBeing =
    StringToColor("#8876ee");
inline constexpr engine::Color Constants::NextDayColorActivityColor_Professionalism =
    StringToColor("#ffa542");

} // namespace weekwise::ui
