#pragma once

#include "engine/core/Component.h"

#include <string>

namespace weekwise::engine::ui {
class Label;
}

namespace weekwise::minigame {

// The shift's tips and remaining time.
class InfoPanelScript final : public engine::Component {
public:
    engine::ui::Label* tipValue = nullptr;
    engine::ui::Label* timerValue = nullptr;
    bool showAsSeconds = false;

    void UpdateTipValue(float newValue);
    void UpdateTimerValue(float newValue);

    // "$1.50" for 1.5, "$12.00" for 12: the cents are the first two digits of the value's
    // decimal text, cut rather than rounded.
    static std::string MoneyText(float value);
    // Normal style "1:15" for 75.4 s; seconds style "9:50" for 9.5 s.
    static std::string TimerText(float seconds, bool asSeconds);
};

} // namespace weekwise::minigame
