/*
 * Reads the world clock each frame and, when it differs from the time last kept, writes the day,
 * the digital time and the day half to the labels.
 */
#include "game/ui/hud/WorldClock.h"

#include "engine/ui/Label.h"
#include "game/world/TheWorld.h"

#include <string>

namespace weekwise::ui {

void WorldClock::Update() {
    const world::ClockTime now = world::TheWorld::Now();
    if (now == _lastTime)
        return;
    _lastTime = now;
    if (DayLabel)
        DayLabel->SetText(std::string(world::ToString(now.Day())));
    if (TimeLabel)
        TimeLabel->SetText(now.DigitalTime());
    if (DayHalfLabel)
        DayHalfLabel->SetText(now.DayHalf());
}

} // namespace weekwise::ui
