#pragma once

#include "game/ui/hud/TopBarPanelBase.h"

namespace weekwise::ui {

class CalendarController;

// The calendar as a drop-down panel of the top bar: the bar's day-and-time tile opens it, and
// it shows the week's seven day columns.
class CalendarPanel : public TopBarPanelBase {
public:
    CalendarController* cc = nullptr;

    // Run when the top bar sets up its panels: builds the columns, then the tile's colours
    // (the date blue, pressed darker; a money-green divider on the left, date blue on the
    // right) and the panel folded away.
    void Init() override;
};

} // namespace weekwise::ui
