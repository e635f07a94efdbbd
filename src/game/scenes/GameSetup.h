#pragma once

#include "game/world/Locations.h"

namespace weekwise {
class GameContext;
}

namespace weekwise::scenes {

// Everything a context needs before its first scene: the content set, the subsystems' hooks
// and start-up steps, the event scheduler (which lives from here to the end of the run), and
// the platform client with its play counters. False when the content set is broken; its
// faults have then been printed and the game must not start.
bool InstallGame(GameContext& context);

// A new week at once, as a scenario's loading scene and its play button make one: the world
// reset for a new week (Sunday 1:00 PM, 100 dollars, every flag cleared, with a car and the
// internet), its start-up run through (the clock, the random events, the statistics...), the
// player put at `place` and the scheduler filled (it waits for the top bar). The caller loads
// the place's scene.
void StartNewWeek(world::Locations place);

} // namespace weekwise::scenes
