#pragma once

#include "game/content/ActionData.h"
#include "game/content/ScheduledEvent.h"

#include <memory>
#include <string_view>
#include <vector>

namespace weekwise::content {

// What the event scheduler is given with the content set: the calendar events on the schedule
// from the start, the offers and the calls of the week, and the calls that belong to the
// tutorial (left out when it is skipped). One record, at StandardEventsContentPath.
class StandardEventsContent : public Record {
public:
    static constexpr std::string_view KindName = "StandardEventsContent";
    std::string_view Kind() const override { return KindName; }
    void Describe(FieldVisitor& v) override;

    std::vector<ScheduledEventPtr> initialScheduledEvents;
    std::vector<std::shared_ptr<PreActionScheduleEvent>> initialPreActionScheduleEvents;
    std::vector<std::shared_ptr<PhoneCallData>> initialCalls;
    std::vector<std::shared_ptr<PhoneCallData>> tutorialCalls;
};

inline constexpr std::string_view StandardEventsContentPath = "DataAccessors/StandardEvents";

} // namespace weekwise::content
