#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace weekwise::engine {

// Where frame time comes from. The window uses the real clock; tests and headless runs a
// fixed step, so that every run of the same inputs is the same run.
class Time {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;
    // The longest stall the real clock reports as frame time: a debugger or a dragged window
    // must not make routines jump ahead by minutes. A planned idle sleep is no stall (Idled).
    static constexpr double MaxRealDelta = 0.25;

    // Seconds on a monotonic clock; tests hand in their own.
    using RealClock = std::function<double()>;

    // Fixed step by default.
    Time() = default;

    void UseFixedStep(double step = DefaultStep);
    // Frame time from `clock` (empty: the steady clock of the machine).
    void UseRealClock(RealClock clock = {});
    // The real clock's reading now, in seconds.
    double Now() const;
    // Told by the frame loop before the next frame: it slept up to `seconds` on purpose
    // (nothing moved until a routine's deadline or an event; infinity: until an event). That
    // much of the next frame's delta is not capped, so a wait of any length on a still
    // screen ends within a frame of its deadline:
    //
    //   real time    loop                     delta of the next frame
    //   0            frame; sleeps to 2.0     -
    //   2.0          frame                    2.0 (planned), not 0.25
    //   2.0 + 0.6    a stall (debugger)       0.25 (capped)
    void Idled(double seconds);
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
    RealClock clock_;
    double fixedStep_ = DefaultStep;
    double idled_ = 0;
    double delta_ = 0;
    double realDelta_ = 0;
    double seconds_ = 0;
    double realSeconds_ = 0;
    std::int64_t frames_ = 0;
    double last_ = 0;
    bool started_ = false;
};

} // namespace weekwise::engine
