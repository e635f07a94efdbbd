#pragma once

#include "game/world/CalendarPair.h"
#include "game/world/ClockTime.h"
#include "game/world/Locations.h"
#include "game/world/StateValue.h"
#include "game/world/Wallet.h"

#include <cstdint>
#include <memory>

namespace weekwise::world {

// The world as written to and read from a save file, fields in their saved order. A save made
// from the live world holds the world's own wallet and dictionaries, not copies.
struct TheWorldState {
    std::int32_t startTime = 0;
    ClockTime time{0};
    WalletPtr wallet = std::make_shared<Wallet>(0.0f);
    std::shared_ptr<StateMap> states = std::make_shared<StateMap>();
    std::shared_ptr<CalendarMap> calendarItems = std::make_shared<CalendarMap>();
    Locations Location = Locations::Bedroom;
    Locations CarLocation = Locations::Bedroom;
    std::int32_t MinutesSinceSlept = 0;
    std::int32_t MinutesSinceAte = 0;
    std::int32_t LengthOfLastSleep = 0;
    bool tutorialShown = false;
};

} // namespace weekwise::world
