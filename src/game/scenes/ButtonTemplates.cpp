// The push buttons of a place: "UI/ChoiceButton", "UI/ChangePlacesButton", "UI/BottomButtons".
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>
#include <cmath>

namespace weekwise::scenes {
namespace {

using namespace kit;
using ui::GameColors;

constexpr float ChoiceSize = 132;

// A label draws its words at its height's scale, so on a button squeezed thin as it pops in
// they would spill far past the face: while the label is squeezed it is cut at its edges, and
// shrinks to fit again once the button is whole.
class ClipWhileSqueezed : public engine::Component {
public:
    eui::Label* Caption = nullptr;

protected:
    void Update() override {
        if (!Caption)
            return;
        const auto s = Caption->WorldScale();
        const bool squeezed = std::abs(s.x - s.y) > 0.01f * std::max(std::abs(s.x), std::abs(s.y));
        const auto want = squeezed ? eui::Overflow::Clip : eui::Overflow::Shrink;
        if (Caption->GetOverflow() != want)
            Caption->SetOverflow(want);
    }
};

// A round face with a white ring; the push button colours the face.
ui::FunButton& PushFace(eui::Widget& root, Vec2 size, float radius, GameColors::Uses use) {
    Panel("Shadow", root, size, {0, -6}, Color{0, 0, 0, 0.25f}, radius);
    auto& ring = Panel("Ring", root, size, {0, 0}, Color::White(), radius);
    auto& face = Panel("Face", ring, size - Vec2{14, 14}, {0, 0}, Color::White(), radius - 7);
    root.gameObject().AddComponent<eui::Collider>();
    auto& push = root.gameObject().AddComponent<ui::FunButton>(use);
    push.ColoredSprites = {&face};
    push.ChangeUse(use);
    // The tutorial freezes and lights the button through it.
    root.gameObject().AddComponent<ui::DarkenButton>().Bind(&face);
    return push;
}

engine::GameObject& BuildChoiceButton(engine::GameObject* parent) {
    auto& root = Node("ChoiceButton", parent, {ChoiceSize, ChoiceSize});
    PushFace(root, {ChoiceSize, ChoiceSize}, ChoiceSize / 2, GameColors::Uses::ChoiceButton);
    auto& icon = Picture("Icon", root, "", {76, 76}, {0, 0});
    icon.SetDepth(root.Depth() + 4);
    auto& choice = root.gameObject().AddComponent<ui::ChoiceButton>();
    choice.Icon = &icon;
    return root.gameObject();
}

engine::GameObject& BuildChangePlacesButton(engine::GameObject* parent) {
    auto& root = Node("ChangePlacesButton", parent, {280, 104});
    PushFace(root, {280, 104}, 52, GameColors::Uses::ToolButton);
    auto& arrow = Picture("Arrow", root, "Arrow", {44, 44}, {-96, 0});
    arrow.SetDepth(root.Depth() + 4);
    // The place's name in the player's words; a long one shrinks, never below the smallest size.
    auto& label = Text("Place", root, "", 32, {190, 60}, {29, 0}, Color::White(), true);
    label.SetMinFontSize(28);
    label.SetDepth(root.Depth() + 4);
    root.gameObject().AddComponent<ClipWhileSqueezed>().Caption = &label;
    root.gameObject().AddComponent<ui::ChangePlacesButton>();
    return root.gameObject();
}

engine::GameObject& BuildBottomButtons(engine::GameObject* parent) {
    auto& band = Node("BottomButtons", parent, {1920, 216});
    auto& travel = Node("Travel", &band.gameObject(), {300, 108}, {770, -26});
    PushFace(travel, {300, 108}, 54, GameColors::Uses::PhoneAndMapBlue);
    auto& bus = Picture("Icon", travel, "Icon_Bus", {52, 52}, {-100, 0});
    bus.SetDepth(travel.Depth() + 4);
    auto& caption = Text("Caption", travel, "GO OUT", 34, {190, 60}, {28, 0}, Color::White(), true);
    caption.SetDepth(travel.Depth() + 4);
    // Cut at the face's edges: while the button pops in, squeezed thin, the words stay inside it.
    caption.SetOverflow(eui::Overflow::Clip);
    travel.gameObject().AddComponent<ui::LaunchDialogButton>();
    // The phone's buttons at the band's other end.
    engine::Engine::Current().resources().Instantiate("UI/CellPhoneCall", &band.gameObject());
    return band.gameObject();
}

const RegisterTemplate choiceButton("UI/ChoiceButton", &BuildChoiceButton);
const RegisterTemplate changePlaces("UI/ChangePlacesButton", &BuildChangePlacesButton);
const RegisterTemplate bottomButtons("UI/BottomButtons", &BuildBottomButtons);

} // namespace
} // namespace weekwise::scenes
