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

} // namespace
} // namespace weekwise::engine::ui
