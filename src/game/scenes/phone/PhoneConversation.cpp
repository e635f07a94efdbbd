// The conversation screen: the caller at the top, three bubble slots, three reply buttons.
#include "game/scenes/phone/PhoneConversation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/palette/GameColors.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneButtons.h"
#include "game/ui/phone/PhoneReplyButton.h"

namespace weekwise::scenes::phone {

namespace {

constexpr float HeaderHeight = 104;
constexpr Vec2 ReplySize{480, 88};
constexpr float ReplyTop = -150, ReplyStep = 100; // centres of the reply buttons
// The bubble slots' centres: bottom (newest), middle, top.
constexpr float SlotY[3] = {-30, 100, 230};

ui::PhoneReplyButton& BuildReply(eui::Widget& screen, int index) {
    const float y = ReplyTop - ReplyStep * static_cast<float>(index);
    auto& shape = Panel("Reply" + std::to_string(index + 1), screen, ReplySize, {0, y},
                        ui::GameColors::CONFIRM_GREEN, 16, 6);
    auto& lip = Panel("Lip", shape, {ReplySize.x, 24}, {0, -ReplySize.y / 2 + 6},
                      ui::GameColors::Darken(ui::GameColors::CONFIRM_GREEN), 12, 0);
    lip.SetDepth(shape.Depth() - 1);
    auto& title = Text("Title", shape, "", 34, {430, 80}, {-5, 0}, Color::White(),
                       eui::HAlign::Left, true, 1);
    title.SetWrap(false);
    auto& cost = Text("Cost", shape, "", 28, {120, 80}, {170, 0}, Color::White(),
                      eui::HAlign::Right, false, 1);
    shape.gameObject().AddComponent<eui::Button>();
    auto& reply = shape.gameObject().AddComponent<ui::PhoneReplyButton>();
    reply.Background = &shape;
    reply.Lip = &lip;
    reply.Title = &title;
    reply.Cost = &cost;
    return reply;
}

} // namespace

ui::PhoneAction& BuildConversationScreen(eui::Widget& phone) {
    auto& screen = Node("Conversation", phone, ScreenSize, ScreenCenter, 2);
    auto& ground = Panel("Ground", screen, ScreenSize, {0, 0}, ChatGround, 32, 0);
    ground.SetDepth(screen.Depth());
    auto& action = screen.gameObject().AddComponent<ui::PhoneAction>();

    // The caller: a blue header with the name and the line under it.
    const float headerY = ScreenSize.y / 2 - HeaderHeight / 2;
    auto& header = Panel("Header", screen, {ScreenSize.x, HeaderHeight}, {0, headerY},
                         ui::Constants::LightBlueColor, 32, 1);
    Panel("HeaderBase", header, {ScreenSize.x, 40}, {0, -HeaderHeight / 2 + 20},
          ui::Constants::LightBlueColor, 0, 0);
    action.Title = &Text("Title", header, "", 40, {470, 52}, {0, 16}, Color::White(),
                         eui::HAlign::Center, true, 2);
    action.Subtitle = &Text("Subtitle", header, "", 28, {470, 36}, {0, -28},
                            ui::Constants::DateBlueColor, eui::HAlign::Center, false, 2);
    action.Subtitle->SetColor(Color{1, 1, 1, 0.85f});
    auto& back = Picture("Back", "Arrow", header, {56, 56}, {-ScreenSize.x / 2 + 44, 8}, 3);
    back.SetFlipX(true);
    back.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.8f, 0.8f, 0.8f, 1}, Color::White());
    back.gameObject().AddComponent<ui::PhoneBackButton>().Screen = &action;
    action.Divider = &Panel("Divider", screen, {ScreenSize.x, 4},
                            {0, headerY - HeaderHeight / 2 - 2}, ui::Constants::DateBlueColor, 0, 2);

    // Bubble slots, named as the bubbles find them.
    const char* names[3] = {"TextPosition1", "TextPosition2", "TextPosition3"};
    for (int i = 0; i < 3; ++i)
        Node(names[i], screen, {500, 10}, {0, SlotY[i]}, 0);
    action.BubbleParent = screen.gameObject().Child("TextPosition1");
    action.ContentSpace = &Node("ContentSpace", screen, {500, 300}, {0, 110}, 3).gameObject();

    for (int i = 0; i < 3; ++i)
        action.Buttons.push_back(&BuildReply(screen, i));
    return action;
}

} // namespace weekwise::scenes::phone
