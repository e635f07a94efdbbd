/*
 * Gives access to the phone state kept in the game context and points the content and world hooks
 * at the call button and the calendar.
 */
#include "game/ui/phone/PhoneState.h"

#include "game/content/ContentHooks.h"
#include "game/context/GameContext.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/world/TheWorld.h"

namespace weekwise::ui {

PhoneState& PhoneState::Current() {
    return GameContext::Current().Get<PhoneState>();
}

void InstallCalendar() {
    content::ContentHooks::Current().AddToCalendar =
        [](const std::string& name, std::shared_ptr<world::ScheduleDayList> days,
           world::PrimaryStat type) {
            CalendarController::AddToCalendar(name, std::move(days), type);
        };
    world::TheWorld::Hooks().RebuildCalendar = [] { CalendarController::Rebuild(); };
}

// The offer travels with its call into Ring and is not stored here, so a waiting call cannot
// overwrite another one's offer.
void InstallPhone() {
    InstallCalendar();
    content::ContentHooks::Current().ShowYesOrNoChoicePhone = [](CallPtr call, OfferPtr offer) {
        PhoneCallButton::Ring(call, offer);
    };
}

} // namespace weekwise::ui
