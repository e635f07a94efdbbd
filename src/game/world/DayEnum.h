#pragma once

#include <cstdint>
#include <string_view>

namespace weekwise::world {

// The day of the week. The name is also the text: save files and the clock's day label use it.
enum class DayEnum : std::int32_t { Sun = 0, Mon = 1, Tue = 2, Wed = 3, Thu = 4, Fri = 5, Sat = 6 };

// "Sun" .. "Sat"; a value outside the week gives "".
std::string_view ToString(DayEnum day);

} // namespace weekwise::world
