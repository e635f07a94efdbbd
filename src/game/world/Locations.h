#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace weekwise::world {

// The places the player can be. 0 to 3 are the rooms of the player's home; every place has
// a scene of its own.
enum class Locations : std::int32_t {
    Bedroom = 0,
    Bathroom = 1,
    Kitchen = 2,
    LivingRoom = 3,
    TheInterview = 4,
    Traveling = 5,
    Feedback = 6,
    Library = 7,
    COFFEE = 8,
    Outside = 9,
    FastFood = 10,
    Work = 11,
    GroceryStore = 12,
    FriendHouse = 13,
    Mall = 14,
    Work_Minigame = 15,
    Concert = 16,
    LifeCoach = 17,
};
inline constexpr int LocationCount = 18;

enum class TravelType : std::int32_t { Drive = 0, Bus = 1, Bike = 2, Walk = 3, Any = 4 };

// The value's name ("LivingRoom", "Bus"); "" outside the enumeration.
std::string_view ToString(Locations location);
std::string_view ToString(TravelType travel);
// By exact name, as content writes them.
std::optional<Locations> ParseLocation(std::string_view name);
std::optional<TravelType> ParseTravelType(std::string_view name);

} // namespace weekwise::world
