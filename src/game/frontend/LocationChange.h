#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/Locations.h"

#include <string>

namespace weekwise::frontend {

// The one way to move the player to another place. Lives on the persistent object
// "LocationChanger", made on first use; the world's place changes at once, the scene once the
// open dialogs and panels have closed.
class LocationChange : public engine::Component {
public:
    static constexpr const char* ObjectName = "LocationChanger";
    static constexpr const char* DrivingScene = "Driving";
    static constexpr const char* FeedbackScene = "Feedback";
    static constexpr const char* ShiftScene = "WorkShift";

    static LocationChange* _instance();
    static void Change(world::Locations newLocation);
    // The scene of a place; for a place without a scene of its own, the scene loaded now.
    static std::string SceneFor(world::Locations location);
    // Fills the world's scene-change hook with Change.
    static void Install();

protected:
    void Awake() override;

private:
    engine::Routine ChangeRoutine(std::string scene);
};

} // namespace weekwise::frontend
