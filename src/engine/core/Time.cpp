/*
 * Advance moves the frame clock on by the fixed step or by the measured time since the last frame,
 * which it caps except for a sleep announced through Idled.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace weekwise::engine {

void Time::UseFixedStep(double step) { fixedStep_ = step > 0 ? step : DefaultStep; }

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void Time::UseRealClock(RealClock clock) {
    clock_ = std::move(clock);
    fixedStep_ = 0;
    started_ = false;
    idled_ = 0;
}

double Time::Now() const {
    return clock_ ? clock_() : SteadySeconds();
}

void Time::Idled(double seconds) {
    idled_ = std::max(idled_, seconds);
}

void Time::Advance() {
    ++frames_;
    if (IsFixedStep()) {
        delta_ = realDelta_ = fixedStep_;
        seconds_ += fixedStep_;
        realSeconds_ += fixedStep_;
        return;
    }
    const double now = Now();
    // The first frame has no earlier reading to measure from, so its delta is 0.
    const double elapsed = started_ ? std::max(0.0, now - last_) : 0.0;
    started_ = true;
    last_ = now;
    realDelta_ = elapsed;
    // The exchange spends the allowance on this one frame: after Idled(2.0), a gap of 2.6 gives
    // 2.25, and the next frame is capped at 0.25 again.
    delta_ = std::min(elapsed, MaxRealDelta + std::exchange(idled_, 0.0));
    seconds_ += delta_;
    realSeconds_ += elapsed;
}

} // namespace weekwise::engine
