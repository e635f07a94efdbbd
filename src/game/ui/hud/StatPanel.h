#pragma once

#include "game/ui/hud/TopBarPanelBase.h"
#include "game/world/Stats.h"

#include <array>

namespace weekwise::engine::ui {
class Label;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class HorizontalMeter;
class StatBar;

// The drop-down of one group (Professionalism or Well-Being): its three statistics' bars and,
// on the bar button, the group's meter.
class StatPanel : public TopBarPanelBase {
public:
    engine::ui::Sprite* buttonLabel = nullptr;
    std::array<StatBar*, 3> bars{};
    HorizontalMeter* mainStatMeter = nullptr;
    engine::ui::Label* panelLabel = nullptr;
    engine::ui::Widget* panelUnderline = nullptr;

    // Colours, icon, bars and heading of the group.
    void SetupBars(world::PrimaryStat type);
    void UpdateValues();
    // The bar of type t takes value; false when the panel has none.
    bool ChangeValue(float value, world::StatType t);
    world::PrimaryStat GetStatType() const { return _statType; }

private:
    world::PrimaryStat _statType = world::PrimaryStat::Professionalism;
};

} // namespace weekwise::ui
