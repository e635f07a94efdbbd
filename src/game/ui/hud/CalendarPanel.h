#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace weekwise::engine::ui {
class Sprite;
}

namespace weekwise::ui {

class CalendarController;

// The calendar as a drop-down panel of the top bar: the tab's colours and dividers, and the
// seven day columns below it.
class CalendarPanel : public engine::Component {
public:
    CalendarController* cc = nullptr;
    // The panel's tab and the dividers on either side of it.
    engine::ui::Sprite* Tab = nullptr;
    engine::ui::Sprite* LeftDivider = nullptr;
    engine::ui::Sprite* RightDivider = nullptr;

    engine::Color MainColor;
    engine::Color PressedColor;
    engine::Color LeftDividerColor;
    engine::Color RightDividerColor;

    // Run when the top bar sets up its panels.
    void Init();
};

} // namespace weekwise::ui
