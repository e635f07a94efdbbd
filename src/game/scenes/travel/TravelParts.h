#pragma once

#include "engine/ui/Widget.h"

namespace weekwise::frontend {
class HorizontalMover;
}

namespace weekwise::scenes::travel {

// The travel scene's moving pieces: the endless roadside in front of the town, carried at the
// trip's speed with the backdrop following it, and the police car that can stop the drive.
// `direction` is 1 for a trip out and -1 for a trip home (the scenery runs the other way).
void BuildRoadside(engine::ui::Widget& world, frontend::HorizontalMover& backdrop);
void BuildPolice(engine::ui::Widget& world, engine::ui::Widget& lane, float direction);

} // namespace weekwise::scenes::travel
