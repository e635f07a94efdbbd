#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

    // For the idle wait: true when some routine needs a frame soon whatever the time
    // (next frame, end of frame, a condition); otherwise the earliest deadline in frame time.
    bool NeedsNextFrame() const;
    std::optional<double> NextDeadline() const;
    // Seconds from now to the earliest deadline, frame-time and real waits each measured on
    // their own clock; none when no routine waits on time.
    std::optional<double> SecondsToNextDeadline() const;

    void Suspend(RoutineTask* task, std::coroutine_handle<> at, WaitCondition condition);

private:
    bool IsReady(const RoutineTask& task) const;
    void Resume(RoutineTask& task);
    void Sweep();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    RoutineId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
};

} // namespace weekwise::engine
