/*
 * Connects the content, the events and the world to the call button and the calendar through
 * function hooks, and acts on the pending call and offer. SetPending records the pair in the
 * shared PhoneRouting, where AddMessage and DoYes find it again, so it has to run before either of
 * them has anything to work on.
 */
#include "game/ui/phone/PhoneRouting.h"

#include "game/content/ContentHooks.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/world/TheWorld.h"

namespace weekwise::ui {

PhoneRouting& PhoneRouting::Current() {
    return GameContext::Current().Get<PhoneRouting>();
}

namespace routing {

namespace {
// A routing facade that keeps a copy of the pending offer and call gets it too.
template <class State>
void MirrorPending(State& state, const CallPtr& call, const OfferPtr& offer) {
    // Tested at compile time: a State without both fields still builds, and the call then does
    // nothing.
    if constexpr (requires {
                      state._lastScheduleEvent = offer;
                      state._lastPhoneCallData = call;
                  }) {
        state._lastScheduleEvent = offer;
        state._lastPhoneCallData = call;
    }
}
} // namespace

void ShowYesOrNoChoicePhone(const CallPtr& data, const OfferPtr& evnt) {
    PhoneCallButton::Ring(data, evnt);
}

void SetPending(const CallPtr& data, const OfferPtr& evnt) {
    auto& routing = PhoneRouting::Current();
    routing.lastScheduleEvent = evnt;
    routing.lastPhoneCallData = data;
    MirrorPending(StateActions::Current(), data, evnt);
}

// Without a pending call nothing is stored, while a call that has no offer is still handed on,
// with a null one.
void AddMessage() {
    const auto& routing = PhoneRouting::Current();
    if (!routing.lastPhoneCallData)
        return;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddToMessages(routing.lastPhoneCallData, routing.lastScheduleEvent);
}

void DoYes() {
    const OfferPtr& offer = PhoneRouting::Current().lastScheduleEvent;
    if (!offer || !offer->Event)
        return;
    // Cleared before the scheduler gets the event, so that it arrives there marked as not yet on
    // the calendar.
    offer->Event->addedToCalendar = false;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->AddEventToSchedule(offer->Event);
}

void InstallCalendar() {
    content::ContentHooks::Current().AddToCalendar =
        [](const std::string& name, std::shared_ptr<world::ScheduleDayList> days,
           world::PrimaryStat type) {
            CalendarController::AddToCalendar(name, std::move(days), type);
        };
    world::TheWorld::Hooks().RebuildCalendar = [] { CalendarController::Rebuild(); };
}

// The hooks are plain assignments, so a repeated call replaces them with equal ones instead of
// stacking them.
void Install() {
    InstallCalendar();
    events::EventFacades::Current().Ring = [](content::DialogPtr call) {
        PhoneCallButton::Ring(call);
    };
    content::ContentHooks::Current().ShowYesOrNoChoicePhone = [](CallPtr call, OfferPtr offer) {
        ShowYesOrNoChoicePhone(call, offer);
    };
}

} // namespace routing
} // namespace weekwise::ui
