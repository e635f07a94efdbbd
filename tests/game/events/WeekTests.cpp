// A week on the fixture content, headless: scripted days, fixed-step frames, and the story the
// scheduler tells through its calls out.
#include "EventsTestSupport.h"
#include "game/content/Evaluate.h"
#include "game/expr/ActiveTriggers.h"
#include "game/world/ThePlayer.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>

namespace weekwise::events::testing {
namespace {

using content::ScheduledEventPtr;
using world::Locations;
using world::TheWorld;

class AWeek : public EventsTest {
protected:
    void SetUp() override {
        world::NonrelativistcTime::Install();
        TheWorld::Hooks().ChangeToLocation = [this](Locations l) { places.push_back(l); };
        EventsTest::SetUp();
        scheduler = &MakeFilledScheduler();
        shift = Get<content::ScheduledEvent>("Schedule/WorkShift");
        offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
    }

    bool Scheduled(const ScheduledEventPtr& e) const {
        const auto& list = scheduler->ScheduledEvents();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    bool Active(const ScheduledEventPtr& e) const {
        const auto& list = scheduler->ActiveEvents();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    bool Pending(const content::EventPtr& e) const {
        const auto& list = RandomEvents::_instance()->PendingEvents();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    // What the dialog routing does when the player answers Yes.
    void AcceptOffer(const OfferPtr& o) {
        o->Event->addedToCalendar = false;
        scheduler->AddEventToSchedule(o->Event);
    }

    StandardEvents* scheduler = nullptr;
    ScheduledEventPtr shift;
    OfferPtr offer;
    std::vector<Locations> places;
};

TEST_F(AWeek, FromTheOfferToBeingFired) {
    // Sunday: the shift offer rings at 3 PM, once.
    At(0, 14, 59);
    EXPECT_TRUE(Take("call").empty());
    At(0, 15, 0);
    auto calls = Take("call");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "Calls/ShiftCall");
    EXPECT_EQ(calls[0].offer, offer);
    engine.RunFrames(100);
    At(0, 18, 0);
    EXPECT_TRUE(Take("call").empty());
    EXPECT_TRUE(scheduler->Offers().empty());

    // Yes: a daily shift on the schedule and on the calendar.
    EXPECT_FALSE(Scheduled(shift));
    AcceptOffer(offer);
    EXPECT_TRUE(Scheduled(shift));
    EXPECT_EQ(Paths(Take("calendar")), std::vector<std::string>{"Work"});

    // Monday: the shift starts at the first check inside its window.
    At(1, 0, 0);
    At(1, 8, 59);
    EXPECT_FALSE(Active(shift));
    EXPECT_FALSE(TheWorld::HasState("CanGoToWork"));
    At(1, 9, 0);
    EXPECT_TRUE(Active(shift));
    EXPECT_FALSE(Scheduled(shift));
    EXPECT_TRUE(TheWorld::GetState<bool>("CanGoToWork"));
    EXPECT_EQ(scheduler->GetAllAvailableTriggers(), std::vector<std::string>{"WentToWork"});
    EXPECT_TRUE(content::EvalTruth(content::MakeExpr("trigger[WentToWork]")));

    // The player goes: the occurrence ends, the shift waits for Wednesday.
    TheWorld::SetState("WentToWork", true);
    At(1, 9, 30);
    EXPECT_FALSE(Active(shift));
    EXPECT_TRUE(Scheduled(shift));
    EXPECT_TRUE(TheWorld::HasState("CanGoToWork"));
    EXPECT_FALSE(TheWorld::GetState<bool>("CanGoToWork"));
    EXPECT_FALSE(content::EvalTruth(content::MakeExpr("trigger[WentToWork]")));
    At(1, 12, 0);
    EXPECT_FALSE(Active(shift));
    EXPECT_TRUE(Take("action").empty());

    // Twenty hours since Sunday 1 PM without food, 31 without sleep: their events queue.
    EXPECT_TRUE(Pending(scheduler->NoEatEvent()));
    EXPECT_FALSE(Pending(scheduler->NoSleepEvent()));
    At(2, 0, 0);
    EXPECT_TRUE(Pending(scheduler->NoSleepEvent()));
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), 0);
    EXPECT_FALSE(TheWorld::HasState("WentToWork")); // the night took it

    // Wednesday: the player stays home.
    At(3, 0, 0);
    At(3, 13, 0);
    EXPECT_TRUE(Active(shift));
    At(3, 13, 59);
    EXPECT_TRUE(Take("action").empty());
    At(3, 14, 0);
    auto late = Take("action");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].action, Get<content::EventData>("ConsequenceEvents/LateForWork")->Action);
    At(3, 14, 30);
    At(3, 14, 59);
    EXPECT_TRUE(Take("action").empty());
    At(3, 15, 0);
    auto fired = Take("action");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].action, Get<content::EventData>("ConsequenceEvents/FiredFromWork")->Action);

    // Ended for good: nothing more is scheduled, offered or running.
    EXPECT_TRUE(shift->removedPerm);
    EXPECT_TRUE(scheduler->ScheduledEvents().empty());
    EXPECT_TRUE(scheduler->Offers().empty());
    EXPECT_TRUE(scheduler->ActiveEvents().empty());
    EXPECT_FALSE(TheWorld::GetState<bool>("CanGoToWork"));
    At(5, 19, 0); // the concert's evening
    At(6, 22, 0); // the late shift's
    EXPECT_TRUE(scheduler->ActiveEvents().empty());
    EXPECT_TRUE(Take("action").empty());

    // The content's firing sets "Fired": the week ends in the feedback place.
    EXPECT_TRUE(places.empty());
    TheWorld::SetState("Fired", true);
    engine.RunFrames(1);
    EXPECT_EQ(places, std::vector<Locations>{Locations::Feedback});
    EXPECT_TRUE(world::ThePlayer::Fired());
}

TEST_F(AWeek, MidnightEndsAnOccurrenceThatIsStillRunning) {
    auto lateShift = Get<content::ScheduledEvent>("Schedule/LateShift");
    At(6, 22, 0);
    ASSERT_TRUE(Active(lateShift));
    At(6, 23, 0);
    EXPECT_EQ(Take("action").size(), 1u);
    At(6, 23, 59);
    EXPECT_TRUE(Active(lateShift));
    // Sunday 0:00 of the next week: the nightly reset takes the flag, the occurrence ends.
    At(7, 0, 0);
    EXPECT_FALSE(Active(lateShift));
    EXPECT_TRUE(Scheduled(lateShift));
    EXPECT_TRUE(TheWorld::HasState("CanGoToLateShift"));
    EXPECT_FALSE(TheWorld::GetState<bool>("CanGoToLateShift"));
    EXPECT_TRUE(Take("action").empty());
}

TEST_F(AWeek, GoingToTheConcertEndsTheWeekWithTheConcertMark) {
    auto concert = Get<content::ScheduledEvent>("Schedule/Concert");
    At(5, 18, 59);
    EXPECT_FALSE(Active(concert));
    At(5, 19, 0);
    ASSERT_TRUE(Active(concert));
    EXPECT_TRUE(TheWorld::GetState<bool>("ConcertOpen"));
    TheWorld::SetState("WentToConcert", true);
    engine.RunFrames(1);
    EXPECT_EQ(places, std::vector<Locations>{Locations::Feedback});
    EXPECT_TRUE(world::ThePlayer::Concert());
    EXPECT_FALSE(world::ThePlayer::Fired());
    At(5, 19, 30);
    // Not a daily event: it is dropped once done.
    EXPECT_FALSE(Active(concert));
    EXPECT_FALSE(Scheduled(concert));
}

TEST_F(AWeek, MissingTheConcertEndsTheWeekWithoutAMark) {
    At(6, 23, 0);
    TheWorld::SetState("DidntGoToConcert", true);
    engine.RunFrames(1);
    EXPECT_EQ(places, std::vector<Locations>{Locations::Feedback});
    EXPECT_FALSE(world::ThePlayer::Concert());
    EXPECT_FALSE(world::ThePlayer::Fired());
}

} // namespace
} // namespace weekwise::events::testing
