// The rules of the shipped week that live in its content: which action a choice resolves to at a
// given moment and state. A change to the content that breaks one of them shows up here.
#include "ContentTestSupport.h"
#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace weekwise::content {
namespace {

using world::ClockTime;
using world::StateValue;
using world::TheWorld;

struct Moment {
    int day; // 0 = Sunday
    int hour;
    int minute;
};

struct Case {
    const char* name;
    const char* choice; // the action a button performs
    Moment at;
    std::vector<std::pair<const char*, StateValue>> states;
    const char* performed;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ShippedWeek : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        auto report = Store().LoadFolder(weekwise::testing::SourceDir() / "assets/content");
        ASSERT_TRUE(report.ok());
    }
    ScopedGameContext context_;
};

TEST_P(ShippedWeek, ResolvesToTheRightAction) {
    const Case& c = GetParam();
    TheWorld::SetNow(ClockTime(c.at.day * 1440 + c.at.hour * 60 + c.at.minute));
    for (const auto& [name, value] : c.states)
        TheWorld::SetState(name, value);
    auto chosen = Store().Get<ActionData>(c.choice);
    ASSERT_TRUE(chosen) << c.choice;
    auto performed = chosen->GetData();
    ASSERT_TRUE(performed);
    EXPECT_EQ(performed->Path(), c.performed);
}

const Case kCases[] = {
    // Sleep: until the alarm when it is set, else until half past ten; through Saturday night
    // without the concert, the concert is missed.
    {"SleepWithoutAlarm", "Actions/Bedroom/Sleep", {1, 23, 0}, {}, "Actions/Bedroom/SleepIn"},
    {"SleepWithAlarm",
     "Actions/Bedroom/Sleep",
     {1, 23, 0},
     {{"AlarmClock.IsSet", true}, {"AlarmClock.SetTime", ClockTime(390)}},
     "Actions/Bedroom/SleepWithAlarm"},
    {"SleepOnSaturdayNight",
     "Actions/Bedroom/Sleep",
     {6, 22, 0},
     {},
     "Actions/Bedroom/SleepThroughConcert"},
    {"SleepAfterMidnightOnSaturday",
     "Actions/Bedroom/Sleep",
     {0, 1, 0},
     {},
     "Actions/Bedroom/SleepThroughConcert"},
    {"SleepAfterTheConcert",
     "Actions/Bedroom/Sleep",
     {6, 23, 0},
     {{"WentToConcert", true}},
     "Actions/Bedroom/SleepIn"},
    // Clocking in: shifts start at 9 AM, 2 PM or 5 PM.
    {"ClockInEarlyForNine", "Actions/Work/ClockIn", {1, 8, 45}, {}, "Actions/Work/OnTime"},
    {"ClockInTenPastNine", "Actions/Work/ClockIn", {1, 9, 10}, {}, "Actions/Work/BitLate"},
    {"ClockInAnHourLate", "Actions/Work/ClockIn", {1, 10, 15}, {}, "Actions/Work/Late"},
    {"ClockInForTwo", "Actions/Work/ClockIn", {3, 13, 45}, {}, "Actions/Work/OnTime"},
    {"ClockInAtThreeForTwo", "Actions/Work/ClockIn", {3, 15, 0}, {}, "Actions/Work/Late"},
    {"ClockInForFive", "Actions/Work/ClockIn", {2, 16, 40}, {}, "Actions/Work/OnTime"},
    {"ClockInTenPastFive", "Actions/Work/ClockIn", {2, 17, 10}, {}, "Actions/Work/BitLate"},
    {"ClockInAtSixForFive", "Actions/Work/ClockIn", {2, 18, 0}, {}, "Actions/Work/Late"},
    // A no-show: the first is a warning, the second ends the job.
    {"FirstNoShow", "Actions/Work/MissedShift", {1, 11, 0}, {}, "Actions/Work/ShiftWarning"},
    {"SecondNoShow",
     "Actions/Work/MissedShift",
     {3, 16, 0},
     {{"MissedShifts", 1}},
     "Actions/Work/FiredFromWork"},
    // The interview is scored by preparation, clothes and time.
    {"InterviewFullyPrepared",
     "Actions/TheInterview/Interview",
     {3, 9, 55},
     {{"Prep", 3}, {"Dressed", true}, {"WorkClothes", true}},
     "Actions/TheInterview/Aced"},
    {"InterviewPreparedInAHoodie",
     "Actions/TheInterview/Interview",
     {3, 9, 55},
     {{"Prep", 3}, {"Dressed", true}},
     "Actions/TheInterview/Good"},
    {"InterviewAfterASpill",
     "Actions/TheInterview/Interview",
     {3, 9, 55},
     {{"Prep", 3}, {"Dressed", false}, {"WorkClothes", true}},
     "Actions/TheInterview/Okay"},
    {"InterviewUnprepared",
     "Actions/TheInterview/Interview",
     {3, 9, 55},
     {},
     "Actions/TheInterview/Rough"},
    {"InterviewLate",
     "Actions/TheInterview/Interview",
     {3, 10, 25},
     {{"Prep", 3}, {"Dressed", true}, {"WorkClothes", true}},
     "Actions/TheInterview/Late"},
    // A second cup of coffee in a day.
    {"SecondCoffee",
     "Actions/Kitchen/MakeCoffee",
     {2, 8, 0},
     {{"HadCoffee", true}},
     "Actions/Kitchen/SecondCoffee"},
};

INSTANTIATE_TEST_SUITE_P(Content, ShippedWeek, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A meal is named for the time it is eaten: the finished title is read when the action ends.
TEST(ShippedWeekMeals, AreNamedForTheTimeOfDay) {
    ScopedGameContext context;
    ASSERT_TRUE(Store().LoadFolder(weekwise::testing::SourceDir() / "assets/content").ok());
    const struct {
        const char* action;
        int hour;
        int minute;
        const char* title;
    } rows[] = {
        {"Actions/Kitchen/MakeSandwich", 12, 15, "Lunch"},
        {"Actions/Kitchen/MakeSandwich", 17, 2, "An afternoon sandwich"},
        {"Actions/Kitchen/OrderIn", 12, 40, "Lunch is served"},
        {"Actions/Kitchen/OrderIn", 19, 40, "Dinner is served"},
        {"Actions/Kitchen/OrderIn", 0, 30, "Dinner is served"},
        {"Actions/Work/PackedLunch", 12, 30, "Lunch from home"},
        {"Actions/Work/PackedLunch", 19, 0, "Dinner from home"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " at " + std::to_string(row.hour) + ":" +
                     std::to_string(row.minute));
        TheWorld::SetNow(ClockTime(2 * 1440 + row.hour * 60 + row.minute));
        auto action = Store().Get<ActionData>(row.action);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->FinishedTitleParsed(), row.title);
    }
}

// A call's last word is friendly: it ends with a sign-off and DONE (which also clears the
// conversation and strikes it from the missed calls), never with the red of a refusal.
TEST(ShippedCalls, NoAnswerIsTheRedCancel) {
    ScopedGameContext context;
    ASSERT_TRUE(Store().LoadFolder(weekwise::testing::SourceDir() / "assets/content").ok());
    int answers = 0;
    for (const char* folder : {"Dialogs/Calls/", "Phone/"})
        for (const auto& dialog : Store().Under<ChoiceDialogData>(folder))
            for (const auto& button : dialog->Buttons) {
                ++answers;
                EXPECT_NE(button->Type, ActionButtonData::ButtonType::Cancel)
                    << dialog->Path() << ": " << SourceText(button->Title);
            }
    EXPECT_GT(answers, 0);
}

// Every ending has an action that sets its flag, performed where the phone cannot swallow it
// (a text message sets no flags).
TEST(ShippedWeekEndings, EachClosingFlagIsSetByAPlainAction) {
    ScopedGameContext context;
    ASSERT_TRUE(Store().LoadFolder(weekwise::testing::SourceDir() / "assets/content").ok());
    for (std::string flag : {"Fired", "WentToConcert", "DidntGoToConcert"}) {
        int setters = 0;
        for (const auto& [path, entry] : Store().Records()) {
            auto action = std::dynamic_pointer_cast<ActionData>(entry.record);
            if (!action || action->Kind() != ActionData::KindName)
                continue;
            const std::string& flags = action->FinishedFlagToSet;
            for (std::size_t at = flags.find(flag); at != std::string::npos;
                 at = flags.find(flag, at + 1)) {
                const bool starts = at == 0 || flags[at - 1] == ' ' || flags[at - 1] == '&';
                const std::size_t end = at + flag.size();
                const bool ends = end == flags.size() || flags[end] == ' ' || flags[end] == '&';
                setters += starts && ends;
            }
        }
        EXPECT_GT(setters, 0) << flag;
    }
}

} // namespace
} // namespace weekwise::content
