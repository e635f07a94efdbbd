/*
 * Keeps the flag in the current game context and not in a static, so both calls need a context.
 */
#include "game/world/GlobalData.h"

#include "game/context/GameContext.h"

namespace weekwise::world {

bool GlobalData::sawAdThisGame() {
    return GameContext::Current().Get<GlobalDataState>().sawAdThisGame;
}

void GlobalData::SetSawAdThisGame(bool value) {
    GameContext::Current().Get<GlobalDataState>().sawAdThisGame = value;
}

} // namespace weekwise::world
