#pragma once

#include "engine/core/Component.h"
#include "game/world/Stats.h"

#include <vector>

namespace weekwise::ui {

class HorizontalMeter;

// One statistic's meter.
struct StatMeter {
    world::StatType type = world::StatType::Employability;
    HorizontalMeter* meter = nullptr;
};

// Keeps each statistic's meter at the statistic's share of its range. Each frame, once the
// player is initialised: every meter that exists shows its StatPercentage, then the top bar's
// stat bars are refreshed (when there is a top bar with its panels made).
class PlayerMeters : public engine::Component {
public:
    std::vector<StatMeter> meters;

protected:
    void Update() override;
};

} // namespace weekwise::ui
