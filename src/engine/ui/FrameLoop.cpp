#include "engine/ui/FrameLoop.h"

#include "engine/core/Engine.h"
#include "engine/ui/Tween.h"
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

std::vector<std::string> FrameLoop::FrameRequests() const {
    std::vector<std::string> out;
    if (const char* why = ui_.NextFrameReason())
        out.emplace_back(why);
    for (const Tween* t : engine_.FindComponents<Tween>())
        if (t->Playing() && t->IsActiveAndEnabled())
            out.push_back(t->gameObject().Path() + ": a tween plays");
    for (auto& line : engine_.routines().FrameRequests())
        out.push_back(std::move(line));
    return out;
}

bool FrameLoop::Step(const Wait& wait, bool paced) {
    const double sinceFrame = engine_.time().Now() - lastFrame_;
    const double sleep = paced ? std::max(0.0, FrameInterval - sinceFrame) : SleepTime();
    if (!wait(sleep))
        return false;
    if (ui_.Input().HasQueued())
        ui_.RequestFrames(AfterInput);
    // A sleep longer than a frame was planned: nothing moved, so its length is no stall.
    if (sleep < 0)
        engine_.time().Idled(std::numeric_limits<double>::infinity());
    else if (sleep > FrameInterval)
        engine_.time().Idled(sleep);
    // Nothing of the interface's own: what the frame does is up to the routines that are due,
    // and if they are only polls that find nothing new, it changes nothing (Wait::Poll).
    if (!ui_.NeedsNextFrame())
        engine_.routines().QuietFrameNext();
    lastFrame_ = engine_.time().Now();
    engine_.Frame();
    return true;
}

} // namespace weekwise::engine::ui
