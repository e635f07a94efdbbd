/*
 * Drives a button that appears after a delay and then resets the world and returns to the start
 * scene, or fades a backdrop in and out. Presses count only while Pressable holds, which Appear
 * and ShowHide switch through SetPressable. _inRoutine keeps backdrop fades from overlapping.
 */
#include "game/frontend/ReplayButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"
#include "game/frontend/Feedback.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::frontend {

using engine::Routine;
namespace eui = engine::ui;
namespace Wait = engine::Wait;

void ReplayButton::Start() {
    if (_collider) {
        _collider->SetEnabled(false);
        _showRoutine = StartRoutine(Appear());
    }
}

// A missing collider or an empty button list does not block a press; one button that is not
// interactable does.
bool ReplayButton::Pressable() const {
    return (!_collider || _collider->Enabled()) &&
           std::all_of(_buttons.begin(), _buttons.end(),
                       [](const eui::Button* b) { return b->Interactable(); });
}

void ReplayButton::SetPressable(bool on) {
    for (auto* button : _buttons)
        button->SetInteractable(on);
    if (_collider)
        _collider->SetEnabled(on);
}

Routine ReplayButton::Appear() {
    SetPressable(false);
    if (_collider)
        _collider->SetEnabled(false);
    if (widget)
        widget->SetAlpha(0.1f);
    co_await Wait::Seconds(AppearDelay);
    if (widget) {
        FadeAlpha(*widget, 0.1f, 1, AppearFade);
        co_await Wait::Seconds(AppearFade);
        widget->SetAlpha(1);
    }
    SetPressable(true);
    _showRoutine = 0;
}

void ReplayButton::OnClick_Button() {
    if (!Pressable())
        return;
    world::TheWorld::Reset();
    engine().LoadScene(StartScene);
}

void ReplayButton::OnClick_Reload() {
    if (_inRoutine || !Pressable())
        return;
    // _inRoutine is cleared only at the end of FadeBackdrop, so a fade stopped midway would block
    // both clicks for good. The test above keeps StopRoutine from meeting one.
    StopRoutine(_routine);
    _routine = StartRoutine(FadeBackdrop(0, 1));
}

void ReplayButton::OnClick_Back() {
    if (_inRoutine)
        return;
    StopRoutine(_routine);
    _routine = StartRoutine(FadeBackdrop(1, 0));
}

Routine ReplayButton::FadeBackdrop(float start, float end) {
    if (!loadScreenBack)
        co_return;
    _inRoutine = true;
    loadScreenBack->gameObject().SetActive(true);
    for (float p = 0; p < 1;) {
        // The clamp makes the last step land exactly on `end`: with steps of 0.4, p runs 0.4, 0.8,
        // 1, and a fade from 1 to 0 gives alphas 0.6, 0.2, 0.
        p = std::min(1.0f, p + engine().time().DeltaTime() / BackdropFade);
        loadScreenBack->SetAlpha(start + (end - start) * p);
        co_await Wait::NextFrame();
    }
    if (end <= 0)
        loadScreenBack->gameObject().SetActive(false);
    _inRoutine = false;
}

void ReplayButton::ShowHide(float start, float end) {
    if (widget)
        FadeAlpha(*widget, start, end, WidgetFade);
    for (auto* w : rowMates)
        FadeAlpha(*w, start, end, WidgetFade);
    for (auto* button : rowMateButtons)
        button->SetInteractable(end >= 1);
    if (end >= 1) {
        // Left running, Appear would set the alpha back to 0.1 after its delay.
        StopRoutine(_showRoutine);
        _showRoutine = 0;
        SetPressable(true);
    } else if (end <= 0) {
        // Faded away under a detail page: a tap there is meant for the page.
        SetPressable(false);
    }
}

} // namespace weekwise::frontend
