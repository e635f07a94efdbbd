#include "ActivityTestSupport.h"
#include "engine/ui/Sprite.h"
#include "game/activities/AlarmClock.h"
#include "game/activities/LaptopResearch.h"

namespace weekwise::scenes::testing {
namespace {

using ::weekwise::activities::AlarmClock;
using ::weekwise::activities::LaptopResearch;
using world::ClockTime;
using world::TheWorld;

class Alarm : public ActivityTest {
protected:
    const std::string Root = std::string(Content) + "AlarmClock";
    const std::string Minutes = Root + "/Minutes";
    const std::string Hours = Root + "/Hours";

    AlarmClock& Clock() { return *driver.FindComponent<AlarmClock>(Root); }
    std::string Shown() { return Clock().Time().DigitalTime() + " " + Clock().Time().DayHalf(); }
    std::string Labels() {
        return LabelText(Root + "/Body/Time") + " " + LabelText(Root + "/Body/DayHalf");
    }
    // Five-minute steps taken since the clock read `from` (minutes of the day).
    int Steps(int from) { return (Clock().Time().GetTimeOfDay() - from) / 5; }
    engine::ui::Vec2 Centre(const std::string& path) {
        return driver.FindWidget(path)->WorldRect().Center();
    }
    std::string Picture(const std::string& path) {
        return driver.FindComponent<engine::ui::Sprite>(path)->Picture();
    }
};

TEST_F(Alarm, TheStartUpAddsTheDefaultAlarmOnlyWhereThereIsNoneAndForgetsSeenResults) {
    EXPECT_EQ(TheWorld::GetState<ClockTime>(AlarmClock::SET_TIME).ToString(), "6 AM");
    EXPECT_TRUE(TheWorld::HasState(AlarmClock::IS_SET));
    EXPECT_FALSE(TheWorld::GetState<bool>(AlarmClock::IS_SET));

    TheWorld::SetState(AlarmClock::SET_TIME, ClockTime(7 * 60 + 30));
    TheWorld::SetState(AlarmClock::IS_SET, true);
    LaptopResearch::Memory()._resultsAlreadySeen.insert("Seen it");
    TheWorld::initialize();
    EXPECT_EQ(TheWorld::GetState<ClockTime>(AlarmClock::SET_TIME).ToString(), "7:30 AM");
    EXPECT_TRUE(TheWorld::GetState<bool>(AlarmClock::IS_SET));
    EXPECT_TRUE(LaptopResearch::Memory()._resultsAlreadySeen.empty());
}

// The face reads the alarm from the first frame it is up, and every key's step shows at once,
// whatever the blink was doing: an unset clock that opened dark looked broken.
TEST_F(Alarm, TheFaceReadsTheTimeAsItOpensAndShowsEveryStepOfTheKeys) {
    Enter("Bedroom");
    ASSERT_TRUE(driver.Tap("Place/Choice_AlarmClock/ChoiceButton_AlarmClock"));
    ASSERT_TRUE(driver.RunUntil([&] { return driver.FindWidget(Root + "/Body/Time"); }, 120));
    auto lit = [&] {
        auto* time = driver.FindWidget(Root + "/Body/Time");
        auto* half = driver.FindWidget(Root + "/Body/DayHalf");
        return time && half && time->gameObject().ActiveInHierarchy() &&
               half->gameObject().ActiveInHierarchy();
    };
    for (int frame = 0; frame < 25; ++frame, driver.RunFrames(1)) {
        EXPECT_TRUE(lit()) << "frame " << frame;
        EXPECT_EQ(Labels(), "6:00 AM");
    }
    ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
    const struct {
        const std::string& key;
        const char* reads;
    } steps[] = {{Hours, "7:00 AM"}, {Minutes, "7:05 AM"}, {Hours, "8:05 AM"}};
    for (const auto& step : steps) {
        ASSERT_TRUE(driver.RunUntil([&] { return !lit(); }, 60)); // the blink is in its dark half
        auto* unlit = driver.FindWidget(Root + "/Body/UnlitTime");
        ASSERT_TRUE(unlit && driver.Shown(*unlit)); // dark, the face still reads faintly
        Tap(step.key);
        EXPECT_EQ(LabelText(Root + "/Body/UnlitTime") + " " + LabelText(Root + "/Body/UnlitDayHalf"),
                  step.reads);
        for (int frame = 0; frame < 25; ++frame, driver.RunFrames(1)) {
            EXPECT_TRUE(lit()) << step.reads << ", frame " << frame;
            EXPECT_EQ(Labels(), step.reads);
        }
    }
    EXPECT_TRUE(Clock().Blinking());
}

TEST_F(Alarm, AHeldKeyStepsOnceThenRepeatsFasterAndFasterUntilReleased) {
    Enter("Bedroom");
    Open("AlarmClock");
    EXPECT_EQ(Shown(), "6:00 AM");
    EXPECT_TRUE(Clock().Blinking()); // not set yet
    const int from = Clock().Time().GetTimeOfDay();
    const auto at = Centre(Minutes);
    driver.Press(at);
    EXPECT_EQ(Steps(from), 1); // at once
    EXPECT_EQ(Picture(Minutes), "Activities/AlarmClock_Key_Pressed");
    // The frame of the press counts as 0; the first repeat comes 0.75 s later (45 frames).
    driver.RunFrames(44);
    EXPECT_EQ(Steps(from), 1);
    driver.RunFrames(1);
    EXPECT_EQ(Steps(from), 2);
    driver.RunFrames(6 * 15 - 1);
    EXPECT_EQ(Steps(from), 7);
    driver.RunFrames(1);
    EXPECT_EQ(Steps(from), 8); // six repeats 15 frames apart
    driver.RunFrames(6 * 10);
    EXPECT_EQ(Steps(from), 14); // six 10 frames apart
    driver.RunFrames(5 * 4);
    EXPECT_EQ(Steps(from), 18); // then one every 5 frames
    driver.Release(at);
    const int held = Steps(from);
    driver.RunFrames(14); // 0.23 s
    EXPECT_EQ(Picture(Minutes), "Activities/AlarmClock_Key_Pressed");
    driver.Press(at); // again before the picture went back: it stays pressed
    driver.Release(at);
    driver.RunFrames(14);
    EXPECT_EQ(Picture(Minutes), "Activities/AlarmClock_Key_Pressed");
    driver.RunFrames(2);
    EXPECT_EQ(Picture(Minutes), "Activities/AlarmClock_Key");
    driver.RunSeconds(2);
    EXPECT_EQ(Steps(from), held + 1); // released: no more steps
}

TEST_F(Alarm, SettingTheAlarmStoresTheTimeAndStopsTheBlinking) {
    Enter("Bedroom");
    Open("AlarmClock");
    Tap(Hours);
    Tap(Hours);
    Tap(Minutes);
    driver.RunSeconds(0.5);
    EXPECT_EQ(Shown(), "8:05 AM");
    EXPECT_EQ(Labels(), "8:05 AM");
    Shot("AlarmClock.png");
    TapButton("Set the alarm");
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TheWorld::GetState<ClockTime>(AlarmClock::SET_TIME).ToString(), "8:05 AM");
    EXPECT_TRUE(TheWorld::GetState<bool>(AlarmClock::IS_SET));
    Done();

    // Set, it no longer blinks, and it keeps counting in the time of day: a day and more of
    // hours on from 6:00 AM it reads on, never jumping back to midnight.
    Open("AlarmClock");
    EXPECT_EQ(Shown(), "8:05 AM");
    EXPECT_FALSE(Clock().Blinking());
    for (int i = 0; i < 30; ++i)
        Clock().IncrementTime(60);
    EXPECT_EQ(Shown(), "2:05 PM");
    EXPECT_LT(Clock().Time().RunningMinutes(), 1440);
    EXPECT_TRUE(Clock().Blinking()); // changed, not set
}

} // namespace
} // namespace weekwise::scenes::testing
