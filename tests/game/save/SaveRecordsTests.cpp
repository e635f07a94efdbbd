/*
 * Checks the records that stand in for game objects inside a save. The tests build a saver from a
 * content object, usually send it through the file format in memory, restore it and compare.
 * Objects the content owns are stored as ids and come back as the same record, while offers,
 * calls, dialogs and events are rebuilt as new ones. The last tests write files whose values make
 * no sense and expect the reader to refuse them.
 */
#include "engine/core/Log.h"
#include "game/save/SaveGraph.h"
#include "game/save/SaveTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace weekwise;
using namespace weekwise::save;
using namespace weekwise::world;
using content::ActionButtonData;
using ButtonType = content::ActionButtonData::ButtonType;

namespace {

using SaveRecords = save::testing::SaveTest;

// Through a whole file: the offers of the scheduler's state.
std::vector<PreActionScheduleEventSaver>
ThroughAFile(std::vector<PreActionScheduleEventSaver> offers) {
    // Only the offers are filled in, so this also relies on an otherwise empty SaveData being
    // writable and readable.
    SaveData data;
    data.savedEvents.triggerActions = std::move(offers);
    auto read = ReadSaveData(WriteSaveData(data));
    EXPECT_TRUE(read) << read.error;
    // A failed read is recorded and gives an empty list. The callers use at(0), which then throws
    // instead of reading past the end.
    return read ? read.value->savedEvents.triggerActions
                : std::vector<PreActionScheduleEventSaver>{};
}

TEST_F(SaveRecords, AnOfferWithoutACallSavesAndLoadsWithoutOne) {
    // Changes a copy, so that the content's own offer keeps its call.
    auto offer = std::make_shared<content::PreActionScheduleEvent>(
        *Get<content::PreActionScheduleEvent>("Offers/ShiftOffer"));
    offer->SignUpForEventCall = nullptr;
    offer->isBasedOnCall = false;
    const auto restored = ThroughAFile({PreActionScheduleEventSaver(*offer)}).at(0).Restore();
    EXPECT_EQ(restored->SignUpForEventCall, nullptr);
    ASSERT_TRUE(restored->SignUpForEvent);
    EXPECT_EQ(restored->SignUpForEvent->Title->Contents(), "Work a shift?");
    ASSERT_EQ(restored->SignUpForEvent->Buttons.size(), 2u);
    EXPECT_EQ(restored->SignUpForEvent->Buttons[0]->Type, ButtonType::Yes);
    ASSERT_TRUE(restored->Event);
    EXPECT_EQ(restored->Event->CalendarName, "Work");
    // Stored as an id and looked up again, so the restored offer points to the content's own
    // record and not to a copy.
    EXPECT_EQ(restored->NoConsequence, Get<content::EventData>("Events/DeclinedShift"));
}

TEST_F(SaveRecords, AnOfferWithItsCallKeepsEveryField) {
    auto offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
    // An unusual span, so that a value lost on the way would not be hidden by a default.
    offer->_aliveTime = ClockSpan(45);
    const auto restored = ThroughAFile({PreActionScheduleEventSaver(*offer)}).at(0).Restore();
    EXPECT_NE(restored, offer) << "a new record";
    ASSERT_TRUE(restored->SignUpForEventCall);
    EXPECT_EQ(restored->SignUpForEventCall->DayExpression->Contents(), "days[Sun]");
    EXPECT_EQ(restored->SignUpForEventCall->PhoneCall->Title->Contents(), "Work a shift?");
    EXPECT_EQ(restored->SignUpForEventCall->Action, nullptr) << "a new call has the defaults";
    EXPECT_EQ(restored->DayOfWeek->Contents(), "days[Sun]");
    EXPECT_EQ(restored->TriggerTime->Contents(), "time[3:00:pm]");
    EXPECT_EQ(restored->Predicate, nullptr);
    EXPECT_TRUE(restored->isBasedOnCall);
    EXPECT_EQ(restored->_aliveTime.TotalMinutes(), 45);
}

TEST_F(SaveRecords, AButtonsActionIsSavedAsItsHolderIdAndMinusOneWhenNotThere) {
    ActionButtonData inHolder;
    inHolder.Type = ButtonType::Execute;
    inHolder.Action = Get<content::ActionData>("Actions/GoToWork");
    ActionButtonData outside;
    outside.Type = ButtonType::Travel;
    outside.Action = std::make_shared<content::ActionData>();
    outside.TravelMode = TravelType::Walk;
    outside.Location = Locations::Mall;
    ActionButtonData none;

    // Files hold this number, so renumbering the action holder would make existing saves point to
    // other actions.
    EXPECT_EQ(ActionButtonDataSaver(inHolder).ActionID, 3);
    // An action that is not in the holder and no action at all are both saved as -1. After loading
    // they cannot be told apart: each comes back as null, as the second button shows below.
    EXPECT_EQ(ActionButtonDataSaver(outside).ActionID, -1);
    EXPECT_EQ(ActionButtonDataSaver(none).ActionID, -1);

    auto dialog = std::make_shared<content::ChoiceDialogData>();
    dialog->Buttons = {std::make_shared<ActionButtonData>(inHolder),
                       std::make_shared<ActionButtonData>(outside)};
    PreActionScheduleEventSaver offer;
    offer.SignUpForEvent = ChoiceDialogSaver(dialog);
    const auto restored = ThroughAFile({offer}).at(0).Restore()->SignUpForEvent;
    EXPECT_EQ(restored->Buttons[0]->Action, inHolder.Action);
    EXPECT_EQ(restored->Buttons[1]->Action, nullptr);
    EXPECT_EQ(restored->Buttons[1]->TravelMode, TravelType::Walk);
    EXPECT_EQ(restored->Buttons[1]->Location, Locations::Mall);
    EXPECT_EQ(restored->Buttons[1]->OtherTaskToDo, nullptr);
}

TEST_F(SaveRecords, AParsedExpressionIsRestoredAsItsTextAndEvaluatesTheSame) {
    auto offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
    // Evaluating parses the text and keeps the parsed form. It has to happen before the saver is
    // made, or the test would not cover an expression that is already parsed.
    const ClockTime before = offer->TriggerTime->GetTime();
    ASSERT_NE(offer->TriggerTime->GetExpression(), nullptr) << "parsed by the evaluation";
    const auto restored = ThroughAFile({PreActionScheduleEventSaver(*offer)}).at(0).Restore();
    // Checked before the restored expression is evaluated, since GetTime on the next line would
    // parse it.
    EXPECT_EQ(restored->TriggerTime->GetExpression(), nullptr) << "only the text was stored";
    EXPECT_EQ(restored->TriggerTime->GetTime().GetTotalMinutes(), before.GetTotalMinutes());
    // "time[3:00:pm]" is 15 * 60 = 900 minutes into the day.
    EXPECT_EQ(before.GetTimeOfDay(), 15 * 60);
    // A missing expression stays missing and an empty one empty.
    const auto days = restored->Event->scheduledDays;
    EXPECT_EQ(days->at(0)->startTime->GetTime().GetTimeOfDay(), 9 * 60);
}

TEST_F(SaveRecords, AScheduledEventKeepsItsFieldsButNotItsPermanentRemoval) {
    auto event = Get<content::ScheduledEvent>("Schedule/WorkShift");
    event->triggered = true;
    // A day has 1440 minutes, so this is 1980, nine o'clock one day on. Comparing the running
    // minutes below would notice a lost day, which the time of day would not.
    event->start = ClockTime(1440 + 9 * 60);
    event->aliveTime = ClockSpan(75);
    event->addedToCalendar = true;
    // Set here so that the false expected after loading can only mean that the mark is not carried
    // through the file.
    event->removedPerm = true;
    (*event->consequences)[0]->triggered = true;
    SaveData data;
    data.savedEvents.activeEvents.emplace_back(*event);
    auto read = ReadSaveData(WriteSaveData(data));
    ASSERT_TRUE(read) << read.error;
    const auto restored = read.value->savedEvents.activeEvents.at(0).Restore();
    EXPECT_EQ(restored->CalendarName, "Work");
    EXPECT_TRUE(restored->triggered);
    EXPECT_TRUE(restored->dailyEvent);
    EXPECT_EQ(restored->start.RunningMinutes(), event->start.RunningMinutes());
    EXPECT_EQ(restored->aliveTime.TotalMinutes(), 75);
    EXPECT_TRUE(restored->addedToCalendar);
    EXPECT_FALSE(restored->removedPerm);
    EXPECT_EQ(restored->TriggerName, "WentToWork");
    EXPECT_EQ(restored->ActionAvailableName, "CanGoToWork");
    ASSERT_EQ(restored->consequences->size(), 2u);
    EXPECT_TRUE((*restored->consequences)[0]->triggered);
    // This mark comes from the content and the one above was set by the test; both belong to the
    // consequence and travel with it.
    EXPECT_TRUE((*restored->consequences)[1]->noLongerAvailable);
    EXPECT_EQ((*restored->consequences)[1]->GetConsequence(),
              Get<content::EventData>("ConsequenceEvents/FiredFromWork"));
    EXPECT_EQ((*restored->consequences)[0]->timeUntilConsequence->GetSpan().TotalMinutes(), 60);
}

TEST_F(SaveRecords, ADialogThatLeadsBackToItselfIsCutWhereItWouldRepeat) {
    auto menu = std::make_shared<content::ChoiceDialogData>();
    menu->Title = Expr("Menu");
    auto more = std::make_shared<content::ChoiceDialogData>();
    more->Title = Expr("More");
    auto toMore = std::make_shared<ActionButtonData>();
    toMore->Type = ButtonType::ChangeTask;
    // The two dialogs now lead to each other: Menu has a button to More, and More has one back to
    // Menu.
    toMore->OtherTaskToDo = more;
    auto back = std::make_shared<ActionButtonData>();
    back->Type = ButtonType::ChangeTask;
    back->OtherTaskToDo = menu;
    menu->Buttons = {toMore};
    more->Buttons = {back};

    engine::LogCapture log;
    // A saver holds the saver of the dialog each button leads to, so without the cut building it
    // would never end.
    const ChoiceDialogSaver saver(menu);
    EXPECT_TRUE(log.Contains("leads back to itself"));
    ASSERT_EQ(saver.Buttons.size(), 1u);
    const auto& moreSaver = saver.Buttons[0].OtherTaskToDo;
    EXPECT_FALSE(moreSaver.isNull);
    ASSERT_EQ(moreSaver.Buttons.size(), 1u);
    // The cut falls at the second Menu: Menu and More are kept, and the button back is still there
    // but leads to nothing.
    EXPECT_TRUE(moreSaver.Buttons[0].OtherTaskToDo.isNull);
    menu->Buttons.clear(); // let the cycle go
}

TEST_F(SaveRecords, AMissedCallKeepsItsOfferOrItsAbsence) {
    auto call = Get<content::PhoneCallData>("Calls/FriendCall");
    auto offer = Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
    SaveData data;
    data.savedEvents.unansweredCalls->push_back(
        {"FRIEND", "", "Hang out?", PhoneCallSaver(*call), std::nullopt});
    // The second call comes with its offer and the first without, so one file covers both forms of
    // the optional field.
    data.savedEvents.unansweredCalls->push_back({"BOSS", "MON", "Work?",
                                                 PhoneCallSaver(*offer->SignUpForEventCall),
                                                 PreActionScheduleEventSaver(*offer)});
    auto read = ReadSaveData(WriteSaveData(data));
    ASSERT_TRUE(read) << read.error;
    const MessageList& calls = *read.value->savedEvents.unansweredCalls;
    ASSERT_EQ(calls.size(), 2u);
    // Equality does not look at the call's data: this expected value has none, while the loaded
    // one does. The call is therefore checked on its own below.
    EXPECT_EQ(calls[0], (MessageStruct{"FRIEND", "", "Hang out?", {}, {}}));
    EXPECT_FALSE(calls[0].preActionSaver);
    EXPECT_EQ(calls[0].data.Restore()->PhoneCall->SubTitle->Contents(), "Wants to chat");
    EXPECT_EQ(calls[0].data.Restore()->PhoneCall->Buttons[0]->Action,
              Get<content::ActionData>("Actions/Home/Shower"));
    ASSERT_TRUE(calls[1].preActionSaver);
    EXPECT_EQ(calls[1].Date, "MON");
    EXPECT_EQ(calls[1].preActionSaver->Restore()->Event->CalendarName, "Work");
}

TEST_F(SaveRecords, AFileWithAStatisticUnderAnotherTypesKeyIsRejected) {
    SaveData data;
    // The type is held twice, as the key of the map and inside the statistic. The writer does not
    // compare them, so the reader has to.
    data.savedStats[StatType::Health] = std::make_shared<Stats>(StatType::Comfort);
    const auto read = ReadSaveData(WriteSaveData(data));
    ASSERT_FALSE(read);
    EXPECT_NE(read.error.find("Comfort is filed under Health"), std::string::npos) << read.error;
}

} // namespace

namespace {

TEST_F(SaveRecords, AFileWithValuesNoWeekHoldsIsRejected) {
    struct Case {
        const char* name;
        std::function<void(SaveData&)> damage;
        const char* reason;
    };
    // The writer lets these values through, so the checks sit in the reader. 2000000000 still fits
    // a 32-bit integer and is refused only by the range rule. The smallest integer is written as a
    // subtraction because 2147483648 is too large for an int literal to be negated.
    const Case cases[] = {
        {"cash not a number",
         [](SaveData& d) { d.savedWorld.wallet = std::make_shared<Wallet>(NAN); },
         "root.savedWorld.wallet: _cash is not a finite amount"},
        {"a moment far beyond the week",
         [](SaveData& d) {
             (*d.savedWorld.states)["When"] = ClockTime::Restore(2000000000, false);
         },
         "_runningMinutes 2000000000 is out of range"},
        {"a counter about to overflow",
         [](SaveData& d) { d.savedWorld.MinutesSinceAte = -2147483647 - 1; },
         "MinutesSinceAte -2147483648 is out of range"},
    };
    for (const auto& c : cases) {
        // Each case starts from fresh data, so one damaged value cannot hide behind another.
        SaveData data;
        c.damage(data);
        const auto read = ReadSaveData(WriteSaveData(data));
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
    // Check points have their own reader, which must refuse an infinite amount as the save's
    // reader refuses one that is not a number.
    CheckPointData point{INFINITY, 0, 0};
    EXPECT_NE(ReadCheckPoint(WriteCheckPoint(point)).error.find("Money is not a finite amount"),
              std::string::npos);
}

} // namespace
