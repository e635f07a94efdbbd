#include "game/ui/hud/TopBarUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/StatPanel.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/world/ThePlayer.h"

#include <algorithm>
#include <cmath>

namespace weekwise::ui {

using engine::ui::Edge;

namespace {
constexpr float BarHeight = 110;
}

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
    Init();
}

void TopBarUIController::Init() {
    if (initialized || initializing)
        return;
    initializing = true;
    StartRoutine(WaitForPlayer());
}

engine::Routine TopBarUIController::WaitForPlayer() {
    while (!world::ThePlayer::initialized())
        co_await engine::Wait::NextFrame();
    // The panels placed in the bar so far (the calendar's), then the stat panels.
    for (TopBarPanelBase* panel : gameObject().GetComponentsInChildren<TopBarPanelBase>(true))
        if (std::find(panels.begin(), panels.end(), panel) == panels.end())
            panels.push_back(panel);
    if (statBarController) {
        statBarController->Init();
        for (StatPanel* panel : statBarController->GetPanels())
            if (std::find(panels.begin(), panels.end(), panel) == panels.end())
                panels.push_back(panel);
    }
    for (TopBarPanelBase* panel : panels)
        panel->Init();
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

float TopBarUIController::PullDownOffset(float p) {
    return std::round((0.33f * p * p - 0.45f * p + 0.99f) * 846 - 846);
}

float TopBarUIController::ClearOffset(float p) {
    return std::round((0.38f * p * p - 0.25f * p + 0.87f) * 846 - 846);
}

engine::Routine TopBarUIController::PullDown(engine::ui::Widget* panel) {
    auto* bar = gameObject().GetComponent<engine::ui::Widget>();
    if (!bar || !panel)
        co_return;
    bar->SetAnchor(Edge::Top, panel, 1, 0);
    bar->SetAnchor(Edge::Bottom, panel, 1, 0);
    co_await engine::Wait::Seconds(0.5);
    bar->SetAlpha(1);
    for (float p = 0;; p = std::min(1.0f, p + 2 * engine().time().DeltaTime())) {
        bar->SetAnchor(Edge::Bottom, panel, 1, PullDownOffset(p));
        if (p >= 1)
            break;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine TopBarUIController::ClearBar(engine::ui::Widget* panel) {
    auto* bar = gameObject().GetComponent<engine::ui::Widget>();
    if (!bar || !panel)
        co_return;
    const float start = ClearOffset(0);
    bool following = false;
    bool left = false; // the offset has moved off its start
    for (float p = 0;; p = std::min(1.0f, p + 2 * engine().time().DeltaTime())) {
        const float offset = ClearOffset(p);
        left = left || offset != start;
        following = following || (left && offset >= start);
        bar->SetAnchor(Edge::Bottom, panel, 1, offset);
        bar->SetAnchor(Edge::Top, panel, 1, following ? offset + BarHeight : 0);
        if (p >= 1)
            break;
        co_await engine::Wait::NextFrame();
    }
}

} // namespace weekwise::ui
