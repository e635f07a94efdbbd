/*
 * Follows the scheduler from being filled to the nightly and weekly resets. BuildEvents() copies
 * the initial lists into running ones once the top bar exists; after that, a check on every tenth
 * frame makes offers, rings calls, starts occurrences and watches hunger and tiredness. The tests
 * set the clock, run frames and read the outcome through Take(), which removes the records it
 * returns, so each later Take() sees only what is new. The checks need an initialised world, and
 * the hunger and tiredness events end up in the pending list of RandomEvents.
 */
#include "EventsTestSupport.h"
#include "engine/core/Log.h"
#include "game/content/Evaluate.h"

#include <algorithm>

namespace weekwise::events::testing {
namespace {

using content::MakeExpr;
using content::ScheduledEventPtr;
using world::TheWorld;

class Scheduler : public EventsTest {
protected:
    // True only for exactly one entry, so it also fails when the event has been queued twice.
    bool Pending(const content::EventPtr& e) const {
        const auto& list = RandomEvents::_instance()->PendingEvents();
        return std::count(list.begin(), list.end(), e) == 1;
    }
    // A null day leaves DayOfWeek unset, while an empty string makes an empty expression. Neither
    // kind of offer is ever made, and the tests use both.
    static OfferPtr DialogOffer(const std::string& path, const char* day, const char* time) {
        auto offer = std::make_shared<content::PreActionScheduleEvent>();
        offer->SetPath(path);
        offer->DayOfWeek = day ? MakeExpr(day) : nullptr;
        offer->TriggerTime = MakeExpr(time);
        offer->SignUpForEvent = std::make_shared<content::ChoiceDialogData>();
        offer->SignUpForEvent->SetPath(path + "/Dialog");
        return offer;
    }
    // Builds an event with a single day and names derived from its own: "A" gets the trigger
    // "DidA" and the availability state "CanA". Tests that need a specially treated name overwrite
    // the field afterwards.
    static ScheduledEventPtr Event(const std::string& name, world::DayEnum day, const char* from,
                                   const char* to) {
        auto e = std::make_shared<content::ScheduledEvent>();
        e->SetPath("Schedule/" + name);
        e->CalendarName = name;
        e->TriggerName = "Did" + name;
        e->ActionAvailableName = "Can" + name;
        auto d = std::make_shared<content::ScheduleDay>();
        d->day = day;
        d->startTime = MakeExpr(from);
        d->endTime = MakeExpr(to);
        e->scheduledDays->push_back(d);
        return e;
    }
};

TEST_F(Scheduler, ASecondSchedulerRemovesItselfAndTheFirstStays) {
    StandardEvents& first = MakeScheduler();
    EXPECT_EQ(StandardEvents::instance(), &first);
    EXPECT_TRUE(first.gameObject().SurvivesSceneLoads());
    auto& duplicate = engine.CreateObject("Standard Events");
    // The component withdraws while it is being added: its object is inactive and marked as
    // destroyed at once. These flags are read before the next frame, and the object is not touched
    // after it.
    duplicate.AddComponent<StandardEvents>();
    EXPECT_FALSE(duplicate.ActiveSelf());
    EXPECT_TRUE(duplicate.IsDestroyed());
    engine.RunFrames(1);
    EXPECT_EQ(StandardEvents::instance(), &first);
}

TEST_F(Scheduler, FillingWaitsForTheTopBarThenTakesTheContent) {
    // Must be set before the scheduler is filled, or the filling would finish at once.
    topBar = false;
    StandardEvents& scheduler = MakeFilledScheduler();
    engine.RunFrames(30);
    EXPECT_TRUE(scheduler.ScheduledEvents().empty());
    EXPECT_TRUE(scheduler.Offers().empty());
    EXPECT_TRUE(scheduler.Calls().empty());
    // The two consequence events are fetched by the filling as well, so they are null until it has
    // run.
    EXPECT_EQ(scheduler.NoSleepEvent(), nullptr);

    // Starts only now, so the count of "got call" lines below covers the filling alone, one line
    // for each initial call.
    engine::LogCapture logged;
    topBar = true;
    engine.RunFrames(1);
    EXPECT_EQ(scheduler.ScheduledEvents(), scheduler.initialScheduledEvents);
    EXPECT_EQ(scheduler.Offers(), scheduler.initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler.Calls(), scheduler.initialCalls);
    EXPECT_EQ(scheduler.NoSleepEvent(), Get<content::EventData>("ConsequenceEvents/NoSleepEvent"));
    EXPECT_EQ(scheduler.NoEatEvent(), Get<content::EventData>("ConsequenceEvents/NoEatEvent"));
    EXPECT_TRUE(logged.Contains("time[3:00:pm]"));
    EXPECT_EQ(std::count_if(logged.Lines().begin(), logged.Lines().end(),
                            [](const auto& l) { return l.text == "got call"; }),
              3);
    // Only the event named "ConcertEvent" goes on the calendar when filled.
    EXPECT_TRUE(Take("calendar").empty());
}

TEST_F(Scheduler, FillingPutsTheConcertOnTheCalendarAndForgetsStartedDays) {
    StandardEvents& scheduler = MakeScheduler();
    auto concert = Event("ConcertEvent", world::DayEnum::Sat, "time[7:00:pm]", "time[11:00:pm]");
    // Both flags are set as if left over from an earlier week. The concert must reach the calendar
    // although it is already marked as added, and its day must be able to start again.
    concert->addedToCalendar = true;
    concert->scheduledDays->front()->triggeredOnThisDay = true;
    auto other = Event("Other", world::DayEnum::Sat, "time[7:00:pm]", "time[11:00:pm]");
    other->addedToCalendar = true;
    scheduler.initialScheduledEvents.push_back(concert);
    scheduler.initialScheduledEvents.push_back(other);
    scheduler.initialScheduledEvents.push_back(other); // listed twice, scheduled once
    // With the top bar present the filling completes inside this call; no frame is needed before
    // the results are read.
    scheduler.BuildEvents();
    EXPECT_EQ(Paths(Take("calendar")), std::vector<std::string>{"ConcertEvent"});
    EXPECT_EQ(
        std::count(scheduler.ScheduledEvents().begin(), scheduler.ScheduledEvents().end(), other),
        1);
    EXPECT_FALSE(other->addedToCalendar);
    EXPECT_FALSE(concert->scheduledDays->front()->triggeredOnThisDay);
}

TEST_F(Scheduler, SkippingTheTutorialDropsItsCalls) {
    skipTutorial = true;
    StandardEvents& scheduler = MakeScheduler();
    auto friendCall = Get<content::PhoneCallData>("Calls/FriendCall");
    // FriendCall now stands twice in the initial list. Being a tutorial call, it has to be gone
    // completely, not just reduced to one entry.
    scheduler.initialCalls.push_back(friendCall); // listed twice, taken once
    scheduler.tutorialCalls = {friendCall};
    scheduler.BuildEvents();
    EXPECT_EQ(scheduler.Calls(),
              (std::vector<CallPtr>{Get<content::PhoneCallData>("Calls/Evening"),
                                    Get<content::PhoneCallData>("Calls/Silent")}));
}

TEST_F(Scheduler, ChecksRunOnEveryTenthFrame) {
    StandardEvents& scheduler = MakeScheduler();
    // The offer is already due at the Sunday 1 PM on which the fixture starts, so only the frame
    // count holds it back.
    scheduler.initialPreActionScheduleEvents = {
        DialogOffer("Offers/A", "days[Sun]", "time[1:00:pm]")};
    scheduler.BuildEvents();
    engine.RunFrames(9);
    EXPECT_TRUE(Take("dialog").empty());
    engine.RunFrames(1);
    EXPECT_EQ(Take("dialog").size(), 1u);
}

TEST_F(Scheduler, OffersAreMadeOnePerCheckTheLaterInTheListFirst) {
    StandardEvents& scheduler = MakeScheduler();
    auto early = DialogOffer("Offers/Early", "days[Sun]", "time[2:00:pm]");
    auto late = DialogOffer("Offers/Late", "days[Sun]", "time[3:00:pm]");
    auto never = DialogOffer("Offers/Never", "", "time[1:00:pm]");
    auto absent = DialogOffer("Offers/Absent", nullptr, "time[1:00:pm]");
    auto monday = DialogOffer("Offers/Monday", "days[Mon]", "time[1:00:pm]");
    // The order matters: offers are searched from the end, so Late comes before Early because of
    // its place in the list and not because of its time. The last three are past their hour but
    // fail on the day: empty, missing, or Monday.
    scheduler.initialPreActionScheduleEvents = {early, late, never, absent, monday};
    scheduler.BuildEvents();
    // Day 0 is Sunday. At() lets one check run at the new time, which is why exactly one of the
    // two due offers has been made.
    At(0, 16, 0);
    auto made = Take("dialog");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].offer, late);
    EXPECT_EQ(made[0].path, "Offers/Late/Dialog");
    engine.RunFrames(10);
    made = Take("dialog");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].offer, early);
    // Ten more checks: an offer that has been made leaves the list and does not come back.
    engine.RunFrames(100);
    EXPECT_TRUE(Take("dialog").empty());
    EXPECT_EQ(scheduler.Offers(), (std::vector<OfferPtr>{never, absent, monday}));
}

TEST_F(Scheduler, CallsRingTheLaterInTheListFirstAndNeverWithoutAPredicate) {
    StandardEvents& scheduler = MakeFilledScheduler();
    At(1, 19, 0); // Monday evening: both "Evening" and "FriendCall" may ring
    auto rung = Take("call");
    ASSERT_EQ(rung.size(), 1u);
    EXPECT_EQ(rung[0].path, "Calls/FriendCall");
    // The call comes from the list of calls and not from an offer, so the record names no offer.
    EXPECT_EQ(rung[0].offer, nullptr);
    engine.RunFrames(10);
    EXPECT_EQ(Paths(Take("call")), std::vector<std::string>{"Calls/Evening"});
    engine.RunFrames(100);
    EXPECT_TRUE(Take("call").empty());
    // The silent call has no predicate, and for calls that means it never rings; it simply stays
    // listed.
    EXPECT_EQ(scheduler.Calls(), std::vector<CallPtr>{Get<content::PhoneCallData>("Calls/Silent")});
}

TEST_F(Scheduler, AtMostOneOccurrenceStartsPerCheck) {
    StandardEvents& scheduler = MakeScheduler();
    auto a = Event("A", world::DayEnum::Mon, "time[9:00:am]", "time[5:00:pm]");
    auto b = Event("B", world::DayEnum::Mon, "time[9:00:am]", "time[10:00:am]");
    auto wrongDay = Event("C", world::DayEnum::Tue, "time[9:00:am]", "time[5:00:pm]");
    scheduler.initialScheduledEvents = {wrongDay, a, b};
    scheduler.BuildEvents();
    At(1, 9, 30);
    // Unlike offers and calls, occurrences are started from the front of the list: A stands before
    // B and goes first. The event for Tuesday is passed over without using up the check.
    EXPECT_EQ(scheduler.ActiveEvents(), std::vector<ScheduledEventPtr>{a});
    engine.RunFrames(10);
    EXPECT_EQ(scheduler.ActiveEvents(), (std::vector<ScheduledEventPtr>{a, b}));
    EXPECT_EQ(scheduler.ScheduledEvents(), std::vector<ScheduledEventPtr>{wrongDay});
    // Lists the triggers of the running occurrences in the order in which they started.
    EXPECT_EQ(scheduler.GetAllAvailableTriggers(), (std::vector<std::string>{"DidA", "DidB"}));
    // Past its end B would not have started.
    At(1, 10, 1);
    auto late = Event("D", world::DayEnum::Mon, "time[9:00:am]", "time[10:00:am]");
    scheduler.AddEventToSchedule(late);
    engine.RunFrames(10);
    // D has the same window as B and comes a minute too late to start, while B keeps running:
    // passing the end time prevents a start but does not stop an occurrence.
    EXPECT_EQ(scheduler.ActiveEvents().size(), 2u);
}

TEST_F(Scheduler, TheWorkScheduleShowsTheShiftOnceTheScheduleIsPickedUp) {
    StandardEvents& scheduler = MakeScheduler();
    auto work = Event("Work", world::DayEnum::Fri, "time[9:00:am]", "time[5:00:pm]");
    // This trigger name sets the work shift apart: its calendar entry waits for the state
    // "GotWorkSchedulePerm".
    work->TriggerName = "GoToWork";
    scheduler.initialScheduledEvents = {work};
    scheduler.BuildEvents();
    engine.RunFrames(20);
    EXPECT_TRUE(Take("calendar").empty());
    TheWorld::SetState("GotWorkSchedulePerm", true);
    // Five checks run with the state set, yet the calendar gets one entry.
    engine.RunFrames(50);
    EXPECT_EQ(Paths(Take("calendar")), std::vector<std::string>{"Work"});
}

TEST_F(Scheduler, AddingToTheScheduleForgetsStartedDaysAndKeepsOneEntry) {
    StandardEvents& scheduler = MakeFilledScheduler();
    auto hidden = Event("Hidden", world::DayEnum::Mon, "time[9:00:am]", "time[5:00:pm]");
    // Keeps the event off the calendar while it is still scheduled like the others.
    hidden->showOnCalendar = false;
    hidden->scheduledDays->front()->triggeredOnThisDay = true;
    scheduler.AddEventToSchedule(hidden);
    scheduler.AddEventToSchedule(hidden);
    EXPECT_FALSE(hidden->scheduledDays->front()->triggeredOnThisDay);
    EXPECT_EQ(
        std::count(scheduler.ScheduledEvents().begin(), scheduler.ScheduledEvents().end(), hidden),
        1);
    EXPECT_TRUE(Take("calendar").empty());
}

TEST_F(Scheduler, TheNightlyResetRunsEveryFrameOfItsWindow) {
    MakeFilledScheduler();
    struct Case {
        int minute;
        bool removed;
    };
    // The window includes both ends, 0:00 and 0:10. The value -1 stands for 23:59 on the Sunday
    // before, one minute too early.
    for (const Case c :
         {Case{0, true}, Case{5, true}, Case{10, true}, Case{11, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.minute);
        SetNow(1, 0, 0);
        SetNow(c.minute < 0 ? 0 : 1, c.minute < 0 ? 23 : 0, c.minute < 0 ? 59 : c.minute);
        // Three kinds of state: a plain flag that the reset takes, a flag ending in "Perm" that it
        // keeps, and a number that it keeps too.
        TheWorld::SetState("Showered", true);
        TheWorld::SetState("HasCarPerm", true);
        TheWorld::SetState("Showers", 3);
        engine.RunFrames(1); // any frame, not only a check
        EXPECT_EQ(!TheWorld::HasState("Showered"), c.removed);
        EXPECT_TRUE(TheWorld::HasState("HasCarPerm"));
        EXPECT_TRUE(TheWorld::HasState("Showers"));
    }
}

TEST_F(Scheduler, SleptIsTakenAtEightInTheEveningExactly) {
    MakeFilledScheduler();
    // Only the minute 20:00 itself takes the flag; the minutes on either side leave it alone.
    // SetNow() is followed by a single frame, so nothing else has a chance to remove it.
    for (const auto& [hour, minute, removed] :
         {std::tuple{19, 59, false}, std::tuple{20, 1, false}, std::tuple{20, 0, true}}) {
        SetNow(2, hour, minute);
        TheWorld::SetState("Slept", true);
        engine.RunFrames(1);
        EXPECT_EQ(!TheWorld::HasState("Slept"), removed) << hour << ":" << minute;
    }
}

TEST_F(Scheduler, NothingRunsBeforeTheWorldIsInitialised) {
    StandardEvents& scheduler = MakeScheduler();
    scheduler.initialPreActionScheduleEvents = {
        DialogOffer("Offers/A", "days[Sun]", "time[1:00:pm]")};
    scheduler.BuildEvents();
    // Cleared only after the filling, so the lists are full and the missing initialisation alone
    // stops the work.
    TheWorld::State()._initialized = false;
    // Five past midnight lies inside the nightly window, where "Showered" would otherwise be
    // removed on the first frame.
    SetNow(1, 0, 5);
    TheWorld::SetState("Showered", true);
    engine.RunFrames(30);
    EXPECT_TRUE(TheWorld::HasState("Showered"));
    EXPECT_TRUE(Take("dialog").empty());
}

TEST_F(Scheduler, HungerQueuesItsEventOncePerWholeHourFromTheNineteenth) {
    StandardEvents& scheduler = MakeFilledScheduler();
    auto noEat = scheduler.NoEatEvent();
    // Only whole hours count: 1139 minutes are still 18 hours, 1140 are 19. Later in the test 1199
    // minutes remain hour 19 and 1200 begin hour 20.
    TheWorld::SetMinutesSinceAte(-1139);
    engine.RunFrames(10);
    EXPECT_FALSE(Pending(noEat));
    TheWorld::SetMinutesSinceAte(-1140);
    engine.RunFrames(10);
    EXPECT_TRUE(Pending(noEat));
    // Each hour that has queued the event is remembered here, which is what prevents a second
    // queuing within the same hour.
    EXPECT_EQ(scheduler.HoursNotEaten(), std::vector<std::int32_t>{19});
    // Fired and gone: not again within the same hour, again in the next.
    RandomEvents::RemoveFromEventList(noEat);
    TheWorld::SetMinutesSinceAte(-1199);
    engine.RunFrames(10);
    EXPECT_FALSE(Pending(noEat));
    TheWorld::SetMinutesSinceAte(-1200);
    engine.RunFrames(10);
    EXPECT_TRUE(Pending(noEat));
    EXPECT_EQ(scheduler.HoursNotEaten(), (std::vector<std::int32_t>{19, 20}));
    // Eating withdraws it and forgets the hours.
    TheWorld::SetState("Eaten", true);
    EXPECT_FALSE(Pending(noEat));
    EXPECT_EQ(TheWorld::MinutesSinceAte(), 0);
    EXPECT_TRUE(scheduler.HoursNotEaten().empty());
}

TEST_F(Scheduler, TirednessQueuesItsEventAndRestartsTheCount) {
    StandardEvents& scheduler = MakeFilledScheduler();
    auto noSleep = scheduler.NoSleepEvent();
    // The limit is 31 hours, or 1860 minutes; one minute less changes neither the list nor the
    // count.
    TheWorld::SetMinutesSinceSlept(-1859);
    engine.RunFrames(10);
    EXPECT_FALSE(Pending(noSleep));
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), -1859);
    TheWorld::SetMinutesSinceSlept(-1860);
    engine.RunFrames(10);
    EXPECT_TRUE(Pending(noSleep));
    // Tiredness keeps no list of hours. Queuing the event sets the count back to 0, so another
    // full 31 hours must pass before it is queued again.
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), 0);
    // Goes past the limit a second time while the event is still pending, to show that it is not
    // added twice.
    TheWorld::SetMinutesSinceSlept(-1900);
    engine.RunFrames(10);
    EXPECT_TRUE(Pending(noSleep)); // listed once
    // A counted night's sleep withdraws it.
    TheWorld::SetSleptState(181);
    EXPECT_FALSE(Pending(noSleep));
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), 0);
}

TEST_F(Scheduler, TheWorldsResetRefillsTheEventsAndKeepsCallsAndHours) {
    StandardEvents& scheduler = MakeFilledScheduler();
    At(0, 15, 0); // the offer is made
    ASSERT_TRUE(scheduler.Offers().empty());
    TheWorld::SetMinutesSinceAte(-1140);
    engine.RunFrames(10);
    auto extra = Event("Extra", world::DayEnum::Mon, "time[9:00:am]", "time[5:00:pm]");
    scheduler.AddEventToSchedule(extra);
    // Takes a copy, so the comparison after the reset is with the earlier list and not with the
    // live one.
    const auto calls = scheduler.Calls();
    // Throws away the calls recorded so far, so the final comparison sees only those that ring
    // after the reset.
    Take("call");

    // The refill happens inside Reset(), with no call to BuildEvents() and no frame here. The
    // offer already made returns, and the extra event is dropped.
    TheWorld::Reset();
    EXPECT_EQ(scheduler.Offers(), scheduler.initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler.ScheduledEvents(), scheduler.initialScheduledEvents);
    EXPECT_TRUE(scheduler.ActiveEvents().empty());
    EXPECT_EQ(scheduler.HoursNotEaten(), std::vector<std::int32_t>{19});
    // The calls not yet rung stay listed once each, and ring once each.
    EXPECT_EQ(scheduler.Calls(), calls);
    // Has to come before the clock moves on, since the checks run only in an initialised world.
    TheWorld::initialize();
    At(1, 19, 0);
    // Twenty checks, far more than the two calls need, so a call listed twice would ring again and
    // show up here.
    engine.RunFrames(200);
    EXPECT_EQ(Paths(Take("call")), (std::vector<std::string>{"Calls/FriendCall", "Calls/Evening"}));
}

} // namespace
} // namespace weekwise::events::testing
