/*
 * Steps an Animator frame by frame and checks its states, triggers, loops, speed and end callbacks
 * through the values its tweens give to widgets. Tweens are components of the same object, grouped
 * into states; the animator plays them and the tests never start one directly. A frame is a
 * sixtieth of a second, so 15 frames make 0.25 s. The frame that takes a trigger enters the new
 * state at time 0, which is why one extra frame is run before playing time is counted.
 */
#include "UiTestSupport.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Tween.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

// A cabinet: "Closed" fades it out over 0.25 s; "Open" fades it in over 0.5 s while a slide,
// held back by 0.25 s, moves it 100 units over 0.5 s (0.75 s in all).
class Animators : public UiTest {
protected:
    Animators() {
        cabinet = &Panel("Cabinet", root, {100, 100}, {}, Color::White());
        auto& o = cabinet->gameObject();
        auto& fadeOut = o.AddComponent<TweenAlpha>(1.f, 0.f, 0.25f);
        auto& fadeIn = o.AddComponent<TweenAlpha>(0.f, 1.f, 0.5f);
        auto& slide = o.AddComponent<TweenPosition>(Vec2{0, 0}, Vec2{100, 0}, 0.5f);
        slide.Delay = 0.25f;
        animator = &o.AddComponent<Animator>();
        animator->AddState("Closed").Add(fadeOut);
        animator->AddState("Open").Add(fadeIn).Add(slide);
        // The arguments are the state left, the state entered and the trigger, so the second
        // "Open" here is a trigger name and not a state.
        animator->AddTransition("Closed", "Open", "Open");
        animator->AddTransition("Open", "Closed", "Close");
        animator->OnFinished([this](const std::string& s) { finished.push_back(s); });
    }
    Sprite* cabinet = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> finished;
};

TEST_F(Animators, ATriggerMovesBetweenStatesAndEachEndIsReportedOnce) {
    driver.RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Closed") << "the first state is the entry state";
    // The first frame only enters the state, so alpha is still at 1, where the fade out begins.
    EXPECT_FLOAT_EQ(cabinet->Alpha(), 1);
    driver.RunFrames(15); // 0.25 s
    EXPECT_EQ(finished, (std::vector<std::string>{"Closed"}));
    EXPECT_FLOAT_EQ(cabinet->Alpha(), 0);
    EXPECT_FALSE(animator->IsPlaying());

    animator->SetTrigger("Open");
    driver.RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("Open")) << "the transition used the trigger up";
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    driver.RunFrames(15); // 0.25 s into "Open": the slide is about to start
    EXPECT_NEAR(cabinet->Alpha(), 0.5f, 1e-4);
    EXPECT_NEAR(cabinet->Position().x, 0, 1e-3);
    // Time is measured against the whole state, delay included: 0.25 s of 0.75 s is a third, while
    // the fade alone is already half done.
    EXPECT_NEAR(animator->NormalizedTime(), 1 / 3.f, 1e-4);
    driver.RunFrames(15);
    // At 0.5 s the slide has run for 0.25 s of its 0.5 s, hence 50 of 100 units.
    EXPECT_NEAR(cabinet->Position().x, 50, 1e-3);
    // This makes 44 frames, or 0.733 s, just short of the end; the 45th reaches 0.75 s and reports
    // it.
    driver.RunFrames(14);
    EXPECT_EQ(finished.size(), 1u);
    driver.RunFrames(1);
    EXPECT_EQ(finished, (std::vector<std::string>{"Closed", "Open"}));
    EXPECT_FLOAT_EQ(cabinet->Position().x, 100);
    EXPECT_FLOAT_EQ(cabinet->Alpha(), 1);
    // Further frames in the finished state must not report its end again.
    driver.RunFrames(20);
    EXPECT_EQ(finished.size(), 2u);
}

TEST_F(Animators, ATriggerWithNoTransitionFromHereWaitsUntilOneApplies) {
    driver.RunFrames(1);
    animator->SetTrigger("Close"); // only "Open" leaves on "Close"
    driver.RunFrames(5);
    EXPECT_EQ(animator->CurrentState(), "Closed");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    animator->SetTrigger("Open");
    // One transition is taken in a frame: Close is already waiting, yet this frame stops in Open
    // and the next one leaves it.
    driver.RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Open");
    driver.RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Closed") << "the waiting trigger fires from Open";
    animator->SetTrigger("Open");
    // No frame has run since the trigger was set, so resetting it withdraws it before a transition
    // can use it.
    animator->ResetTrigger("Open");
    driver.RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Closed");
}

TEST_F(Animators, ADirectionParameterPlaysAStateBackwardsAndSpeedZeroFreezesIt) {
    // The mall's item: "Anim" with its speed taken from "Direction".
    auto& item = Panel("Item", root, {50, 50}, {}, Color::White());
    // 167 units in 1.67 s is 100 units a second, so a position of 85 means 0.85 s into the state.
    auto& move = item.gameObject().AddComponent<TweenPosition>(Vec2{0, 0}, Vec2{167, 0}, 1.67f);
    auto& a = item.gameObject().AddComponent<Animator>();
    auto& anim = a.AddState("Anim");
    anim.Add(move);
    anim.SpeedParameter = "Direction";
    int ends = 0;
    a.OnFinished([&](const std::string&) { ++ends; });

    // The start is given as a fraction of the state's length, not in seconds.
    a.Play("Anim", 0.85f / 1.67f);
    a.Speed = 0;
    EXPECT_NEAR(item.Position().x, 85, 1e-3) << "Play applies at once";
    driver.RunFrames(30);
    EXPECT_NEAR(item.Position().x, 85, 1e-3);
    EXPECT_FALSE(a.IsPlaying());
    // The count covers the whole engine, so the cabinet's animator must be at rest too. Its entry
    // state takes 15 of the 30 frames just run.
    EXPECT_EQ(Animator::PlayingCount(engine()), 0);

    a.Speed = 1;
    a.SetFloat("Direction", -1);
    driver.RunFrames(30); // half a second back
    EXPECT_NEAR(item.Position().x, 35, 1e-2);
    EXPECT_GT(Animator::PlayingCount(engine()), 0);
    EXPECT_TRUE(driver.Ui().NeedsNextFrame()) << "a playing animator keeps frames coming";
    // The remaining 35 units take 0.35 s, which is exactly 21 frames.
    driver.RunFrames(21);
    EXPECT_EQ(ends, 1) << "running backwards ends at the start";
    EXPECT_FLOAT_EQ(item.Position().x, 0);
    EXPECT_FALSE(driver.Ui().NeedsNextFrame());
}

TEST_F(Animators, ATriggerNamingAStateGoesThereAndLoopsAndNextStatesChain) {
    auto& walker = Panel("Walker", root, {50, 50}, {}, Color::White());
    auto& step = walker.gameObject().AddComponent<TweenScale>(Vec2{1, 1}, Vec2{2, 2}, 0.5f);
    auto& pop = walker.gameObject().AddComponent<TweenAlpha>(0.f, 1.f, 0.1f);
    auto& a = walker.gameObject().AddComponent<Animator>();
    a.AddState("Idle");
    a.AddState("Walk").Add(step).Loop = true;
    auto& popState = a.AddState("Pop");
    popState.Add(pop);
    popState.Next = "Idle";
    // No transitions are declared here, so the trigger finds its target by the state's name. Set
    // before the first frame, it takes the animator out of the entry state Idle in that frame.
    a.SetTrigger("Walk"); // at creation, as the walker does
    driver.RunFrames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    driver.RunFrames(45); // 0.75 s: once round and half way again
    // 0.75 s over a length of 0.5 s is 1.5 rounds; only the fraction of the current round is
    // reported.
    EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-3);
    EXPECT_NEAR(walker.Scale().x, 1.5f, 1e-3);
    EXPECT_TRUE(a.IsPlaying());

    std::vector<std::string> ends;
    a.OnFinished([&](const std::string& s) { ends.push_back(s); });
    a.SetTrigger("Pop");
    // One frame takes the trigger and six play the 0.1 s of Pop.
    driver.RunFrames(1 + 6);
    // Walk was cut off in mid-loop and reports no end. By the time Pop's end is seen, Next has
    // already led on to Idle.
    EXPECT_EQ(ends, (std::vector<std::string>{"Pop"}));
    EXPECT_EQ(a.CurrentState(), "Idle");
}

} // namespace
} // namespace weekwise::engine::ui
