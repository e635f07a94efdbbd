/*
 * Keeps the list of drop-down panels, readies them once the player exists and hides the others
 * when one opens. Awake claims the single instance, fills the close hook and calls Init, which
 * starts WaitForPlayer; that routine gathers the panels and initialises them. ShowPanel and
 * CloseAllPanels then work over the same list and switch the catcher with it.
 */
#include "game/ui/hud/TopBarUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/StatPanel.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/world/ThePlayer.h"

#include <algorithm>

namespace weekwise::ui {

TopBarUIController* TopBarUIController::instance() {
    return engine::Engine::Current().Instance<TopBarUIController>();
}

bool TopBarUIController::Exists() {
    const TopBarUIController* bar = instance();
    return bar && bar->initialized;
}

void TopBarUIController::Awake() {
    if (!ClaimInstance<TopBarUIController>(false))
        return;
    // The hook looks the bar up at each call instead of holding this pointer, so it does nothing
    // when there is no bar.
    CreateUIParts::State().closePanels = [] {
        if (auto* bar = instance())
            bar->CloseAllPanels();
    };
    Init();
}

void TopBarUIController::Start() {
    // A second bar that failed its claim in Awake must not overwrite the marker position of the
    // first.
    if (instance() == this)
        CreateUIParts::State().saveMarker = SaveIconLoc;
}

void TopBarUIController::Init() {
    // The two flags cover the time during and after the wait, so a repeated call starts no second
    // routine.
    if (initialized || initializing)
        return;
    initializing = true;
    StartRoutine(WaitForPlayer());
}

engine::Routine TopBarUIController::WaitForPlayer() {
    // The first look is a frame after creation: the bar's builder adds this controller before
    // it hands it the stat bars and the catcher.
    do
        co_await engine::Wait::NextFrame();
    while (!world::ThePlayer::initialized());
    // The panels placed in the bar so far (the calendar's), then the stat panels.
    for (TopBarPanelBase* panel : gameObject().GetComponentsInChildren<TopBarPanelBase>(true))
        if (std::find(panels.begin(), panels.end(), panel) == panels.end())
            panels.push_back(panel);
    if (statBarController) {
        // The stat bars are initialised before their panels are asked for. Some may already have
        // been found as children, hence the duplicate check.
        statBarController->Init();
        for (StatPanel* panel : statBarController->GetPanels())
            if (std::find(panels.begin(), panels.end(), panel) == panels.end())
                panels.push_back(panel);
    }
    for (TopBarPanelBase* panel : panels)
        panel->Init();
    // Set after the loop: a panel added earlier is readied by the loop, one added later by
    // AddPanel itself.
    initialized = true;
    initializing = false;
}

void TopBarUIController::AddPanel(TopBarPanelBase* panel) {
    if (!panel || std::find(panels.begin(), panels.end(), panel) != panels.end())
        return;
    panels.push_back(panel);
    if (initialized)
        panel->Init();
}

// The caller has already marked its panel as shown, so it is left out here by pointer.
void TopBarUIController::ShowPanel(TopBarPanelBase* shownPanel) {
    for (TopBarPanelBase* panel : panels)
        if (panel != shownPanel && panel->IsShown())
            panel->HidePanel();
    SetCatcher(true);
}

void TopBarUIController::CloseAllPanels() {
    for (TopBarPanelBase* panel : panels)
        if (panel->IsShown())
            panel->HidePanel();
    SetCatcher(false);
}

void TopBarUIController::SetCatcher(bool on) {
    if (!closePanels)
        return;
    closePanels->SetActive(on);
    if (auto* widget = closePanels->GetComponent<engine::ui::Widget>())
        widget->SetEnabled(on);
}

} // namespace weekwise::ui
