/*
 * Carries a calendar event through one occurrence: it finds today's entry, starts it, measures the
 * time since the start and fires what follows from missing it. Init fixes the start and opens the
 * action by setting the ActionAvailableName state; UpdateTime then refreshes aliveTime, which
 * TriggerConsequence compares with each delay. The world states under TriggerName and
 * ActionAvailableName tell it whether the player has acted and whether the action is still open.
 */
#include "game/content/ScheduledEvent.h"

#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/Enums.h"
#include "game/content/Evaluate.h"
#include "game/content/Holders.h"
#include "game/world/TheWorld.h"

namespace weekwise::content {

using world::TheWorld;

void Describe(FieldVisitor& v, ScheduleDay& d) {
    v.Enum("day", MakeEnum(d.day));
    v.Expr("startTime", d.startTime, ExprUse::Time);
    v.Expr("endTime", d.endTime, ExprUse::Time);
    v.Enum("type", MakeEnum(d.type));
}

void Describe(FieldVisitor& v, Consequences& c) {
    v.Expr("timeUntilConsequence", c.timeUntilConsequence, ExprUse::Span);
    v.HolderId("consequenceEventID", c.consequenceEventID, HolderKind::Events);
    v.Flag("noLongerAvailable", c.noLongerAvailable);
}

// Only the id is kept, so GetConsequence looks the event up again on each call.
Consequences::Consequences(std::string timeUntilC, const EventPtr& d, bool no)
    : timeUntilConsequence(MakeExpr(std::move(timeUntilC))),
      consequenceEventID(DataInterface::Events()->GetDataID(d)), noLongerAvailable(no) {}

EventPtr Consequences::GetConsequence() const {
    return DataInterface::Events()->GetDataFromID(consequenceEventID);
}

// --- ScheduledEvent ---

void ScheduledEvent::Describe(FieldVisitor& v) {
    v.Text("CalendarName", CalendarName);
    // The lambdas need the content:: prefix: inside the class, plain Describe finds the member,
    // which hides the functions above.
    v.List("scheduledDays", MakeSharedList(*scheduledDays, [](FieldVisitor& fv, ScheduleDay& d) {
               content::Describe(fv, d);
           }));
    v.Flag("dailyEvent", dailyEvent);
    v.Flag("showOnCalendar", showOnCalendar);
    v.Flag("hasPreAction", hasPreAction);
    v.List("consequences", MakeSharedList(*consequences, [](FieldVisitor& fv, Consequences& c) {
               content::Describe(fv, c);
           }));
    v.Text("TriggerName", TriggerName);
    v.Text("ActionAvailableName", ActionAvailableName);
    v.Enum("effectedStat", MakeEnum(effectedStat));
}

const ScheduleDay* ScheduledEvent::TodaysOccurrence() const {
    const world::DayEnum today = TheWorld::Now().Day();
    for (const auto& d : *scheduledDays)
        if (d && d->day == today && !d->triggeredOnThisDay)
            return d.get();
    return nullptr;
}

// Midnight can also be a real start, so TriggersToday is what tells "none today" apart. Once Init
// has marked the day, this and EndTime find no entry and give 0.
world::ClockTime ScheduledEvent::StartTime() const {
    const ScheduleDay* d = TodaysOccurrence();
    return d ? EvalTime(d->startTime) : world::ClockTime(0);
}

world::ClockTime ScheduledEvent::EndTime() const {
    const ScheduleDay* d = TodaysOccurrence();
    return d ? EvalTime(d->endTime) : world::ClockTime(0);
}

bool ScheduledEvent::TriggersToday() const {
    return TodaysOccurrence() != nullptr;
}

void ScheduledEvent::SetDayTriggered() {
    const world::DayEnum today = TheWorld::Now().Day();
    for (const auto& d : *scheduledDays)
        if (d && d->day == today)
            d->triggeredOnThisDay = true;
}

void ScheduledEvent::Init() {
    triggered = true;
    // Must come before SetDayTriggered below: after it today's entries are skipped and the start
    // would read as 0.
    start = StartTime();
    engine::Log::Message(CalendarName + " starts at running minute " +
                         std::to_string(start.RunningMinutes()));
    // Clears the marks of the previous occurrence, so that each consequence can fire again in this
    // one.
    for (const auto& c : *consequences)
        if (c)
            c->triggered = false;
    TheWorld::SetState(ActionAvailableName, true);
    SetDayTriggered();
}

void ScheduledEvent::Reset() {
    TheWorld::SetState(ActionAvailableName, false);
}

void ScheduledEvent::UpdateTime() {
    const world::ClockTime now = TheWorld::Now();
    // Before the start the subtraction could go negative, so the event counts as 0 minutes old.
    if (start > now)
        aliveTime = world::ClockSpan(0);
    else
        aliveTime = world::ClockSpan(now.GetTimeOfDay() - start.GetTimeOfDay());
}

bool ScheduledEvent::TriggerConsequence() {
    for (const auto& c : *consequences) {
        if (!c)
            continue;
        EventPtr event = c->GetConsequence();
        if (!event)
            continue;
        if (!IsEmpty(event->Predicate) && !EvalTruth(event->Predicate)) {
            engine::Log::Message("hmm");
            continue;
        }
        if (TheWorld::HasState(TriggerName))
            continue; // the player has done it
        // A delay equal to aliveTime is due: with a delay of 30 minutes, 29 minutes alive still
        // waits and 30 goes on.
        if (EvalSpan(c->timeUntilConsequence).TotalMinutes() > aliveTime.TotalMinutes())
            continue; // not yet due
        // Tested before the triggered mark, so a consequence that has already fired can still
        // report the end of the day.
        if (!TheWorld::HasState(ActionAvailableName))
            return true; // the nightly reset removed it: the day is over
        if (c->triggered)
            continue;
        c->triggered = true;
        NoteReached(this);
        NoteReached(event);
        auto& hooks = ContentHooks::Current();
        if (hooks.ShowAction)
            hooks.ShowAction(event->Action);
        else
            engine::Log::Message("Consequence (no dialog window yet): " + event->Path());
        // Ends the pass at once; consequences later in the list are not looked at.
        if (c->noLongerAvailable) {
            removedPerm = true;
            return true;
        }
    }
    return false;
}

void ScheduledEvent::AddToCalendar() {
    if (addedToCalendar)
        return;
    auto& hooks = ContentHooks::Current();
    if (hooks.AddToCalendar)
        hooks.AddToCalendar(CalendarName, scheduledDays, effectedStat);
    else
        engine::Log::Message("Calendar (no top bar yet): " + CalendarName);
    // Set with or without a hook, so each event is handed over or logged once.
    addedToCalendar = true;
}

} // namespace weekwise::content
