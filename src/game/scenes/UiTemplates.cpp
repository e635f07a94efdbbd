// The plain pieces of every scene: "UI/DarkOverlay" and the auto-save icon "UI/AutoSaveIcon"
// (the options are in frontend/OptionsTemplate.cpp).
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/SaveIconScript.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes {
namespace {

using namespace kit;

// The sprite and the script share the root object, so the script's pointer to the sprite lasts as
// long as both do.
engine::GameObject& BuildDarkOverlay(engine::GameObject* parent) {
    auto& root = engine::GameObject::Create("DarkOverlay", parent);
    auto& night = root.AddComponent<eui::Sprite>();
    night.SetColor(ui::Constants::StringToColor("#10163a"));
    root.AddComponent<ui::DarkOverlay>()._overlay = &night;
    return root;
}

engine::GameObject& BuildAutoSaveIcon(engine::GameObject* parent) {
    auto& root = Node("AutoSaveIcon", parent, {190, 64});
    // Set before the children are made, since they take their depth from here: the pill gets 201,
    // the icon 202 and the caption 203.
    root.SetDepth(200);
    auto& pill = Panel("Pill", root, {190, 64}, {0, 0}, ui::GameColors::TOOL_BAR, 32);
    // Inside the pill's -95 to 95, the icon covers -80 to -36 and the caption -33 to 77, so a
    // wider caption box would run into the icon.
    Picture("Icon", pill, "AutoSave", {44, 44}, {-58, 0}, ui::Constants::MoneyGreenColor);
    Text("Caption", pill, "SAVED", 30, {110, 44}, {22, 0}, Color::White(), true);
    root.gameObject().AddComponent<ui::SaveIconScript>().fader = &root;
    return root.gameObject();
}

const RegisterTemplate darkOverlay("UI/DarkOverlay", &BuildDarkOverlay);
const RegisterTemplate autoSave("UI/AutoSaveIcon", &BuildAutoSaveIcon);

} // namespace
} // namespace weekwise::scenes
