/*
 * Decides whether the phone or the dialog window receives each dialog, action, call or button
 * request. Install connects the content hooks and the phone's view of the window to these routes,
 * and registering a window or phone runs it first. Requests made directly test whether the target
 * is usable at that moment; calls and messages instead start a routine on the phone's routine
 * owner, which waits for the screen to be free and then tests again. Pending offers are kept in
 * PhoneRouting, where the answer to a choice looks them up.
 */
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
#include "game/ui/phone/PhoneRouting.h"
#include "game/ui/phone/PhoneWindow.h"

namespace weekwise::ui {

using engine::Routine;
namespace Wait = engine::Wait;

StateActions::State& StateActions::Current() {
    return GameContext::Current().Get<State>();
}

void StateActions::Install() {
    auto& state = Current();
    // The flag lives in the context's state, so repeated registrations in one context fill the
    // hooks just once.
    if (state.installed)
        return;
    state.installed = true;
    routing::Install(); // the call button's Ring, the calendar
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
    events::EventFacades::Current().TopBarExists = [] { return CreateUIParts::TopBarExists(); };
    // The phone's view of the dialog window.
    auto& window = PhoneRouting::Current().Window;
    window.DialogShowing = [] { return DialogShowing(); };
    window.ShowDialog = [](content::DialogPtr d) {
        if (WindowUsable())
            Window()->RouteDialog(d);
    };
    window.ShowAction = [](content::ActionPtr performed) {
        if (WindowUsable() && performed)
            Window()->SetData(performed);
    };
    // Unlike the neighbouring hooks, this asks only for a registered window, so Done also reaches
    // one that is inactive.
    window.ClickDone = [] {
        if (auto* w = Window())
            w->ClickDone();
    };
    window.Close = [] {
        if (WindowUsable())
            Window()->Close();
    };
    window.ForceClose = [] {
        if (WindowUsable())
            Window()->ForceClose();
    };
    PhoneRouting::Current().CloseTopBarPanels = [] { CreateUIParts::CloseTopBarPanels(); };
}

// A phone registered here takes precedence over the one the routing knows; the result is null when
// neither exists, so callers test it.
IPhone* StateActions::Phone() {
    if (auto* phone = Current()._lastPhone)
        return phone;
    return PhoneRouting::Current().phone;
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
    // A window can go away after its context has ended, so the context is tested before Current is
    // called. The pointer is cleared only if it is still this window: when B has registered before
    // A leaves, B stays.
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
// Asks for Showing without the usable test, so an inactive window that still has Showing set
// counts as open here, while DialogShowing returns false for it.
bool StateActions::CheckIfDialogsAreClosed() {
    const bool phoneShowing = Phone() && Phone()->Showing();
    const bool windowShowing = Window() && Window()->Showing;
    return !phoneShowing && !windowShowing;
}

// --- routes ---

namespace {
// Runs on the phone's object: a call waits while a dialog is on screen.
Routine CallWhenNoDialog(content::DialogPtr data) {
    co_await Wait::While(&StateActions::DialogShowing);
    // The phone may have gone away or become inactive during the wait, so it is looked up and
    // tested afresh.
    if (StateActions::PhoneUsable()) {
        StateActions::Phone()->SetData(data);
        StateActions::Phone()->SetShownData(data);
    }
}
} // namespace

namespace {
// Reads the kind through the pointer, so the caller must rule out null first.
bool ForThePhone(const content::ActionPtr& a) {
    const auto kind = a->Kind();
    return kind == content::PhoneCallData::KindName || kind == content::TextMessageData::KindName;
}

// Runs on the phone's object: a message waits while a call or a dialog is on screen, so it
// never opens over a dialog (whose taps it would let through).
Routine MessageWhenFree(content::ActionPtr data) {
    // Both conditions include the usable test, so a window or phone that becomes inactive stops
    // holding the message back.
    co_await Wait::While([] { return StateActions::CallShowing() || StateActions::DialogShowing(); });
    if (!StateActions::PhoneUsable())
        co_return;
    content::ActionPtr shown = data->GetData();
    // ShowAction has already noted the queued record, so only a different record returned by
    // GetData is noted here.
    if (shown != data)
        content::NoteReached(shown);
    StateActions::Phone()->SetData(shown);
}
} // namespace

// A visible phone takes the dialog ahead of the window. The data is noted as reached even when
// neither can show it.
void StateActions::ShowDialog(const content::DialogPtr& data) {
    content::NoteReached(data);
    if (PhoneUp())
        Phone()->SetData(data);
    else if (WindowUsable())
        Window()->RouteDialog(data);
}

void StateActions::ShowCall(const content::DialogPtr& data) {
    content::NoteReached(data);
    // The phone need only be usable, not visible, as the call itself is still to come. The routine
    // holds its own copy of the pointer, since the caller's reference may be gone before the wait
    // ends.
    if (PhoneUsable())
        Phone()->RoutineOwner().StartRoutine(CallWhenNoDialog(data));
}

void StateActions::ShowAction(const content::ActionPtr& data) {
    content::NoteReached(data);
    // This test comes before the phone branch, so calls and messages sent through here also need a
    // usable window.
    if (!WindowUsable())
        return;
    if (data && ForThePhone(data)) {
        if (PhoneUsable())
            Phone()->RoutineOwner().StartRoutine(MessageWhenFree(data));
        // Returns even when the phone could not take the action, so a call or message never falls
        // through to the window. A null action does go on to RouteAction.
        return;
    }
    Window()->RouteAction(data);
}

void StateActions::ShowMessageDialog() {
    if (WindowUsable())
        Window()->ShowMessageData();
}

// The pending offer and call are the phone routing's (_lastScheduleEvent, _lastPhoneCallData).
void StateActions::ShowYesOrNoChoice(
    const content::DialogPtr& data, const std::shared_ptr<content::PreActionScheduleEvent>& evnt) {
    content::NoteReached(evnt);
    ShowCall(data);
    // A null offer leaves the earlier pending one in place.
    if (evnt)
        PhoneRouting::Current().lastScheduleEvent = evnt;
}

void StateActions::ShowYesOrNoChoicePhone(
    const std::shared_ptr<content::PhoneCallData>& data,
    const std::shared_ptr<content::PreActionScheduleEvent>& evnt) {
    content::NoteReached(data);
    content::NoteReached(evnt);
    routing::ShowYesOrNoChoicePhone(data, evnt);
}

void StateActions::AddMessage() {
    routing::AddMessage();
}

void StateActions::ShowResponse(const std::string& response) {
    if (auto* phone = Phone()) {
        phone->Answered();
        phone->SetYourResponse(response);
    }
}

void StateActions::DoYes() {
    routing::DoYes();
}

void StateActions::DoNo() {
    const auto& offer = PhoneRouting::Current().lastScheduleEvent;
    // Declining leads to the offer's NoConsequence action, which takes the same route as other
    // actions; without an offer or a consequence nothing happens.
    if (offer && offer->NoConsequence)
        ShowAction(offer->NoConsequence->Action);
}

// Done goes to both sides, whichever is showing, and asks only that they are registered.
void StateActions::ClickDone() {
    if (auto* w = Window())
        w->ClickDone();
    if (auto* p = Phone())
        p->ClearTexts();
}

// Closes one side only: the window is left alone while the phone is up.
void StateActions::ClearDialog() {
    if (PhoneUp()) {
        // A closing reply (Cancel) answers the call as much as a Done does.
        Phone()->Answered();
        Phone()->Hide();
    } else if (WindowUsable()) {
        Window()->Close();
    }
}

// Two separate tests rather than an else, so phone and window are both forced shut if both are up.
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
    // Tests usable rather than PhoneUp, because a phone that is not yet visible must be able to
    // open.
    if (PhoneUsable())
        Phone()->ShowHome();
}

void StateActions::ResetChoiceData() {
    if (WindowUsable())
        Window()->ResetButtons();
}

} // namespace weekwise::ui
