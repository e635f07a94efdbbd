#pragma once

namespace weekwise::engine {
class Engine;
class GameObject;
class Resources;
} // namespace weekwise::engine

namespace weekwise::minigame {
class GameManager;
}

// The work shift as the rest of the game meets it: its templates, the hand-off that the
// dialog window runs for a work action, and a scene that plays shifts on their own.
namespace weekwise::scenes {

// Every "Minigame/..." template: the shift ("Minigame/WorkShift"), the table states of each
// customer folder, the empty table, notes, plates and bills.
void RegisterMinigameTemplates(engine::Resources& resources);

// The base pay of a shift, added to the whole dollars of its tips.
inline constexpr int ShiftBasePay = 20;

// Starts a shift: builds it under `parent` (null: at the top level), sets the multipliers from
// the player's statistics (tips 1 + Well-Being, time 1 + Professionalism, each a fraction),
// the shift's length, the minigame music, and sets it playing. The shift then runs until the
// manager's gameIsPlaying is false again. Null when the template is missing.
minigame::GameManager* StartWorkShift(engine::GameObject* parent);

// Ends a shift that has stopped playing: its pay (whole dollars of the tips + 20, the 20 for the
// part of the shift played when it was ended early), reported to
// the platform as the work game's score; the shift is removed and the work music comes back.
int FinishWorkShift(minigame::GameManager& manager);

// The scene "WorkShift": a shift, and another one when it is over.
inline constexpr const char* WorkShiftScene = "WorkShift";
void RegisterWorkShiftScene(engine::Engine& engine);

} // namespace weekwise::scenes
