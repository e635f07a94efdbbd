/*
 * Opens and closes one drop-down panel from its button and plays a short press animation. Opening
 * sets _shown first and then tells the controller, which hides the other shown panels. Closing
 * goes through the controller's CloseAllPanels, which calls HidePanel on the shown panels in its
 * list, or straight to HidePanel when there is no controller.
 */
#include "game/ui/hud/TopBarPanelBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/ui/hud/TopBarUIController.h"

namespace weekwise::ui {


void TopBarPanelBase::Init() {
    if (panelObject)
        panelObject->SetActive(false);
    _shown = false;
    SetButtonColors(mainColor);
    if (mainButton)
        mainButton->SetPressedColor(pressedColor);
    if (mainBar)
        mainBar->SetColor(mainColor);
}

void TopBarPanelBase::SetButtonColors(engine::Color color) {
    if (!mainButton)
        return;
    mainButton->SetNormalColor(color);
    mainButton->SetHoverColor(color);
}

void TopBarPanelBase::Button_OnClick() {
    // A quick second click stops the running animation, so two routines do not write the scale at
    // once.
    if (_press)
        StopRoutine(_press);
    _press = StartRoutine(PressAnimation());
    if (_shown) {
        if (auto* controller = TopBarUIController::instance())
            controller->CloseAllPanels();
        else
            HidePanel();
        return;
    }
    _shown = true;
    if (panelObject)
        panelObject->SetActive(true);
    SetButtonColors(pressedColor);
    if (auto* controller = TopBarUIController::instance())
        controller->ShowPanel(this);
}

void TopBarPanelBase::HidePanel() {
    _shown = false;
    if (panelObject)
        panelObject->SetActive(false);
    SetButtonColors(mainColor);
}

engine::Routine TopBarPanelBase::PressAnimation() {
    auto scaleTo = [this](float s) {
        if (mainButton)
            if (auto* w = mainButton->gameObject().GetComponent<engine::ui::Widget>())
                w->SetScale(s);
        if (mainBar)
            mainBar->SetScale(s);
    };
    // Progress gains 8 a second up to 2, a quarter of a second in all: the scale falls from 1 to
    // 0.95 and rises again, with 0.975 at both 0.5 and 1.5.
    for (float progress = 0; progress < 2; progress += 8 * engine().time().DeltaTime()) {
        scaleTo(progress < 1 ? 1 - 0.05f * progress : 0.95f + 0.05f * (progress - 1));
        co_await engine::Wait::NextFrame();
    }
    // The last step in the loop can fall short of full size, so it is set exactly.
    scaleTo(1);
}

} // namespace weekwise::ui
