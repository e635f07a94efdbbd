/*
 * Shows the world's calendar entries in day columns and keeps both in step as activities are added
 * and removed. Init ties the existing columns to their days and replays the stored entries through
 * AddActivity, which writes to the columns and to the world. The static AddToCalendar and Rebuild
 * look up the scene's calendar first, so they also work when there is none.
 */
#include "game/ui/hud/CalendarController.h"

#include "engine/core/Engine.h"
#include "game/content/Evaluate.h"
#include "game/content/ScheduledEvent.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/phone/PhoneRouting.h"
#include "game/world/TheWorld.h"

#include <utility>
#include <vector>

namespace weekwise::ui {

using world::TheWorld;

namespace {

// Whole hours are shown: half an hour added makes them the nearest hour.
constexpr int Rounding = 30;

CalendarController* SceneCalendar() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->FindComponent<CalendarController>(true) : nullptr;
}

} // namespace

void CalendarController::Awake() {
    routing::InstallCalendar();
}

void CalendarController::Init() {
    if (initialized)
        return;
    initialized = true;
    for (int i = 0; i < 7; ++i) {
        if (!calendarItems[i])
            continue;
        const auto day = static_cast<world::DayEnum>(i);
        calendarItems[i]->Init(day);
        // A missing column gets no entry here, so Column returns null for its day and adding or
        // removing skips that day.
        _days[day] = calendarItems[i];
    }
    // Listed first: adding sets the world's entries, which would disturb a walk over them.
    std::vector<std::pair<std::string, world::CalendarPair>> entries(
        TheWorld::calendarItems().begin(), TheWorld::calendarItems().end());
    for (const auto& [name, pair] : entries)
        AddActivity(name, pair.days, pair.type);
}

DayOfWeekLabelItem* CalendarController::Column(world::DayEnum day) const {
    auto it = _days.find(day);
    return it == _days.end() ? nullptr : it->second;
}

void CalendarController::AddActivity(const std::string& name,
                                     const std::shared_ptr<world::ScheduleDayList>& days,
                                     world::PrimaryStat statType) {
    if (days)
        for (const auto& d : *days) {
            DayOfWeekLabelItem* column = d ? Column(d->day) : nullptr;
            if (!column)
                continue;
            // A start of 8:40 becomes 9:10, which the column shows as 9AM.
            const world::ClockTime start = content::EvalTime(d->startTime) + Rounding;
            const world::ClockTime end = content::EvalTime(d->endTime) + Rounding;
            column->AddActivity(name, start, end, statType);
        }
    // The entry is set even when no column took the activity, and a null list is stored as an
    // empty one.
    TheWorld::calendarItems()[name] =
        world::CalendarPair(days ? days : std::make_shared<world::ScheduleDayList>(), statType);
}

void CalendarController::RemoveActivity(const std::string& name,
                                        const world::ScheduleDayList& days) {
    for (const auto& d : days)
        if (DayOfWeekLabelItem* column = d ? Column(d->day) : nullptr)
            column->RemoveActivity(name);
    // Erased last, so that `days` stays valid during the walk when it refers to the list the entry
    // itself holds.
    TheWorld::calendarItems().erase(name);
}

void CalendarController::AddToCalendar(const std::string& name,
                                       std::shared_ptr<world::ScheduleDayList> days,
                                       world::PrimaryStat type) {
    // A calendar that is found but not built yet is treated like a missing one: its Init reads the
    // entry from the world later.
    if (CalendarController* calendar = SceneCalendar(); calendar && calendar->initialized)
        calendar->AddActivity(name, days, type);
    else
        TheWorld::calendarItems()[name] = world::CalendarPair(
            days ? std::move(days) : std::make_shared<world::ScheduleDayList>(), type);
}

void CalendarController::Rebuild() {
    if (CalendarController* calendar = SceneCalendar())
        calendar->Init();
}

} // namespace weekwise::ui
