/*
 * Works a printer in two steps, printing and then picking up. The dialog's action reaches the
 * latest live printer through PrintRender; DoThing prints on the first call, picks up on the
 * second and does nothing after that.
 */
#include "game/activities/Printer.h"

#include "engine/core/GameObject.h"
#include "game/world/TheWorld.h"

namespace weekwise::activities {

using world::TheWorld;

Printer* Printer::_last = nullptr;

Printer* Printer::GetLast() {
    return _last && _last->IsActiveAndEnabled() ? _last : nullptr;
}

void Printer::Awake() {
    // Pages printed in another visit and never picked up are not in this tray.
    if (TheWorld::GetState<bool>("Printed") && !TheWorld::GetState<bool>("Picked"))
        TheWorld::SetState("Printed", false);
    _last = this;
}

engine::ui::View* Printer::Camera() const {
    return gameObject().GetComponent<engine::ui::View>();
}

void Printer::OnDestroy() {
    // A newer printer may already hold the pointer.
    if (_last == this)
        _last = nullptr;
}

void Printer::DoThing() {
    if (!_printed && !_picked)
        Print();
    else if (_printed && !_picked)
        Pick();
}

void Printer::Print() {
    if (_animator)
        _animator->SetTrigger("Print");
    // Recorded twice: in the world state, which outlives this printer, and in the flag DoThing
    // decides by.
    TheWorld::SetState("Printed", true);
    _printed = true;
}

void Printer::Pick() {
    if (_animator)
        _animator->SetTrigger("Picked");
    TheWorld::SetState("Picked", true);
    _picked = true;
}

content::ActionPtr PrintRender::DoTask() {
    if (auto* printer = Printer::GetLast())
        printer->DoThing();
    return nullptr;
}

} // namespace weekwise::activities
