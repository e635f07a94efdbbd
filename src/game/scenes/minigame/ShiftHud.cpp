// The shift's info panel, buttons, tray and pitcher.
#include "game/scenes/minigame/ShiftHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/minigame/Beckon.h"
#include "game/minigame/DraggableItem.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/InfoPanelScript.h"
#include "game/minigame/MinigamePanel.h"
#include "game/minigame/Refs.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::shift {

namespace {
using engine::GameObject;
using weekwise::ui::GameColors;

// Shared centre height of the two pills and of the pause and speed-up buttons, which keeps them in
// one row.
constexpr float TopY = 470;
constexpr float TrayY = -440;
// Slot centres across the tray. With slots 146 wide the gaps are 14, 8 and 14, and the outer edges
// at -310 and 310 stay inside the tray's half width of 350.
constexpr float SlotX[4] = {-237, -77, 77, 237};

// Returns the empty value label rather than the plate, since the info panel only has to write the
// number.
eui::Label& Pill(GameObject& parent, const std::string& name, const std::string& icon, float x,
                 float width) {
    // A radius of 48 is half the height of 96, which makes the ends fully round.
    auto& pill =
        Plate(name, parent, {width, 96}, {x, TopY}, {Dim.r, Dim.g, Dim.b, 0.85f}, 48, Depth::Hud);
    // Icon and value both follow the width. At 340 the icon spans -150 to -86 and the value starts
    // at -77; at 260 they meet at -46 and -37, so the gap stays 9.
    Picture("Icon", pill.gameObject(), icon, {64, 64}, {-width / 2 + 52, 0}, Depth::Hud + 1);
    auto& value = Text("Value", pill.gameObject(), "", 52, {width - 110, 80}, {38, 0},
                       Depth::Hud + 1, engine::Color::White());
    value.SetBold(true);
    return value;
}
} // namespace

void BuildHud(GameObject& canvas, minigame::GameManager& manager) {
    auto& hud = Node("Hud", canvas, eui::CanvasSize, {}, Depth::Hud).gameObject();
    auto& info = hud.AddComponent<minigame::InfoPanelScript>();
    info.tipValue = &Pill(hud, "Tips", "Minigame/Coin", -700, 340);
    info.timerValue = &Pill(hud, "Timer", "Icon_Clock", 0, 260);
    // The info panel is handed over with both of its labels already set.
    manager.infoPanel = &info;

    auto& pause = Picture("Pause", hud, "Minigame/Pause", {104, 104}, {856, TopY}, Depth::Hud);
    auto& pauseButton = pause.gameObject().AddComponent<eui::Button>();
    // Shares the object with the button and is given the picture, so it can act on the image
    // itself.
    pause.gameObject().AddComponent<minigame::PauseMenuButton>().image = &pause;
    pauseButton.OnClick([&manager] { manager.OnClick_Pause(); });

    // Held down, the room moves twice as fast; only with work shoes.
    auto& fast =
        Plate("SpeedUp", hud, {150, 104}, {690, TopY}, GameColors::CHOICE_BUTTON, 52, Depth::Hud);
    Picture("Shoes", fast.gameObject(), "Minigame/Shoes", {84, 84}, {}, Depth::Hud + 1);
    auto& fastButton = fast.gameObject().AddComponent<eui::Button>();
    fastButton.SetColorsTarget(false);
    // Press and release are wired separately because the effect lasts as long as the button is
    // held; a click handler would report only one moment.
    fastButton.OnPress([&manager] { manager.OnSpeedUpButton_Down(); });
    fastButton.OnRelease([&manager] { manager.OnSpeedUpButton_Up(); });
    // The manager receives both the button and its plate, so it can reach the input side and the
    // visible side.
    manager.speedUpButton = &fastButton;
    manager.speedUp = &fast;
}

void BuildTray(GameObject& canvas, minigame::GameManager& manager) {
    auto& tray =
        Picture("Inventory", canvas, "Minigame/Tray", {700, 190}, {0, TrayY}, Depth::Inventory);
    // Slots are appended from left to right, so their order in the manager's list follows their
    // place on the tray. The list isn't emptied first: a second call with the same manager would
    // add four more.
    for (int i = 0; i < 4; ++i) {
        auto& slot = Node("Slot" + std::to_string(i), tray.gameObject(), {146, 110}, {SlotX[i], 2},
                          Depth::Inventory + 1);
        manager.inventorySlots.push_back({&slot, false, {}});
    }
    // Covers the whole tray, and at + 10 it is drawn over the slots at + 1.
    auto& full = Plate("Full", tray.gameObject(), {700, 190}, {}, GameColors::CANCEL_RED, 40,
                       Depth::Inventory + 10);
    // Stays active but fully transparent, so showing the cue takes only a change of alpha.
    full.SetAlpha(0);
    Text("Text", full.gameObject(), "Tray full!", 56, {600, 100}, {}, Depth::Inventory + 11,
         engine::Color::White())
        .SetBold(true);
    manager.inventoryFullCue = &full;

    // Stands left of the tray, from -835 to -685 against the tray's edge at -350, and takes up no
    // slot.
    auto& pitcher = Picture("Pitcher", canvas, "Minigame/Pitcher", {150, 180}, {-760, TrayY + 20},
                            Depth::Inventory);
    auto& item = pitcher.gameObject().AddComponent<minigame::DraggableItem>();
    item.draggableImage = &pitcher;
    // Dragging needs an area that the pointer can hit, which the picture alone doesn't provide.
    pitcher.gameObject().AddComponent<eui::Collider>();
    pitcher.gameObject().AddComponent<minigame::Beckon>();
    // The pitcher is marked by its tag; keep the spelling in step with code that compares it.
    pitcher.gameObject().SetTag("Water");
}

} // namespace weekwise::scenes::shift
