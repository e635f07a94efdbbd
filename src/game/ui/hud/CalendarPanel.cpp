#include "game/ui/hud/CalendarPanel.h"

#include "engine/ui/Sprite.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/palette/Constants.h"

namespace weekwise::ui {

void CalendarPanel::Init() {
    if (cc)
        cc->Init();
    MainColor = Constants::DateBlueColor;
    PressedColor = Constants::BluePressColor;
    LeftDividerColor = Constants::MoneyGreenColor;
    RightDividerColor = Constants::DateBlueColor;
    if (Tab)
        Tab->SetColor(MainColor);
    if (LeftDivider)
        LeftDivider->SetColor(LeftDividerColor);
    if (RightDivider)
        RightDivider->SetColor(RightDividerColor);
}

} // namespace weekwise::ui
