#include "engine/core/Time.h"

#include <algorithm>

namespace weekwise::engine {

void Time::UseFixedStep(double step) { fixedStep_ = step > 0 ? step : DefaultStep; }

void Time::UseRealClock() {
    fixedStep_ = 0;
    started_ = false;
}

void Time::Advance() {
    ++frames_;
    if (IsFixedStep()) {
        delta_ = realDelta_ = fixedStep_;
        seconds_ += fixedStep_;
        realSeconds_ += fixedStep_;
        return;
    }
    const auto now = Clock::now();
    double elapsed = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
    started_ = true;
    last_ = now;
    realDelta_ = elapsed;
    delta_ = std::min(elapsed, MaxRealDelta);
    seconds_ += delta_;
    realSeconds_ += elapsed;
}

} // namespace weekwise::engine
