#pragma once

namespace weekwise::engine {
class GameObject;
}
namespace weekwise::minigame {
class GameManager;
}

namespace weekwise::scenes::shift {

// The info panel (tips, time left), the pause and speed-up buttons.
void BuildHud(engine::GameObject& canvas, minigame::GameManager& manager);
// The tray with its four slots, its "full" cue, and the water pitcher.
void BuildTray(engine::GameObject& canvas, minigame::GameManager& manager);

} // namespace weekwise::scenes::shift
