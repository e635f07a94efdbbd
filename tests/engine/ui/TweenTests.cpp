/*
 * Plays tweens on panels frame by frame and checks the value they write, when they stop and how
 * often they report the end. A tween is a component on the same object as the widget it changes. A
 * frame is 1/60 s here, so a tween of 0.5 s takes 30 frames, and the tests count frames to stop
 * just before, on or after a turning point.
 */
#include "UiTestSupport.h"
#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

class Tweens : public UiTest {};

TEST_F(Tweens, ForwardRunsFrameByFrameAndFinishesOnTheLastStepOnce) {
    auto& w = Panel("Fade", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenAlpha>(0.f, 1.f, 0.5f);
    int finished = 0;
    t.OnFinished([&] { ++finished; });
    t.PlayForward();
    EXPECT_FLOAT_EQ(w.Alpha(), 0); // applied at once at the current factor
    driver.RunFrames(15);          // 15 steps of 1/60 s: half way
    EXPECT_NEAR(w.Alpha(), 0.5f, 1e-4);
    // 29 of the 30 steps are done, so the tween must still be playing and must not have called
    // back.
    driver.RunFrames(14);
    EXPECT_TRUE(t.Playing());
    EXPECT_EQ(finished, 0);
    driver.RunFrames(1); // the 30th step
    EXPECT_FLOAT_EQ(w.Alpha(), 1);
    EXPECT_FALSE(t.Playing());
    EXPECT_EQ(finished, 1);
    driver.RunFrames(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(Tweens, ReverseRunsBackFromWhereverTheTweenStands) {
    auto& w = Panel("Move", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenPosition>(Vec2{0, 0}, Vec2{100, 0}, 1.f);
    t.PlayForward();
    driver.RunFrames(30);
    EXPECT_NEAR(w.Position().x, 50, 1e-3);
    // Going back starts from the present 50 and not from the end value 100, so 15 of the 60 frames
    // lead to 25 and 15 more to 0.
    t.PlayReverse();
    driver.RunFrames(15);
    EXPECT_NEAR(w.Position().x, 25, 1e-3);
    driver.RunFrames(15);
    EXPECT_FLOAT_EQ(w.Position().x, 0);
    EXPECT_FALSE(t.Playing());
}

TEST_F(Tweens, DelayHoldsTheStartAndScaleEasesToItsEnd) {
    auto& w = Panel("Pop", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenScale>(Vec2{0, 0}, Vec2{1, 1}, 0.25f);
    // The delay takes 30 frames and the movement 15 more, so the scale is still 0 on frame 30 and
    // reaches 1 on frame 45.
    t.Delay = 0.5f;
    t.Curve = Ease::EaseOut;
    t.PlayForward();
    driver.RunFrames(29);
    EXPECT_FLOAT_EQ(w.Scale().x, 0);
    driver.RunFrames(1); // the delay ends
    EXPECT_NEAR(w.Scale().x, 0, 1e-4);
    driver.RunFrames(15); // 0.25 s after the delay
    EXPECT_FLOAT_EQ(w.Scale().x, 1);
    EXPECT_FALSE(t.Playing());
}

TEST_F(Tweens, PingPongTurnsAtEachEndAndCountsAsPlaying) {
    auto& w = Panel("Pulse", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenAlpha>(0.f, 1.f, 0.5f);
    t.Mode = Tween::Style::PingPong;
    t.PlayForward();
    driver.RunFrames(30);
    // The 30th frame reaches the far end and turns the tween round at once.
    EXPECT_FALSE(t.Forward());
    driver.RunFrames(15);
    EXPECT_NEAR(w.Alpha(), 0.5f, 1e-3);
    EXPECT_EQ(Tween::PlayingCount(engine()), 1);
    // A tween of this style does not end by itself, so it keeps asking for frames until Stop(),
    // after which no further frame is needed.
    EXPECT_TRUE(driver.Ui().NeedsNextFrame());
    t.Stop();
    EXPECT_EQ(Tween::PlayingCount(engine()), 0);
    EXPECT_FALSE(driver.Ui().NeedsNextFrame());
}

TEST_F(Tweens, AFinishedCallbackMayPlayTheTweenBack) {
    auto& w = Panel("Bounce", root, {10, 10}, {}, Color::White());
    auto& t = w.gameObject().AddComponent<TweenAlpha>(0.f, 1.f, 0.1f);
    int ends = 0;
    // Restarting from inside the callback must last: a tween that marked itself stopped after
    // calling back would undo it. Only the first end plays back, as the second would otherwise
    // start another run.
    t.OnFinished([&] {
        if (++ends == 1)
            t.PlayReverse();
    });
    t.PlayForward();
    // Each way takes 6 frames (0.1 s), so 12 frames cover both ends.
    driver.RunFrames(12);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(w.Alpha(), 0);
}

} // namespace
} // namespace weekwise::engine::ui
