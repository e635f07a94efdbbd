/*
 * Runs one turn of the loop: choose a sleep, wait, tell Time about a long or open-ended sleep,
 * then run a frame. Turns are linked by lastFrame_, from which the rest of the frame interval is
 * measured.
 */
#include "engine/ui/FrameLoop.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <limits>

namespace weekwise::engine::ui {

FrameLoop::FrameLoop(Engine& engine, UiSystem& ui)
    : engine_(engine), ui_(ui), lastFrame_(engine.time().Now()) {}

double FrameLoop::SleepTime() const {
    const double sinceFrame = engine_.time().Now() - lastFrame_;
    if (ui_.NeedsNextFrame() || engine_.routines().NeedsNextFrame())
        return std::max(0.0, FrameInterval - sinceFrame);
    if (auto left = engine_.routines().SecondsToNextDeadline())
        return std::max(0.0, *left);
    return -1;
}

bool FrameLoop::Step(const Wait& wait, bool paced) {
    const double sinceFrame = engine_.time().Now() - lastFrame_;
    const double sleep = paced ? std::max(0.0, FrameInterval - sinceFrame) : SleepTime();
    if (!wait(sleep))
        return false;
    // Asked for before the frame runs, so SleepTime keeps the short interval on the following
    // turns.
    if (ui_.Input().HasQueued())
        ui_.RequestFrames(AfterInput);
    // A sleep longer than a frame was planned: nothing moved, so its length is no stall.
    if (sleep < 0)
        engine_.time().Idled(std::numeric_limits<double>::infinity());
    else if (sleep > FrameInterval)
        engine_.time().Idled(sleep);
    // Taken before the frame, so its work counts towards the interval: 5 ms of work leaves about
    // 11.7 ms to sleep.
    lastFrame_ = engine_.time().Now();
    engine_.Frame();
    return true;
}

} // namespace weekwise::engine::ui
