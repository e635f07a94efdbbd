#include "game/activities/AlarmClock.h"

#include "game/world/ClockTime.h"
#include "game/world/StateInitializer.h"
#include "game/world/TheWorld.h"

namespace weekwise::activities {

void InstallAlarmClock() {
    world::RegisterStateInitializer(world::InitializerSlot::AlarmClock, [](engine::GameObject&) {
        world::TheWorld::InitializeState("AlarmClock.SetTime", world::StateValue(world::ClockTime(360)));
        world::TheWorld::InitializeState("AlarmClock.IsSet", world::StateValue(false));
    });
}

} // namespace weekwise::activities
