// "PhoneCallUI/MessageEntry" (one missed call) and "PhoneCallUI/MessageList" (the scrolling
// list of them that the dialog window's "CHECK MESSAGES" screen shows in its content area).
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/phone/TextMessageSystem.h"

namespace weekwise::scenes::phone {

namespace {

constexpr Vec2 EntrySize{536, 150};
// The dialog window's content area, where the list shows.
constexpr Vec2 ListSize{562, 350};

engine::GameObject& BuildEntry(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("MessageEntry", parent);
    auto& back = object.AddComponent<eui::Sprite>();
    back.SetSize(EntrySize);
    back.SetCornerRadius(16);
    back.SetColor(ui::Constants::DateBlueColor);
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        back.SetDepth(p->Depth() + 1);
    object.AddComponent<eui::Button>();
    Picture("Icon", "Phone/Missed_Call", back, {64, 64}, {-EntrySize.x / 2 + 52, 0}, 1);
    auto& entry = object.AddComponent<ui::TextMessageUI>();
    const float textLeft = -EntrySize.x / 2 + 100;
    // The title and the date share this row; the entry gives each its part once it has its
    // texts.
    const float rowRight = EntrySize.x / 2 - 16;
    const float rowMiddle = (textLeft + rowRight) / 2;
    entry.Title = &Text("Title", back, "", 32, {rowRight - textLeft, 44}, {rowMiddle, 40},
                        Color::White(), eui::HAlign::Left, true, 1);
    entry.Title->SetWrap(false);
    entry.Date = &Text("Date", back, "", 28, {rowRight - textLeft, 40}, {rowMiddle, 40},
                       Color::White(), eui::HAlign::Right, false, 1);
    // The caller's line, on two lines at most.
    entry.Message = &Text("Message", back, "", 28, {420, 70}, {textLeft + 215, -24}, Color::White(),
                          eui::HAlign::Left, false, 1);
    entry.Message->SetOverflow(eui::Overflow::Clip);
    entry.Message->SetAlignment(eui::HAlign::Left, eui::VAlign::Top);
    entry.Background = &back;
    entry.height = EntrySize.y;
    return object;
}

engine::GameObject& BuildList(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("MessageList", parent);
    auto& viewport = object.AddComponent<eui::Widget>(ListSize);
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        viewport.SetDepth(p->Depth());
    auto& content = Node("Scroller", viewport, ListSize, {0, 0}, 1);
    auto& scroll = object.AddComponent<eui::ScrollView>();
    scroll.SetContent(&content);
    auto& list = object.AddComponent<ui::TextMessageSystem>();
    list.widget = &viewport;
    viewport.SetAlpha(0);
    list._scrollView = &scroll;
    list.scroller = &content;
    list.firstEntryPosition = {0, ListSize.y / 2 - EntrySize.y / 2 - 8};
    return object;
}

const RegisterTemplate entry(ui::TextMessageSystem::MESSAGE_ENTRY, &BuildEntry);
const RegisterTemplate list(ui::TextMessageSystem::MESSAGE_LIST, &BuildList);

} // namespace
} // namespace weekwise::scenes::phone
