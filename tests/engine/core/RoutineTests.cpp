/*
 * Checks in which frame a routine (a coroutine started on a component) resumes after each kind of
 * wait, and how it ends. Recorder writes a "step@frame" entry for each step it reaches; a test
 * starts one of its routines, drives the engine by a number of frames and compares the log. Frames
 * advance the clock by a fixed 1/60 s and the count is 0 before the first one, so waits turn into
 * exact frame numbers: 0.1 s ends in frame 6.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/context/GameContext.h"

using namespace weekwise;
using namespace weekwise::engine;

namespace {

// Records which step of its routines ran in which frame.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(engine().time().FrameCount()));
    }

    Routine Seconds(double s) {
        Mark("start");
        co_await Wait::Seconds(s);
        Mark("end");
    }
    Routine Frames() {
        Mark("a");
        co_await Wait::NextFrame();
        Mark("b");
        co_await Wait::NextFrame();
        Mark("c");
    }
    Routine EndOfFrame() {
        co_await Wait::EndOfFrame();
        Mark("eof");
    }
    bool flag = false;
    Routine Until() {
        // The predicate reads flag through this at each check, so a test can set it between
        // frames.
        co_await Wait::Until([this] { return flag; });
        Mark("until");
    }
    Routine Inner() {
        Mark("inner-start");
        co_await Wait::Seconds(0.1);
        Mark("inner-end");
    }
    Routine Outer() {
        Mark("outer-start");
        co_await Inner();
        Mark("outer-end");
    }
    Routine Forever() {
        for (;;) {
            co_await Wait::NextFrame();
            Mark("tick");
        }
    }
    // name is taken by value: the coroutine keeps its own copy across the wait, while a reference
    // to the caller's temporary string would dangle by the time Mark runs.
    Routine Named(std::string name, double s) {
        co_await Wait::Seconds(s);
        Mark(name);
    }
    Routine Throws() {
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
};

// Members are built in the order they are declared, and each builds on the ones above it: context
// first, then its engine, the host object and the Recorder on that host.
struct Fixture : ::testing::Test {
    ScopedGameContext context;
    Engine& engine = context->Engine();
    GameObject& object = GameObject::Create("Host");
    Recorder& rec = object.AddComponent<Recorder>();
};

using RoutineTest = Fixture;

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitAtOnce) {
    rec.StartRoutine(rec.Frames());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a@0"}));
    engine.RunFrames(2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
}

TEST_F(RoutineTest, SecondsEndAtTheFirstFrameAtOrPastTheDeadline) {
    // 0.5 s at 1/60 s per frame is 30 frames; a summed step must not make it 31.
    rec.StartRoutine(rec.Seconds(0.5));
    // After 29 frames the clock stands at 29/60 = 0.483 s, so only the start entry exists; frame
    // 30 reaches 0.5 s.
    engine.RunFrames(29);
    EXPECT_EQ(rec.log.size(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(rec.log.back(), "end@30");
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    rec.StartRoutine(rec.Seconds(0));
    EXPECT_EQ(rec.log.size(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(rec.log.back(), "end@1");
}

// The real clock advances with the frames here, not with the wall clock: 14 frames give 0.233 s,
// too little, and 15 give 0.25 s.
TEST_F(RoutineTest, RealSecondsFollowTheRealClockOfTheRun) {
    struct R : Component {
        int done = 0;
        Routine Go() {
            co_await Wait::RealSeconds(0.25);
            ++done;
        }
    };
    auto& r = object.AddComponent<R>();
    r.StartRoutine(r.Go());
    engine.RunFrames(14);
    EXPECT_EQ(r.done, 0);
    engine.RunFrames(1);
    EXPECT_EQ(r.done, 1);
}

TEST_F(RoutineTest, EndOfFrameEndsInTheSameFrame) {
    struct Starter : Component {
        Recorder* rec = nullptr;
        void Update() override {
            // Starting from inside an Update puts the wait in the middle of frame 3, so the test
            // can see it end in the frame it began.
            if (engine().time().FrameCount() == 3)
                rec->StartRoutine(rec->EndOfFrame());
        }
    };
    object.AddComponent<Starter>().rec = &rec;
    engine.RunFrames(3);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"eof@3"}));
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrame) {
    rec.StartRoutine(rec.Until());
    engine.RunFrames(5);
    EXPECT_TRUE(rec.log.empty());
    // Set between frames 5 and 6, so the first check that can see it is the one in frame 6.
    rec.flag = true;
    engine.RunFrames(1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"until@6"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    rec.StartRoutine(rec.Outer());
    // 0.2 s is 12 frames, more than needed: the inner wait ends in frame 6, and the outer routine
    // goes on in that same frame, losing none to the hand-over.
    engine.RunSeconds(0.2);
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"outer-start@0", "inner-start@0", "inner-end@6",
                                        "outer-end@6"}));
}

TEST_F(RoutineTest, ReadyRoutinesResumeInTheOrderTheyBeganWaiting) {
    rec.StartRoutine(rec.Named("second", 0.1));
    rec.StartRoutine(rec.Named("first", 0.05));
    rec.StartRoutine(rec.Named("third", 0.1));
    // The 0.05 s wait is due in frame 3 and overtakes the others. Both 0.1 s waits are due in
    // frame 6, where the one started earlier goes first.
    engine.RunFrames(10);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"first@3", "second@6", "third@6"}));
}

TEST_F(RoutineTest, StopRoutineEndsIt) {
    auto id = rec.StartRoutine(rec.Forever());
    engine.RunFrames(2);
    EXPECT_TRUE(rec.IsRunning(id));
    rec.StopRoutine(id);
    EXPECT_FALSE(rec.IsRunning(id));
    engine.RunFrames(2);
    // Only the two ticks from before the stop may be there; a third would mean the routine was
    // resumed after it.
    EXPECT_EQ(rec.log.size(), 2u);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutinesAtTheEndOfTheFrame) {
    rec.StartRoutine(rec.Forever());
    engine.RunFrames(1);
    object.Destroy();
    // Destroy leaves the routine counted until the next frame has run. After that frame object and
    // rec must not be used, so the checks go through the engine.
    EXPECT_EQ(engine.routines().Count(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(engine.routines().Count(), 0u);
    EXPECT_EQ(engine.Find("Host"), nullptr);
}

TEST_F(RoutineTest, AFaultInARoutineSurfacesOutOfTheFrame) {
    rec.StartRoutine(rec.Throws());
    // The exception passes through RunFrames to the caller, and the failed routine is dropped
    // rather than kept for another resume.
    EXPECT_THROW(engine.RunFrames(1), std::runtime_error);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

} // namespace
