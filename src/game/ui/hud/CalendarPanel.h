#pragma once

#include "engine/core/Component.h"

namespace weekwise::ui {

class CalendarController;

// The calendar's drop-down under the top bar's day-and-time tab (the tab is the bar's own
// panel button, which shows and hides this panel): the week's seven day columns.
class CalendarPanel : public engine::Component {
public:
    CalendarController* cc = nullptr;

    // Builds the columns from the world's calendar entries (once; see CalendarController).
    void Init();
};

} // namespace weekwise::ui
