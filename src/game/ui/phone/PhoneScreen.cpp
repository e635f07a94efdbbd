/*
 * Fades a phone screen through its widget's alpha and keeps touches in step with what is shown.
 * Show and Hide switch the logical state and the colliders at once and leave the alpha to a
 * routine; ShowNow and HideNow stop that routine and set the alpha directly.
 */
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

void PhoneScreen::Start() {
    // Everything below a screen made hidden starts without touches.
    SetVisible(_visible);
}

void PhoneScreen::Show() {
    if (_visible)
        return;
    SetVisible(true);
    FadeTo(1);
}

void PhoneScreen::Hide() {
    if (!_visible)
        return;
    SetVisible(false);
    FadeTo(0);
}

namespace {

// The walk begins at the object itself, so a collider on a screen's own object also depends on
// that screen.
bool ScreensAboveVisible(const engine::GameObject* o) {
    for (; o; o = o->Parent())
        if (const auto* screen = o->GetComponent<PhoneScreen>(); screen && !screen->Visible())
            return false;
    return true;
}

} // namespace

// Climbs to the outermost screen and recomputes every collider below it, because screens nest: a
// home screen that is visible inside a closed phone must stay untouchable until the phone itself
// shows.
void PhoneScreen::SetVisible(bool visible) {
    _visible = visible;
    engine::GameObject* top = &gameObject();
    for (engine::GameObject* o = top->Parent(); o; o = o->Parent())
        if (o->GetComponent<PhoneScreen>())
            top = o;
    for (engine::ui::Collider* c : top->GetComponentsInChildren<engine::ui::Collider>(true))
        c->SetEnabled(ScreensAboveVisible(&c->gameObject()));
}

void PhoneScreen::ShowNow() {
    if (_visible)
        return;
    StopRoutine(_routine);
    _routine = 0;
    _widget->SetAlpha(1);
    SetVisible(true);
}

void PhoneScreen::HideNow() {
    if (!_visible)
        return;
    StopRoutine(_routine);
    _routine = 0;
    _widget->SetAlpha(0);
    SetVisible(false);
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
    // Starting from the present alpha keeps a reversed fade from jumping. Hiding at alpha 0.4 with
    // frames of 0.125 s gives progress 0.5 and 1, so alpha 0.2 and then 0.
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
}

} // namespace weekwise::ui
