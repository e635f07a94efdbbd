#pragma once

#include "app/Options.h"
#include "engine/render/Renderer.h"
#include "game/context/GameContext.h"

#include <chrono>
#include <functional>
#include <string>

namespace weekwise::app {

struct WindowRun {
    std::string title;
    std::string font;
    std::string firstScene;
    std::chrono::steady_clock::time_point started; // for the start-up time in the log
    // When set, runs instead of the player's loop once the first frame is shown (a drive
    // script): it gets a step that shows one more frame, false once the window was closed,
    // and an idle that runs the player's own loop for some real seconds (false likewise), and
    // answers the exit status.
    std::function<int(const std::function<bool()>& step, const std::function<bool(double)>& idle)>
        drive;
};

// False (the reason is logged) when no font at all can be found: the game cannot be played
// without text.
bool HasFont(engine::render::Renderer& renderer);

// The window's main loop: frames with the real clock while something moves, and a blocking
// wait for the next event or routine deadline while nothing does. Returns the exit status when
// the window cannot open or a drive script ends; a quit from the window ends the process.
int RunWindow(GameContext& context, const Options& options, const WindowRun& run);

} // namespace weekwise::app
