#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/ActionData.h"
#include "game/world/ClockSpan.h"
#include "game/world/Locations.h"

#include <cstdint>

namespace weekwise::engine {
class GameObject;
}

namespace weekwise::frontend {

class HorizontalMover;

// A trip between places. The static calls record the trip and change to the travel scene; the
// component of that scene plays it: the vehicle crosses the screen while the clock
// fast-forwards by the trip's minutes, a travel event may interrupt, and on arrival the
// destination loads.
class Travel : public engine::Component {
public:
    static constexpr std::int32_t BusCost = 3;
    static constexpr float FastForwardSeconds = 2.0f;
    static constexpr float ArrivalWait = 2.5f;
    static constexpr const char* SpeedActionPath = "Actions/Travel/SpeedingOutcome";

    // The trip fields, kept in the game context between the call and the travel scene.
    struct Trip {
        world::Locations _toLocation = world::Locations::Bedroom;
        std::int32_t _minutes = 0;
        world::TravelType _type = world::TravelType::Drive;
    };
    static Trip& State();

    static void DriveTo(world::Locations location, world::ClockSpan travelTime);
    static void BusTo(world::Locations location, world::ClockSpan travelTime);
    static void BikeTo(world::Locations location, world::ClockSpan travelTime);
    static void WalkTo(world::Locations location, world::ClockSpan travelTime);
    // The home's rooms: a trip there runs the other way.
    static bool HeadsHome(world::Locations to) {
        return to >= world::Locations::Bedroom && to <= world::Locations::LivingRoom;
    }
    // Scene units per second of the scenery for a mode.
    static float SpeedOf(world::TravelType type);
    // Routes the place buttons' trips here.
    static void Install();

    engine::GameObject* Car = nullptr;
    engine::GameObject* Bus = nullptr;
    engine::GameObject* Bike = nullptr;
    engine::GameObject* Walker = nullptr;
    HorizontalMover* Mover = nullptr;
    content::ActionPtr SpeedAction;

protected:
    void Start() override;

private:
    static void Go(world::TravelType type, world::Locations location, world::ClockSpan travelTime);
    engine::Routine Arrive();
};

} // namespace weekwise::frontend
