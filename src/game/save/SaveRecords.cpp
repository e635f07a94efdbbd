/*
 * Converts live dialogs, buttons, calls, events and offers into plain records for saving, and
 * builds new live objects from those records. The constructors copy from the live side and Restore
 * goes the other way, each calling its counterpart on the records nested inside. Actions and
 * events that belong to the content are kept as ids, which the holders behind DataInterface
 * translate in both directions. Restore passes ids on without testing them; CheckHolderIds does
 * that, walking a whole SaveData and naming the first id out of range.
 */
#include "game/save/SaveRecords.h"

#include "engine/core/Log.h"
#include "game/content/Holders.h"
#include "game/expr/Expression.h"

#include <algorithm>

namespace weekwise::save {

using namespace weekwise::content;

// --- ChoiceDialogSaver -------------------------------------------------------------------------

ChoiceDialogSaver::ChoiceDialogSaver(const DialogPtr& dialog) {
    // Starts with an empty path, as this dialog is the root of its own tree.
    std::vector<const ChoiceDialogData*> path;
    *this = ChoiceDialogSaver(dialog, path);
}

// The path holds the dialogs open between the root and this one, compared by address. If A leads
// to B and B back to A, then A and B are saved and the inner A becomes a null dialog, which ends
// the recursion. A dialog reached through two separate branches is no loop and is saved in full
// both times.
ChoiceDialogSaver::ChoiceDialogSaver(const DialogPtr& dialog,
                                     std::vector<const ChoiceDialogData*>& path) {
    if (!dialog)
        return;
    if (std::find(path.begin(), path.end(), dialog.get()) != path.end()) {
        engine::Log::Warning("A dialog leads back to itself: the save cuts the loop at " +
                             (dialog->Path().empty() ? std::string("a dialog") : dialog->Path()));
        return;
    }
    path.push_back(dialog.get());
    Title = dialog->Title;
    SubTitle = dialog->SubTitle;
    // Null buttons are dropped, so later ones move up: a, null, b is saved as a, b.
    for (const auto& button : dialog->Buttons)
        if (button)
            Buttons.push_back(ActionButtonDataSaver(*button, path));
    SpecialContentName = dialog->SpecialContentName;
    isNull = false;
    // Taking the dialog off again limits the path to the current branch. Without this, a second
    // button leading to the same dialog would be cut as if it were a loop.
    path.pop_back();
}

// Builds a new object for each record, so a dialog that two buttons shared comes back as two
// separate ones. The expressions are not rebuilt: the live dialog points to the same ones as the
// record.
DialogPtr ChoiceDialogSaver::Restore() const {
    if (isNull)
        return nullptr;
    auto dialog = std::make_shared<ChoiceDialogData>();
    dialog->Title = Title;
    dialog->SubTitle = SubTitle;
    for (const auto& button : Buttons)
        dialog->Buttons.push_back(button.Restore());
    dialog->SpecialContentName = SpecialContentName;
    return dialog;
}

// --- ActionButtonDataSaver ---------------------------------------------------------------------

ActionButtonDataSaver::ActionButtonDataSaver(const ActionButtonData& button) {
    // Only dialogs are tracked, so the button itself is not entered and the path starts empty.
    std::vector<const ChoiceDialogData*> path;
    *this = ActionButtonDataSaver(button, path);
}

// Passes the caller's path on to the next dialog; starting a fresh one here would hide the dialogs
// already open and let a loop recurse without end.
ActionButtonDataSaver::ActionButtonDataSaver(const ActionButtonData& button,
                                             std::vector<const ChoiceDialogData*>& path)
    : Type(button.Type), Predicate(button.Predicate), Title(button.Title),
      MinuteCost(button.MinuteCost), MoneyCost(button.MoneyCost),
      ActionID(DataInterface::Actions()->GetDataID(button.Action)),
      OtherTaskToDo(button.OtherTaskToDo, path), TravelMode(button.TravelMode),
      Location(button.Location) {}

ButtonPtr ActionButtonDataSaver::Restore() const {
    auto button = std::make_shared<ActionButtonData>();
    button->Type = Type;
    button->Predicate = Predicate;
    button->Title = Title;
    button->MinuteCost = MinuteCost;
    button->MoneyCost = MoneyCost;
    // The record holds only an id, so the button gets whatever the holder gives for that id at the
    // time of loading.
    button->Action = DataInterface::Actions()->GetDataFromID(ActionID);
    button->OtherTaskToDo = OtherTaskToDo.Restore();
    button->TravelMode = TravelMode;
    button->Location = Location;
    return button;
}

// --- PhoneCallSaver ----------------------------------------------------------------------------

PhoneCallSaver::PhoneCallSaver(const PhoneCallData& call)
    : PhoneCall(call.PhoneCall), DayExpression(call.DayExpression) {}

// The call object is made even when its dialog is a null one; in that case only its PhoneCall is
// nullptr.
std::shared_ptr<PhoneCallData> PhoneCallSaver::Restore() const {
    auto call = std::make_shared<PhoneCallData>();
    call->PhoneCall = PhoneCall.Restore();
    call->DayExpression = DayExpression;
    return call;
}

// --- ScheduledEventSaver -----------------------------------------------------------------------

ScheduledEventSaver::ScheduledEventSaver(const ScheduledEvent& event)
    : calendarName(event.CalendarName), scheduledDays(event.scheduledDays),
      triggered(event.triggered), dailyEvent(event.dailyEvent),
      showOnCalendar(event.showOnCalendar), hasPreAction(event.hasPreAction), start(event.start),
      aliveTime(event.aliveTime), consequences(event.consequences), TriggerName(event.TriggerName),
      ActionAvailableName(event.ActionAvailableName), addedToCalendar(event.addedToCalendar),
      effectedStat(event.effectedStat) {}

// The day and consequence lists are shared by pointer and not copied. The record and the event
// work on the same lists, and so would two events restored from one record.
ScheduledEventPtr ScheduledEventSaver::Restore() const {
    auto event = std::make_shared<ScheduledEvent>();
    event->CalendarName = calendarName;
    // With no list in the record, the event keeps the one it was constructed with and is not given
    // a null pointer.
    if (scheduledDays)
        event->scheduledDays = scheduledDays;
    event->triggered = triggered;
    event->dailyEvent = dailyEvent;
    event->showOnCalendar = showOnCalendar;
    event->hasPreAction = hasPreAction;
    event->start = start;
    event->aliveTime = aliveTime;
    if (consequences)
        event->consequences = consequences;
    event->TriggerName = TriggerName;
    event->ActionAvailableName = ActionAvailableName;
    event->addedToCalendar = addedToCalendar;
    event->effectedStat = effectedStat;
    return event;
}

// --- PreActionScheduleEventSaver ---------------------------------------------------------------

PreActionScheduleEventSaver::PreActionScheduleEventSaver(const PreActionScheduleEvent& offer)
    : Predicate(offer.Predicate), DayOfWeek(offer.DayOfWeek), TriggerTime(offer.TriggerTime),
      SignUpForEvent(offer.SignUpForEvent),
      NoConsequenceID(DataInterface::Events()->GetDataID(offer.NoConsequence)),
      isBasedOnCall(offer.isBasedOnCall), aliveTime(offer._aliveTime) {
    // The call and the event are optional parts of an offer. When one is missing its member stays
    // unset, and Restore turns that back into nullptr.
    if (offer.SignUpForEventCall)
        SignUpForEventCall = PhoneCallSaver(*offer.SignUpForEventCall);
    if (offer.Event)
        Event = ScheduledEventSaver(*offer.Event);
}

std::shared_ptr<PreActionScheduleEvent> PreActionScheduleEventSaver::Restore() const {
    auto offer = std::make_shared<PreActionScheduleEvent>();
    offer->Predicate = Predicate;
    offer->DayOfWeek = DayOfWeek;
    offer->TriggerTime = TriggerTime;
    offer->SignUpForEvent = SignUpForEvent.Restore();
    offer->SignUpForEventCall = SignUpForEventCall ? SignUpForEventCall->Restore() : nullptr;
    offer->Event = Event ? Event->Restore() : nullptr;
    offer->NoConsequence = DataInterface::Events()->GetDataFromID(NoConsequenceID);
    offer->isBasedOnCall = isBasedOnCall;
    offer->_aliveTime = aliveTime;
    return offer;
}

// --- holder ids --------------------------------------------------------------------------------

namespace {

// Walks the records and carries a readable path along, so that a problem names the exact field.
// Both counts must be set before the walk, because with the initial 0 every id except -1 would be
// reported.
struct IdCheck {
    std::int32_t actions = 0;
    std::int32_t events = 0;
    std::string problem;

    // Valid ids run from -1 to count - 1: with 40 records, -1 and 39 pass while -2 and 40 are
    // reported. Once a problem is set, later ones are ignored, so the first one found is kept.
    void Id(std::int32_t id, std::int32_t count, const char* holder, const std::string& where) {
        if (problem.empty() && (id < -1 || id >= count))
            problem = where + ": id " + std::to_string(id) + " is not in the " + holder +
                      " holder (" + std::to_string(count) + " records)";
    }
    // Follows the buttons into their nested dialogs, giving paths such as
    // triggerActions[0].SignUpForEvent.Buttons[1].ActionID. A dialog without buttons ends the
    // descent.
    void Dialog(const ChoiceDialogSaver& dialog, const std::string& where) {
        for (std::size_t i = 0; i < dialog.Buttons.size(); ++i) {
            const auto at = where + ".Buttons[" + std::to_string(i) + "]";
            Id(dialog.Buttons[i].ActionID, actions, "action", at + ".ActionID");
            Dialog(dialog.Buttons[i].OtherTaskToDo, at + ".OtherTaskToDo");
        }
    }
    // Null lists and null entries are passed over, since a SaveData built from live events has not
    // been through the reader's checks.
    void Event(const ScheduledEventSaver& event, const std::string& where) {
        if (!event.consequences)
            return;
        for (std::size_t i = 0; i < event.consequences->size(); ++i)
            if (const auto& c = (*event.consequences)[i])
                Id(c->consequenceEventID, events, "event",
                   where + ".consequences[" + std::to_string(i) + "].consequenceEventID");
    }
    void Offer(const PreActionScheduleEventSaver& offer, const std::string& where) {
        Dialog(offer.SignUpForEvent, where + ".SignUpForEvent");
        if (offer.SignUpForEventCall)
            Dialog(offer.SignUpForEventCall->PhoneCall, where + ".SignUpForEventCall.PhoneCall");
        if (offer.Event)
            Event(*offer.Event, where + ".Event");
        Id(offer.NoConsequenceID, events, "event", where + ".NoConsequenceID");
    }
    // The check is a pointer to one of the member functions above, called on this object so that
    // all lists report into the same problem.
    template <class T, class F>
    void Each(const std::vector<T>& list, const std::string& where, F check) {
        for (std::size_t i = 0; i < list.size(); ++i)
            (this->*check)(list[i], where + "[" + std::to_string(i) + "]");
    }
};

} // namespace

// Takes the counts from the loaded content. The overload below does the work on plain numbers and
// needs no holders.
std::string CheckHolderIds(const SaveData& data) {
    return CheckHolderIds(
        data, static_cast<std::int32_t>(DataInterface::Actions()->allActionData.size()),
        static_cast<std::int32_t>(DataInterface::Events()->allEventData.size()));
}

std::string CheckHolderIds(const SaveData& data, std::int32_t actionCount,
                           std::int32_t eventCount) {
    IdCheck check;
    check.actions = actionCount;
    check.events = eventCount;
    const StandardEventsSave& events = data.savedEvents;
    // The order of these walks decides which problem is reported when there are several: queued
    // events, then offers, active events and missed calls.
    check.Each(events.scheduledEventsQueue, "scheduledEventsQueue", &IdCheck::Event);
    check.Each(events.triggerActions, "triggerActions", &IdCheck::Offer);
    check.Each(events.activeEvents, "activeEvents", &IdCheck::Event);
    if (events.unansweredCalls) {
        const MessageList& calls = *events.unansweredCalls;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto at = "unansweredCalls[" + std::to_string(i) + "]";
            check.Dialog(calls[i].data.PhoneCall, at + ".data.PhoneCall");
            // A missed call can carry an offer besides its own dialog, and the ids inside that
            // offer need the same check.
            if (calls[i].preActionSaver)
                check.Offer(*calls[i].preActionSaver, at + ".preActionSaver");
        }
    }
    // Empty when every id that was visited lies in range.
    return check.problem;
}

} // namespace weekwise::save
