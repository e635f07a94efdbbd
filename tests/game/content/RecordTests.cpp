/*
 * Checks how loaded and hand-built records behave in play: the texts and costs they evaluate, the
 * action they answer with, the buttons they offer, their ids and the course of scheduled events.
 * The tests set the clock and the named states of TheWorld, call a record and look at its answer
 * or its changed fields. Where a record would open a window or ring the phone, a test puts its own
 * function into ContentHooks and notes the call. Records are shared and keep state such as the
 * last use, so each test starts from a fresh context.
 */
#include "ContentTestSupport.h"
#include "game/content/ContentHooks.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/content/Holders.h"
#include "game/content/ScheduledEvent.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace weekwise::content {
namespace {

using testing::FixtureTest;
using world::ClockTime;
using world::TheWorld;
using Type = ActionButtonData::ButtonType;

// Null gives no expression at all, while "" gives an expression with an empty source. Many cases
// below depend on this difference.
ExprPtr E(const char* text) {
    return text ? MakeExpr(text) : nullptr;
}

// --- defaults and derived values ---

TEST(ContentRecords, RecordsBuiltInCodeStartWithTheContentDefaults) {
    ScopedGameContext context;
    auto action = std::make_shared<ActionData>();
    // A real time of day lies between 0 and 1439 minutes, so -1000 cannot be mistaken for one. The
    // cooldown reset further down writes the same value.
    EXPECT_EQ(action->lastUsedTime.GetTimeOfDay(), -1000);
    EXPECT_FLOAT_EQ(action->randomEventProb, 0.1f);
    EXPECT_FALSE(action->RandomEvent);
    auto call = std::make_shared<PhoneCallData>();
    EXPECT_EQ(call->lastUsedTime.GetTimeOfDay(), -1000);
    EXPECT_FLOAT_EQ(call->randomEventProb, 0.1f);
    ScheduledEvent event;
    EXPECT_TRUE(event.dailyEvent);
    EXPECT_TRUE(event.showOnCalendar);
    EXPECT_FALSE(event.triggered);
    // Both lists sit behind pointers, and a new event already has them, so code can append to them
    // without creating them first.
    ASSERT_TRUE(event.scheduledDays);
    ASSERT_TRUE(event.consequences);
}

TEST(ContentRecords, ActionTextsReadMissingOnlyWithoutAnExpression) {
    ScopedGameContext context;
    struct Case {
        const char* source;
        std::optional<std::string> text;
    };
    // An absent expression reads "Missing", but an empty one gives no text at all. In the last
    // case 90 minutes are written as 1:30.
    const Case cases[] = {
        {nullptr, "Missing"},
        {"", std::nullopt},
        {"Showering", "Showering"},
        {"Took {span[90]}", "Took 1:30"},
    };
    for (const auto& c : cases) {
        ActionData a;
        a.InProgressTitle = a.InProgressSubtitle = a.FinishedTitle = a.FinishedSubtitle =
            E(c.source);
        const char* label = c.source ? c.source : "(none)";
        EXPECT_EQ(a.InProgressTitleParsed(), c.text) << label;
        EXPECT_EQ(a.InProgressSubtitleParsed(), c.text) << label;
        EXPECT_EQ(a.FinishedTitleParsed(), c.text) << label;
        EXPECT_EQ(a.FinishedSubtitleParsed(), c.text) << label;
    }
}

TEST(ContentRecords, DurationAndCostAreZeroWithoutAnExpression) {
    ScopedGameContext context;
    ActionData a;
    EXPECT_EQ(a.DurationParsed().TotalMinutes(), 0);
    EXPECT_FLOAT_EQ(a.CostParsed().TotalTransaction(), 0);
    a.Duration = E("span[45]");
    // The sign is kept: an amount of -10 comes back as -10.
    a.Cost = E("cost[-10]");
    EXPECT_EQ(a.DurationParsed().TotalMinutes(), 45);
    EXPECT_FLOAT_EQ(a.CostParsed().TotalTransaction(), -10);
}

TEST(ContentRecords, ButtonTitlesOfWalkBusAndDriveAreFixed) {
    ScopedGameContext context;
    struct Case {
        Type type;
        world::TravelType mode;
        const char* title;
        std::optional<std::string> expected;
    };
    // Walk, Bus and Drive ignore the written title and do not need one, while Bike and Any use
    // theirs. The Execute rows show that the travel mode counts only for buttons of type Travel:
    // with mode Walk the title is still "Eat $3".
    const Case cases[] = {
        {Type::Travel, world::TravelType::Walk, "Stroll", "Walk"},
        {Type::Travel, world::TravelType::Bus, "Ride", "Take the bus"},
        {Type::Travel, world::TravelType::Drive, nullptr, "Drive"},
        {Type::Travel, world::TravelType::Bike, "Cycle", "Cycle"},
        {Type::Travel, world::TravelType::Any, "Go", "Go"},
        {Type::Travel, world::TravelType::Any, nullptr, "Missing"},
        {Type::Execute, world::TravelType::Walk, "Eat {cost[3]}", "Eat $3"},
        {Type::Execute, world::TravelType::Drive, nullptr, "Missing"},
        {Type::Execute, world::TravelType::Drive, "", std::nullopt},
    };
    for (const auto& c : cases) {
        ActionButtonData b;
        b.Type = c.type;
        b.TravelMode = c.mode;
        b.Title = E(c.title);
        EXPECT_EQ(b.TitleParsed(), c.expected) << (c.title ? c.title : "(none)");
    }
}

TEST(ContentRecords, ButtonCostTextsFollowTheButtonType) {
    ScopedGameContext context;
    struct Case {
        Type type;
        const char* minutes;
        const char* money;
        std::string costText;
        std::string moneyText;
    };
    // The type is looked at before the expressions: Cancel shows nothing and ChangeTask shows dots
    // even though both have costs. For the other types an absent expression reads "-1", separately
    // for time and money, as the Travel row shows.
    const Case cases[] = {
        {Type::Cancel, "span[5]", "cost[2]", "", ""},
        {Type::ChangeTask, "span[5]", "cost[2]", "...", "..."},
        {Type::Execute, nullptr, nullptr, "-1", "-1"},
        {Type::Execute, "span[90]", "cost[12]", "1:30", "$12"},
        {Type::Travel, "span[30]", nullptr, "0:30", "-1"},
    };
    for (const auto& c : cases) {
        ActionButtonData b;
        b.Type = c.type;
        b.MinuteCost = E(c.minutes);
        b.MoneyCost = E(c.money);
        EXPECT_EQ(b.CostParsed(), c.costText);
        EXPECT_EQ(b.MoneyParsed(), c.moneyText);
    }
    // The numeric getters answer 0 for an absent expression where the texts say "-1". Calculations
    // should use these and not the texts.
    ActionButtonData b;
    EXPECT_EQ(b.CostSpan().TotalMinutes(), 0);
    EXPECT_FLOAT_EQ(b.CostTransaction().TotalTransaction(), 0);
    b.MinuteCost = E("span[20]");
    b.MoneyCost = E("cost[7]");
    EXPECT_EQ(b.CostSpan().TotalMinutes(), 20);
    EXPECT_FLOAT_EQ(b.CostTransaction().TotalTransaction(), 7);
}

// No action, an action without a title and an empty title all read "Missing". This differs from
// the action texts above, where an empty expression gives no text.
TEST(ContentRecords, CooldownTitleComesFromTheAction) {
    ScopedGameContext context;
    ActionButtonData b;
    EXPECT_EQ(b.CoolDownTitle(), "Missing");
    b.Action = std::make_shared<ActionData>();
    EXPECT_EQ(b.CoolDownTitle(), "Missing");
    b.Action->CooldownTitle = E("");
    EXPECT_EQ(b.CoolDownTitle(), "Missing");
    b.Action->CooldownTitle = E("Still wet");
    EXPECT_EQ(b.CoolDownTitle(), "Still wet");
}

// The caller sees no error: a duration falls back to 0 and a text to no value. "Missing" is kept
// for an expression that is not there.
TEST(ContentRecords, AFailedEvaluationDegradesToTheDefault) {
    ScopedGameContext context;
    ActionData a;
    a.Duration = E("days[Monday]"); // not a day name: evaluation fails
    a.FinishedTitle = E("{random[1|10]}");
    EXPECT_EQ(a.DurationParsed().TotalMinutes(), 0);
    EXPECT_EQ(a.FinishedTitleParsed(), std::nullopt);
}

// --- GetData of each kind ---

TEST_F(FixtureTest, GetDataAnswersPerKind) {
    auto shower = Get<ActionData>("Actions/Home/Shower");
    EXPECT_EQ(shower->GetData(), shower);
    auto message = Get<TextMessageData>("Messages/Reminder");
    EXPECT_EQ(message->GetData(), message);
    auto offer = Get<PreActionScheduleEvent>("Offers/ShiftOffer");
    EXPECT_EQ(offer->GetData(), offer);
    auto event = Get<EventData>("Events/BurntToastEvent");
    EXPECT_EQ(event->GetData(), Get<ActionData>("Actions/Home/BurntToast"));
    EXPECT_EQ(Get<PhoneCallData>("Calls/FriendCall")->GetData(), nullptr);
}

TEST_F(FixtureTest, RandomActionAnswersEachEntryOnceThenTheLastAction) {
    auto chores = Get<RandomAction>("Actions/Chores/AnyChore");
    // The order of the draws is random, so a set is compared instead of a sequence. Three draws
    // that fill a set of three prove that no entry came twice.
    std::set<ActionData*> seen;
    for (int i = 0; i < 3; ++i) {
        auto chosen = chores->GetData();
        ASSERT_TRUE(chosen);
        EXPECT_NE(chosen, chores->LastAction);
        seen.insert(chosen.get());
    }
    EXPECT_EQ(seen, (std::set<ActionData*>{chores->Actions[0].get(), chores->Actions[1].get(),
                                           chores->Actions[2].get()}));
    // Used entries are remembered in the record itself. Once they have run out, LastAction is the
    // answer however often it is asked.
    EXPECT_EQ(chores->GetData(), Get<ActionData>("Actions/Chores/Rest"));
    EXPECT_EQ(chores->GetData(), Get<ActionData>("Actions/Chores/Rest"));
}

// A null entry is drawn but not used up, so the second call gives null again instead of moving on
// to LastAction. A list that is empty from the start goes straight to LastAction.
TEST(ContentRecords, RandomActionWithAnEmptyEntryAnswersNothingAndKeepsIt) {
    ScopedGameContext context;
    auto random = std::make_shared<RandomAction>();
    random->Actions = {nullptr};
    random->LastAction = std::make_shared<ActionData>();
    EXPECT_EQ(random->GetData(), nullptr);
    EXPECT_EQ(random->GetData(), nullptr);
    random->Actions.clear();
    auto empty = std::make_shared<RandomAction>();
    empty->LastAction = random->LastAction;
    EXPECT_EQ(empty->GetData(), random->LastAction);
}

TEST_F(FixtureTest, FallThroughTakesTheFirstPairThatHolds) {
    auto evening = Get<ActionFallThrough>("Actions/Chores/Evening");
    auto laundry = Get<ActionData>("Actions/Chores/Laundry");
    auto vacuum = Get<ActionData>("Actions/Chores/Vacuum");
    auto rest = Get<ActionData>("Actions/Chores/Rest");
    // The first pair's empty predicate never matches.
    SetNow(1, 10);
    EXPECT_EQ(evening->GetData(), rest);
    TheWorld::SetState("Showered", true);
    EXPECT_EQ(evening->GetData(), vacuum);
    // Showered is still set, so the hour alone changes the answer from Vacuum to Laundry.
    SetNow(1, 21);
    EXPECT_EQ(evening->GetData(), laundry);

    // Without any pairs the default is the answer, so an empty list needs no special care from the
    // caller.
    auto noPairs = std::make_shared<ActionFallThrough>();
    noPairs->Default = rest;
    EXPECT_EQ(noPairs->GetData(), rest);
}

// --- dialogs ---

TEST_F(FixtureTest, ActiveButtonsKeepTheOrderAndLeaveOutFalsePredicates) {
    auto kitchen = Get<ChoiceDialogData>("Dialogs/Kitchen");
    auto titles = [&] {
        std::vector<std::string> list;
        for (const auto& b : kitchen->GetActiveButtons())
            list.push_back(b->TitleParsed().value_or("(none)"));
        return list;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"CANCEL", "Eat $3", "More", "Walk"}));
    // Predicates are evaluated on each call. Setting this state makes "Chores" appear at once, in
    // its written place between its neighbours and not at the end.
    TheWorld::SetState("Showers", 1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"CANCEL", "Eat $3", "Chores", "More", "Walk"}));
    // The list holds the dialog's own button objects, so a change made through it reaches the
    // dialog as well.
    EXPECT_EQ(kitchen->GetActiveButtons()[1], kitchen->Buttons[1]);
}

TEST_F(FixtureTest, ShoppingDialogAddsTheMallsCurrentItemAtTheEnd) {
    auto mall = Get<ChoiceDialogData>("Dialogs/Mall");
    EXPECT_EQ(mall->GetActiveButtons().size(), 1u);
    auto item = std::make_shared<ActionButtonData>();
    ContentHooks::Current().CurrentMallItemButton = [&] { return item; };
    auto buttons = mall->GetActiveButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1], item);
    // A hook that returns no button adds nothing, so the list never gains a null entry that would
    // have to be skipped when drawing.
    ContentHooks::Current().CurrentMallItemButton = [] { return ButtonPtr(); };
    EXPECT_EQ(mall->GetActiveButtons().size(), 1u);
    // Only "Shopping" asks the mall.
    ContentHooks::Current().CurrentMallItemButton = [&] { return item; };
    EXPECT_EQ(Get<ChoiceDialogData>("Dialogs/FriendTalk")->GetActiveButtons().size(), 2u);
}

// Dialogs differ from actions here: an absent subtitle gives no value, not the word "Missing".
TEST_F(FixtureTest, DialogTextsGiveNoTextWithoutAnExpression) {
    auto offer = Get<ChoiceDialogData>("Dialogs/ShiftOffer");
    EXPECT_EQ(offer->TitleParsed(), "Work a shift?");
    EXPECT_EQ(offer->SubTitleParsed(), std::nullopt);
}

// --- holders and ids ---

TEST_F(FixtureTest, IdsArePositionsInTheHolders) {
    auto actions = DataInterface::Actions();
    auto events = DataInterface::Events();
    EXPECT_EQ(actions, DataInterface::Actions());
    auto shower = Get<ActionData>("Actions/Home/Shower");
    auto rest = Get<ActionData>("Actions/Chores/Rest");
    EXPECT_EQ(actions->GetDataID(shower), 0);
    EXPECT_EQ(actions->GetDataID(rest), 8);
    EXPECT_EQ(actions->GetDataFromID(8), rest);
    // A record that the holder does not list and a null pointer both give -1.
    EXPECT_EQ(actions->GetDataID(std::make_shared<ActionData>()), -1);
    EXPECT_EQ(actions->GetDataID(ActionPtr()), -1);
    // The two ids just outside the list, -1 and its size, are answered with null and not with a
    // read past the end. The -1 of an unknown record can thus be passed back without harm.
    EXPECT_EQ(actions->GetDataFromID(-1), nullptr);
    EXPECT_EQ(actions->GetDataFromID(static_cast<std::int32_t>(actions->allActionData.size())),
              nullptr);
    auto fired = Get<EventData>("ConsequenceEvents/FiredFromWork");
    EXPECT_EQ(events->GetDataID(fired), 4);
    EXPECT_EQ(events->GetDataFromID(4), fired);
    // Being loaded is not enough for an id: this record exists in the store but is not in the
    // holder's list.
    EXPECT_EQ(events->GetDataID(Get<EventData>("Calls/ShiftCall")), -1);
}

TEST_F(FixtureTest, RecordsAreSharedNotCopied) {
    auto kitchen = Get<ChoiceDialogData>("Dialogs/Kitchen");
    auto breakfast = Get<ActionData>("Actions/Home/Breakfast");
    EXPECT_EQ(kitchen->Buttons[1]->Action, breakfast);
    EXPECT_EQ(DataInterface::Actions()->GetDataFromID(1), breakfast);
    // A last use written through one pointer must show through the button too. With copies, each
    // place that refers to the action would have a cooldown of its own.
    breakfast->lastUsedTime = ClockTime(600);
    EXPECT_EQ(kitchen->Buttons[1]->Action->lastUsedTime.GetTimeOfDay(), 600);
    auto offer = Get<PreActionScheduleEvent>("Offers/ShiftOffer");
    EXPECT_EQ(offer->Event, Get<ScheduledEvent>("Schedule/WorkShift"));
}

TEST_F(FixtureTest, ConsequenceFindsItsEventThroughTheHolder) {
    auto late = Get<EventData>("ConsequenceEvents/LateForWork");
    // The constructor turns the event into its id, 3, and GetConsequence looks that id up again in
    // the holder. The event therefore has to be listed.
    Consequences c("span[30]", late, true);
    EXPECT_EQ(c.consequenceEventID, 3);
    EXPECT_EQ(c.GetConsequence(), late);
    EXPECT_TRUE(c.noLongerAvailable);
    EXPECT_EQ(EvalSpan(c.timeUntilConsequence).TotalMinutes(), 30);
    // An unlisted event is stored as -1. The link is lost without an error and the lookup gives
    // null.
    Consequences stray("span[30]", std::make_shared<EventData>(), false);
    EXPECT_EQ(stray.consequenceEventID, -1);
    EXPECT_EQ(stray.GetConsequence(), nullptr);
}

TEST_F(FixtureTest, WorldCooldownResetReachesEveryActionOfTheHolder) {
    auto shower = Get<ActionData>("Actions/Home/Shower");
    auto nap = Get<ActionData>("Actions/Home/Nap");
    SetNow(1, 10);
    shower->lastUsedTime = ClockTime(1440 + 11 * 60); // later in the day than now
    nap->lastUsedTime = ClockTime(1440 + 9 * 60);
    // With false, times of day are compared with now, 10:00 or 600. The shower at 660 lies after
    // it and is cleared; the nap at 540 stays.
    TheWorld::ResetCooldownsOnAllActions(false);
    EXPECT_EQ(shower->lastUsedTime.GetTimeOfDay(), -1000);
    EXPECT_EQ(nap->lastUsedTime.GetTimeOfDay(), 9 * 60);
    // With true, the time of the last use no longer matters and the nap is cleared as well.
    TheWorld::ResetCooldownsOnAllActions(true);
    EXPECT_EQ(nap->lastUsedTime.GetTimeOfDay(), -1000);
}

// --- offers ---

TEST_F(FixtureTest, OfferIsDueFromItsTimeUntilMidnightOnItsDays) {
    auto offer = Get<PreActionScheduleEvent>("Offers/ShiftOffer"); // Sundays from 3 PM
    struct Case {
        int day, hour, minute;
        bool due;
    };
    // The start minute itself counts, 23:59 still counts, and one minute later the day is no
    // longer Sunday. The last row has the right hour on the wrong day.
    const Case cases[] = {{0, 14, 59, false},
                          {0, 15, 0, true},
                          {0, 23, 59, true},
                          {1, 0, 0, false},
                          {1, 15, 0, false}};
    for (const auto& c : cases) {
        SetNow(c.day, c.hour, c.minute);
        EXPECT_EQ(offer->CheckTriggered(), c.due) << c.day << " " << c.hour << ":" << c.minute;
    }
    auto noDays = std::make_shared<PreActionScheduleEvent>();
    noDays->DayOfWeek = E("");
    // Midnight has passed at any time of day, so the time can't be what holds this offer back. The
    // empty day list alone makes the answer false.
    noDays->TriggerTime = E("time[12:00:am]");
    EXPECT_FALSE(noDays->CheckTriggered());
}

TEST_F(FixtureTest, OfferRingsAsACallOrOpensAsADialogWithItselfPending) {
    auto offer = Get<PreActionScheduleEvent>("Offers/ShiftOffer");
    std::vector<std::string> calls;
    auto& hooks = ContentHooks::Current();
    hooks.ShowYesOrNoChoicePhone = [&](std::shared_ptr<PhoneCallData> call,
                                       std::shared_ptr<PreActionScheduleEvent> pending) {
        // The offer passes itself along with the call or dialog, so whoever handles the answer
        // knows which offer it belongs to.
        EXPECT_EQ(pending, offer);
        calls.push_back("phone " + call->Path());
    };
    hooks.ShowYesOrNoChoice = [&](DialogPtr dialog,
                                  std::shared_ptr<PreActionScheduleEvent> pending) {
        EXPECT_EQ(pending, offer);
        calls.push_back("dialog " + dialog->Path());
    };
    offer->TriggerEvent();
    // The fixture offer is based on a call. Clearing the field sends the same offer to the dialog
    // hook instead.
    offer->isBasedOnCall = false;
    offer->TriggerEvent();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"phone Calls/ShiftCall", "dialog Dialogs/ShiftOffer"}));
}

// --- scheduled events ---

TEST_F(FixtureTest, TodaysOccurrenceIsTheFirstNotYetStarted) {
    auto shift = Get<ScheduledEvent>("Schedule/WorkShift"); // Mon 9-17, Wed 13-21
    SetNow(1, 8);
    EXPECT_TRUE(shift->TriggersToday());
    EXPECT_EQ(shift->StartTime().GetTimeOfDay(), 9 * 60);
    EXPECT_EQ(shift->EndTime().GetTimeOfDay(), 17 * 60);
    SetNow(3, 8);
    EXPECT_EQ(shift->StartTime().GetTimeOfDay(), 13 * 60);
    SetNow(2, 8);
    EXPECT_FALSE(shift->TriggersToday());
    // A day without an occurrence answers 0, which also reads as midnight. Ask TriggersToday first
    // to tell the two apart.
    EXPECT_EQ(shift->StartTime().GetTimeOfDay(), 0);
    EXPECT_EQ(shift->EndTime().GetTimeOfDay(), 0);

    // Two occurrences on one day: the second once the first has started.
    auto late = std::make_shared<ScheduleDay>();
    late->day = world::DayEnum::Mon;
    late->startTime = E("time[6:00:pm]");
    late->endTime = E("time[8:00:pm]");
    // The new Monday entry comes after Wednesday's, so the search has to compare days and not just
    // take the next entry in the list.
    shift->scheduledDays->push_back(late);
    SetNow(1, 8);
    (*shift->scheduledDays)[0]->triggeredOnThisDay = true;
    EXPECT_EQ(shift->StartTime().GetTimeOfDay(), 18 * 60);
    // Marks the occurrence that StartTime currently answers with, here the one at 18:00. After
    // that no occurrence is left for Monday and the times return to 0.
    shift->SetDayTriggered();
    EXPECT_TRUE(late->triggeredOnThisDay);
    EXPECT_FALSE((*shift->scheduledDays)[1]->triggeredOnThisDay); // Wednesday's
    EXPECT_FALSE(shift->TriggersToday());
    EXPECT_EQ(shift->StartTime().GetTimeOfDay(), 0);
}

TEST_F(FixtureTest, StartingAndEndingAnOccurrenceSetsItsFlag) {
    auto shift = Get<ScheduledEvent>("Schedule/WorkShift");
    (*shift->consequences)[0]->triggered = true;
    SetNow(1, 9, 10);
    // Init takes the planned start, 9:00, although the clock shows 9:10, so a late start does not
    // push the consequences back. It also clears old triggered marks, sets the event's state and
    // uses up today's occurrence.
    shift->Init();
    EXPECT_TRUE(shift->triggered);
    EXPECT_EQ(shift->start.GetTimeOfDay(), 9 * 60);
    EXPECT_FALSE((*shift->consequences)[0]->triggered);
    EXPECT_TRUE(TheWorld::GetState<bool>("CanGoToWork"));
    EXPECT_FALSE(shift->TriggersToday());
    shift->Reset();
    // Reset keeps the state with the value false instead of removing it. Presence and value are
    // separate things: other checks below ask only whether a state exists.
    EXPECT_TRUE(TheWorld::HasState("CanGoToWork"));
    EXPECT_FALSE(TheWorld::GetState<bool>("CanGoToWork"));
}

TEST_F(FixtureTest, TimeAliveComparesTimesOfDay) {
    auto shift = Get<ScheduledEvent>("Schedule/WorkShift");
    shift->start = ClockTime(13 * 60); // Sunday 1 PM
    // The start was on Sunday at 13:00. By time of day 12:59 lies before it, so the result is 0
    // and not the 1439 minutes that have really passed. At 15:00 it is 900 - 780 = 120.
    SetNow(1, 12, 59);
    shift->UpdateTime();
    EXPECT_EQ(shift->aliveTime.TotalMinutes(), 0);
    SetNow(1, 15);
    shift->UpdateTime();
    EXPECT_EQ(shift->aliveTime.TotalMinutes(), 120);
}

// Starts the Monday shift at 9:00 and collects the path of each action it shows. The base SetUp
// has to run first, since the shift comes from the loaded set.
class ConsequenceWalk : public FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        shift = Get<ScheduledEvent>("Schedule/WorkShift");
        ContentHooks::Current().ShowAction = [this](ActionPtr action) {
            shown.push_back(action ? action->Path() : "(none)");
        };
        SetNow(1, 9);
        shift->Init();
    }
    // Moves the clock, updates the time alive and only then asks for consequences, which are
    // measured against that time. At(130) means 11:10. The answer is true once the event is over.
    bool At(int minutesAfterStart) {
        SetNow(1, 9, minutesAfterStart);
        shift->UpdateTime();
        return shift->TriggerConsequence();
    }
    std::shared_ptr<ScheduledEvent> shift;
    std::vector<std::string> shown;
};

// The consequences are due at 60 and 120 minutes. Minute 59 is too early, minute 60 fires the
// first, and minute 61 does not repeat it. Firing the last one ends the event and marks it as
// removed for good.
TEST_F(ConsequenceWalk, EachFiresOnceWhenDueAndTheLastEndsTheEventForGood) {
    EXPECT_FALSE(At(59));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(At(60));
    EXPECT_EQ(shown, std::vector<std::string>{"Actions/Chores/Rest"});
    EXPECT_FALSE(At(61));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shift->removedPerm);
    EXPECT_TRUE(At(120));
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shift->removedPerm);
}

TEST_F(ConsequenceWalk, NoLongerAvailableStopsTheWalkAtOnce) {
    (*shift->consequences)[0]->noLongerAvailable = true;
    EXPECT_TRUE(At(130));
    EXPECT_EQ(shown.size(), 1u); // the second, also due, is not reached
    EXPECT_TRUE(shift->removedPerm);
}

// The state's value is false on purpose: its presence alone holds back both consequences, although
// both are due at 130 minutes.
TEST_F(ConsequenceWalk, NoConsequenceOnceThePlayerHasDoneIt) {
    TheWorld::SetState("WentToWork", false); // present with any value
    EXPECT_FALSE(At(130));
    EXPECT_TRUE(shown.empty());
}

// The skipped consequence is the last one. As it never fires, the event neither ends nor is marked
// as removed.
TEST_F(ConsequenceWalk, AFalsePredicateSkipsThatConsequence) {
    TheWorld::SetState("Fired", true); // FiredFromWork asks not[Fired]
    EXPECT_FALSE(At(130));
    EXPECT_EQ(shown, std::vector<std::string>{"Actions/Chores/Rest"});
    EXPECT_FALSE(shift->removedPerm);
}

// The missing state is noticed only when the first consequence falls due, at 60 minutes. The
// occurrence then ends without showing an action, and removedPerm stays false, unlike the ending
// after the last consequence.
TEST_F(ConsequenceWalk, TheOccurrenceEndsOnceItsFlagIsGone) {
    TheWorld::RemoveState("CanGoToWork"); // the nightly reset
    EXPECT_FALSE(At(59));
    EXPECT_TRUE(At(60));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(shift->removedPerm);
}

TEST_F(FixtureTest, CalendarGetsTheEventOnce) {
    auto shift = Get<ScheduledEvent>("Schedule/WorkShift");
    int calls = 0;
    ContentHooks::Current().AddToCalendar = [&](const std::string& name,
                                                std::shared_ptr<ScheduleDayList> days,
                                                world::PrimaryStat type) {
        ++calls;
        EXPECT_EQ(name, "Work");
        // The calendar receives the event's own list of days, not a copy, so later changes to the
        // days are visible to it.
        EXPECT_EQ(days, shift->scheduledDays);
        EXPECT_EQ(type, world::PrimaryStat::Professionalism);
    };
    shift->AddToCalendar();
    // The second call does nothing, because the first one has set addedToCalendar.
    shift->AddToCalendar();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shift->addedToCalendar);
}

} // namespace
} // namespace weekwise::content
