/*
 * Sets up the calendar's drop-down: the columns are built first if there is a controller, then the
 * colours are set, and the shared panel set-up runs last.
 */
#include "game/ui/hud/CalendarPanel.h"

#include "engine/ui/Widget.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/palette/Constants.h"

namespace weekwise::ui {

void CalendarPanel::Init() {
    if (cc)
        cc->Init();
    mainColor = Constants::DateBlueColor;
    pressedColor = Constants::BluePressColor;
    if (leftDivider)
        leftDivider->SetColor(Constants::MoneyGreenColor);
    if (rightDivider)
        rightDivider->SetColor(Constants::DateBlueColor);
    TopBarPanelBase::Init();
}

} // namespace weekwise::ui
