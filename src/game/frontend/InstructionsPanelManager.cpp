/*
 * Shows a set of instruction pages over a background, one page at a time, with next and back going
 * round in a circle. The button handlers check _showing and inRoutine, then start coroutines that
 * cross-fade or hide through FadeTo. While Change or Hide runs, inRoutine turns further clicks
 * away. HideAtOnce skips the fades and resets all state.
 */
#include "game/frontend/InstructionsPanelManager.h"

#include "game/frontend/FadeWidget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace weekwise::frontend {

namespace eui = engine::ui;
using engine::Routine;
namespace Wait = engine::Wait;

void InstructionsPanelManager::Start() {
    // Shown before its first frame (the screen it is on was off until now): leave it be.
    if (_showing)
        return;
    for (auto* page : gamePanels)
        if (page) {
            page->SetAlpha(0);
            page->gameObject().SetActive(false);
        }
    if (background) {
        background->SetAlpha(0);
        background->gameObject().SetActive(false);
    }
}

eui::Widget* InstructionsPanelManager::Page(int i) const {
    return i >= 0 && i < static_cast<int>(gamePanels.size()) ? gamePanels[i] : nullptr;
}

Routine InstructionsPanelManager::FadeTo(eui::Widget* widget, float goal) {
    if (!widget)
        co_return;
    // The object is switched on before fading in, as FadeWidget switches it off after a fade to
    // zero.
    if (goal > 0)
        widget->gameObject().SetActive(true);
    co_await FadeWidget(engine().time(), widget, goal, Fade);
}

void InstructionsPanelManager::ShowInstructions() {
    if (inRoutine || gamePanels.empty())
        return;
    currentPanelShowing = 0;
    _showing = true;
    if (background)
        StartRoutine(FadeTo(background, 1));
    StartRoutine(FadeTo(Page(0), 1));
}

void InstructionsPanelManager::Go(int step) {
    if (inRoutine || !_showing || gamePanels.empty())
        return;
    const int count = static_cast<int>(gamePanels.size());
    // The second modulo handles stepping back: with three pages, -1 from page 0 gives -1, then 2.
    // A single page leads to itself and nothing starts.
    const int next = ((currentPanelShowing + step) % count + count) % count;
    if (next == currentPanelShowing)
        return;
    StartRoutine(Change(currentPanelShowing, next));
    currentPanelShowing = next;
}

void InstructionsPanelManager::OnClick_Next() {
    Go(1);
}

void InstructionsPanelManager::OnClick_Back() {
    Go(-1);
}

Routine InstructionsPanelManager::Change(int from, int to) {
    inRoutine = true;
    StartRoutine(FadeTo(Page(to), 1));
    // The old page stays up for Overlap seconds while the new one is already fading in.
    co_await Wait::Seconds(Overlap);
    co_await FadeTo(Page(from), 0);
    inRoutine = false;
}

void InstructionsPanelManager::OnClick_Exit() {
    if (inRoutine || !_showing)
        return;
    _showing = false;
    StartRoutine(Hide(currentPanelShowing));
    currentPanelShowing = 0;
}

void InstructionsPanelManager::HideAtOnce() {
    // A stopped routine never reaches its own reset of inRoutine, so the flag is cleared here;
    // left set, it would block every later click.
    StopAllRoutines();
    inRoutine = false;
    _showing = false;
    currentPanelShowing = 0;
    for (auto* w : gamePanels)
        if (w) {
            w->SetAlpha(0);
            w->gameObject().SetActive(false);
        }
    if (background) {
        background->SetAlpha(0);
        background->gameObject().SetActive(false);
    }
}

Routine InstructionsPanelManager::Hide(int page) {
    inRoutine = true;
    co_await FadeTo(Page(page), 0);
    co_await FadeTo(background, 0);
    inRoutine = false;
}

} // namespace weekwise::frontend
