#pragma once

#include "game/world/Locations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace weekwise::engine {
class Engine;
}
namespace weekwise::engine::ui {
class Button;
class Widget;
} // namespace weekwise::engine::ui
namespace weekwise::frontend {
class DayPanel;
class LoadGameButton;
class LoadingScreen;
} // namespace weekwise::frontend

namespace weekwise::scenes {

// Every place's scene, the travel scene ("Driving") and the week's feedback ("Feedback"), with
// place changes and trips routed through the location changer. A place with a place file is
// built from it; one without shows its background, the top bar and the map (the town's travel
// dialog), which is also the way back. Each scene picks its place's music. Registers the place
// scenes first; safe to call again.
void RegisterFrontendScenes(engine::Engine& engine);

void BuildTravelScene(engine::Engine& engine);

// The start screen ("Start"), where a week is picked, and each scenario's loading scene.
struct Scenario {
    std::string id;
    std::string title;
    std::string description;
    std::int32_t startTime = 780;
    bool hasCar = true;
    bool hasInternet = true;
};
const std::vector<Scenario>& AllScenarios();
std::string LoadingSceneOf(const Scenario& scenario);
void BuildStartScene(engine::Engine& engine);
void BuildLoadingScene(engine::Engine& engine, const Scenario& scenario);
void BuildFeedbackScene(engine::Engine& engine);

inline constexpr const char* StartScene = "Start";

// The screen shown while a saved day loads, hidden; over everything of `parent`.
frontend::LoadingScreen& BuildLoadingScreen(engine::ui::Widget& parent);
// The seven days of the week, each loading its save behind `loading`, with a line for what went
// wrong and a way back; shown by the caller. With `mainSave`, an eighth card after the days
// loads the options' own save.
struct DayPanelParts {
    engine::ui::Widget* panel = nullptr;
    engine::ui::Button* back = nullptr;
    frontend::DayPanel* days = nullptr;
    frontend::LoadGameButton* mainSave = nullptr;
};
DayPanelParts BuildDayPanel(engine::ui::Widget& parent, const std::string& name,
                            const std::string& heading, frontend::LoadingScreen& loading,
                            bool mainSave = false);

// The name a player reads for a place ("Westfield Mall", "home").
std::string PlaceTitle(world::Locations place);

} // namespace weekwise::scenes
