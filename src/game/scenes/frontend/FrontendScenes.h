#pragma once

#include "game/world/Locations.h"

#include <string>

namespace weekwise::engine {
class Engine;
}

namespace weekwise::scenes {

// Every place's scene, the travel scene ("Driving") and the week's feedback ("Feedback"), with
// place changes and trips routed through the location changer. A place with a place file is
// built from it; one without shows its background, the top bar and the map (the town's travel
// dialog), which is also the way back. Each scene picks its place's music. Registers the place
// scenes first; safe to call again.
void RegisterFrontendScenes(engine::Engine& engine);

void BuildTravelScene(engine::Engine& engine);
void BuildFeedbackScene(engine::Engine& engine);

// The name a player reads for a place ("Westfield Mall", "home").
std::string PlaceTitle(world::Locations place);

} // namespace weekwise::scenes
