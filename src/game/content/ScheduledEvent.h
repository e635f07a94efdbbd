#pragma once

#include "game/content/ActionData.h"
#include "game/world/CalendarPair.h"
#include "game/world/DayEnum.h"

#include <memory>
#include <string>
#include <vector>

namespace weekwise::content {

// One occurrence of a scheduled event in the week. Shared: the calendar entry of the world and
// the event hold the same list of these, and saves keep that identity.
struct ScheduleDay {
    world::DayEnum day = world::DayEnum::Sun;
    ExprPtr startTime; // times of day
    ExprPtr endTime;
    bool triggeredOnThisDay = false; // run-time: this occurrence has started
    world::PrimaryStat type = world::PrimaryStat::Professionalism; // carried
};

using ScheduleDayList = world::ScheduleDayList;

// One consequence of a missed occurrence.
struct Consequences {
    Consequences() = default;
    // A consequence whose delay has the source text `timeUntilC` and whose event is `d`, by its
    // id in the event holder.
    Consequences(std::string timeUntilC, const EventPtr& d, bool no);

    ExprPtr timeUntilConsequence; // after the start of the occurrence
    std::int32_t consequenceEventID = -1;
    bool noLongerAvailable = false; // ends the event for good
    bool triggered = false;         // run-time

    // The event of that id, through DataInterface::Events().
    EventPtr GetConsequence() const;
};

using ConsequenceList = std::vector<std::shared_ptr<Consequences>>;

// A calendar event such as a work shift. The scheduler calls, per check: StartTime, EndTime
// and TriggersToday to decide whether an occurrence starts, then Init; each active check
// UpdateTime, then TriggerConsequence unless the occurrence was done; Reset when it ends;
// AddToCalendar when it is scheduled.
class ScheduledEvent : public Record {
public:
    static constexpr std::string_view KindName = "ScheduledEvent";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::string CalendarName;
    std::shared_ptr<ScheduleDayList> scheduledDays = std::make_shared<ScheduleDayList>();
    bool triggered = false; // run-time
    bool dailyEvent = true;
    bool showOnCalendar = true;
    bool hasPreAction = false;  // carried
    world::ClockTime start;     // run-time
    world::ClockSpan aliveTime; // run-time
    std::shared_ptr<ConsequenceList> consequences = std::make_shared<ConsequenceList>();
    std::string TriggerName;
    std::string ActionAvailableName;
    bool addedToCalendar = false; // run-time
    bool removedPerm = false;     // run-time
    world::PrimaryStat effectedStat = world::PrimaryStat::Professionalism;

    // Today's first occurrence (in list order) not yet started; midnight when there is none.
    world::ClockTime StartTime() const;
    world::ClockTime EndTime() const;
    bool TriggersToday() const;
    void Init();
    void SetDayTriggered();
    void Reset();
    void UpdateTime();
    // True when the event must leave the active list.
    bool TriggerConsequence();
    void AddToCalendar();

private:
    const ScheduleDay* TodaysOccurrence() const;
};

using ScheduledEventPtr = std::shared_ptr<ScheduledEvent>;

void Describe(FieldVisitor& v, ScheduleDay& day);
void Describe(FieldVisitor& v, Consequences& consequence);

} // namespace weekwise::content
