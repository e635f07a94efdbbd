#include "game/ui/phone/PhoneCallButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/PhoneSeam.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <cmath>
#include <numbers>

namespace weekwise::ui {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The wobble shows as turned pictures of the call button (the widgets do not rotate): the
// angle is drawn at the nearest of these steps.
const char* PictureFor(float degrees) {
    if (degrees <= -7.5f)
        return "Phone/CallButton_L10";
    if (degrees <= -2.5f)
        return "Phone/CallButton_L5";
    if (degrees < 2.5f)
        return "Phone/CallButton";
    if (degrees < 7.5f)
        return "Phone/CallButton_R5";
    return "Phone/CallButton_R10";
}

} // namespace

PhoneCallButton* PhoneCallButton::_last() {
    return PhoneRouting::Current().callButton;
}

void PhoneCallButton::Awake() {
    PhoneRouting::Current().callButton = this;
    _fun = gameObject().GetComponent<engine::ui::Button>();
    if (!_fun)
        _fun = &gameObject().AddComponent<engine::ui::Button>();
    _fun->OnClick([this] { OnClick_Button(); });
    HideButton();
}

void PhoneCallButton::OnDestroy() {
    if (!GameContext::CurrentOrNull())
        return;
    auto& state = PhoneRouting::Current();
    if (state.callButton == this)
        state.callButton = nullptr;
}

bool PhoneCallButton::Shown() const {
    return gameObject().ActiveSelf();
}

// --- ringing ---

void PhoneCallButton::Ring(const content::DialogPtr& call) {
    if (PhoneCallButton* button = _last())
        button->Enqueue({call, nullptr, nullptr, false});
}

void PhoneCallButton::Ring(const CallPtr& call, const OfferPtr& offer) {
    if (PhoneCallButton* button = _last())
        button->Enqueue({call ? call->PhoneCall : nullptr, call, offer, true});
}

void PhoneCallButton::Enqueue(Call call) {
    const bool busy = ringing || _next != 0;
    _waiting.push_back(std::move(call));
    if (busy)
        return;
    if (StateActions::DialogShowing())
        RingWhenFree();
    else
        RingNext();
}

void PhoneCallButton::StartRinging(const Call& call) {
    // The pending answer belongs to the call that rings now. A call rung by its dialog alone
    // (a random event's) has no record to store when missed and no offer: leaving the last
    // content call pending would store that one again when this one rings out.
    if (call.fromContent)
        routing::SetPending(call.call, call.offer);
    else
        routing::SetPending(nullptr, nullptr);
    gameObject().SetActive(true);
    _data = call.dialog;
    _current = call;
    StopRoutine(_wobble);
    StopRoutine(_timeout);
    _wobble = StartRoutine(Wobble());
    _timeout = StartRoutine(Timeout());
}

void PhoneCallButton::Show(const content::DialogPtr& call) {
    _data = call;
    StopRoutine(_timeout);
    _timeout = StartRoutine(Timeout());
}

engine::Routine PhoneCallButton::Wobble() {
    float t = 0;
    for (;;) {
        co_await engine::Wait::NextFrame();
        t = std::fmod(t + engine().time().DeltaTime() * 16 * Pi, 32 * Pi);
        SetRotation(t > 16 * Pi ? std::sin(t) * 10 : 0);
    }
}

engine::Routine PhoneCallButton::Timeout() {
    ringing = true;
    float elapsed = 0;
    const world::ClockTime start = world::TheWorld::Now();
    auto keepsRinging = [&] {
        const bool inTime = elapsed < RingSeconds || !world::TheWorld::State().tutorialShown;
        const int gameMinutes = (world::TheWorld::Now() - start).TotalMinutes();
        return inTime && gameMinutes < RingGameMinutes;
    };
    while (keepsRinging()) {
        co_await engine::Wait::NextFrame();
        if (StateActions::DialogShowing()) {
            // A dialog came over the ringing call: the call steps aside, first in line, and
            // rings afresh once the dialog has gone, so it is never missed unseen.
            ringing = false;
            _timeout = 0;
            _waiting.push_front(_current);
            HideButton();
            co_return;
        }
        elapsed += engine().time().DeltaTime();
    }
    ringing = false;
    _timeout = 0;
    routing::AddMessage();
    HideButton();
}

void PhoneCallButton::SetRotation(float degrees) {
    _rotation = degrees;
    if (Icon)
        Icon->SetPicture(PictureFor(degrees));
}

void PhoneCallButton::HideButton() {
    StopRoutine(_wobble);
    StopRoutine(_timeout);
    _wobble = _timeout = 0;
    SetRotation(0);
    gameObject().SetActive(false);
    RingWhenFree();
}

void PhoneCallButton::RingWhenFree() {
    if (_waiting.empty() || _next != 0)
        return;
    // The wait runs on the phone: this object may be inactive. Without a phone nothing can
    // be showing a call, so the next one rings once no dialog shows.
    engine::Component* owner = nullptr;
    if (IPhone* phone = StateActions::Phone())
        owner = &phone->RoutineOwner();
    else if (StateActions::DialogShowing())
        owner = StateActions::Window();
    if (!owner) {
        RingNext();
        return;
    }
    const engine::RoutineId id = owner->StartRoutine(RingNextWhenFree());
    _next = owner->IsRunning(id) ? id : 0;
}

void PhoneCallButton::RingNext() {
    if (_waiting.empty())
        return;
    Call c = std::move(_waiting.front());
    _waiting.pop_front();
    StartRinging(c);
}

engine::Routine PhoneCallButton::RingNextWhenFree() {
    co_await engine::Wait::Until(
        [] { return !StateActions::CallShowing() && !StateActions::DialogShowing(); });
    _next = 0;
    RingNext();
}

// --- answering ---

void PhoneCallButton::OnClick_Button() {
    HideButton();
    ringing = false;
    StateActions::ShowCall(_data);
}

void PhoneCallButton::MissCall() {
    PhoneCallButton* button = _last();
    if (!button)
        return;
    if (button->ringing)
        routing::AddMessage();
    // Calls still waiting for their turn are missed too: the scene and its button go away.
    auto* scheduler = events::StandardEvents::instance();
    for (const Call& waiting : button->_waiting)
        if (scheduler && waiting.fromContent && waiting.call)
            scheduler->AddToMessages(waiting.call, waiting.offer);
    button->_waiting.clear();
}

} // namespace weekwise::ui
