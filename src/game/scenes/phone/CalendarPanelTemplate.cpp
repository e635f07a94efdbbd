// "UI/CalendarPanel": the week as seven day columns, Sunday to Saturday, each with its two
// earliest activities; the drop-down panel of the top bar's calendar.
#include "engine/core/GameObject.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/hud/CalendarPanel.h"

namespace weekwise::scenes::phone {

namespace {

constexpr Vec2 PanelSize{1400, 456};
constexpr Vec2 ColumnSize{184, 336};
constexpr float ColumnGap = 8;
constexpr float ChipHeight = 56;
constexpr Vec2 SlotSize{168, 124};

ui::ActivityItem BuildSlot(eui::Widget& column, const std::string& name, float y) {
    ui::ActivityItem item;
    auto& image = Panel(name, column, SlotSize, {0, y}, Color::White(), 12, 1);
    item.Image = &image;
    item.ActivityLabel = &Text("Activity", image, "", 28, {SlotSize.x - 12, 72}, {0, 18}, Ink,
                               eui::HAlign::Center, true, 1);
    item.TimeLabel = &Text("Time", image, "", 28, {SlotSize.x - 12, 36}, {0, -38}, Ink,
                           eui::HAlign::Center, false, 1);
    image.gameObject().SetActive(false);
    return item;
}

ui::DayOfWeekLabelItem& BuildColumn(eui::Widget& panel, int day) {
    const float step = ColumnSize.x + ColumnGap;
    const float x = (static_cast<float>(day) - 3) * step;
    auto& card = Panel("Day" + std::to_string(day), panel, ColumnSize, {x, -40},
                       Color{1, 1, 1, 0.10f}, 16, 1);
    auto& column = card.gameObject().AddComponent<ui::DayOfWeekLabelItem>();
    const float chipY = ColumnSize.y / 2 - ChipHeight / 2;
    column.DayLabelBackgroundImage =
        &Panel("Chip", card, {ColumnSize.x, ChipHeight}, {0, chipY}, Color::White(), 16, 1);
    column.DayLabel =
        &Text("DayLabel", *column.DayLabelBackgroundImage, "", 30, {ColumnSize.x - 8, ChipHeight},
              {0, 0}, Ink, eui::HAlign::Center, false, 1);
    const float top = chipY - ChipHeight / 2 - 8 - SlotSize.y / 2;
    column.item1 = BuildSlot(card, "Item1", top);
    column.item2 = BuildSlot(card, "Item2", top - SlotSize.y - 8);
    return column;
}

// The panel itself is the root, so the top bar can place it under its calendar tab by its
// size; the tab shows and hides it.
engine::GameObject& BuildCalendarPanel(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("CalendarPanel", parent);
    auto& panel = object.AddComponent<eui::Sprite>();
    panel.SetSize(PanelSize);
    panel.SetCornerRadius(24);
    panel.SetColor(ui::Constants::GeneralPanelGreyColor);
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        panel.SetDepth(p->Depth() + 1);
    Panel("Shadow", panel, PanelSize, {0, -8}, Color{0, 0, 0, 0.22f}, 24, 0)
        .SetDepth(panel.Depth() - 1);

    auto& calendar = object.AddComponent<ui::CalendarPanel>();
    auto& controller = object.AddComponent<ui::CalendarController>();
    calendar.cc = &controller;
    const float headY = PanelSize.y / 2 - 44;
    Text("Heading", panel, "THIS WEEK", 44, {600, 56}, {0, headY}, Color::White(),
         eui::HAlign::Center, true, 2);
    for (int day = 0; day < 7; ++day)
        controller.calendarItems[static_cast<std::size_t>(day)] = &BuildColumn(panel, day);
    calendar.Init();
    return object;
}

const RegisterTemplate calendarPanel("UI/CalendarPanel", &BuildCalendarPanel);

} // namespace
} // namespace weekwise::scenes::phone
