#pragma once

#include "game/world/Stats.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::content {
// A schedule-day record of the content (day, start and end time); defined by the content module.
struct ScheduleDay;
} // namespace weekwise::content

namespace weekwise::world {

using ScheduleDayList = std::vector<std::shared_ptr<content::ScheduleDay>>;

// One calendar entry: its occurrences and the group that decides its colour. The list of days is
// shared with the content record it came from; saves keep that identity.
struct CalendarPair {
    CalendarPair() : days(std::make_shared<ScheduleDayList>()) {}
    CalendarPair(std::shared_ptr<ScheduleDayList> list, PrimaryStat t)
        : days(std::move(list)), type(t) {}

    std::shared_ptr<ScheduleDayList> days;
    PrimaryStat type = PrimaryStat::Professionalism;
};

// Calendar entries by name.
using CalendarMap = std::map<std::string, CalendarPair>;

} // namespace weekwise::world
