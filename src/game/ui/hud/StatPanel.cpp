/*
 * Dresses a top-bar panel for one group of statistics and keeps its bars at the player's values.
 * SetupBars picks the colours, icon and heading and gives each bar its statistic. UpdateValues and
 * ChangeValue then find their way by the type stored in each bar, so SetupBars has to run before
 * them.
 */
#include "game/ui/hud/StatPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/palette/Constants.h"
#include "game/world/ThePlayer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace weekwise::ui {

using world::PrimaryStat;
using world::StatType;
using world::ThePlayer;

namespace {

// The order is the order of the bars in the panel. A group other than Well-Being gets the
// Professionalism statistics.
std::array<StatType, 3> GroupStats(PrimaryStat type) {
    if (type == PrimaryStat::WellBeing)
        return {StatType::Social, StatType::Comfort, StatType::Health};
    return {StatType::Employability, StatType::Appearance, StatType::Punctuality};
}

float StatValue(StatType t) {
    // Points become the 0 to 1 value a StatBar takes: 330 points give 0.33, its first star.
    return static_cast<float>(ThePlayer::GetStat(t)) / 1000.0f;
}

} // namespace

void StatPanel::SetupBars(PrimaryStat type) {
    _statType = type;
    const bool wellBeing = type == PrimaryStat::WellBeing;
    mainColor = wellBeing ? Constants::PurpleColor : Constants::OrangeColor;
    pressedColor = wellBeing ? Constants::PurplePressColor : Constants::OrangePressColor;
    if (buttonLabel)
        buttonLabel->SetPicture(wellBeing ? "Button_Icon_Well-Being" : "Button_Icon_Pro");
    if (leftDivider)
        leftDivider->SetColor(wellBeing ? Constants::OrangeColor : Constants::DateBlueColor);
    if (rightDivider)
        rightDivider->SetColor(wellBeing ? Constants::PurpleColor : Constants::OrangeColor);
    const auto stats = GroupStats(type);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        StatBar* bar = bars[i];
        if (!bar)
            continue;
        // Init finds the label and picture that the next calls write to, and the colour comes
        // before the value because ChangeValue paints the empty stars with it.
        bar->Init();
        bar->SetColor(mainColor);
        bar->SetLabel(std::string(world::ToString(stats[i])));
        bar->ChangeValue(StatValue(stats[i]));
        bar->type = stats[i];
    }
    if (panelLabel) {
        std::string name(world::ToString(type));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        panelLabel->SetText(name);
        panelLabel->SetColor(mainColor);
    }
    if (panelUnderline)
        panelUnderline->SetColor(mainColor);
    if (mainBar)
        mainBar->SetColor(mainColor);
    if (mainButton)
        mainButton->SetHoverColor(mainColor);
    Init();
}

void StatPanel::UpdateValues() {
    for (StatBar* bar : bars)
        if (bar)
            bar->ChangeValue(StatValue(bar->type));
    // The button's meter shows the whole group's percentage, while the bars above show single
    // statistics.
    if (mainStatMeter)
        mainStatMeter->SetValue(_statType == PrimaryStat::WellBeing
                                    ? ThePlayer::wellBeingStats().Percentage()
                                    : ThePlayer::professionalismStats().Percentage());
}

bool StatPanel::ChangeValue(float value, StatType t) {
    for (StatBar* bar : bars)
        if (bar && bar->type == t) {
            bar->ChangeValue(value);
            return true;
        }
    // False lets CreateStatBars go on to its next panel.
    return false;
}

} // namespace weekwise::ui
