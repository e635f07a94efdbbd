#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace weekwise::ui {

// The palette by use: eleven named colours, the numbered colour uses that push buttons and
// widgets refer to, and the pressed (darkened) and highlighted (lightened) variants.
class GameColors {
public:
    static constexpr engine::Color CHOICE_BUTTON{0.47f, 0.69f, 0.27f};
    static constexpr engine::Color TOOL_BUTTON{0.09f, 0.59f, 0.75f};
    static constexpr engine::Color TIME_CAPSULE{0.42f, 0.8f, 0.92f};
    static constexpr engine::Color PREPAREDNESS{1.0f, 0.52f, 0.0f};
    static constexpr engine::Color STRESS{0.45f, 0.4f, 0.73f};
    static constexpr engine::Color TOOL_BAR{0.18f, 0.18f, 0.18f};
    static constexpr engine::Color TIME_TEXT{0.0f, 0.46f, 0.61f};
    static constexpr engine::Color CONFIRM_GREEN{0.47f, 0.69f, 0.27f};
    static constexpr engine::Color CANCEL_RED{0.85f, 0.31f, 0.31f};
    static constexpr engine::Color OTHER_TASK_BLUE{0.09f, 0.59f, 0.75f};
    static constexpr engine::Color WARNING_ORANGE{0.92f, 0.65f, 0.42f};

    enum class Uses : std::int32_t {
        ChoiceButton = 0,
        ToolButton = 1,
        TimeCapsule = 2,
        Preparedness = 3,
        Stress = 4,
        ToolBar = 5,
        TimeText = 6,
        ConfirmGreen = 7,
        CancelRed = 8,
        OtherTaskBlue = 9,
        WarningOrange = 10,
        PurpleButton = 11,
        PurpleButtonPressed = 12,
        Orange = 13,
        OrangePressed = 14,
        DateBlue = 15,
        DateBluePressed = 16,
        PhoneAndMapBlue = 17,
        MoneyGreen = 18,
        GeneralPanelGrey = 19,
        CooldownGrey = 20,
        Professionalism = 21,
        WellBeing = 22,
    };
    static constexpr int UseCount = 23;

    // The colour of a use; a value outside the list is white, so a wrong use stays visible.
    static engine::Color ForUse(Uses use);
    // Half the HSV brightness, opaque: the pressed colour of a button.
    static engine::Color Darken(const engine::Color& color);
    // 1.1 times the HSV brightness, at most 1, opaque: a highlighted button.
    static engine::Color Lighten(const engine::Color& color);
};

} // namespace weekwise::ui
