// "UI/CalendarPanel": the week as seven day columns, Sunday to Saturday, each with its two
// earliest activities; the drop-down panel of the top bar's calendar.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/hud/CalendarPanel.h"

namespace weekwise::scenes::phone {

namespace {

// Seven columns and six gaps take 7 * 184 + 6 * 8 = 1336 of the 1400 width, leaving 32 at either
// side.
constexpr Vec2 PanelSize{1400, 456};
constexpr Vec2 ColumnSize{184, 336};
constexpr float ColumnGap = 8;
constexpr float ChipHeight = 56;
constexpr Vec2 SlotSize{168, 124};

// Makes one activity box, centred at y in the column, and returns pointers to its parts; the
// widgets themselves belong to the column.
ui::ActivityItem BuildSlot(eui::Widget& column, const std::string& name, float y) {
    ui::ActivityItem item;
    auto& image = Panel(name, column, SlotSize, {0, y}, Color::White(), 12, 1);
    item.Image = &image;
    item.ActivityLabel = &Text("Activity", image, "", 28, {SlotSize.x - 12, 72}, {0, 18}, Ink,
                               eui::HAlign::Center, true, 1);
    item.TimeLabel = &Text("Time", image, "", 28, {SlotSize.x - 12, 36}, {0, -38}, Ink,
                           eui::HAlign::Center, false, 1);
    // Hidden from the start, so a day without activities shows an empty column.
    image.gameObject().SetActive(false);
    return item;
}

ui::DayOfWeekLabelItem& BuildColumn(eui::Widget& panel, int day) {
    const float step = ColumnSize.x + ColumnGap;
    // Day 3 stands in the middle at 0 and the step is 192, so day 0 is at -576 and day 6 at 576.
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
    // Stacks downwards from the chip with gaps of 8. The chip's centre is at 140, which puts the
    // first slot at 140 - 28 - 8 - 62 = 42 and the second at 42 - 124 - 8 = -90. That one ends at
    // -152, 16 above the column's lower edge.
    const float top = chipY - ChipHeight / 2 - 8 - SlotSize.y / 2;
    column.item1 = BuildSlot(card, "Item1", top);
    column.item2 = BuildSlot(card, "Item2", top - SlotSize.y - 8);
    return column;
}

// In the top bar's calendar slot the slot's tile opens the panel, which drops down under the
// bar across the middle of the screen; made anywhere else the panel stands where it is made.
void ConnectToSlot(ui::CalendarPanel& calendar, eui::Widget& dropDown, engine::GameObject* slot) {
    auto* slotWidget = slot ? slot->GetComponent<eui::Widget>() : nullptr;
    auto* tile = slot ? slot->Child("Button") : nullptr;
    // Without a slot widget or a "Button" child nothing is wired: the calendar gets no main
    // button, bar or dividers from here, and the panel keeps its position.
    if (!slotWidget || !tile)
        return;
    auto* button = tile->GetComponent<eui::Button>();
    // A tile that already has a button keeps it and gains the handler.
    if (!button)
        button = &tile->AddComponent<eui::Button>();
    button->OnClick([&calendar] { calendar.Button_OnClick(); });
    calendar.mainButton = button;
    if (engine::GameObject* strip = slot->Child("Strip"))
        calendar.mainBar = strip->GetComponent<eui::Widget>();
    // The dividers are 4 wide, so moving their centres in by 2 sets their outer edges flush with
    // the slot's.
    const float half = slotWidget->Width() / 2 - 2;
    calendar.leftDivider =
        &Panel("LeftDivider", *slotWidget, {4, 56}, {-half, 4}, Color::White(), 0, 2);
    calendar.rightDivider =
        &Panel("RightDivider", *slotWidget, {4, 56}, {half, 4}, Color::White(), 0, 2);
    // Under the bar (whose lower edge is 110 below the canvas top), centred on the canvas.
    const Vec2 at{0, eui::CanvasSize.y / 2 - 110 - 16 - PanelSize.y / 2};
    // The target is in canvas coordinates but the panel hangs under the slot, so the slot's centre
    // is taken off. On a canvas 1080 high the target is y = 540 - 110 - 16 - 228 = 186; for a slot
    // centred at (600, 485) the panel moves to (-600, -299).
    dropDown.SetPosition(at - slotWidget->WorldCenter());
}

// Builds a small root that holds the calendar's two components, with the visible panel as a child,
// so the panel can be switched off while the components stay on an active object.
engine::GameObject& BuildCalendarPanel(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("CalendarPanel", parent);
    auto& root = object.AddComponent<eui::Widget>(Vec2{10, 10});
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        root.SetDepth(p->Depth() + 1);
    auto& calendar = object.AddComponent<ui::CalendarPanel>();
    auto& controller = object.AddComponent<ui::CalendarController>();
    calendar.cc = &controller;

    auto& panel =
        Panel("DropDown", root, PanelSize, {0, 0}, ui::Constants::GeneralPanelGreyColor, 24, 1);
    // A child of the panel, yet put one depth below it so that it is drawn behind.
    Panel("Shadow", panel, PanelSize, {0, -8}, Color{0, 0, 0, 0.22f}, 24, 0)
        .SetDepth(panel.Depth() - 1);
    calendar.panelObject = &panel.gameObject();
    const float headY = PanelSize.y / 2 - 44;
    Text("Heading", panel, "THIS WEEK", 44, {600, 56}, {0, headY}, Color::White(),
         eui::HAlign::Center, true, 2);
    // The index is the day, 0 for Sunday, in both the controller's array and the column's
    // position.
    for (int day = 0; day < 7; ++day)
        controller.calendarItems[static_cast<std::size_t>(day)] = &BuildColumn(panel, day);
    // Comes after the panel is built because it moves it; the parent passed in is taken as the
    // slot.
    ConnectToSlot(calendar, panel, parent);
    return object;
}

const RegisterTemplate calendarPanel("UI/CalendarPanel", &BuildCalendarPanel);

} // namespace
} // namespace weekwise::scenes::phone
