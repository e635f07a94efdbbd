/*
 * Translates places and travel types to names and back through two tables indexed by enum value.
 * Both directions share the same table, so a parsed name converts back to the same text.
 */
#include "game/world/Locations.h"

#include <array>

namespace weekwise::world {

namespace {

// The order must match the enum. A missing name would still compile and leave an empty last entry.
constexpr std::array<std::string_view, LocationCount> locationNames{
    "Bedroom",      "Bathroom",    "Kitchen", "LivingRoom",    "TheInterview", "Traveling",
    "Feedback",     "Library",     "COFFEE",  "Outside",       "FastFood",     "Work",
    "GroceryStore", "FriendHouse", "Mall",    "Work_Minigame", "Concert",      "LifeCoach"};

constexpr std::array<std::string_view, 5> travelNames{"Drive", "Bus", "Bike", "Walk", "Any"};

// The range check comes before the cast to an unsigned index, so -1 gives "" too.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(N)
               ? names[static_cast<std::size_t>(index)]
               : std::string_view{};
}

// Compares exactly, case included: "COFFEE" gives value 8, "coffee" gives nothing.
template <class E, std::size_t N>
std::optional<E> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string_view ToString(Locations location) {
    return NameAt(locationNames, static_cast<std::int32_t>(location));
}

std::string_view ToString(TravelType travel) {
    return NameAt(travelNames, static_cast<std::int32_t>(travel));
}

std::optional<Locations> ParseLocation(std::string_view name) {
    return IndexOf<Locations>(locationNames, name);
}

std::optional<TravelType> ParseTravelType(std::string_view name) {
    return IndexOf<TravelType>(travelNames, name);
}

} // namespace weekwise::world
