#pragma once

#include <string>

namespace weekwise::engine {
class GameObject;
}
namespace weekwise::ui {
class StatBar;
}

namespace weekwise::scenes::hud {

// One statistic's bar (384 x 100): its name over a track of three segments with a star each.
// Used by the stat panels and by the action result view. `depth` is that of its track.
ui::StatBar& BuildStatBar(engine::GameObject& parent, const std::string& name, int depth);

} // namespace weekwise::scenes::hud
