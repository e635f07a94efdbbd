#pragma once

namespace weekwise {
class GameContext;
}

namespace weekwise::scenes {

// Everything a context needs before its first scene: the content set, the subsystems' hooks
// and start-up steps, and the platform client with its play counters. False when the content
// set is broken; its faults have then been printed and the game must not start.
bool InstallGame(GameContext& context);

} // namespace weekwise::scenes
