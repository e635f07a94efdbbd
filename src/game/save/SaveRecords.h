#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/content/ScheduledEvent.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Locations.h"
#include "game/world/Stats.h"
#include "game/world/TheWorldState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace weekwise::save {

// The records of the save and check-point files.
//
// Content records are assets, not data: the scheduler's records are saved through "savers" that
// copy their fields, refer to holder records by their id (-1 for none) and keep expressions as
// their source text. A saver is built from a live record (the constructor) and makes a new
// record again (Restore). Lists that records share (a scheduled event's days, shared with its
// calendar entry) are shared by the savers too, so the file keeps that identity.

// --- check point -------------------------------------------------------------------------------

// The figures of the load screen.
struct CheckPointData {
    float Money = 0;
    float Professionalism = 0; // the group's Percentage x 1000
    float WellBeing = 0;
    // The CRC-32 of the save file written with it, so a reader can tell a check point left
    // from an earlier write (a kill between the two files' renames); -1 when not known.
    std::int64_t SaveStamp = -1;
};

// --- savers ------------------------------------------------------------------------------------

struct ActionButtonDataSaver;

struct ChoiceDialogSaver {
    ChoiceDialogSaver() = default;
    // isNull for no dialog. A dialog that its own buttons lead back to (through OtherTaskToDo)
    // is cut where it would repeat, with a warning, so that saving always ends.
    explicit ChoiceDialogSaver(const content::DialogPtr& dialog);

    content::ExprPtr Title;
    content::ExprPtr SubTitle;
    std::vector<ActionButtonDataSaver> Buttons;
    std::string SpecialContentName;
    bool isNull = true;

    // None when isNull.
    content::DialogPtr Restore() const;

private:
    friend struct ActionButtonDataSaver;
    ChoiceDialogSaver(const content::DialogPtr& dialog,
                      std::vector<const content::ChoiceDialogData*>& path);
};

struct ActionButtonDataSaver {
    ActionButtonDataSaver() = default;
    explicit ActionButtonDataSaver(const content::ActionButtonData& button);

    content::ActionButtonData::ButtonType Type = content::ActionButtonData::ButtonType::Cancel;
    content::ExprPtr Predicate;
    content::ExprPtr Title;
    content::ExprPtr MinuteCost;
    content::ExprPtr MoneyCost;
    std::int32_t ActionID = -1; // in the action holder
    ChoiceDialogSaver OtherTaskToDo;
    world::TravelType TravelMode = world::TravelType::Drive;
    world::Locations Location = world::Locations::Bedroom;

    content::ButtonPtr Restore() const;

private:
    friend struct ChoiceDialogSaver;
    ActionButtonDataSaver(const content::ActionButtonData& button,
                          std::vector<const content::ChoiceDialogData*>& path);
};

struct PhoneCallSaver {
    PhoneCallSaver() = default;
    explicit PhoneCallSaver(const content::PhoneCallData& call);

    ChoiceDialogSaver PhoneCall;
    content::ExprPtr DayExpression;

    // A new call record (the defaults of a new event) with the dialog and the expression.
    std::shared_ptr<content::PhoneCallData> Restore() const;
};

struct ScheduledEventSaver {
    ScheduledEventSaver() = default;
    explicit ScheduledEventSaver(const content::ScheduledEvent& event);

    std::string calendarName;
    std::shared_ptr<content::ScheduleDayList> scheduledDays; // the event's own list
    bool triggered = false;
    bool dailyEvent = true;
    bool showOnCalendar = true;
    bool hasPreAction = false;
    world::ClockTime start;
    world::ClockSpan aliveTime;
    std::shared_ptr<content::ConsequenceList> consequences; // the event's own list
    std::string TriggerName;
    std::string ActionAvailableName;
    bool addedToCalendar = false;
    world::PrimaryStat effectedStat = world::PrimaryStat::Professionalism;

    // A newly constructed event with these fields (removedPerm keeps its default), holding the
    // saved lists themselves.
    content::ScheduledEventPtr Restore() const;
};

struct PreActionScheduleEventSaver {
    PreActionScheduleEventSaver() = default;
    explicit PreActionScheduleEventSaver(const content::PreActionScheduleEvent& offer);

    content::ExprPtr Predicate;
    content::ExprPtr DayOfWeek;
    content::ExprPtr TriggerTime;
    ChoiceDialogSaver SignUpForEvent;
    std::optional<PhoneCallSaver> SignUpForEventCall; // none: the offer has no call
    std::optional<ScheduledEventSaver> Event;         // none: the offer has no event
    std::int32_t NoConsequenceID = -1;                // in the event holder
    bool isBasedOnCall = false;
    world::ClockSpan aliveTime;

    std::shared_ptr<content::PreActionScheduleEvent> Restore() const;
};

// One unanswered call of the message list.
struct MessageStruct {
    std::string Title;   // the caller's name
    std::string Date;    // when the call came, as text
    std::string Message; // the caller's line
    PhoneCallSaver data;
    std::optional<PreActionScheduleEventSaver> preActionSaver; // none: no offer came with it

    // The two savers take no part in equality.
    friend bool operator==(const MessageStruct& a, const MessageStruct& b) {
        return a.Title == b.Title && a.Date == b.Date && a.Message == b.Message;
    }
};

using MessageList = std::vector<MessageStruct>;
using HourList = std::vector<std::int32_t>;

// The event scheduler's state. The missed calls and the warned hours are the scheduler's own
// lists, shared, not copies.
struct StandardEventsSave {
    std::vector<ScheduledEventSaver> scheduledEventsQueue;
    std::vector<PreActionScheduleEventSaver> triggerActions;
    std::vector<ScheduledEventSaver> activeEvents;
    std::shared_ptr<MessageList> unansweredCalls = std::make_shared<MessageList>();
    std::shared_ptr<HourList> hoursNotEaten = std::make_shared<HourList>();
};

// --- the save file -----------------------------------------------------------------------------

struct SaveData {
    std::map<world::StatType, world::StatsPtr> savedStats;
    world::TheWorldState savedWorld;
    StandardEventsSave savedEvents;
};

// Every holder id in the data is -1 or names a record of the current content set; otherwise the
// reason. Run on the main thread (the holders load on first use).
std::string CheckHolderIds(const SaveData& data);
// The same against holders of the given sizes; safe on a worker.
std::string CheckHolderIds(const SaveData& data, std::int32_t actions, std::int32_t events);

} // namespace weekwise::save
