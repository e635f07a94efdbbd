#pragma once

#include <string_view>

namespace weekwise::engine {
class GameObject;
}

namespace weekwise::scenes::hud {

inline constexpr std::string_view TOP_BAR_LOCATION = "UI/TopBar";

// The top bar (object "TopBar", 1920 x 110, placed at the canvas's top edge): the day and
// time on the calendar's tab at the left (it opens "UI/CalendarPanel" when that template
// exists), the Professionalism and Well-Being panels, the cash at the right, the catcher
// behind open panels, and the controller with the player's meters. Its content hangs from the
// bar's bottom edge, so the scene's pull-down and clearing move it with the bar.
engine::GameObject& BuildTopBar(engine::GameObject* parent);

} // namespace weekwise::scenes::hud
