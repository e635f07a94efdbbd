#include "engine/core/Routine.h"

#include <cassert>

#include "engine/core/Routines.h"

namespace weekwise::engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Destroying a frame destroys its locals and temporaries, so a routine it awaits as co_await
// Slide() goes with it.
Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

bool Routine::Done() const { return !handle_ || handle_.done(); }

bool Routine::await_ready() const noexcept { return !handle_ || handle_.done(); }

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    // The awaiting frame is always one of ours: take its task from its promise.
    auto parent = Handle::from_address(awaiting.address());
    // Waits inside the inner routine read the task from its own promise, so it must be set before
    // that frame runs.
    handle_.promise().task = parent.promise().task;
    handle_.promise().continuation = awaiting;
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error)
        std::rethrow_exception(handle_.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation)
        return next;
    // A root routine has no continuation, so control returns to the caller of resume, which is
    // Routines::Resume.
    return std::noop_coroutine();
}

void WaitAwaiter::Suspend(RoutineTask* task, std::coroutine_handle<> h) {
    assert(task && "a wait is awaited outside a started routine");
    task->scheduler->Suspend(task, h, std::move(condition_));
}

namespace Wait {
WaitAwaiter Seconds(double seconds, Where where) {
    return WaitAwaiter({WaitCondition::Kind::Seconds, seconds, {}, where.file, where.line});
}
WaitAwaiter RealSeconds(double seconds, Where where) {
    return WaitAwaiter({WaitCondition::Kind::RealSeconds, seconds, {}, where.file, where.line});
}
WaitAwaiter NextFrame(Where where) {
    return WaitAwaiter({WaitCondition::Kind::NextFrame, 0, {}, where.file, where.line});
}
WaitAwaiter EndOfFrame(Where where) {
    return WaitAwaiter({WaitCondition::Kind::EndOfFrame, 0, {}, where.file, where.line});
}
WaitAwaiter Until(std::function<bool()> predicate, Where where) {
    return WaitAwaiter({WaitCondition::Kind::Until, 0, std::move(predicate), where.file, where.line});
}
WaitAwaiter While(std::function<bool()> predicate, Where where) {
    WaitCondition c{WaitCondition::Kind::Until, 0,
                    [p = std::move(predicate)] { return !p(); }, where.file, where.line};
    c.skipWhenTrue = true;
    return WaitAwaiter(std::move(c));
}
WaitAwaiter Poll(double seconds, Where where) {
    return WaitAwaiter({WaitCondition::Kind::Poll, seconds, {}, where.file, where.line});
}
} // namespace Wait

} // namespace weekwise::engine
