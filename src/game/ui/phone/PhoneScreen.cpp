#include "game/ui/phone/PhoneScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cassert>

namespace weekwise::ui {

void PhoneScreen::Awake() {
    _widget = gameObject().GetComponent<engine::ui::Widget>();
    assert(_widget && "a phone screen fades its own object's widget: add the widget first");
    _widget->SetAlpha(0);
    _visible = false;
}

// A hidden screen lets touches through to what lies under it (the dialog window, the place).
void PhoneScreen::SetTouchable(bool on) {
    for (auto* collider : gameObject().GetComponentsInChildren<engine::ui::Collider>(true))
        collider->SetEnabled(on);
}

void PhoneScreen::Show() {
    if (_visible)
        return;
    _visible = true;
    SetTouchable(true);
    FadeTo(1);
}

void PhoneScreen::Hide() {
    if (!_visible)
        return;
    _visible = false;
    FadeTo(0);
}

void PhoneScreen::ShowNow() {
    if (_visible)
        return;
    StopRoutine(_routine);
    _routine = 0;
    _widget->SetAlpha(1);
    _visible = true;
    SetTouchable(true);
}

void PhoneScreen::HideNow() {
    if (!_visible)
        return;
    StopRoutine(_routine);
    _routine = 0;
    _widget->SetAlpha(0);
    _visible = false;
    SetTouchable(false);
}

void PhoneScreen::FadeTo(float target) {
    StopRoutine(_routine);
    _routine = 0;
    // The routine may finish inside StartRoutine (a zero step); it then clears _routine itself.
    const engine::RoutineId id = StartRoutine(Fade(target));
    if (IsRunning(id))
        _routine = id;
}

engine::Routine PhoneScreen::Fade(float target) {
    const float from = _widget->Alpha();
    float progress = 0;
    for (;;) {
        progress = std::min(1.0f, progress + FadeSpeed * engine().time().DeltaTime());
        _widget->SetAlpha(from + (target - from) * progress);
        if (progress >= 1)
            break;
        co_await engine::Wait::NextFrame();
    }
    _widget->SetAlpha(target);
    _routine = 0;
    if (!_visible)
        SetTouchable(false);
}

} // namespace weekwise::ui
