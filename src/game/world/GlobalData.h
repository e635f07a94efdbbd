#pragma once

namespace weekwise::world {

// Process-wide flags of the current game context.
struct GlobalDataState {
    // The start screen shows its full-screen sponsored page at most once per run.
    bool sawAdThisGame = false;
};

class GlobalData {
public:
    static bool sawAdThisGame();
    static void SetSawAdThisGame(bool value);
};

} // namespace weekwise::world
