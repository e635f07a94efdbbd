#pragma once

#include "engine/core/Component.h"
#include "game/world/ClockTime.h"

namespace weekwise::engine::ui {
class Label;
}

namespace weekwise::ui {

// The top bar's day and time. Refreshes only when the time of day changes, so a jump of a
// whole day in one frame shows nothing new (the day label waits for the next minute).
class WorldClock : public engine::Component {
public:
    // Each optional; an absent label is skipped.
    engine::ui::Label* DayLabel = nullptr;
    engine::ui::Label* TimeLabel = nullptr;
    engine::ui::Label* DayHalfLabel = nullptr;

protected:
    void Update() override;

private:
    world::ClockTime _lastTime{-1};
};

} // namespace weekwise::ui
