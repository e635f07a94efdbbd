/*
 * Looks a day's name up by its number, so the table has to keep the order of the enum values 0 to
 * 6.
 */
#include "game/world/DayEnum.h"

#include <array>

namespace weekwise::world {

std::string_view ToString(DayEnum day) {
    static constexpr std::array<std::string_view, 7> names{"Sun", "Mon", "Tue", "Wed",
                                                           "Thu", "Fri", "Sat"};
    const auto index = static_cast<std::int32_t>(day);
    return index >= 0 && index < 7 ? names[static_cast<std::size_t>(index)] : std::string_view{};
}

} // namespace weekwise::world
