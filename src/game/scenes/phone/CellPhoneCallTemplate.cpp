// "UI/CellPhoneCall": the bottom band's phone buttons: the phone itself (opens its home
// screen) and, while a call rings, the wobbling green call button beside it. The band of
// "UI/BottomButtons" holds it too.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/scenes/Templates.h"
#include "game/scenes/phone/PhoneKit.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/palette/GameColors.h"
#include "game/ui/phone/PhoneButtons.h"
#include "game/ui/phone/PhoneCallButton.h"

namespace weekwise::scenes::phone {

namespace {

constexpr Vec2 BandSize{1920, 216};
constexpr float LaunchSize = 120, CallSize = 160;
// The left edge of the bottom band's travel button.
constexpr float TravelLeft = 590;

engine::GameObject& BuildCellPhoneCall(engine::GameObject* parent) {
    auto& object = engine::GameObject::Create("CellPhoneCall", parent);
    auto& band = object.AddComponent<eui::Widget>(BandSize);
    // Across its parent band, or along the canvas's lower edge.
    band.SetPosition(0, -540 + BandSize.y / 2);
    if (auto* p = parent ? parent->GetComponent<eui::Widget>() : nullptr) {
        band.SetDepth(p->Depth());
        if (p->Size() == BandSize)
            band.SetPosition(0, 0);
    }

    // Left of the travel button at the band's right end; the left end is the place's exits.
    auto& launch = Picture("LaunchPhone", "Phone/Launch_Phone", band, {LaunchSize, LaunchSize},
                           {TravelLeft - 32 - LaunchSize / 2, -26}, 2);
    launch.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.8f, 0.8f, 0.8f, 1}, Color{1, 1, 1, 0.5f});
    launch.gameObject().AddComponent<ui::LaunchPhoneButton>();
    launch.gameObject().AddComponent<ui::DarkenButton>(); // the tutorial's freeze and light

    // The missed-calls badge on the phone's upper right corner, shown while calls wait.
    // Drawn at 64, it takes touches over 88, the smallest target.
    auto& badge = Node(ui::MissedCallsButton::NAME, band, {88, 88},
                       launch.Position() + Vec2{LaunchSize / 2 - 14, LaunchSize / 2 - 14}, 4);
    Panel("Ring", badge, {64, 64}, {0, 0}, Color::White(), 32, 0);
    Panel("Face", badge, {54, 54}, {0, 0}, ui::GameColors::CANCEL_RED, 27, 1);
    auto& count = Text("Count", badge, "", 34, {54, 44}, {0, 1}, Color::White(),
                       eui::HAlign::Center, true, 2);
    count.SetWrap(false);
    badge.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.85f, 0.85f, 0.85f, 1}, Color::White());
    badge.gameObject().AddComponent<ui::MissedCallsButton>().Count = &count;

    const float callX = launch.Position().x - LaunchSize / 2 - 32 - CallSize / 2;
    auto& call =
        Picture("CallButton", "Phone/CallButton", band, {CallSize, CallSize}, {callX, 28}, 3);
    auto& pill = Panel("Pill", call, {232, 48}, {0, -CallSize / 2 - 8},
                       ui::Constants::GeneralPanelGreyColor, 24, 1);
    Text("Label", pill, "Incoming call", 28, {216, 44}, {0, 0}, Color::White(), eui::HAlign::Center,
         true, 1)
        .SetWrap(false);
    call.gameObject().AddComponent<eui::Button>().SetColors(
        Color::White(), Color::White(), Color{0.85f, 0.85f, 0.85f, 1}, Color::White());
    call.gameObject().AddComponent<ui::DarkenButton>();
    auto& ringer = call.gameObject().AddComponent<ui::PhoneCallButton>();
    ringer.Icon = &call;
    return object;
}

const RegisterTemplate cellPhoneCall(ui::PhoneCallButton::CELL_PHONE_CALL, &BuildCellPhoneCall);

} // namespace
} // namespace weekwise::scenes::phone
