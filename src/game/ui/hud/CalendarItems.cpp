/*
 * Keeps a day's activities sorted by start and shows the first two in the column's slots. A change
 * to the activities goes through UpdateUI, which empties and refills both slots and then calls
 * UpdateColors. The colours depend on the clock's day as well, so they are also refreshed without
 * any change to the activities.
 */
#include "game/ui/hud/CalendarItems.h"

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/ui/palette/Constants.h"
#include "game/world/TheWorld.h"

namespace weekwise::ui {

using world::PrimaryStat;

// Minutes are dropped here, which is why the caller adds its half hour first: 9:10 reads as 9AM.
std::string ActivityItemInfo::ShowTime() const {
    return std::to_string(startTime.Hours()) + startTime.DayHalf() + "-" +
           std::to_string(endTime.Hours()) + endTime.DayHalf();
}

void ActivityItem::Fill(const ActivityItemInfo& info) {
    if (ActivityLabel)
        ActivityLabel->SetText(info.activity);
    if (TimeLabel)
        TimeLabel->SetText(info.ShowTime());
    type = info.type;
    filled = true;
    if (Image)
        Image->gameObject().SetActive(true);
}

// The type keeps its last value; UpdateColors still tints the slot by it, but the image is hidden.
void ActivityItem::Empty() {
    if (ActivityLabel)
        ActivityLabel->SetText("");
    if (TimeLabel)
        TimeLabel->SetText("");
    filled = false;
    if (Image)
        Image->gameObject().SetActive(false);
}

// --- a day column ---

const char* DayOfWeekLabelItem::DayName(world::DayEnum day) {
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    const auto i = static_cast<int>(day);
    return i >= 0 && i < 7 ? names[i] : "";
}

void DayOfWeekLabelItem::Init(world::DayEnum day) {
    _dayOfWeek = day;
    if (DayLabel)
        DayLabel->SetText(DayName(day));
    UpdateUI();
}

void DayOfWeekLabelItem::AddActivity(const std::string& name, world::ClockTime startTime,
                                     world::ClockTime endTime, PrimaryStat type) {
    const std::int32_t key = startTime.GetTimeOfDay();
    // try_emplace leaves an existing entry alone, so the first activity added under a key stays.
    // UpdateUI relies on the map's key order to find the earliest ones.
    _activites.try_emplace(key, ActivityItemInfo{name, startTime, endTime, type});
    UpdateUI();
}

void DayOfWeekLabelItem::RemoveActivity(const std::string& name) {
    for (auto it = _activites.begin(); it != _activites.end(); ++it)
        if (it->second.activity == name) {
            // Erasing invalidates the iterator, so the loop must end here. One call removes one
            // activity, the earliest with that name.
            _activites.erase(it);
            break;
        }
    UpdateUI();
}

void DayOfWeekLabelItem::UpdateUI() {
    item1.Empty();
    item2.Empty();
    // A third or later activity stays in the map unseen and moves into a slot once an earlier one
    // is removed.
    auto it = _activites.begin();
    if (it != _activites.end())
        item1.Fill((it++)->second);
    if (it != _activites.end())
        item2.Fill(it->second);
    UpdateColors();
}

void DayOfWeekLabelItem::UpdateColors() {
    // Days compare by number, Sunday 0 to Saturday 6, with no wrap into the next week. On
    // Wednesday (3), Friday (5) is still to come and Monday (1) is past; on Saturday the other six
    // days are past.
    const auto today = static_cast<int>(world::TheWorld::Now().Day());
    const auto mine = static_cast<int>(_dayOfWeek);
    if (DayLabel) {
        DayLabel->SetColor(mine == today ? engine::Color::White()
                                         : Constants::GeneralPanelGreyColor);
        DayLabel->SetBold(mine == today);
    }
    engine::Color column;
    engine::Color wellBeing;
    engine::Color professionalism;
    if (mine > today) {
        column = Constants::NextDayColor;
        wellBeing = Constants::NextDayColorActivityColor_WellBeing;
        professionalism = Constants::NextDayColorActivityColor_Professionalism;
    } else if (mine < today) {
        column = Constants::PrevDayColor;
        wellBeing = professionalism = Constants::PrevDayActivityColor;
    } else {
        column = Constants::TodayColor;
        wellBeing = Constants::TodayActivityColor_WellBeing;
        professionalism = Constants::TodayActivityColor_Professionalism;
    }
    if (DayLabelBackgroundImage)
        DayLabelBackgroundImage->SetColor(column);
    for (ActivityItem* item : {&item1, &item2})
        if (item->Image)
            item->Image->SetColor(item->type == PrimaryStat::WellBeing ? wellBeing
                                                                       : professionalism);
}

} // namespace weekwise::ui
