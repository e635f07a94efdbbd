/*
 * Sets its object active or inactive from the bool state named by stateString, read in Awake.
 */
#include "game/world/ModelExists.h"

#include "engine/core/GameObject.h"
#include "game/world/TheWorld.h"

namespace weekwise::world {

void ModelExists::Awake() {
    gameObject().SetActive(TheWorld::GetState<bool>(stateString));
}

} // namespace weekwise::world
