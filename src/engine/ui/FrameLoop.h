#pragma once

#include <functional>
#include <string>
#include <vector>

namespace weekwise::engine {
class Engine;
}

namespace weekwise::engine::ui {

class UiSystem;

// The platform's frame loop, one turn at a time: frames at up to 60 a second while something
// moves, and while nothing does, one sleep until the next routine deadline or an input event.
// It tells Time how long it meant to sleep, so a still screen's waits end on time (see
// Time::Idled). The window (app/Window.cpp) and the tests drive it; a phone port calls
// SleepTime from its display-link callback to decide whether to pause it.
class FrameLoop {
public:
    static constexpr double FrameInterval = 1.0 / 60;
    // After any input, keep drawing a little while: buttons fade their colours, and components
    // may settle over a few frames.
    static constexpr double AfterInput = 0.35;

    // `wait(timeout)` waits for input up to `timeout` seconds (0: not at all, negative: until
    // some comes), queues what came, and answers false once the program should end.
    using Wait = std::function<bool(double timeout)>;

    FrameLoop(Engine& engine, UiSystem& ui);

    // Seconds the loop may sleep before the next frame: the rest of the frame interval when
    // something moves, up to the next routine deadline when something waits on time, and a
    // negative number when only input can change the screen.
    double SleepTime() const;
    // What asks for frames now or at a deadline, one line each (the interface's reason, then
    // the routines'); empty on a still screen.
    std::vector<std::string> FrameRequests() const;

    // Waits (for SleepTime, or only the frame interval when `paced`: a counted run never
    // idles), then runs one frame. False when `wait` said to end; no frame runs then.
    bool Step(const Wait& wait, bool paced = false);

private:
    Engine& engine_;
    UiSystem& ui_;
    double lastFrame_;
};

} // namespace weekwise::engine::ui
