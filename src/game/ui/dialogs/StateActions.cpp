#include "game/ui/dialogs/StateActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/ScheduledEvent.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/PhoneSeam.h"

namespace weekwise::ui {

using engine::Routine;
namespace Wait = engine::Wait;

StateActions::State& StateActions::Current() {
    return GameContext::Current().Get<State>();
}

void StateActions::Install() {
    auto& state = Current();
    if (state.installed)
        return;
    state.installed = true;
    auto& hooks = content::ContentHooks::Current();
    hooks.ShowAction = [](content::ActionPtr a) { ShowAction(a); };
    hooks.ShowYesOrNoChoicePhone = [](std::shared_ptr<content::PhoneCallData> call,
                                      std::shared_ptr<content::PreActionScheduleEvent> offer) {
        ShowYesOrNoChoicePhone(call, offer);
    };
    hooks.ShowYesOrNoChoice = [](content::DialogPtr dialog,
                                 std::shared_ptr<content::PreActionScheduleEvent> offer) {
        ShowYesOrNoChoice(dialog, offer);
    };
    auto& facades = events::EventFacades::Current();
    facades.Ring = [](content::DialogPtr call) {
        if (auto* phone = Phone())
            phone->Ring(call);
    };
    facades.TopBarExists = [] { return CreateUIParts::TopBarExists(); };
}

void StateActions::SetWindow(DialogWindow* window) {
    Install();
    Current()._lastWindow = window;
}
void StateActions::SetPhone(IPhone* phone) {
    Install();
    Current()._lastPhone = phone;
}
void StateActions::Unregister(DialogWindow* window) {
    if (auto* state = GameContext::CurrentOrNull() ? &Current() : nullptr)
        if (state->_lastWindow == window)
            state->_lastWindow = nullptr;
}
void StateActions::Unregister(IPhone* phone) {
    if (auto* state = GameContext::CurrentOrNull() ? &Current() : nullptr)
        if (state->_lastPhone == phone)
            state->_lastPhone = nullptr;
}

// --- the terms ---

bool StateActions::WindowUsable() {
    auto* w = Window();
    return w && w->IsActiveAndEnabled();
}
bool StateActions::PhoneUsable() {
    auto* p = Phone();
    return p && p->Usable();
}
bool StateActions::PhoneUp() {
    return PhoneUsable() && Phone()->Visible();
}
bool StateActions::CallShowing() {
    return PhoneUsable() && Phone()->Showing();
}
bool StateActions::DialogShowing() {
    return WindowUsable() && Window()->Showing;
}
bool StateActions::CheckIfDialogsAreClosed() {
    const bool phoneShowing = Phone() && Phone()->Showing();
    const bool windowShowing = Window() && Window()->Showing;
    return !phoneShowing && !windowShowing;
}

// --- routes ---

namespace {
// Runs on the phone's object: a call waits while a dialog is on screen.
Routine CallWhenNoDialog(content::DialogPtr data) {
    while (StateActions::DialogShowing())
        co_await Wait::NextFrame();
    if (StateActions::PhoneUsable()) {
        StateActions::Phone()->SetData(data);
        StateActions::Phone()->SetShownData(data);
    }
}
} // namespace

void StateActions::ShowDialog(const content::DialogPtr& data) {
    if (PhoneUp())
        Phone()->SetData(data);
    else if (WindowUsable())
        Window()->RouteDialog(data);
}

void StateActions::ShowCall(const content::DialogPtr& data) {
    if (PhoneUsable())
        Phone()->RoutineOwner().StartRoutine(CallWhenNoDialog(data));
}

void StateActions::ShowAction(const content::ActionPtr& data) {
    if (WindowUsable())
        Window()->RouteAction(data);
}

void StateActions::ShowMessageDialog() {
    if (WindowUsable())
        Window()->ShowMessageData();
}

void StateActions::ShowYesOrNoChoice(
    const content::DialogPtr& data, const std::shared_ptr<content::PreActionScheduleEvent>& evnt) {
    ShowCall(data);
    if (evnt)
        Current()._lastScheduleEvent = evnt;
}

void StateActions::ShowYesOrNoChoicePhone(
    const std::shared_ptr<content::PhoneCallData>& data,
    const std::shared_ptr<content::PreActionScheduleEvent>& evnt) {
    if (data)
        events::Ring(data->PhoneCall);
    Current()._lastScheduleEvent = evnt;
    Current()._lastPhoneCallData = data;
}

void StateActions::AddMessage() {
    auto& state = Current();
    if (!state._lastPhoneCallData)
        return;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddToMessages(state._lastPhoneCallData, state._lastScheduleEvent);
}

void StateActions::ShowResponse(const std::string& response) {
    if (auto* phone = Phone())
        phone->SetYourResponse(response);
}

void StateActions::DoYes() {
    auto& offer = Current()._lastScheduleEvent;
    if (!offer || !offer->Event)
        return;
    offer->Event->addedToCalendar = false;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddEventToSchedule(offer->Event);
}

void StateActions::DoNo() {
    auto& offer = Current()._lastScheduleEvent;
    if (offer && offer->NoConsequence)
        ShowAction(offer->NoConsequence->Action);
}

void StateActions::ClickDone() {
    if (auto* w = Window())
        w->ClickDone();
    if (auto* p = Phone())
        p->ClearTexts();
}

void StateActions::ClearDialog() {
    if (PhoneUp())
        Phone()->Hide();
    else if (WindowUsable())
        Window()->Close();
}

void StateActions::ForceClose() {
    if (PhoneUp())
        Phone()->ForceClose();
    if (WindowUsable())
        Window()->ForceClose();
}

void StateActions::GoBack() {
    if (PhoneUp())
        Phone()->Back();
    else if (WindowUsable())
        Window()->Back();
}

void StateActions::ShowPhone() {
    if (PhoneUsable())
        Phone()->ShowHome();
}

void StateActions::ResetChoiceData() {
    if (WindowUsable())
        Window()->ResetButtons();
}

} // namespace weekwise::ui
