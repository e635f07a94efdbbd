#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Keyboard.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine::ui {
class TestDriver;
}

namespace weekwise::app {

// A drive script: one command a line, run through the test driver as a player's taps.
//
//   tap TARGET            press and release at the target's centre
//   drag TARGET TARGET    press on the first, move to the second in 10 frames, release
//   tap-at X Y            a tap at a canvas point (origin at the centre, y up)
//   drag-at X1 Y1 X2 Y2 [SECONDS]  press at one canvas point, move to the other over that
//                         time (default 10 frames), release
//   press-at X Y          press at a canvas point and hold
//   release               let go where the pointer is
//   key NAME              a key (Escape, Enter, Tab, Backspace, Delete, Left, Right, Up, Down,
//                         Home, End, SelectAll, Copy, Cut, Paste)
//   type TEXT             the rest of the line as typed text, for the focused field
//   wait SECONDS          run frames for that much frame time
//   idle SECONDS          leave the screen to the player's own loop for that many seconds
//                         (in a window: real time, frames only while something moves, as
//                         when nobody touches the game; headless: the same as wait)
//   until TARGET [SECONDS]  run frames until the target is shown (part of a button: until
//                         the button is also enabled and takes a touch at its centre); at
//                         most SECONDS (default 10)
//   expect TARGET         the target is shown now
//   shot FILE             write the frame as a PNG
//   screen                print every shown widget: path, text, enabled, hittable, place
//
// TARGET is an object path or "text:Caption" (see engine::ui::TestDriver). A word may be put
// in double quotes to hold blanks ("text:Go to work" in a drag, a caption that ends in a
// number in an until); tap, expect and until take the rest of the line as their target.
// Blank lines and lines starting with '#' are skipped.
struct DriveStep {
    enum class Command {
        Tap, Drag, TapAt, Wait, Idle, Until, Expect, Shot, Screen, DragAt, PressAt, Release, Key,
        Type
    };
    Command command = Command::Screen;
    int line = 0;
    std::string source; // the line as written, trimmed
    std::vector<std::string> targets;
    engine::ui::Vec2 point;
    engine::ui::Vec2 to; // where a drag-at ends
    int frames = 0;      // how many frames a drag-at moves in
    engine::input::Key key = engine::input::Key::Escape;
    std::string text; // what a type step types
    double seconds = 0;
    std::filesystem::path file;
};

struct DriveScript {
    std::vector<DriveStep> steps;
    // The first fault ("line 3: unknown command \"jump\""); empty when the script is sound.
    std::string error;
    int errorLine = 0;
};

inline constexpr double DefaultUntilSeconds = 10;
inline constexpr int DefaultDragFrames = 10;

DriveScript ParseDriveScript(std::string_view text);
// A file that cannot be read is a fault at line 0.
DriveScript ReadDriveScript(const std::filesystem::path& file);

// Writes the current frame as a PNG; false when it could not be written.
using ShotFunction = std::function<bool(const std::filesystem::path&)>;
// Runs the window's unpaced loop for that many real seconds; false once the window closed.
using IdleFunction = std::function<bool(double seconds)>;

// The path of the topmost widget a release at `point` lands on, leaving out the one being
// dragged and its parts; empty over nothing.
std::string WidgetUnder(engine::ui::TestDriver& driver, engine::ui::Vec2 point);

// Runs the steps in order, printing one line for each to `out`, and stops at the first that
// fails (its line says why). 0 when all passed, 1 when one failed or the frames stopped (the
// window was closed). Without `idle`, idle runs frames like wait.
int RunDriveScript(const DriveScript& script, engine::ui::TestDriver& driver, std::ostream& out,
                   const ShotFunction& shot, const IdleFunction& idle = {});

} // namespace weekwise::app
