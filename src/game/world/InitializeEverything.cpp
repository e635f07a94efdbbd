/*
 * Spreads the world's start-up over frames by advancing one routine from Update, with the button
 * off until it ends.
 */
#include "game/world/InitializeEverything.h"

#include "game/world/TheWorld.h"

namespace weekwise::world {

void InitializeEverything::Start() {
    SetButton(false);
    _initializer.emplace(TheWorld::InitializeAll());
}

void InitializeEverything::Update() {
    if (!_initializer)
        return;
    for (int i = 0; i < StepsPerFrame; ++i) {
        if (!_initializer->MoveNext()) {
            SetButton(true);
            // Emptying it makes later updates return at once.
            _initializer.reset();
            return;
        }
    }
}

} // namespace weekwise::world
