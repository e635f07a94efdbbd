#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace weekwise::engine {

class Time;

// One started routine: its root frame, where it is suspended and what it waits for.
struct RoutineTask {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routines* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> resumePoint{};
    WaitCondition wait;
    std::int64_t waitFrame = 0;
    std::uint64_t waitOrder = 0;
    bool running = false;
    bool stopped = false;
};

// The engine's routine scheduler. Routines resume in the order in which they began waiting;
// a routine that throws rethrows out of the frame (a code fault, not a content fault).
class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 if it ended already.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // Frame phases (see Engine::Frame).
    void ResumeReady();
    void ResumeEndOfFrame();

    // For the idle wait: true when some routine needs a frame soon whatever the time (next
    // frame, end of frame, a condition that holds now); otherwise the earliest deadline in
    // frame time. A condition that does not hold asks for no frame: it is checked again in
    // every frame that runs, and before the loop sleeps.
    bool NeedsNextFrame() const;
    std::optional<double> NextDeadline() const;
    // Seconds from now to the earliest deadline, frame-time and real waits each measured on
    // their own clock; none when no routine waits on time.
    std::optional<double> SecondsToNextDeadline() const;
    // Every waiting routine that asks for a frame, now or at a deadline, one line each: its
    // object, what it waits for and where ("Start/Title: 0.7 s at StartScreen.cpp:80").
    std::vector<std::string> FrameRequests() const;

    void Suspend(RoutineTask* task, std::coroutine_handle<> at, WaitCondition condition);

    // Told by the window's loop before a frame that it runs only because polls are due (no
    // input, nothing moving, no other deadline). Unless one of them then goes past its poll, or
    // another routine resumes, the frame counts as quiet: polls that looked in it do not wake
    // the loop again. Every frame the loop says nothing of is busy.
    void QuietFrameNext() { quietNext_ = true; }

private:
    bool PollArmed(const RoutineTask& task) const;
    bool IsReady(const RoutineTask& task) const;
    void Resume(RoutineTask& task);
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::int64_t lastBusyFrame_ = 0;
    bool quietNext_ = false;
};

} // namespace weekwise::engine
