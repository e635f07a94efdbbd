#pragma once

#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Locations.h"

#include <functional>

namespace weekwise::world {

// The calls the world makes into subsystems built above it. Each module fills its own member at
// start-up; an empty member is a subsystem that is not there, and the call is skipped.
struct WorldHooks {
    // The scheduler's hunger cooldown: withdraw the not-eaten event, forget the warned hours.
    // The world has set MinutesSinceAte to 0 already (so it holds without a scheduler too).
    std::function<void()> ResetHungerCooldown;
    // The scheduler's sleep cooldown: withdraw the not-slept event (MinutesSinceSlept is 0).
    std::function<void()> ResetSleepCooldown;
    // The scheduler's events, on Reset().
    std::function<void()> ResetEvents;
    // The scheduler's queued messages, for a new game.
    std::function<void()> ClearMessages;
    // The top bar's calendar, rebuilt from the world's calendar entries after a load.
    std::function<void()> RebuildCalendar;
    // The scene change to a place.
    std::function<void(Locations)> ChangeToLocation;
    // A trip by a mode to a place, played in the travel scene.
    std::function<void(TravelType, Locations, ClockSpan)> TravelTo;
    // The game clock's idle routine, restarted at the end of the start-up.
    std::function<void()> RestartClockIdle;
    // Hands the last-used moment of every action record known to the content store to `visit`.
    std::function<void(const std::function<void(ClockTime&)>& visit)> ForEachActionLastUsed;
};

} // namespace weekwise::world
