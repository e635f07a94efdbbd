#pragma once

#include "engine/core/Component.h"
#include "game/sound/SoundThing.h"
#include "game/world/Locations.h"

#include <optional>

namespace weekwise::frontend {

// Picks a scene's background music from the place the world is at when the scene is made.
class SetLocation : public engine::Component {
public:
    world::Locations Location = world::Locations::Bedroom;

    // The place's music; none where whatever plays goes on.
    static std::optional<sound::SoundThing::MusicTypes> MusicFor(world::Locations place);

protected:
    void Awake() override;
};

} // namespace weekwise::frontend
