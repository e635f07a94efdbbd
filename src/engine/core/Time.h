#pragma once

#include <chrono>
#include <cstdint>

namespace weekwise::engine {

// Where frame time comes from. The window uses the real clock; tests and headless runs a
// fixed step, so that every run of the same inputs is the same run.
class Time {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;
    // The longest frame the real clock reports: a stall (a debugger, a dragged window) must
    // not make routines jump ahead by minutes.
    static constexpr double MaxRealDelta = 0.25;

    // Fixed step by default.
    Time() = default;

    void UseFixedStep(double step = DefaultStep);
    void UseRealClock();
    bool IsFixedStep() const { return fixedStep_ > 0; }
    double FixedStep() const { return fixedStep_; }

    // Frame-time seconds of the last frame.
    float DeltaTime() const { return static_cast<float>(delta_); }
    // Wall-clock seconds of the last frame (the fixed step when stepping).
    float UnscaledDeltaTime() const { return static_cast<float>(realDelta_); }
    // Frame-time seconds since the start, at the current frame.
    double Seconds() const { return seconds_; }
    // Real seconds since the start (fixed steps when stepping).
    double RealSeconds() const { return realSeconds_; }
    std::int64_t FrameCount() const { return frames_; }

    // Moves to the next frame; called by the engine at the start of each frame.
    void Advance();

private:
    using Clock = std::chrono::steady_clock;
    double fixedStep_ = DefaultStep;
    double delta_ = 0;
    double realDelta_ = 0;
    double seconds_ = 0;
    double realSeconds_ = 0;
    std::int64_t frames_ = 0;
    Clock::time_point last_{};
    bool started_ = false;
};

} // namespace weekwise::engine
