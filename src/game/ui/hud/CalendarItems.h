#pragma once

#include "engine/core/Component.h"
#include "game/world/ClockTime.h"
#include "game/world/DayEnum.h"
#include "game/world/Stats.h"

#include <cstdint>
#include <map>
#include <string>

namespace weekwise::engine::ui {
class Label;
class Sprite;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// One activity of a day: its name, its hours (already rounded to the hour by the caller's
// 30 minutes) and the group that colours it.
struct ActivityItemInfo {
    std::string activity;
    world::ClockTime startTime;
    world::ClockTime endTime;
    world::PrimaryStat type = world::PrimaryStat::Professionalism;

    // "8AM-4PM": whole hours with their half of the day.
    std::string ShowTime() const;
};

// A display slot of a day column; its image shows only while it is filled.
struct ActivityItem {
    engine::ui::Sprite* Image = nullptr;
    engine::ui::Label* ActivityLabel = nullptr;
    engine::ui::Label* TimeLabel = nullptr;
    world::PrimaryStat type = world::PrimaryStat::Professionalism;
    bool filled = false;

    void Fill(const ActivityItemInfo& info);
    void Empty();
};

// One day column of the calendar: the day's name and its two earliest activities. The
// activities are kept by the start's time of day; one that starts at the same (rounded) hour
// as a kept one is dropped. Each frame the column takes the colours of a day past, today or to
// come against the clock's day.
class DayOfWeekLabelItem : public engine::Component {
public:
    engine::ui::Sprite* DayLabelBackgroundImage = nullptr;
    engine::ui::Label* DayLabel = nullptr;
    ActivityItem item1;
    ActivityItem item2;

    void Init(world::DayEnum day);
    void AddActivity(const std::string& name, world::ClockTime startTime, world::ClockTime endTime,
                     world::PrimaryStat type);
    void RemoveActivity(const std::string& name);
    void UpdateUI();
    // The colours for the clock's day now (also run every frame).
    void UpdateColors();

    world::DayEnum Day() const { return _dayOfWeek; }
    const std::map<std::int32_t, ActivityItemInfo>& Activities() const { return _activites; }

    static const char* DayName(world::DayEnum day);

protected:
    void Update() override { UpdateColors(); }

private:
    world::DayEnum _dayOfWeek = world::DayEnum::Sun;
    std::map<std::int32_t, ActivityItemInfo> _activites;
};

} // namespace weekwise::ui
