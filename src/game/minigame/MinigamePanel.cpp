/*
 * Fades a shift panel's widgets in and out and switches their touch along with them. Show and Hide
 * run a fade, while SetShown and SetHidden jump straight to its end value; all four stop the fade
 * held in _routine, so that two never write the panel's alpha at once. The instruction parts stay
 * out of the gathered graphics and get their own fades from OnClick_Instructions and OnClick_Back.
 */
#include "game/minigame/MinigamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace weekwise::minigame {

namespace eui = engine::ui;

void MinigamePanel::Start() {
    Collect();
}

// Does its work once, from Start or an earlier call, since a panel may be shown or hidden before
// its first frame. The backdrop's alpha must be read before a fade overwrites it, as it is the
// ceiling used afterwards.
void MinigamePanel::Collect() {
    if (collected_)
        return;
    collected_ = true;
    if (mainPanel)
        _mainPanelAlpha = mainPanel->Alpha();
    CollectGraphics();
    // The instructions page is hidden until asked for, and a hidden widget still catches
    // touches.
    for (auto* part : InstructionParts())
        SetRaycastOn(part->gameObject(), false);
}

std::vector<eui::Widget*> MinigamePanel::InstructionParts() const {
    std::vector<eui::Widget*> parts;
    // Parts that are not set are left out, so without an instructions page the loops over this
    // list do nothing.
    for (eui::Widget* w : {Instructions, BackButton, static_cast<eui::Widget*>(ButtonText)})
        if (w)
            parts.push_back(w);
    return parts;
}

void MinigamePanel::CollectGraphics() {
    // If these were gathered too, Show would fade the instructions in with the panel.
    const auto skip = InstructionParts();
    for (const auto& child : gameObject().Children())
        if (auto* w = child->GetComponent<eui::Widget>())
            if (std::find(skip.begin(), skip.end(), w) == skip.end())
                graphics.push_back(w);
}

void MinigamePanel::ChangeAlphaToTarget(float a) {
    for (auto* g : graphics)
        g->SetAlpha(a);
    // A backdrop made at 0.6 follows a fade up to 0.6; when the value goes on to 0.8, it is put
    // back to 0.6.
    if (mainPanel && mainPanel->Alpha() > _mainPanelAlpha)
        mainPanel->SetAlpha(_mainPanelAlpha);
}

void MinigamePanel::SetRaycastOn(engine::GameObject& root, bool b) {
    for (auto* c : root.GetComponentsInChildren<eui::Collider>(true))
        c->SetEnabled(b);
}

void MinigamePanel::SetRaycast(bool b) {
    Collect();
    for (auto* g : graphics)
        SetRaycastOn(g->gameObject(), b);
}

void MinigamePanel::Show() {
    Collect();
    shown_ = true;
    SetRaycast(true);
    StopRoutine(_routine);
    _routine = StartRoutine(AlphaTransition(0, 1));
}

void MinigamePanel::Hide() {
    Collect();
    shown_ = false;
    SetRaycast(false);
    StopRoutine(_routine);
    _routine = StartRoutine(AlphaTransition(1, 0));
}

void MinigamePanel::SetShown() {
    Collect();
    shown_ = true;
    SetRaycast(true);
    StopRoutine(_routine);
    ChangeAlphaToTarget(1);
}

void MinigamePanel::SetHidden() {
    Collect();
    shown_ = false;
    SetRaycast(false);
    StopRoutine(_routine);
    ChangeAlphaToTarget(0);
    instructionsShown_ = false;
    for (auto* part : InstructionParts()) {
        part->SetAlpha(0);
        SetRaycastOn(part->gameObject(), false);
    }
}

void MinigamePanel::OnClick_Instructions() {
    instructionsShown_ = true;
    for (auto* part : InstructionParts()) {
        SetRaycastOn(part->gameObject(), true);
        StartRoutine(AlphaTransitionTarget(part, 0, 1));
    }
}

void MinigamePanel::OnClick_Back() {
    instructionsShown_ = false;
    for (auto* part : InstructionParts()) {
        SetRaycastOn(part->gameObject(), false);
        StartRoutine(AlphaTransitionTarget(part, 1, 0));
    }
}

engine::Routine MinigamePanel::AlphaTransition(float from, float to) {
    float elapsed = 0;
    float value = from;
    ChangeAlphaToTarget(value);
    while (value != to) {
        co_await engine::Wait::EndOfFrame();
        elapsed += engine().time().DeltaTime();
        // The clamp stops a long frame from overshooting, so the value lands on the target and the
        // loop ends. Fading from 1 to 0, 0.06 s of the 0.15 s gives 0.6.
        value = eui::Lerp(from, to, std::clamp(elapsed / FadeSeconds, 0.0f, 1.0f));
        ChangeAlphaToTarget(value);
    }
}

engine::Routine MinigamePanel::AlphaTransitionTarget(eui::Widget* target, float from, float to) {
    // The widget may be destroyed during the fade, so it is looked up again each frame.
    Ref<eui::Widget> ref(target);
    float elapsed = 0;
    float value = from;
    while (value != to) {
        co_await engine::Wait::EndOfFrame();
        elapsed += engine().time().DeltaTime();
        value = eui::Lerp(from, to, std::clamp(elapsed / FadeSeconds, 0.0f, 1.0f));
        if (auto* w = ref.get())
            w->SetAlpha(value);
    }
}

void PauseMenuButton::Start() {
    auto* button = gameObject().GetComponent<eui::Button>();
    if (!button || !image)
        return;
    const engine::Color c = image->GetColor();
    button->SetColors(c, c, c, c);
}

} // namespace weekwise::minigame
