/*
 * Carries a trip across a scene change: the static calls write it into the game context, and the
 * component in the travel scene reads it back through State. Start sets the clock, vehicle and
 * scenery going, while Arrive runs alongside as a coroutine and makes the final location change.
 * Install points the world's travel hook at the same static calls.
 */
#include "game/frontend/Travel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/RandomEvents.h"
#include "game/frontend/HorizontalMover.h"
#include "game/frontend/LocationChange.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

namespace weekwise::frontend {

using engine::Routine;
using world::Locations;
using world::TheWorld;
using world::TravelType;
namespace Wait = engine::Wait;

Travel::Trip& Travel::State() {
    return GameContext::Current().Get<Trip>();
}

// The trip is complete before the location changes, because the travel scene takes its
// destination, minutes and mode from it.
void Travel::Go(TravelType type, Locations location, world::ClockSpan travelTime) {
    auto& trip = State();
    trip._toLocation = location;
    trip._minutes = travelTime.TotalMinutes();
    trip._type = type;
    LocationChange::Change(Locations::Traveling);
}

void Travel::DriveTo(Locations location, world::ClockSpan travelTime) {
    // The car moves with its driver; the other modes leave it where it was parked.
    TheWorld::SetCarLocation(location);
    Go(TravelType::Drive, location, travelTime);
}

void Travel::BusTo(Locations location, world::ClockSpan travelTime) {
    // The world's setter keeps cash at 0 or above.
    TheWorld::SetMoney(*TheWorld::Money() - static_cast<float>(BusCost));
    Go(TravelType::Bus, location, travelTime);
}

void Travel::BikeTo(Locations location, world::ClockSpan travelTime) {
    Go(TravelType::Bike, location, travelTime);
}

void Travel::WalkTo(Locations location, world::ClockSpan travelTime) {
    Go(TravelType::Walk, location, travelTime);
}

float Travel::SpeedOf(TravelType type) {
    switch (type) {
    case TravelType::Bus:
        return 4;
    case TravelType::Bike:
        return 2;
    case TravelType::Walk:
        return 1;
    // Driving falls here, along with any mode that has no case.
    default:
        return 6;
    }
}

void Travel::Install() {
    TheWorld::Hooks().TravelTo = [](TravelType mode, Locations place, world::ClockSpan span) {
        if (mode == TravelType::Bus)
            BusTo(place, span);
        else if (mode == TravelType::Walk)
            WalkTo(place, span);
        else // a button's other modes drive, as the travel buttons always have
            DriveTo(place, span);
    };
}

void Travel::Start() {
    const auto& trip = State();
    world::NonrelativistcTime::DoAction(trip._minutes, FastForwardSeconds);
    StartRoutine(Arrive());
    TheWorld::SetState("LastTravelMode", world::StateValue(trip._type));
    const bool home = HeadsHome(trip._toLocation);
    const std::pair<engine::GameObject*, TravelType> vehicles[] = {
        {Car, TravelType::Drive}, {Bus, TravelType::Bus}, {Bike, TravelType::Bike},
        {Walker, TravelType::Walk}};
    for (const auto& [object, mode] : vehicles) {
        if (!object)
            continue;
        // Only the vehicle of this trip's mode stays active; slots left null are skipped.
        object->SetActive(mode == trip._type);
        if (mode == trip._type && home)
            if (auto* w = object->GetComponent<engine::ui::Widget>()) {
                auto s = w->Scale();
                // Taking the absolute value first makes the result negative whatever the sign was:
                // an x scale of 1 or -1 both give -1, so an object already mirrored is not turned
                // back.
                w->SetScale({-std::abs(s.x), s.y});
            }
    }
    if (Mover)
        Mover->Speed = home ? -SpeedOf(trip._type) : SpeedOf(trip._type);
}

Routine Travel::Arrive() {
    // Half a second longer than the 2 seconds given to the fast-forward in Start.
    co_await Wait::Seconds(ArrivalWait);
    const auto type = State()._type;
    content::ActionPtr travelEvent;
    const auto* speeding = TheWorld::PeekState("Speeding");
    // The state has to exist, hold a bool and be true. get_if gives null for any other type, so
    // such a value counts as not speeding.
    if (type == TravelType::Drive && speeding && std::get_if<bool>(speeding) &&
        *std::get_if<bool>(speeding)) {
        // Cleared as it is used, so one speeding leads to one outcome. That outcome takes the
        // place of the random travel event for this trip.
        TheWorld::SetState("Speeding", world::StateValue(false));
        travelEvent = SpeedAction;
    } else {
        travelEvent = events::RandomEvents::ShouldDoTravelEvent(type);
    }
    if (travelEvent)
        ui::StateActions::ShowAction(travelEvent);
    // The destination must wait until the clock is back in normal time, or the scene would change
    // in the middle of the fast-forward.
    while (!world::NonrelativistcTime::IsInNormalTime())
        co_await Wait::NextFrame();
    LocationChange::Change(State()._toLocation);
}

} // namespace weekwise::frontend
