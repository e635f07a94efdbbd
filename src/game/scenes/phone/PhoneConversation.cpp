// The conversation screen: the caller at the top, three bubble slots, three reply buttons.
#include "game/scenes/phone/PhoneConversation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/palette/GameColors.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneButtons.h"

namespace weekwise::scenes::phone {

namespace {

constexpr float HeaderHeight = 96;
constexpr Vec2 ReplySize{480, 88};
constexpr float ReplyTop = -166, ReplyStep = 100; // centres of the reply buttons
// Where the bubbles' lower edges start: bottom (newest), middle, top. The conversation moves
// the upper two to fit the bubbles in them.
constexpr float SlotY[3] = {-104, 40, 184};

// A reply slot: an action button of the dialog window's kind, wide and one line high. The
// phone shows no costs (talk costs nothing), so those labels stay clear.
ui::ActionButton& BuildReply(eui::Widget& screen, int index) {
    const float y = ReplyTop - ReplyStep * static_cast<float>(index);
    auto& face = Panel("Reply" + std::to_string(index + 1), screen, ReplySize, {0, y},
                       Color::Clear(), 16, 6);
    face.gameObject().AddComponent<eui::Button>();
    face.gameObject().AddComponent<eui::Collider>();
    auto& keeper = face.gameObject().AddComponent<ui::DarkenButton>();
    keeper._sprite = &face;
    const Color white = Color::White();
    auto& title =
        Text("Title", face, "", 34, {440, 80}, {0, 0}, white, eui::HAlign::Center, true, 1);
    title.SetWrap(false);
    auto& done =
        Text("Done", face, "DONE", 40, {440, 80}, {0, 0}, white, eui::HAlign::Center, true, 1);
    auto& cost = Text("Cost", face, "", 28, {10, 10}, {0, 0}, Color::Clear());
    auto& money = Text("MoneyCost", face, "", 28, {10, 10}, {0, 0}, Color::Clear());
    auto& more = Text("More", face, "", 28, {10, 10}, {0, 0}, Color::Clear());
    auto& slot = face.gameObject().AddComponent<ui::ActionButton>();
    slot.Title = &title;
    slot.Cost = &cost;
    slot.MoneyCost = &money;
    slot.Done = &done;
    slot.More = &more;
    return slot;
}

} // namespace

ui::PhoneAction& BuildConversationScreen(eui::Widget& phone) {
    auto& screen = Node("Conversation", phone, ScreenSize, ScreenCenter, 2);
    auto& ground = Panel("Ground", screen, ScreenSize, {0, 0}, ChatGround, 32, 0);
    ground.SetDepth(screen.Depth());
    auto& action = screen.gameObject().AddComponent<ui::PhoneAction>();

    // The caller: a blue header with the name and the line under it.
    const float headerY = ScreenSize.y / 2 - HeaderHeight / 2;
    // Over the bubbles, so a tall one slides under it.
    auto& header = Panel("Header", screen, {ScreenSize.x, HeaderHeight}, {0, headerY},
                         ui::Constants::LightBlueColor, 32, 22);
    Panel("HeaderBase", header, {ScreenSize.x, 40}, {0, -HeaderHeight / 2 + 20},
          ui::Constants::LightBlueColor, 0, 0);
    action.Title = &Text("Title", header, "", 40, {420, 50}, {0, 14}, Color::White(),
                         eui::HAlign::Center, true, 2);
    action.Subtitle = &Text("Subtitle", header, "", 28, {420, 34}, {0, -26},
                            ui::Constants::DateBlueColor, eui::HAlign::Center, false, 2);
    action.Subtitle->SetColor(Color{1, 1, 1, 0.85f});
    auto& back = Picture("Back", "Arrow", header, {56, 56}, {-ScreenSize.x / 2 + 44, 8}, 3);
    back.SetFlipX(true);
    back.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.8f, 0.8f, 0.8f, 1}, Color::White());
    back.gameObject().AddComponent<ui::PhoneBackButton>().Screen = &action;
    action.Divider =
        &Panel("Divider", screen, {ScreenSize.x, 4}, {0, headerY - HeaderHeight / 2 - 2},
               ui::Constants::DateBlueColor, 0, 22);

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
