/*
 * Plays a roadside police stop and applies the states of two other travel events, a speeding drive
 * and spilt coffee. The stop's content calls Approach and Leave on the car that the current game
 * context holds as its last one. Approach stores the road's speed before braking it and Leave
 * brings that speed back, so Approach has to run first. Both move the car between positions
 * measured once at the start of a leg, so a target that moves later is not followed.
 */
#include "game/activities/TravelPieces.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/activities/Roadside.h"
#include "game/context/GameContext.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::activities {

using engine::Routine;
using engine::Vec2;
using engine::ui::Widget;
using world::TheWorld;
namespace Wait = engine::Wait;

namespace {

struct LastPolice {
    PoliceCar* car = nullptr;
};
LastPolice& Police() {
    return GameContext::Current().Get<LastPolice>();
}

} // namespace

// --- PoliceCar ---

PoliceCar* PoliceCar::_lastPolice() {
    return GameContext::CurrentOrNull() ? Police().car : nullptr;
}

void PoliceCar::Awake() {
    Police().car = this;
    _cameraOn = false;
}

void PoliceCar::OnDestroy() {
    // The context can be gone by the time the car is destroyed, so it is checked first. A newer
    // car's entry is left alone.
    if (GameContext::CurrentOrNull() && Police().car == this)
        Police().car = nullptr;
}

// Needs a Widget on this object, which both routines check before they call. The shift is in world
// units and is divided by the parent's scale: at a scale of 2, a target 100 world units to the
// right adds 50 to the position.
Vec2 PoliceCar::GoalFor(const Widget& target) const {
    // Where the car's centre would stand on the target, in its parent's units.
    const auto* self = gameObject().GetComponent<Widget>();
    const Widget* parent = self->ParentWidget();
    const Vec2 scale = parent ? parent->WorldScale() : Vec2{1, 1};
    const Vec2 shift = target.WorldCenter() - self->WorldCenter();
    return self->Position() + Vec2{shift.x / scale.x, shift.y / scale.y};
}

void PoliceCar::SetRoad(float speed) {
    if (Mover)
        Mover->Speed = speed;
}

void PoliceCar::Approach() {
    StopRoutine(_routine);
    _routine = StartRoutine(ApproachRoutine());
}

void PoliceCar::Leave() {
    StopRoutine(_routine);
    _routine = StartRoutine(LeaveRoutine());
}

Routine PoliceCar::ApproachRoutine() {
    auto* self = gameObject().GetComponent<Widget>();
    if (!self || !InitialTarget)
        co_return;
    self->SetAlpha(1);
    _suspendedSpeed = Mover ? Mover->Speed : 0;
    const Vec2 from = self->Position(), to = GoalFor(*InitialTarget);
    float p = 0;
    while (p < 0.99f) {
        co_await Wait::NextFrame();
        // Each frame covers a share of what is left, so the car eases in: frames of 0.1 s give
        // 0.1, then 0.19, then 0.271. The curve only nears 1, so it is cut at 0.99, after about
        // 4.6 s, and the car rests a hundredth of the way short of the goal.
        p = std::min(0.99f, p + engine().time().DeltaTime() * (1 - p));
        self->SetPosition(from + (to - from) * p);
        SetRoad((1 - p) * _suspendedSpeed);
    }
    // The loop ends with a hundredth of the speed left; this takes it away.
    SetRoad(0);
}

Routine PoliceCar::LeaveRoutine() {
    auto* self = gameObject().GetComponent<Widget>();
    if (!self)
        co_return;
    if (PassTarget) {
        const Vec2 from = self->Position(), to = GoalFor(*PassTarget);
        for (float p = 0; p < 1;) {
            co_await Wait::NextFrame();
            p = std::min(1.f, p + engine().time().DeltaTime());
            self->SetPosition(from + (to - from) * p);
        }
    }
    if (LeaveTarget) {
        const Vec2 from = self->Position(), to = GoalFor(*LeaveTarget);
        for (float p = 0; p < 1;) {
            co_await Wait::NextFrame();
            // This leg takes two seconds against one for the pass, and the road regains its speed
            // in step with it.
            p = std::min(1.f, p + engine().time().DeltaTime() / 2);
            self->SetPosition(from + (to - from) * p);
            SetRoad(p * _suspendedSpeed);
        }
    }
    // Matters when LeaveTarget is null, as no loop has raised the speed then.
    SetRoad(_suspendedSpeed);
    self->SetAlpha(0);
}

// --- PoliceRender ---

void PoliceRender::Show() {
    if (auto* police = PoliceCar::_lastPolice()) {
        police->SetCamera(true);
        police->Approach();
    }
}

void PoliceRender::Hide() {
    if (auto* police = PoliceCar::_lastPolice())
        police->Leave();
}

// --- the speeding choice and the coffee ---

content::ActionPtr ChooseToSpeedToInterview::DoTask() {
    TheWorld::SetState("Speeding", world::StateValue(true));
    const auto span = world::ClockSpan(Minutes);
    if (const auto& travel = TheWorld::Hooks().TravelTo)
        travel(world::TravelType::Drive, world::Locations::TheInterview, span);
    else
        ui::TravelTo(world::TravelType::Drive, world::Locations::TheInterview, span);
    return nullptr;
}

// ClothingSystem::Start takes up the stored choice only while WearEnabled is true, so clearing it
// makes the next wardrobe skip that choice.
void SpillCoffee::Show() {
    TheWorld::SetState("WearEnabled", world::StateValue(false));
    TheWorld::SetState("Dressed", world::StateValue(false));
}

} // namespace weekwise::activities
