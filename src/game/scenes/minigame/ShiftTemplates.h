#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Resources.h"
#include "game/ui/dialogs/ShiftSeam.h"

#include <string>
#include <utility>
#include <vector>

namespace weekwise::engine {
class GameObject;
class Resources;
} // namespace weekwise::engine

namespace weekwise::minigame {
class GameManager;
}

// The templates of the work shift, registered by path under "Minigame/".
namespace weekwise::scenes::shift {

// The template of the whole shift: the restaurant, its tables, the counter, the tray, the
// pitcher, the info panel and the three panels, with the shift manager on its root.
inline constexpr const char* WORK_SHIFT_LOCATION = ui::SHIFT_TEMPLATE;

// A table state's box: the customer sits in it, its bottom on the table top.
inline constexpr engine::ui::Vec2 StateSize{240, 300};

// The table states of each customer folder, the empty table, notes, plates and bills.
std::vector<std::pair<std::string, engine::Resources::Template>> StateTemplates();
engine::GameObject& BuildWorkShift(engine::GameObject* parent);

// The three overlay panels, wired to the manager's buttons.
void BuildReadyPanel(engine::GameObject& canvas, minigame::GameManager& manager);
void BuildPausePanel(engine::GameObject& canvas, minigame::GameManager& manager);
void BuildEndPanel(engine::GameObject& canvas, minigame::GameManager& manager);

} // namespace weekwise::scenes::shift
