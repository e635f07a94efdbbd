#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace weekwise::engine {

class Component;
class Routines;
struct RoutineTask;

// A timed routine: a C++20 coroutine that waits for frame time, real time, the next frame,
// the end of the frame, a condition or another routine, and then goes on.
//
//   Routine Door::Open() {
//       co_await Wait::Seconds(0.5f);
//       co_await Slide();            // runs Slide to its end first
//       co_await Wait::Until(IsClear);
//   }
//
// A Routine is lazy: nothing runs until Component::StartRoutine hands it to the engine (it then
// runs at once up to its first wait) or another routine awaits it. It belongs to the
// component's object and ends with it. Write routines as member functions; a coroutine lambda
// must not capture locals by reference.
//
// When waits end, frame by frame (no wait ends in the frame in which it began, except
// EndOfFrame):
//   Seconds(s)      the first frame whose frame time is at least start + s
//   RealSeconds(s)  the same with real time
//   NextFrame()     the next frame
//   EndOfFrame()    this frame, after every routine of the frame has run
//   Until(p)        the first later frame in which p() is true (checked once per frame)
//   While(p)        no wait when p() is false now; otherwise Until(!p()): the still-screen
//                   form of `while (p()) co_await Wait::NextFrame();`
//   Poll(s)         as Seconds(s), for a routine that only looks (at content's conditions)
//
// A still screen draws nothing: a window's loop sleeps while routines wait only on time or on
// conditions that are false (it checks them again before it sleeps). So a condition must turn
// true through the game's own frames (input, Update, other routines); one that a worker
// thread turns true needs a routine that keeps frames coming meanwhile (NextFrame), as the
// HTTP client's does. Polling with NextFrame for what only a press can change keeps a still
// screen drawing 60 frames a second: wait Until it instead. A Poll wakes a still window only
// while its look may find something new: once after the last frame that did anything besides
// such looks (see Routines::QuietFrameNext), then not until something else brings a frame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const;

    // Awaiting a routine runs it inside the awaiting one and resumes after its end.
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;             // the started routine this frame belongs to
    std::coroutine_handle<> continuation{};  // the routine that awaits this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Poll };
    Kind kind = Kind::None;
    double deadline = 0;
    std::function<bool()> predicate;
    const char* file = "";  // where the wait was written, for finding what keeps a screen
    unsigned line = 0;      // drawing
    bool skipWhenTrue = false; // a While whose loop is over before it began
};

// Awaiter of every wait; made by the factories of Wait.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitCondition condition) : condition_(std::move(condition)) {}
    bool await_ready() const {
        return condition_.skipWhenTrue && condition_.predicate();
    }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        Suspend(h.promise().task, h);
    }
    void await_resume() const noexcept {}

private:
    void Suspend(RoutineTask* task, std::coroutine_handle<> h);
    WaitCondition condition_;
};

namespace Wait {
// The place of the call, filled in by the compiler.
struct Where {
    const char* file = __builtin_FILE();
    unsigned line = __builtin_LINE();
};
WaitAwaiter Seconds(double seconds, Where where = {});
WaitAwaiter RealSeconds(double seconds, Where where = {});
WaitAwaiter NextFrame(Where where = {});
WaitAwaiter EndOfFrame(Where where = {});
WaitAwaiter Until(std::function<bool()> predicate, Where where = {});
WaitAwaiter While(std::function<bool()> predicate, Where where = {});
WaitAwaiter Poll(double seconds, Where where = {});
} // namespace Wait

// Identifies a started routine, for StopRoutine. Zero is no routine.
using RoutineId = std::uint64_t;

} // namespace weekwise::engine
