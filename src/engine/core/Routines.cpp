#include "engine/core/Routines.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <sstream>

namespace weekwise::engine {

namespace {
// Fixed steps are summed in doubles; a deadline a rounding error away counts as reached.
constexpr double Epsilon = 1e-7;
} // namespace

Routines::~Routines() {
    // Frames are destroyed before their tasks so that a local's destructor can still ask
    // the scheduler about routines.
    for (auto& task : tasks_)
        task->root = Routine();
    tasks_.clear();
}

RoutineId Routines::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done())
        return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = owner;
    task->scheduler = this;
    task->root = std::move(routine);
    auto handle = task->root.Release();
    // The first wait reads the task from the promise, so it is set before Resume.
    handle.promise().task = task.get();
    task->root = Routine(handle);
    task->resumePoint = handle;
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Resume(ref);
    // Sweep frees the task if it has ended or was stopped, so the id is copied first.
    const RoutineId id = ref.id;
    Sweep();
    return IsRunning(id) ? id : 0;
}

// A routine that stops itself still runs on to its next wait or its end, because Sweep leaves a
// running task alone; it is not resumed after that.
void Routines::Stop(RoutineId id) {
    for (auto& task : tasks_)
        if (task->id == id)
            task->stopped = true;
    Sweep();
}

void Routines::StopOwnedBy(const Component* owner) {
    for (auto& task : tasks_)
        if (task->owner == owner)
            task->stopped = true;
    Sweep();
}

bool Routines::IsRunning(RoutineId id) const {
    for (const auto& task : tasks_)
        if (task->id == id)
            return !task->stopped && !task->root.Done();
    return false;
}

std::size_t Routines::Count() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) {
        return !t->stopped && !t->root.Done();
    }));
}

void Routines::Suspend(RoutineTask* task, std::coroutine_handle<> at, WaitCondition condition) {
    task->resumePoint = at;
    task->wait = std::move(condition);
    if (task->wait.kind == WaitCondition::Kind::Seconds || task->wait.kind == WaitCondition::Kind::Poll)
        task->wait.deadline += time_.Seconds();
    else if (task->wait.kind == WaitCondition::Kind::RealSeconds)
        task->wait.deadline += time_.RealSeconds();
    task->waitFrame = time_.FrameCount();
    task->waitOrder = nextOrder_++;
}

bool Routines::IsReady(const RoutineTask& task) const {
    if (task.stopped || task.running || task.root.Done())
        return false;
    if (task.waitFrame >= time_.FrameCount())
        return false;
    using K = WaitCondition::Kind;
    switch (task.wait.kind) {
    case K::Seconds:
    case K::Poll: return time_.Seconds() + Epsilon >= task.wait.deadline;
    case K::RealSeconds: return time_.RealSeconds() + Epsilon >= task.wait.deadline;
    case K::NextFrame: return true;
    case K::Until: return task.wait.predicate();
    case K::EndOfFrame:
    case K::None: return false;
    }
    return false;
}

void Routines::Resume(RoutineTask& task) {
    // Cleared before resuming, because the routine sets its next wait through Suspend before
    // resume returns.
    task.wait = {};
    // Keeps Sweep from destroying the frame while its code is still on the stack.
    task.running = true;
    task.resumePoint.resume();
    task.running = false;
    auto handle = task.root.Release();
    task.root = Routine(handle);
    if (handle.done() && handle.promise().error) {
        // Sweep frees the task and its frame, so the exception is taken out first and task is not
        // touched afterwards.
        auto error = handle.promise().error;
        handle.promise().error = nullptr;
        task.stopped = true;
        Sweep();
        std::rethrow_exception(error);
    }
}

bool Routines::PollArmed(const RoutineTask& task) const {
    return task.waitFrame <= lastBusyFrame_;
}

void Routines::ResumeReady() {
    bool busy = !std::exchange(quietNext_, false);
    if (busy)
        lastBusyFrame_ = time_.FrameCount();
    std::vector<RoutineTask*> ready;
    for (auto& task : tasks_)
        if (IsReady(*task))
            ready.push_back(task.get());
    std::sort(ready.begin(), ready.end(),
              [](const RoutineTask* a, const RoutineTask* b) { return a->waitOrder < b->waitOrder; });
    std::vector<RoutineId> ids;
    ids.reserve(ready.size());
    for (auto* task : ready)
        ids.push_back(task->id);
    // A resumed routine may stop or start others: look each one up again by id.
    for (RoutineId id : ids) {
        for (auto& task : tasks_) {
            if (task->id == id && !task->stopped && !task->root.Done()) {
                const bool polled = task->wait.kind == WaitCondition::Kind::Poll;
                Resume(*task);
                // Anything but a poll that looked and polls again may have changed what the
                // other polls look at.
                if (!busy && !(polled && task->wait.kind == WaitCondition::Kind::Poll)) {
                    busy = true;
                    lastBusyFrame_ = time_.FrameCount();
                }
                break;
            }
        }
    }
    Sweep();
}

void Routines::ResumeEndOfFrame() {
    // Waits that begin during this phase end at the next frame's end.
    std::vector<RoutineId> ids;
    // The frame number is not tested, so a wait begun earlier in this same frame ends here.
    for (auto& task : tasks_)
        if (task->wait.kind == WaitCondition::Kind::EndOfFrame && !task->stopped &&
            !task->running && !task->root.Done())
            ids.push_back(task->id);
    for (RoutineId id : ids) {
        for (auto& task : tasks_) {
            if (task->id == id && task->wait.kind == WaitCondition::Kind::EndOfFrame &&
                !task->stopped && !task->root.Done()) {
                Resume(*task);
                break;
            }
        }
    }
    Sweep();
}

bool Routines::NeedsNextFrame() const {
    using K = WaitCondition::Kind;
    for (const auto& task : tasks_) {
        if (task->stopped || task->root.Done())
            continue;
        const auto kind = task->wait.kind;
        if (kind == K::NextFrame || kind == K::EndOfFrame)
            return true;
        if (kind == K::Until && task->wait.predicate())
            return true;
    }
    return false;
}

std::optional<double> Routines::NextDeadline() const {
    std::optional<double> best;
    for (const auto& task : tasks_) {
        if (task->stopped || task->root.Done())
            continue;
        if (task->wait.kind == WaitCondition::Kind::Seconds ||
            task->wait.kind == WaitCondition::Kind::RealSeconds ||
            (task->wait.kind == WaitCondition::Kind::Poll && PollArmed(*task))) {
            // Both kinds are measured from the start of the run; a real deadline is close
            // enough to frame time for deciding how long the loop may sleep.
            if (!best || task->wait.deadline < *best)
                best = task->wait.deadline;
        }
    }
    return best;
}

std::optional<double> Routines::SecondsToNextDeadline() const {
    std::optional<double> best;
    for (const auto& task : tasks_) {
        if (task->stopped || task->root.Done())
            continue;
        double left = 0;
        if (task->wait.kind == WaitCondition::Kind::Seconds ||
            (task->wait.kind == WaitCondition::Kind::Poll && PollArmed(*task)))
            left = task->wait.deadline - time_.Seconds();
        else if (task->wait.kind == WaitCondition::Kind::RealSeconds)
            left = task->wait.deadline - time_.RealSeconds();
        else
            continue;
        if (!best || left < *best)
            best = left;
    }
    return best;
}

std::vector<std::string> Routines::FrameRequests() const {
    using K = WaitCondition::Kind;
    std::vector<std::string> out;
    for (const auto& task : tasks_) {
        if (task->stopped || task->root.Done())
            continue;
        const WaitCondition& w = task->wait;
        std::ostringstream line;
        line << (task->owner ? task->owner->gameObject().Path() : std::string("(no owner)")) << ": ";
        switch (w.kind) {
        case K::NextFrame: line << "the next frame"; break;
        case K::EndOfFrame: line << "the end of the frame"; break;
        case K::Until:
            if (!w.predicate())
                continue;
            line << "a condition that holds";
            break;
        case K::Seconds: line << w.deadline - time_.Seconds() << " s"; break;
        case K::Poll:
            if (!PollArmed(*task))
                continue;
            line << "a poll in " << w.deadline - time_.Seconds() << " s";
            break;
        case K::RealSeconds: line << w.deadline - time_.RealSeconds() << " real s"; break;
        case K::None: continue;
        }
        const std::string file = w.file;
        line << " at " << file.substr(file.find_last_of('/') + 1) << ":" << w.line;
        out.push_back(line.str());
    }
    return out;
}

void Routines::Sweep() {
    // Tasks that are running stay until their resume returns.
    std::vector<std::unique_ptr<RoutineTask>> dead;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        auto& task = **it;
        if (!task.running && (task.stopped || task.root.Done())) {
            dead.push_back(std::move(*it));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying a frame runs its locals' destructors, which may call the scheduler, so this waits
    // until the dead tasks have left tasks_ and the walk is over.
    for (auto& task : dead)
        task->root = Routine();
}

} // namespace weekwise::engine
