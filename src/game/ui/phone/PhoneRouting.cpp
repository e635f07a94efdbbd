#include "game/ui/phone/PhoneRouting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/StandardEvents.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/ui/phone/PhoneWindow.h"
#include "game/world/TheWorld.h"

namespace weekwise::ui {

PhoneRouting& PhoneRouting::Current() {
    return GameContext::Current().Get<PhoneRouting>();
}

namespace routing {
namespace {

PhoneRouting& R() {
    return PhoneRouting::Current();
}

template <class F, class... A> void Call(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

bool PhoneUsable() {
    PhoneWindow* p = R().phone;
    return p && p->IsActiveAndEnabled();
}

bool PhoneUp() {
    return PhoneUsable() && R().phone->Visible();
}

bool CallShowing() {
    return PhoneUsable() && R().phone->Showing();
}

bool DialogShowing() {
    const auto& showing = R().Window.DialogShowing;
    return showing && showing();
}

void ShowDialog(const content::DialogPtr& data) {
    if (PhoneUp())
        R().phone->SetData(data);
    else
        Call(R().Window.ShowDialog, data);
}

void ShowCall(const content::DialogPtr& data) {
    if (!PhoneUsable())
        return;
    PhoneWindow& phone = *R().phone;
    phone.StartRoutine(phone.ShowCallWhenFree(data));
}

void ShowAction(const content::ActionPtr& data) {
    if (!data)
        return;
    const std::string_view kind = data->Kind();
    const bool phoneOnly = kind == content::PhoneCallData::KindName ||
                           kind == content::TextMessageData::KindName;
    content::ActionPtr performed = data->GetData();
    if (phoneOnly) {
        if (PhoneUsable() && performed)
            R().phone->SetData(performed);
    } else if (PhoneUp()) {
        if (performed)
            R().phone->SetData(performed);
    } else {
        Call(R().Window.ShowAction, performed);
    }
}

void ShowPhone() {
    if (PhoneUsable())
        R().phone->ShowHome();
}

void ShowResponse(const std::string& response) {
    if (R().phone && R().phone->DataScreen)
        R().phone->DataScreen->SetYourResponse(true, response);
}

void ShowYesOrNoChoice(const content::DialogPtr& data, const OfferPtr& evnt) {
    ShowCall(data);
    if (evnt)
        R().lastScheduleEvent = evnt;
}

void ShowYesOrNoChoicePhone(const CallPtr& data, const OfferPtr& evnt) {
    PhoneCallButton::Ring(data, evnt);
}

void AddMessage() {
    if (!R().lastPhoneCallData)
        return;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddToMessages(R().lastPhoneCallData, R().lastScheduleEvent);
}

void DoYes() {
    const OfferPtr& offer = R().lastScheduleEvent;
    if (!offer || !offer->Event)
        return;
    offer->Event->addedToCalendar = false;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddEventToSchedule(offer->Event);
}

void DoNo() {
    const OfferPtr& offer = R().lastScheduleEvent;
    if (offer && offer->NoConsequence)
        ShowAction(offer->NoConsequence->Action);
}

void ClickDone() {
    // The window's Done closes it, or the phone, when nothing waits; a scene with no window
    // puts the phone down itself.
    if (R().Window.ClickDone)
        R().Window.ClickDone();
    else
        ClearDialog();
    if (R().phone)
        R().phone->ClearTexts();
}

void ClearDialog() {
    if (PhoneUp())
        R().phone->Hide();
    else
        Call(R().Window.Close);
}

void ForceClose() {
    if (PhoneUp())
        R().phone->ForceClose();
    Call(R().Window.ForceClose);
}

void Install() {
    events::EventFacades::Current().Ring = [](content::DialogPtr call) {
        PhoneCallButton::Ring(call);
    };
    auto& hooks = content::ContentHooks::Current();
    hooks.AddToCalendar = [](const std::string& name, std::shared_ptr<world::ScheduleDayList> days,
                             world::PrimaryStat type) {
        CalendarController::AddToCalendar(name, std::move(days), type);
    };
    world::TheWorld::Hooks().RebuildCalendar = [] { CalendarController::Rebuild(); };
    if (!hooks.ShowYesOrNoChoicePhone)
        hooks.ShowYesOrNoChoicePhone = [](CallPtr call, OfferPtr offer) {
            ShowYesOrNoChoicePhone(call, offer);
        };
    if (!hooks.ShowYesOrNoChoice)
        hooks.ShowYesOrNoChoice = [](content::DialogPtr d, OfferPtr offer) {
            ShowYesOrNoChoice(d, offer);
        };
    if (!hooks.ShowAction)
        hooks.ShowAction = [](content::ActionPtr a) { ShowAction(a); };
}

} // namespace routing
} // namespace weekwise::ui
