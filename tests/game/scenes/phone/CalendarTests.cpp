// The calendar panel: seven day columns built from the world's entries.
#include "game/content/Evaluate.h"
#include "game/content/ScheduledEvent.h"
#include "game/scenes/phone/PhoneTestSupport.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/hud/CalendarPanel.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/palette/Constants.h"
#include "game/world/ThePlayer.h"

namespace weekwise::phone::testing {
namespace {

using world::DayEnum;
using world::PrimaryStat;
using world::TheWorld;

// Each tuple is a day with its start and end written as expression text, which MakeExpr turns into
// the expressions a ScheduleDay holds. Every call allocates a new list and new days, so two
// entries made here don't share them.
std::shared_ptr<world::ScheduleDayList>
Days(std::initializer_list<std::tuple<DayEnum, const char*, const char*>> list) {
    auto days = std::make_shared<world::ScheduleDayList>();
    for (const auto& [day, start, end] : list) {
        auto d = std::make_shared<content::ScheduleDay>();
        d->day = day;
        d->startTime = content::MakeExpr(start);
        d->endTime = content::MakeExpr(end);
        days->push_back(d);
    }
    return days;
}

// Entries go in through the static AddToCalendar or straight into the world's map, and results are
// read back from the column labels, so a test covers the way from the world's data to the text on
// screen.
class Calendar : public PhoneTest {
protected:
    // Needs the "UI" object in the scene, since the panel is instantiated under it. Init comes
    // before the click that opens the panel. The returned reference points into the panel object,
    // so it holds only while that object exists.
    ui::CalendarController& Build() {
        engine::GameObject* panel =
            engine().resources().Instantiate("UI/CalendarPanel", engine().Find("UI"));
        panel->GetComponent<eui::Widget>()->SetPosition(0, 196);
        panel->GetComponent<ui::CalendarPanel>()->Init();
        panel->GetComponent<ui::CalendarPanel>()->Button_OnClick(); // open
        return *panel->GetComponent<ui::CalendarController>();
    }
    // The defaulted == lets one EXPECT_EQ compare both slots of a column, and googletest finds the
    // friend PrintTo through the argument type, so a mismatch prints the two texts.
    struct Shown {
        std::string first, second;
        friend bool operator==(const Shown&, const Shown&) = default;
        friend void PrintTo(const Shown& s, std::ostream* os) {
            *os << "{\"" << s.first << "\", \"" << s.second << "\"}";
        }
    };
    static Shown Column(ui::CalendarController& c, DayEnum day) {
        auto* col = c.Column(day);
        // A slot that is not filled reads as "" whatever its labels still hold, so only the filled
        // flag decides whether text counts. A filled one joins name and time, as in "Work
        // 8AM-4PM".
        auto text = [](const ui::ActivityItem& i) {
            return i.filled ? i.ActivityLabel->Text() + " " + i.TimeLabel->Text() : "";
        };
        return {text(col->item1), text(col->item2)};
    }
};

TEST_F(Calendar, AnEventOnTwoDaysShowsInBothColumnsAndIsOneWorldEntry) {
    auto& calendar = Build();
    // No frame runs between this call and the checks below, so the columns must be up to date when
    // AddToCalendar returns.
    ui::CalendarController::AddToCalendar("Work",
                                          Days({{DayEnum::Mon, "time[8:00:am]", "time[4:00:pm]"},
                                                {DayEnum::Wed, "time[8:00:am]", "time[4:00:pm]"}}),
                                          PrimaryStat::Professionalism);
    EXPECT_EQ(Column(calendar, DayEnum::Mon), (Shown{"Work 8AM-4PM", ""}));
    EXPECT_EQ(Column(calendar, DayEnum::Wed), (Shown{"Work 8AM-4PM", ""}));
    EXPECT_EQ(Column(calendar, DayEnum::Tue), (Shown{"", ""}));
    // The world's map is keyed by the activity name, so two days under "Work" are one entry with a
    // list of two, not two entries.
    EXPECT_EQ(TheWorld::calendarItems().size(), 1u);
    EXPECT_EQ(TheWorld::calendarItems().at("Work").days->size(), 2u);
}

// The half hour rounds up and the minute before it rounds down: 7:30 am shows as 8AM, 7:29 pm as
// 7PM. Rounding also has to cross noon and midnight, so 11:45 am becomes 12PM and 11:30 pm becomes
// 12AM.
TEST_F(Calendar, TimesShowRoundedToTheNearestHour) {
    auto& calendar = Build();
    const struct {
        const char* start;
        const char* end;
        const char* shown;
    } cases[] = {
        {"time[11:45:am]", "time[11:30:pm]", "12PM-12AM"},
        {"time[7:30:am]", "time[7:29:pm]", "8AM-7PM"},
        {"time[9:00:am]", "time[5:00:pm]", "9AM-5PM"},
    };
    DayEnum day = DayEnum::Sun;
    for (const auto& c : cases) {
        // The expected text doubles as the entry's name, which gives each case its own key in the
        // world's map. The column then reads it twice, for example "8AM-7PM 8AM-7PM".
        ui::CalendarController::AddToCalendar(c.shown, Days({{day, c.start, c.end}}),
                                              PrimaryStat::WellBeing);
        EXPECT_EQ(Column(calendar, day).first, std::string(c.shown) + " " + c.shown) << c.start;
        // Each case gets a fresh day, so its entry is the only one in that column and lands in the
        // first slot. The cast relies on consecutive enumerators, and the table must not have more
        // cases than there are days left.
        day = static_cast<DayEnum>(static_cast<int>(day) + 1);
    }
}

TEST_F(Calendar, TheTwoEarliestShowAndAThirdWaitsForARemoval) {
    auto& calendar = Build();
    using ui::CalendarController;
    // The latest activity is added first, so the order checked below can only come from the start
    // times and not from the order of the calls.
    CalendarController::AddToCalendar(
        "Late", Days({{DayEnum::Thu, "time[6:00:pm]", "time[9:00:pm]"}}), PrimaryStat::WellBeing);
    CalendarController::AddToCalendar("Early",
                                      Days({{DayEnum::Thu, "time[8:00:am]", "time[10:00:am]"}}),
                                      PrimaryStat::Professionalism);
    CalendarController::AddToCalendar(
        "Noon", Days({{DayEnum::Thu, "time[12:00:pm]", "time[1:00:pm]"}}), PrimaryStat::WellBeing);
    // The same start as "Noon": dropped.
    CalendarController::AddToCalendar(
        "Clash", Days({{DayEnum::Thu, "time[12:00:pm]", "time[2:00:pm]"}}), PrimaryStat::WellBeing);
    EXPECT_EQ(Column(calendar, DayEnum::Thu), (Shown{"Early 8AM-10AM", "Noon 12PM-1PM"}));
    // The column keeps more than its two slots show: Early, Noon and Late are held, and Late has
    // no slot yet.
    EXPECT_EQ(calendar.Column(DayEnum::Thu)->Activities().size(), 3u);
    // Removal closes the gap at once: Noon moves up to the first slot and Late takes the second.
    // The world's entry goes with it.
    calendar.RemoveActivity("Early", *TheWorld::calendarItems().at("Early").days);
    EXPECT_EQ(Column(calendar, DayEnum::Thu), (Shown{"Noon 12PM-1PM", "Late 6PM-9PM"}));
    EXPECT_EQ(TheWorld::calendarItems().count("Early"), 0u);
}

TEST_F(Calendar, ColumnsTakeThePastTodayAndComingColoursOfTheirGroups) {
    auto& calendar = Build();
    ui::CalendarController::AddToCalendar("Shift",
                                          Days({{DayEnum::Mon, "time[8:00:am]", "time[4:00:pm]"},
                                                {DayEnum::Tue, "time[8:00:am]", "time[4:00:pm]"},
                                                {DayEnum::Fri, "time[8:00:am]", "time[4:00:pm]"}}),
                                          PrimaryStat::Professionalism);
    ui::CalendarController::AddToCalendar("Concert",
                                          Days({{DayEnum::Tue, "time[7:00:pm]", "time[11:00:pm]"},
                                                {DayEnum::Sat, "time[7:00:pm]", "time[11:00:pm]"}}),
                                          PrimaryStat::WellBeing);
    TheWorld::SetNow(TheWorld::Now() + 2 * 24 * 60); // Sunday 1 PM to Tuesday 1 PM
    ASSERT_EQ(TheWorld::Now().Day(), DayEnum::Tue);
    // The clock was moved directly, so one frame runs to let the columns follow the new day before
    // their colours are read.
    driver.RunFrames(1);

    using C = ui::Constants;
    auto* mon = calendar.Column(DayEnum::Mon);
    auto* tue = calendar.Column(DayEnum::Tue);
    auto* fri = calendar.Column(DayEnum::Fri);
    auto* sat = calendar.Column(DayEnum::Sat);
    EXPECT_EQ(calendar.Column(DayEnum::Sun)->DayLabelBackgroundImage->GetColor(), C::PrevDayColor);
    EXPECT_EQ(mon->DayLabelBackgroundImage->GetColor(), C::PrevDayColor);
    // The colour for a past activity carries no statistic in its name, while today and the coming
    // days have one colour for each primary statistic.
    EXPECT_EQ(mon->item1.Image->GetColor(), C::PrevDayActivityColor);
    EXPECT_EQ(tue->DayLabelBackgroundImage->GetColor(), C::TodayColor);
    // Tuesday holds Shift at 8 AM and Concert at 7 PM, so its two slots need different colours:
    // the statistic is looked up for each activity, not for the whole column.
    EXPECT_EQ(tue->item1.Image->GetColor(), C::TodayActivityColor_Professionalism);
    EXPECT_EQ(tue->item2.Image->GetColor(), C::TodayActivityColor_WellBeing);
    EXPECT_EQ(tue->DayLabel->GetColor(), engine::Color::White());
    EXPECT_TRUE(tue->DayLabel->Font().bold);
    EXPECT_EQ(mon->DayLabel->GetColor(), C::GeneralPanelGreyColor);
    EXPECT_FALSE(mon->DayLabel->Font().bold);
    EXPECT_EQ(fri->DayLabelBackgroundImage->GetColor(), C::NextDayColor);
    EXPECT_EQ(fri->item1.Image->GetColor(), C::NextDayColorActivityColor_Professionalism);
    EXPECT_EQ(sat->item1.Image->GetColor(), C::NextDayColorActivityColor_WellBeing);
    EXPECT_TRUE(sat->item1.Image->gameObject().ActiveSelf());
    EXPECT_FALSE(sat->item2.Image->gameObject().ActiveSelf()) << "an empty slot shows no image";
}

TEST_F(Calendar, ABuiltCalendarShowsTheWorldsEntriesAndIsBuiltOnce) {
    // Entries the world holds already (a loaded save) show when the calendar is built.
    TheWorld::calendarItems()["Interview"] = world::CalendarPair(
        Days({{DayEnum::Wed, "time[10:00:am]", "time[11:00:am]"}}), PrimaryStat::Professionalism);
    auto& calendar = Build();
    EXPECT_EQ(Column(calendar, DayEnum::Wed), (Shown{"Interview 10AM-11AM", ""}));
    EXPECT_EQ(calendar.Column(DayEnum::Wed)->DayLabel->Text(), "Wednesday");

    // A later rebuild does nothing to a calendar already built.
    TheWorld::calendarItems()["Gym"] = world::CalendarPair(
        Days({{DayEnum::Wed, "time[6:00:pm]", "time[7:00:pm]"}}), PrimaryStat::WellBeing);
    // Gym would fit Wednesday's free second slot, so a rebuild that did run would show there.
    TheWorld::Hooks().RebuildCalendar();
    EXPECT_EQ(Column(calendar, DayEnum::Wed), (Shown{"Interview 10AM-11AM", ""}));
}

TEST_F(Calendar, WithoutACalendarInTheSceneTheEntryStillReachesTheWorld) {
    // No panel exists yet, so the call has no column to fill and must still store the entry, which
    // Build then picks up.
    ui::CalendarController::AddToCalendar("Work",
                                          Days({{DayEnum::Mon, "time[8:00:am]", "time[4:00:pm]"}}),
                                          PrimaryStat::Professionalism);
    ASSERT_EQ(TheWorld::calendarItems().count("Work"), 1u);
    auto& calendar = Build();
    EXPECT_EQ(Column(calendar, DayEnum::Mon), (Shown{"Work 8AM-4PM", ""}));
}

TEST_F(Calendar, TheTopBarsDayAndTimeTabOpensTheCalendar) {
    world::ThePlayer::Initialize();
    // One entry is added before the top bar exists and one after, so the check on the open panel
    // covers both the build and an addition to a folded calendar.
    ui::CalendarController::AddToCalendar("Burger Barn",
                                          Days({{DayEnum::Mon, "time[8:00:am]", "time[4:00:pm]"}}),
                                          PrimaryStat::Professionalism);
    engine().resources().Instantiate("UI/TopBar", engine().Find("UI"));
    // Put on the calendar while the panel is folded away.
    ui::CalendarController::AddToCalendar("Concert",
                                          Days({{DayEnum::Sat, "time[7:00:pm]", "time[11:00:pm]"}}),
                                          PrimaryStat::WellBeing);
    driver.RunFrames(3);
    auto* controller = engine().FindComponent<ui::TopBarUIController>();
    ASSERT_NE(controller, nullptr);
    ui::TopBarPanelBase* tab = controller->calendarPanel;
    ASSERT_NE(tab, nullptr);
    auto* calendar = engine().FindComponent<ui::CalendarController>(true);
    ASSERT_NE(calendar, nullptr);
    EXPECT_FALSE(tab->IsShown());

    Tap(tab->mainButton->gameObject().Path());
    driver.RunFrames(2);
    EXPECT_TRUE(tab->IsShown());
    EXPECT_EQ(Column(*calendar, DayEnum::Mon), (Shown{"Burger Barn 8AM-4PM", ""}));
    EXPECT_EQ(Column(*calendar, DayEnum::Sat), (Shown{"Concert 7PM-11PM", ""}));
    // The column texts can be read from a folded panel too, so visibility is checked separately.
    EXPECT_TRUE(calendar->Column(DayEnum::Mon)->item1.Image->Visible()) << "open, it shows";
    Shot("calendar");
    // The same button folds the panel away again.
    Tap(tab->mainButton->gameObject().Path());
    driver.RunFrames(2);
    EXPECT_FALSE(tab->IsShown());
}

} // namespace
} // namespace weekwise::phone::testing
