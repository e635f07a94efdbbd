/*
 * Tests the scheduler's list of missed calls and the saving and loading of its state. A missed
 * call becomes an entry of plain texts, which also decide whether it is a duplicate and which
 * entry an answer strikes, while the notification icon follows whether the list is empty. A load
 * works in two steps: the scheduler first runs on the lists from the content, and about a second
 * later takes over the saved ones. The last test takes the same route through a real save file.
 */
#include "EventsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/content/Evaluate.h"
#include "game/save/GameSaveSystem.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace weekwise::events::testing {
namespace {

using content::MakeExpr;
using content::ScheduledEventPtr;
using world::TheWorld;

class MissedCalls : public EventsTest {
protected:
    void SetUp() override {
        // The base must run first: it loads the content and starts the world that the scheduler
        // and the lookups below rely on.
        EventsTest::SetUp();
        scheduler = &MakeFilledScheduler();
        friendCall = Get<content::PhoneCallData>("Calls/FriendCall");
        offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
    }
    // The scheduler gets no reference to the icon, so the object's name is what ties them
    // together. Tests pass a starting alpha opposite to the one they expect, so that a change is
    // really seen.
    engine::ui::Sprite& MakeIcon(float alpha) {
        auto& icon = engine.CreateObject("Notification_Icon").AddComponent<engine::ui::Sprite>();
        icon.SetAlpha(alpha);
        return icon;
    }
    // Builds a call in memory, with no record in the store behind it, so whatever matches it to
    // another call has to work from its texts.
    static CallPtr Call(const char* title, const char* subtitle, const char* day) {
        auto call = std::make_shared<content::PhoneCallData>();
        call->PhoneCall = std::make_shared<content::ChoiceDialogData>();
        call->PhoneCall->Title = MakeExpr(title);
        call->PhoneCall->SubTitle = MakeExpr(subtitle);
        call->DayExpression = MakeExpr(day);
        return call;
    }
    StandardEvents* scheduler = nullptr;
    CallPtr friendCall;
    OfferPtr offer;
};

TEST_F(MissedCalls, AnEntryTakesTheCallersNameDayAndLine) {
    auto& icon = MakeIcon(0);
    scheduler->AddToMessages(friendCall, nullptr);
    scheduler->AddToMessages(Call("Call me back", "Dana", "not[Fired]"), offer);
    const auto& list = scheduler->GetMessages();
    ASSERT_EQ(list.size(), 2u);
    // The two texts swap places: the call's subtitle, in capitals, becomes the entry's title, and
    // the call's title becomes its message. So "Dana" gives "DANA", and "Call me back" is kept as
    // it is.
    EXPECT_EQ(list[0].Title, "WANTS TO CHAT");
    EXPECT_EQ(list[0].Date, "[MON,TUE]");
    EXPECT_EQ(list[0].Message, "Your friend");
    EXPECT_FALSE(list[0].preActionSaver.has_value());
    EXPECT_EQ(list[0].data.Restore()->PhoneCall->TitleParsed(), "Your friend");
    EXPECT_EQ(list[1].Title, "DANA");
    EXPECT_EQ(list[1].Date, ""); // the day text names no days
    EXPECT_EQ(list[1].Message, "Call me back");
    ASSERT_TRUE(list[1].preActionSaver.has_value());
    // The offer comes back from its saver with the source text of its expression intact, so its
    // trigger time can be evaluated again after a load.
    EXPECT_EQ(content::SourceText(list[1].preActionSaver->Restore()->TriggerTime), "time[3:00:pm]");
    EXPECT_FLOAT_EQ(icon.Alpha(), 1);
}

TEST_F(MissedCalls, TheSameCallMissedAgainIsListedOnce) {
    scheduler->AddToMessages(friendCall, nullptr);
    scheduler->AddToMessages(friendCall, offer); // the offer takes no part in equality
    // Title and subtitle equal those of the friend's call; only the day differs, [WED] against
    // [MON,TUE]. That is enough for a second entry, so the day counts in the comparison.
    scheduler->AddToMessages(Call("Your friend", "Wants to chat", "days[Wed]"), nullptr);
    ASSERT_EQ(scheduler->GetMessages().size(), 2u);
    EXPECT_EQ(scheduler->GetMessages()[1].Date, "[WED]");
}

TEST_F(MissedCalls, AnsweringStrikesTheFirstEntryWithThatTitle) {
    auto& icon = MakeIcon(0);
    auto other = Call("Dana here", "Dana", "days[Mon]");
    scheduler->AddToMessages(friendCall, nullptr);
    scheduler->AddToMessages(other, nullptr);
    // A dialog whose title matches no entry must leave the list alone.
    scheduler->RemoveMessage(Get<content::ChoiceDialogData>("Dialogs/Kitchen"));
    EXPECT_EQ(scheduler->GetMessages().size(), 2u);
    // Matched by the title's text, not by the dialog record.
    auto sameTitle = std::make_shared<content::ChoiceDialogData>();
    sameTitle->Title = MakeExpr("Your friend");
    scheduler->RemoveMessage(sameTitle);
    ASSERT_EQ(scheduler->GetMessages().size(), 1u);
    EXPECT_EQ(scheduler->GetMessages()[0].Title, "DANA");
    // One entry is left, so the icon stays; it is hidden only when the last one goes.
    EXPECT_FLOAT_EQ(icon.Alpha(), 1);
    scheduler->RemoveMessage(other->PhoneCall);
    EXPECT_TRUE(scheduler->GetMessages().empty());
    EXPECT_FLOAT_EQ(icon.Alpha(), 0);
}

TEST_F(MissedCalls, WithoutAnIconTheListStillWorks) {
    scheduler->AddToMessages(friendCall, nullptr);
    scheduler->RemoveMessage(friendCall->PhoneCall);
    EXPECT_TRUE(scheduler->GetMessages().empty());
}

TEST_F(MissedCalls, ASceneLoadShowsTheIconASecondLater) {
    float initial = 0;
    // The lambda holds initial by reference, so changing it later sets the alpha of the icon made
    // by the next load.
    engine.RegisterScene("Place", [&](engine::Engine&) { MakeIcon(initial); });
    engine.LoadSceneNow("Place");
    scheduler->AddToMessages(friendCall, nullptr);
    // Looks the icon up on each call, because a scene load replaces the object and a kept
    // reference would point to the old one.
    auto icon = [&] {
        return engine.Find("Notification_Icon")->GetComponent<engine::ui::Sprite>()->Alpha();
    };

    engine.LoadSceneNow("Place"); // a fresh icon, hidden
    // The steps of 0.9 and 0.2 seconds fall on either side of the one-second mark, at 0.9 and 1.1,
    // which leaves room for the length of a frame.
    engine.RunSeconds(0.9);
    EXPECT_FLOAT_EQ(icon(), 0);
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(icon(), 1);

    // And hidden again after a load when the list is empty.
    scheduler->ClearMessages();
    initial = 1;
    engine.LoadSceneNow("Place");
    engine.RunSeconds(0.9);
    EXPECT_FLOAT_EQ(icon(), 1);
    engine.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(icon(), 0);
}

TEST_F(MissedCalls, ANewGameClearsTheList) {
    scheduler->AddToMessages(friendCall, nullptr);
    TheWorld::ResetForNewGame();
    EXPECT_TRUE(scheduler->GetMessages().empty());
}

class Saves : public MissedCalls {
protected:
    // Sunday: the offer rang and was accepted; Monday 9 AM the shift runs.
    void PlayToMondayMorning() {
        // Each At runs one check: here at minute 900, the offer's trigger time of 3 PM, then at
        // 1440 for midnight and at 1440 + 540 = 1980 for Monday 9 AM.
        At(0, 15, 0);
        auto shift = offer->Event;
        shift->addedToCalendar = false;
        scheduler->AddEventToSchedule(shift);
        At(1, 0, 0);
        At(1, 9, 0);
        ASSERT_EQ(scheduler->ActiveEvents(), std::vector<ScheduledEventPtr>{shift});
        scheduler->AddToMessages(friendCall, offer);
    }
    // Events restored from a save are new objects, so lists are compared by calendar name instead
    // of by pointer.
    static std::vector<std::string> Names(const std::vector<ScheduledEventPtr>& list) {
        std::vector<std::string> names;
        for (const auto& e : list)
            names.push_back(e->CalendarName);
        return names;
    }
};

TEST_F(Saves, TheSaveHoldsTheListsThroughSaversAndTheVeryMessagesAndHours) {
    PlayToMondayMorning();
    const auto saved = scheduler->SaveState();
    ASSERT_EQ(saved.scheduledEventsQueue.size(), scheduler->ScheduledEvents().size());
    EXPECT_EQ(saved.scheduledEventsQueue[0].calendarName, "Concert");
    EXPECT_TRUE(saved.triggerActions.empty());
    ASSERT_EQ(saved.activeEvents.size(), 1u);
    EXPECT_EQ(saved.activeEvents[0].calendarName, "Work");
    EXPECT_TRUE(saved.activeEvents[0].triggered);
    // The saved state points to the scheduler's own list, not to a copy, so entries changed while
    // both share it change in the saved state as well.
    EXPECT_EQ(saved.unansweredCalls.get(), &scheduler->GetMessages());
    EXPECT_EQ(saved.hoursNotEaten.get(), &scheduler->HoursNotEaten());
    EXPECT_FALSE(saved.hoursNotEaten->empty()); // 20 hours since Sunday 1 PM
}

TEST_F(Saves, ALoadWorksOnTheContentForASecondThenOnTheSavedLists) {
    PlayToMondayMorning();
    const auto saved = scheduler->SaveState();
    // Counted before the load refills the list: of the three initial calls one has rung, which
    // leaves two.
    const std::size_t calls = scheduler->Calls().size();

    scheduler->LoadState(saved);
    // The saved state shares the list used until now, so this empty one has to be a different
    // object; clearing the old one in place would empty the save too.
    EXPECT_TRUE(scheduler->GetMessages().empty());
    EXPECT_EQ(scheduler->Offers(), scheduler->initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler->ScheduledEvents(), scheduler->initialScheduledEvents);
    EXPECT_TRUE(scheduler->ActiveEvents().empty());
    // The call rung on Monday is listed again; the others stay listed once.
    EXPECT_EQ(calls + 1, scheduler->initialCalls.size());
    EXPECT_EQ(scheduler->Calls().size(), scheduler->initialCalls.size());

    engine.RunSeconds(0.9);
    EXPECT_EQ(scheduler->Offers(), scheduler->initialPreActionScheduleEvents);
    engine.RunSeconds(0.2);
    // The offer had already rung on Sunday, so the saved list no longer holds it.
    EXPECT_TRUE(scheduler->Offers().empty());
    EXPECT_EQ(Names(scheduler->ScheduledEvents()),
              (std::vector<std::string>{"Concert", "Late shift"}));
    ASSERT_EQ(Names(scheduler->ActiveEvents()), std::vector<std::string>{"Work"});
    EXPECT_NE(scheduler->ActiveEvents()[0], offer->Event); // rebuilt, not the content's record
    EXPECT_EQ(&scheduler->GetMessages(), saved.unansweredCalls.get());
    EXPECT_EQ(&scheduler->HoursNotEaten(), saved.hoursNotEaten.get());
}

TEST_F(Saves, AShiftSavedBeforeItsDayStartsAtTheFirstCheckAfterTheLoad) {
    At(0, 15, 0);
    scheduler->AddEventToSchedule(offer->Event);
    At(0, 22, 0);
    // Saved on Sunday at 10 PM, with the shift still waiting in the queue and not yet active.
    ASSERT_TRUE(save::GameSaveSystem::SaveGame("Mon.save"));

    TheWorld::SetNow(world::ClockTime(1440 + 12 * 60)); // resumed on Monday at noon
    save::GameSaveSystem::LoadGame("Mon.save");
    // The file is read on a worker: wait in real time, as the load screen's frames would.
    for (int i = 0; i < 500 && save::GameSaveSystem::IsLoading(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends after 500 rounds of 10 ms, about five seconds, so a stuck load fails here
    // instead of hanging the test.
    ASSERT_FALSE(save::GameSaveSystem::IsLoading());
    save::GameSaveSystem::LoadSaveData();
    TheWorld::initialize();
    // Sets the clock without At, which would run frames at once; the second that follows is for
    // the switch to the saved lists.
    SetNow(1, 12, 0);
    engine.RunSeconds(1.0);
    ASSERT_EQ(Names(scheduler->ScheduledEvents()),
              (std::vector<std::string>{"Concert", "Late shift", "Work"}));
    EXPECT_TRUE(scheduler->ActiveEvents().empty());
    // Drops the actions recorded so far, so that the next Take returns only those of the coming
    // check.
    Take("action");
    engine::LogCapture logged;
    // Ten frames hold exactly one check, the first to see the restored shift.
    engine.RunFrames(10);
    EXPECT_TRUE(logged.Contains("Work starts at running minute"));
    // Three hours late: both consequences are due at the first check and fire in order, the
    // second for good.
    auto fired = Take("action");
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].action, Get<content::EventData>("ConsequenceEvents/LateForWork")->Action);
    EXPECT_EQ(fired[1].action, Get<content::EventData>("ConsequenceEvents/FiredFromWork")->Action);
    // Not only the shift is gone: the concert and the late shift, still listed before this check,
    // have left the schedule too.
    EXPECT_TRUE(scheduler->ScheduledEvents().empty());
    EXPECT_FALSE(TheWorld::GetState<bool>("CanGoToWork"));
}

} // namespace
} // namespace weekwise::events::testing
