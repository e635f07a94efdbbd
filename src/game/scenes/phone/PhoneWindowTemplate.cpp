// "UI/PhoneWindow": the phone, held upright in the middle of the screen, with its home screen,
// its conversation screen and the button that puts it down.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneConversation.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneButtons.h"
#include "game/ui/phone/PhoneScreen.h"
#include "game/ui/phone/PhoneWindow.h"

namespace weekwise::scenes::phone {

namespace {

constexpr Vec2 BodySize{600, 1000};
constexpr float PutDownSize = 88;

engine::GameObject& BuildPhoneWindow(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("PhoneWindow", parent);
    auto& root = object.AddComponent<eui::Widget>(BodySize);
    root.SetPosition(0, -50);
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr)
        root.SetDepth(p->Depth());
    object.AddComponent<ui::PhoneScreen>();
    auto& window = object.AddComponent<ui::PhoneWindow>();

    // While the phone is up it takes the touches around it, as the dialog window does: a
    // choice tapped behind it would send its dialog into the conversation. Hidden, the phone's
    // screen turns this collider off with its others.
    auto& blocker = Node("Blocker", root, {2400, 1500}, {0, 50}, 0);
    blocker.SetDepth(root.Depth());
    blocker.gameObject().AddComponent<eui::Collider>();
    Picture("Body", "Phone/Phone_Body", root, BodySize, {0, 0}, 0).SetDepth(root.Depth());
    window.HomeScreen = &BuildHomeScreen(root);
    window.DataScreen = &BuildConversationScreen(root);

    // The round button in the lower bezel puts the phone down.
    auto& putDown = Picture("PutDown", "Phone/Put_Down", root, {PutDownSize, PutDownSize},
                            {0, -BodySize.y / 2 + 52}, 8);
    putDown.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.8f, 0.8f, 0.8f, 1}, Color::White());
    putDown.gameObject().AddComponent<ui::PutDownPhone>().Phone = &window;
    return object;
}

const RegisterTemplate phoneWindow(ui::PhoneWindow::PHONE_WINDOW, &BuildPhoneWindow);

} // namespace
} // namespace weekwise::scenes::phone
