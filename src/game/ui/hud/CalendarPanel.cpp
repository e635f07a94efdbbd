#include "game/ui/hud/CalendarPanel.h"

#include "game/ui/hud/CalendarController.h"

namespace weekwise::ui {

void CalendarPanel::Init() {
    if (cc)
        cc->Init();
}

} // namespace weekwise::ui
