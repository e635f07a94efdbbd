#pragma once

#include "engine/core/Component.h"
#include "game/world/CalendarPair.h"
#include "game/world/DayEnum.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace weekwise::ui {

class DayOfWeekLabelItem;

// The calendar's seven day columns, built from the world's calendar entries. The entries live
// in the world (and so in the save); the columns only show them. Init builds once: later calls
// do nothing, so a calendar that is already built keeps what it shows.
class CalendarController : public engine::Component {
public:
    // Sunday to Saturday.
    std::array<DayOfWeekLabelItem*, 7> calendarItems{};

    void Init();
    bool Initialized() const { return initialized; }
    // Shows the event in its days' columns (each time + 30 minutes, so shown to the nearest
    // hour) and sets the world's entry under `name`.
    void AddActivity(const std::string& name, const std::shared_ptr<world::ScheduleDayList>& days,
                     world::PrimaryStat statType);
    void RemoveActivity(const std::string& name, const world::ScheduleDayList& days);
    DayOfWeekLabelItem* Column(world::DayEnum day) const;

    // The scheduler's hook: the scene's calendar (open or folded away) adds it; without a calendar
    // in the scene the world's entry is set alone, and the next calendar built shows it.
    static void AddToCalendar(const std::string& name, std::shared_ptr<world::ScheduleDayList> days,
                              world::PrimaryStat type);
    // The world's hook after a load: builds the scene's calendar when it is not built yet.
    static void Rebuild();

protected:
    void Awake() override;

private:
    std::map<world::DayEnum, DayOfWeekLabelItem*> _days;
    bool initialized = false;
};

} // namespace weekwise::ui
