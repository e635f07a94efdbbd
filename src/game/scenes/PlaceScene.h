#pragma once

#include "game/world/Locations.h"

#include <string_view>

namespace weekwise::engine {
class Engine;
}

namespace weekwise::scenes {

// The scenes of the places, built from their records "Places/<Place>" (assets/content/Places/):
// a world root "Place" with the background and the anchors of the choices, place buttons and
// fixed buttons, and an interface root "UI" carrying CreateUIParts (top bar, options, night
// overlay, dialog window, phone, bottom buttons).

// Installs the interface templates and the dialog routing, registers a scene named after each
// place that has a record, and makes changing place load those scenes. Safe to call again.
void RegisterPlaceScenes(engine::Engine& engine);

// Builds the place's scene into the engine (the scene builder of each place scene).
void BuildPlaceScene(engine::Engine& engine, world::Locations place);

// The one call that starts play in a place: registers the place scenes, sets the world's place
// and loads its scene at once (never during a frame). False, with a logged warning, when the
// name is not a place or the place has no record.
bool LoadPlaceScene(engine::Engine& engine, std::string_view placeName);

} // namespace weekwise::scenes
