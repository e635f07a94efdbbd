#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace weekwise::engine::ui {
class TestDriver;
}

namespace weekwise::app {

// A storm: random inputs as a careless player sends them, to find what breaks under a finger.
// Taps on shown widgets and anywhere, drags from a shown widget onto another or anywhere,
// drags between points, holds, waits, Escape, and text typed into a focused field. The storm's
// own chance is seeded apart from the game's, so one seed always sends the same inputs (over
// the same start). Each input is printed before it is sent, as a drive-script line where
// there is one, so the tail of a crashed run shows what did it.
struct StormResult {
    // 0: survived; 1: an error was logged, an exception escaped or the game wedged.
    int status = 0;
    int inputs = 0;
    int drags = 0;   // drags that moved something (a widget, or an item of the shift)
    int dropped = 0; // ... and let it go on a target: a widget other than itself, a shift's goal
    int onGoal = 0;  // items of the shift dropped on one of their goals
    std::string why; // empty when it survived
};

// A screen that shows nothing to touch and does not change for this long has wedged.
inline constexpr double StormWedgeSeconds = 30;

StormResult RunStorm(engine::ui::TestDriver& driver, std::uint64_t seed, int count,
                     std::ostream& out);

// A fatal signal (an assertion, a crash without a sanitizer) prints the storm's last inputs
// and ends the program with 1; set once before RunStorm. A temporary data folder is then
// kept, for its log, and named.
void CatchStormCrashes(const std::string& temporaryFolder = {});

} // namespace weekwise::app
