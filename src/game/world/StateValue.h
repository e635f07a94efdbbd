#pragma once

#include "game/world/ClockTime.h"
#include "game/world/Locations.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace weekwise::world {

// A boxed world state: a flag, a counter, a moment or a travel mode. The kind decides what
// survives the nightly reset (only flags are removed).
using StateValue = std::variant<bool, std::int32_t, ClockTime, TravelType>;

// World states by case-sensitive name.
// Ordered, so saves and their inspection list states the same way every time; looked up by the
// name as given, never by a copy of it.
using StateMap = std::map<std::string, StateValue, std::less<>>;

// The value's text: "True"/"False", decimal digits, ClockTime::ToString(), the travel mode's name.
std::string ToText(const StateValue& value);

} // namespace weekwise::world
