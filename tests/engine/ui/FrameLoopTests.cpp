// The window's frame loop on a real clock, here a clock the test moves itself.
#include "UiTestSupport.h"
#include "engine/ui/FrameLoop.h"
#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

struct Waiter : Component {
    double endedAt = -1;
    Routine Wait(double seconds) {
        co_await Wait::Seconds(seconds);
        endedAt = engine().time().Now();
    }
    bool pressed = false;
    int resumedFrame = -1;
    Routine UntilPressed() {
        co_await Wait::Until([this] { return pressed; });
        resumedFrame = static_cast<int>(engine().time().FrameCount());
    }
    Routine WhileNotPressed() {
        co_await Wait::While([this] { return !pressed; });
        resumedFrame = static_cast<int>(engine().time().FrameCount());
    }
    int looks = 0;
    bool found = false;
    Routine Watch() {
        for (;;) {
            ++looks;
            if (found)
                co_return;
            co_await Wait::Poll(1);
        }
    }
};

class FrameLoops : public UiTest {
protected:
    FrameLoops() { engine().time().UseRealClock([this] { return now; }); }

    // Sleeps as asked: the clock moves by the timeout (a frame's work takes no time here).
    bool Sleep(double timeout) {
        EXPECT_GE(timeout, 0) << "nothing would ever wake the loop";
        sleeps.push_back(timeout);
        now += std::max(timeout, 0.0);
        return timeout >= 0;
    }

    double now = 100;
    std::vector<double> sleeps;
};

TEST_F(FrameLoops, ATwoSecondWaitOnAStillScreenEndsWithinAFrameOfItsDeadline) {
    FrameLoop loop(engine(), driver.Ui());
    auto& waiter = GameObject::Create("Waiter").AddComponent<Waiter>();
    engine().Frame(); // the clock starts
    const double start = now;
    waiter.StartRoutine(waiter.Wait(2));
    for (int i = 0; i < 20 && waiter.endedAt < 0; ++i)
        ASSERT_TRUE(loop.Step([this](double t) { return Sleep(t); }));
    ASSERT_GE(waiter.endedAt, 0) << "still waiting after " << now - start << " s";
    EXPECT_LE(waiter.endedAt - start, 2 + FrameLoop::FrameInterval + 1e-9);
    EXPECT_GE(waiter.endedAt - start, 2 - 1e-9);
    EXPECT_LE(sleeps.size(), 3u) << "one long sleep, not a creep in quarter seconds";
}

TEST_F(FrameLoops, AnUnplannedStallIsStillCappedAndMotionIsPacedAtSixtyFrames) {
    FrameLoop loop(engine(), driver.Ui());
    auto& w = Panel("Fade", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenAlpha>(0.f, 1.f, 10.f);
    t.PlayForward();
    ASSERT_TRUE(loop.Step([this](double s) { return Sleep(s); }));
    ASSERT_TRUE(loop.Step([this](double s) { return Sleep(s); }));
    EXPECT_NEAR(sleeps.back(), FrameLoop::FrameInterval, 1e-9) << "a tween plays: no idling";
    // The machine stalls for five seconds in the middle of a moving screen.
    ASSERT_TRUE(loop.Step([this](double) {
        now += 5;
        return true;
    }));
    EXPECT_FLOAT_EQ(engine().time().DeltaTime(), static_cast<float>(Time::MaxRealDelta));
    EXPECT_FLOAT_EQ(engine().time().UnscaledDeltaTime(), 5);
}

TEST_F(FrameLoops, WithNothingToWaitForTheLoopSleepsUntilInput) {
    FrameLoop loop(engine(), driver.Ui());
    engine().Frame();
    EXPECT_LT(loop.SleepTime(), 0);
    // Input after ten idle minutes: that frame sees the whole idle time, since it was planned.
    ASSERT_TRUE(loop.Step([this](double) {
        now += 600;
        driver.Ui().Input().PushKey(input::Key::Enter);
        return true;
    }));
    EXPECT_FLOAT_EQ(engine().time().DeltaTime(), 600);
    EXPECT_GE(loop.SleepTime(), 0) << "frames keep coming a moment after input";
    EXPECT_FALSE(loop.Step([](double) { return false; })) << "the window closed";
}

// Steps the loop until it would sleep until input; false if it never does within `limit`
// steps.
bool StepsToStill(FrameLoop& loop, double& now, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        bool still = false;
        loop.Step([&](double timeout) {
            still = timeout < 0;
            now += still ? 0 : timeout;
            return !still;
        });
        if (still)
            return true;
    }
    return false;
}

TEST_F(FrameLoops, AWaitForAPressSleepsUntilInputAndEndsInTheFrameOfThePress) {
    FrameLoop loop(engine(), driver.Ui());
    auto& waiter = GameObject::Create("Waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.UntilPressed());
    ASSERT_TRUE(StepsToStill(loop, now)) << "a condition that does not hold asks for no frame";
    // A press comes; its frame's input phase turns the condition true.
    ASSERT_TRUE(loop.Step([&](double) {
        driver.Ui().Input().PushKey(input::Key::Enter);
        waiter.pressed = true;
        return true;
    }));
    EXPECT_EQ(waiter.resumedFrame, engine().time().FrameCount());

    // Turned true between frames, by code outside them: the loop asks for a frame at once.
    waiter.pressed = false;
    waiter.resumedFrame = -1;
    waiter.StartRoutine(waiter.UntilPressed());
    ASSERT_TRUE(StepsToStill(loop, now));
    waiter.pressed = true;
    EXPECT_GE(loop.SleepTime(), 0);
    EXPECT_LE(loop.SleepTime(), FrameLoop::FrameInterval);
    ASSERT_TRUE(loop.Step([&](double timeout) {
        now += timeout;
        return true;
    }));
    EXPECT_EQ(waiter.resumedFrame, engine().time().FrameCount());
}

TEST_F(FrameLoops, AWhileThatIsOverDoesNotWaitAtAll) {
    auto& waiter = GameObject::Create("Waiter").AddComponent<Waiter>();
    waiter.pressed = true;
    engine().Frame();
    waiter.StartRoutine(waiter.WhileNotPressed());
    EXPECT_EQ(waiter.resumedFrame, engine().time().FrameCount()) << "no frame passes";
    waiter.pressed = false;
    waiter.StartRoutine(waiter.WhileNotPressed());
    engine().RunFrames(3);
    EXPECT_EQ(engine().routines().Count(), 1u);
    waiter.pressed = true;
    engine().Frame();
    EXPECT_EQ(waiter.resumedFrame, engine().time().FrameCount());
}

TEST_F(FrameLoops, APollLooksOnceAfterTheLastBusyFrameThenSleepsUntilInput) {
    FrameLoop loop(engine(), driver.Ui());
    auto& waiter = GameObject::Create("Watcher").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Watch());
    ASSERT_TRUE(StepsToStill(loop, now));
    EXPECT_EQ(waiter.looks, 2) << "one look at the start, one after the last busy frame";
    const double sleptFrom = now;
    // Input: the screen is busy a moment, and the poll looks again within its second.
    ASSERT_TRUE(loop.Step([&](double timeout) {
        EXPECT_LT(timeout, 0);
        driver.Ui().Input().PushKey(input::Key::Enter);
        waiter.found = true; // what the input changed
        return true;
    }));
    ASSERT_TRUE(StepsToStill(loop, now));
    EXPECT_EQ(waiter.looks, 3);
    EXPECT_LE(now - sleptFrom, 1 + 1e-6);
    EXPECT_EQ(engine().routines().Count(), 0u) << "it found what it looked for";

    // While frames run anyway, a poll ends like a wait of seconds.
    waiter.found = false;
    waiter.looks = 0;
    waiter.StartRoutine(waiter.Watch());
    engine().time().UseFixedStep();
    engine().RunSeconds(3.01);
    EXPECT_EQ(waiter.looks, 4);
}

} // namespace
} // namespace weekwise::engine::ui
