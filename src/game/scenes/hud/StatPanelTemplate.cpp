/*
 * Builds a stat panel as one object tree and stores pointers to its pieces in the panel component,
 * so that component can later fill in texts, colours and meter values. A clickable face with a
 * meter sits in the slot, and a drop-down holding three stat bars hangs below it. Clicks on the
 * face go to the panel component, and the drop-down starts inactive.
 */
#include "game/scenes/hud/StatPanelTemplate.h"

#include "engine/ui/Button.h"
#include "game/scenes/hud/HudKit.h"
#include "game/scenes/hud/StatBarTemplate.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/hud/StatPanel.h"

namespace weekwise::scenes::hud {

using engine::ui::Edge;

ui::StatPanel* BuildStatPanel(engine::GameObject& parent) {
    auto& slot = Area("StatPanel", parent, {435, 110}, {}, ButtonDepth);
    auto& root = slot.gameObject();
    auto& panel = root.AddComponent<ui::StatPanel>();

    auto& face = Panel("Button", root, {411, 86}, {0, 4}, engine::Color::White(), ButtonDepth, 16);
    auto& button = face.gameObject().AddComponent<engine::ui::Button>();
    button.OnClick([&panel] { panel.Button_OnClick(); });
    panel.mainButton = &button;
    panel.buttonLabel =
        &Picture("Icon", face.gameObject(), "Button_Icon_Pro", {64, 64}, {-160, 0}, ButtonDepth + 2);
    auto& meterBack = Panel("Meter", face.gameObject(), {290, 28}, {48, 0}, {0, 0, 0, 0.28f},
                            ButtonDepth + 1, 14);
    auto& meterFill = Panel("Fill", meterBack.gameObject(), {0, 16}, {}, engine::Color::White(),
                            ButtonDepth + 2, 8);
    // The meter's back is 28 high; insets of 6 above and below leave 16 for the fill.
    meterFill.SetAnchor(Edge::Bottom, &meterBack, 0, 6);
    meterFill.SetAnchor(Edge::Top, &meterBack, 1, -6);
    panel.mainStatMeter = &meterBack.gameObject().AddComponent<ui::HorizontalMeter>();
    panel.mainStatMeter->SetFill(&meterFill);
    panel.mainStatMeter->SetValue(0);

    // Centred at -51 and 8 high, the strip ends at -55, the bottom edge of the 110-unit slot.
    panel.mainBar = &Panel("Strip", root, {435, 8}, {0, -51}, engine::Color::White(), ButtonDepth);
    // 215.5 plus half the width of 4 is 217.5, half of 435, so both dividers end flush with the
    // slot's sides.
    panel.leftDivider =
        &Panel("LeftDivider", root, {4, 56}, {-215.5f, 4}, engine::Color::White(), ButtonDepth, 2);
    panel.rightDivider =
        &Panel("RightDivider", root, {4, 56}, {215.5f, 4}, engine::Color::White(), ButtonDepth, 2);

    // The drop-down hangs from the slot's bottom edge (its picture carries its own shadow).
    auto& drop = Picture("Panel", root, "Panel_Dropdown", {436, 512}, {0, -55 - 256}, DropDownDepth);
    auto& dropObject = drop.gameObject();
    panel.panelObject = &dropObject;
    panel.panelLabel =
        &Text("Title", dropObject, "", {400, 48}, {0, 208}, 36, true, DropDownDepth + 1);
    panel.panelUnderline = &Panel("Underline", dropObject, {340, 4}, {0, 176},
                                  engine::Color::White(), DropDownDepth + 1, 2);
    // Steps of 125 leave 25 units between bars 100 high; the last one ends at -204, inside the
    // picture's lower edge at -256.
    const float barY[3] = {96, -29, -154};
    for (std::size_t i = 0; i < 3; ++i) {
        panel.bars[i] = &BuildStatBar(dropObject, "Bar" + std::to_string(i), DropDownDepth + 1);
        // BuildStatBar sets no position, so the bar is placed here through its root widget.
        panel.bars[i]->gameObject().GetComponent<engine::ui::Widget>()->SetPosition(0, barY[i]);
    }
    dropObject.SetActive(false);
    return &panel;
}

} // namespace weekwise::scenes::hud
