#pragma once

#include "engine/core/Component.h"
#include "game/world/Stats.h"

#include <functional>
#include <vector>

namespace weekwise::engine::ui {
class HorizontalMeter;
}

namespace weekwise::ui {

// One statistic's meter.
struct StatMeter {
    world::StatType type = world::StatType::Employability;
    engine::ui::HorizontalMeter* meter = nullptr;
};

// What the HUD's meters call beyond themselves; filled by the top bar when it exists.
struct HudHooks {
    std::function<void()> RefreshStatBars;
    static HudHooks& Get();
};

// Keeps each statistic's meter at the statistic's share of its range. Each frame, once the
// player is initialised: every meter that exists shows its StatPercentage, then the top bar's
// stat bars are asked to refresh.
class PlayerMeters : public engine::Component {
public:
    std::vector<StatMeter> meters;

protected:
    void Update() override;
};

} // namespace weekwise::ui
