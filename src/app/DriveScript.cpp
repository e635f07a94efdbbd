/*
 * Turns the text of a drive script into checked steps and plays them through the test driver,
 * printing what happened. The whole text is parsed before anything runs: ParseArguments turns the
 * words of a line into the typed fields of a DriveStep, so RunStep can use targets[0] or a frame
 * count without checking it again. CheckTarget, ParseArguments and RunStep share one convention:
 * they return the reason for a failure, or an empty string when all went well. The pressed
 * pointer, the focus and a drag in progress live in the driver's input system between steps, so a
 * release step relies on an earlier press-at.
 */
#include "app/DriveScript.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

namespace weekwise::app {

namespace {

using Command = DriveStep::Command;

// A new command needs an entry here, a case in both ParseArguments and RunStep, and its name in
// the "unknown command" message, which is written out by hand.
const std::map<std::string, Command, std::less<>> Commands = {
    {"tap", Command::Tap},       {"drag", Command::Drag},     {"tap-at", Command::TapAt},
    {"wait", Command::Wait},     {"idle", Command::Idle},     {"until", Command::Until},
    {"expect", Command::Expect}, {"shot", Command::Shot},     {"screen", Command::Screen},
    {"drag-at", Command::DragAt}, {"press-at", Command::PressAt}, {"release", Command::Release},
    {"key", Command::Key},       {"type", Command::Type},
};

using engine::input::Key;
// Names match exactly, so "escape" is refused. KeyNames reads this table, so a new key shows up in
// the error message by itself.
const std::map<std::string, Key, std::less<>> Keys = {
    {"Escape", Key::Escape}, {"Enter", Key::Enter},       {"Tab", Key::Tab},
    {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Left", Key::Left},
    {"Right", Key::Right},   {"Up", Key::Up},             {"Down", Key::Down},
    {"Home", Key::Home},     {"End", Key::End},           {"SelectAll", Key::SelectAll},
    {"Copy", Key::Copy},     {"Cut", Key::Cut},           {"Paste", Key::Paste},
};

std::string KeyNames() {
    // The map is walked in sorted order, so the list starts "Backspace, Copy, Cut" whatever the
    // order of the table.
    std::string out;
    for (const auto& [name, key] : Keys)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A drag longer than this is a typing slip, and would not fit a frame count.
constexpr double LongestDragSeconds = 3600;

bool IsBlank(char c) {
    // '\r' counts as blank because lines are cut at '\n' only; without it, a script with CRLF line
    // ends would carry a '\r' in its last word.
    return c == ' ' || c == '\t' || c == '\r';
}

// The result points into the memory of `s` and is valid only as long as that is. Text made of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Word {
    std::string text;
    // Kept because the quotes themselves are stripped: a quoted number stays part of an until
    // target, and a quoted command or key name is refused.
    bool quoted = false;
};

// Words split at blanks; a double-quoted word may hold blanks. False on an unclosed quote.
bool SplitWords(std::string_view s, std::vector<Word>& words) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (IsBlank(s[i])) {
            ++i;
            continue;
        }
        Word w;
        // A quote opens a quoted word only at the word's start: text:"Go to becomes the two words
        // text:"Go and to. The closing quote ends the word even without a blank after it, and
        // there is no escape for a quote inside.
        if (s[i] == '"') {
            const std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            w.text = std::string(s.substr(i + 1, close - i - 1));
            w.quoted = true;
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < s.size() && !IsBlank(s[i]))
                ++i;
            w.text = std::string(s.substr(start, i - start));
        }
        words.push_back(std::move(w));
    }
    return true;
}

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that does not fit, so ptr == end refuses "10s";
    // isfinite refuses "inf" and "nan", which from_chars accepts. `out` may already be changed
    // when this returns false.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A canvas point from two words; false when either is not a number or does not fit a float.
bool ParsePoint(const Word& x, const Word& y, engine::ui::Vec2& out) {
    // Both numbers are read as doubles and tested again as floats: 1e39 is a finite double but
    // beyond a float's range. `out` is written only when both pass.
    double a = 0, b = 0;
    if (!ParseNumber(x.text, a) || !ParseNumber(y.text, b) ||
        !std::isfinite(static_cast<float>(a)) || !std::isfinite(static_cast<float>(b)))
        return false;
    out = {static_cast<float>(a), static_cast<float>(b)};
    return true;
}

// Joins the half-open range [from, to) with single blanks, so a run of blanks between unquoted
// words shrinks to one. A caption with two blanks in a row has to be quoted.
std::string Join(const std::vector<Word>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i > from ? " " : "") + words[i].text;
    return out;
}

// Empty when the target is sound, else why not.
std::string CheckTarget(const std::string& target) {
    // Reached by a quoted empty word, as in: tap "".
    if (target.empty())
        return "an empty target";
    // rfind with position 0 tests just the prefix. The temporary from substr lives until the whole
    // condition is evaluated, so the view that Trim returns into it still holds.
    if (target.rfind("text:", 0) == 0 && Trim(target.substr(5)).empty())
        return "\"text:\" needs a caption";
    return {};
}

// Fills `step` from the words after the command; empty when they fit, else the fault.
std::string ParseArguments(DriveStep& step, const std::vector<Word>& args) {
    auto targetFrom = [&](std::size_t to) {
        // The target is stored before it is checked; that does no harm, because any fault makes
        // ParseDriveScript throw the steps away.
        step.targets.push_back(Join(args, 0, to));
        return CheckTarget(step.targets.back());
    };
    switch (step.command) {
    case Command::Tap:
    case Command::Expect:
        if (args.empty())
            return "needs a target";
        return targetFrom(args.size());
    case Command::Until: {
        if (args.empty())
            return "needs a target";
        std::size_t end = args.size();
        step.seconds = DefaultUntilSeconds;
        double seconds = 0;
        // A last word that is an unquoted number is the time limit: "until text:Day 3" waits up to
        // 3 s for "text:Day", while a quoted "text:Day 3" is all target. A lone word is always the
        // target, even when it is a number.
        if (args.size() > 1 && !args.back().quoted && ParseNumber(args.back().text, seconds)) {
            if (seconds < 0)
                return "cannot wait a negative time";
            step.seconds = seconds;
            --end;
        }
        return targetFrom(end);
    }
    case Command::Drag:
        // Exactly two words, since with unquoted blanks nothing would tell where the first target
        // ends and the second begins.
        if (args.size() != 2)
            return "needs two targets (put one with blanks in double quotes)";
        for (const auto& a : args) {
            step.targets.push_back(a.text);
            if (auto why = CheckTarget(a.text); !why.empty())
                return why;
        }
        return {};
    case Command::TapAt: {
        double x = 0, y = 0;
        if (args.size() != 2 || !ParseNumber(args[0].text, x) || !ParseNumber(args[1].text, y))
            return "needs two numbers X Y (canvas units, y up)";
        step.point = {static_cast<float>(x), static_cast<float>(y)};
        return {};
    }
    case Command::Wait:
    case Command::Idle:
        if (args.size() != 1 || !ParseNumber(args[0].text, step.seconds))
            return "needs a number of seconds";
        if (step.seconds < 0)
            return "cannot wait a negative time";
        return {};
    case Command::Shot:
        if (args.size() != 1 || args[0].text.empty())
            return "needs one file name (in double quotes when it holds blanks)";
        step.file = args[0].text;
        return {};
    case Command::Screen:
    case Command::Release:
        if (!args.empty())
            return "takes nothing after it";
        return {};
    case Command::Key: {
        const auto key = args.size() == 1 && !args[0].quoted ? Keys.find(args[0].text) : Keys.end();
        if (key == Keys.end())
            return "needs one key name (" + KeyNames() + ")";
        step.key = key->second;
        return {};
    }
    case Command::Type:
        return {}; // read from the line itself
    case Command::PressAt:
        if (args.size() != 2 || !ParsePoint(args[0], args[1], step.point))
            return "needs two numbers X Y (canvas units, y up)";
        return {};
    case Command::DragAt: {
        if ((args.size() != 4 && args.size() != 5) || !ParsePoint(args[0], args[1], step.point) ||
            !ParsePoint(args[2], args[3], step.to))
            return "needs four numbers X1 Y1 X2 Y2 (canvas units, y up) and may take SECONDS";
        step.frames = DefaultDragFrames;
        if (args.size() == 5) {
            if (!ParseNumber(args[4].text, step.seconds))
                return "needs a number of seconds last";
            if (step.seconds < 0)
                return "cannot move in a negative time";
            // Tested before the conversion to int below: 3600 s gives 216000 frames at 60 a
            // second, and 0.5 s gives 30. A time of 0 rounds to 0 frames and is raised to 1.
            if (step.seconds > LongestDragSeconds)
                return "cannot move for longer than an hour";
            // At least one move, so the pointer reaches the second point.
            step.frames = std::max(1, static_cast<int>(std::lround(step.seconds * 60)));
        }
        return {};
    }
    }
    return {};
}

std::string Seconds(double s) {
    std::ostringstream o;
    // Three significant digits, not three decimals: 1.23456 prints as "1.23 s" and 1234.5 as
    // "1.23e+03 s".
    o.precision(3);
    o << s << " s";
    return o.str();
}

// A line break in a caption would split the one line that each widget gets in the screen listing.
// Backslashes are not doubled.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

std::string Describe(const engine::ui::TestDriver::ScreenItem& item) {
    std::ostringstream o;
    // Gives path "text" [enabled, hittable] at (x, y) WxH, where the point is the centre of the
    // rectangle and not a corner. The text is left out when empty.
    o << item.path;
    if (!item.text.empty())
        o << " \"" << Escaped(item.text) << "\"";
    o << " [" << (item.enabled ? "enabled" : "disabled") << ", "
      << (item.hittable ? "hittable" : "not hittable") << "] at (" << item.rect.Center().x << ", "
      << item.rect.Center().y << ") " << item.rect.Width() << "x" << item.rect.Height();
    return o.str();
}

// How a shown widget reads in a step's line: its path and, when it matters, its state.
std::string State(engine::ui::TestDriver& driver, engine::ui::Widget& w) {
    // Parentheses appear only when something stands in the way of a tap, as in "path (disabled,
    // not hittable)"; an enabled and hittable widget reads as its bare path.
    std::string out = w.gameObject().Path();
    const bool enabled = engine::ui::TestDriver::Enabled(w);
    const bool hittable = driver.Hittable(w);
    if (!enabled || !hittable)
        out += std::string(" (") + (enabled ? "" : "disabled") + (!enabled && !hittable ? ", " : "") +
               (hittable ? "" : "not hittable") + ")";
    return out;
}

// Ready for a tap: shown and, when it is part of a button, that button is enabled and takes
// a touch at its centre (a caption may reach beyond its button).
bool Ready(engine::ui::TestDriver& driver, engine::ui::Widget& w) {
    // Starts at the widget's own object and climbs; the nearest object with a Button decides, and
    // buttons further up are not looked at. A button without a Widget is never ready, and a widget
    // with no button above it is ready by being shown.
    for (const engine::GameObject* o = &w.gameObject(); o; o = o->Parent())
        if (o->GetComponent<engine::ui::Button>()) {
            auto* button = o->GetComponent<engine::ui::Widget>();
            return engine::ui::TestDriver::Enabled(w) && button && driver.Hittable(*button);
        }
    return true;
}

// Moves a pressed pointer to `to` in `frames` frames; true when the press became a drag.
bool MoveAlong(engine::ui::TestDriver& driver, engine::ui::Vec2 from, engine::ui::Vec2 to,
               int frames) {
    // Each position is worked out from the start point, so rounding errors do not add up: with 10
    // frames the pointer is a tenth of the way at i = 1 and at the end at i = 10. `frames` must be
    // at least 1 for any move to happen, which the parser ensures.
    for (int i = 1; i <= frames && !driver.Stopped(); ++i)
        driver.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    // Read while the pointer is still down, so callers have to call this before they release.
    return driver.Ui().Input().Dragging();
}

// Runs one step; empty when it passed, else why not. `done` gets what it did.
std::string RunStep(const DriveStep& step, engine::ui::TestDriver& driver, std::ostream& out,
                    const ShotFunction& shot, const IdleFunction& idle, std::string& done) {
    auto& engine = driver.GetEngine();
    switch (step.command) {
    case Command::Tap: {
        const bool ok = driver.Tap(step.targets[0]);
        if (!ok)
            return driver.LastError();
        done = "tapped " + driver.LastHit();
        return {};
    }
    case Command::Drag: {
        auto* to = driver.FindTarget(step.targets[1]);
        // The path is taken before the drag, because the drop can change what is on the screen. A
        // target not found here gives an empty path; whether the step fails is up to Drag.
        const std::string toPath = to ? to->gameObject().Path() : "";
        if (!driver.Drag(step.targets[0], step.targets[1]))
            return driver.LastError();
        done = "dragged " + driver.LastHit() + " to " + toPath;
        return {};
    }
    case Command::TapAt:
        driver.TapAt(step.point);
        // A tap that hits nothing still passes; the printed line is the only sign of it. The same
        // holds for press-at and drag-at.
        done = driver.LastHit().empty() ? "on nothing" : "tapped " + driver.LastHit();
        return {};
    case Command::DragAt: {
        driver.Press(step.point);
        // Copied right after the press, so that it names what was pressed and not something a
        // later call hit.
        const std::string from = driver.LastHit();
        const bool dragging = MoveAlong(driver, step.point, step.to, step.frames);
        // Asked before the release: WidgetUnder leaves out the dragged object, and the input
        // system knows that object only while the drag lasts.
        const std::string onto = WidgetUnder(driver, step.to);
        driver.Release(step.to);
        done = (from.empty() ? std::string("from nothing") : "dragged " + from) +
               (dragging ? " onto " + (onto.empty() ? std::string("nothing") : onto)
                         : " (no drag began)");
        return {};
    }
    case Command::Key:
        driver.PressKey(step.key);
        // Skips "key" and one blank, so "key Escape" prints "pressed Escape". The source is
        // trimmed and the parser has found a name in it, so it is longer than 4 characters.
        done = "pressed " + step.source.substr(4);
        return {};
    case Command::Type: {
        // Read before typing, since the typed text may itself move the focus. Typing with nothing
        // focused passes and is only reported.
        const bool focused = driver.Ui().Input().Focused() != nullptr;
        driver.TypeText(step.text);
        done = focused ? "typed into the focused field" : "typed with nothing focused";
        return {};
    }
    case Command::PressAt:
        driver.Press(step.point);
        done = driver.LastHit().empty() ? "on nothing" : "pressed " + driver.LastHit();
        return {};
    case Command::Release: {
        auto& input = driver.Ui().Input();
        if (!input.PointerDown())
            return "nothing is pressed";
        // The pointer stays where the last press or move left it, so the release happens there and
        // not at a point from the script.
        const engine::ui::Vec2 at = input.PointerPosition();
        const std::string onto = WidgetUnder(driver, at);
        driver.Release(at);
        done = "released over " + (onto.empty() ? std::string("nothing") : onto);
        return {};
    }
    case Command::Wait:
        driver.RunSeconds(step.seconds);
        done = "waited " + Seconds(step.seconds);
        return {};
    case Command::Idle:
        if (!idle)
            driver.RunSeconds(step.seconds);
        else if (!idle(step.seconds))
            return "the frames stopped";
        done = "idled " + Seconds(step.seconds);
        return {};
    case Command::Until: {
        const double start = engine.time().Seconds();
        const std::string& target = step.targets[0];
        const bool ok = driver.RunUntilSeconds(
            [&] {
                // The target is looked up anew at every check and no widget pointer is kept,
                // because widgets can come and go between frames.
                auto* w = driver.FindTarget(target);
                return w && Ready(driver, *w);
            },
            step.seconds);
        if (!ok) {
            // Asked first, so that a closed window is not reported as a timeout. After that the
            // reason tells a target that was shown but not ready ("still ... after 10 s") from one
            // that was not there at all.
            if (driver.Stopped())
                return "the frames stopped";
            auto* w = driver.FindTarget(target);
            return w ? "still " + State(driver, *w) + " after " + Seconds(step.seconds)
                     : "not shown after " + Seconds(step.seconds);
        }
        done = "shown after " + Seconds(engine.time().Seconds() - start) + ": " +
               State(driver, *driver.FindTarget(target));
        return {};
    }
    case Command::Expect: {
        // Being shown is enough: a disabled button passes, and State puts "(disabled)" into the
        // printed line.
        auto* w = driver.FindTarget(step.targets[0]);
        if (!w)
            return "not shown";
        done = "shown: " + State(driver, *w);
        return {};
    }
    case Command::Shot:
        // An empty `shot` counts as a failure; calling an empty std::function would throw.
        if (!shot || !shot(step.file))
            return "could not write " + step.file.string();
        done = "wrote " + step.file.string();
        return {};
    case Command::Screen: {
        const auto items = driver.Screen();
        done = std::to_string(items.size()) + " shown widgets";
        // The heading has to come before the widget lines, so this step prints it itself and then
        // clears `done`, which keeps RunDriveScript from printing a second line.
        out << step.line << ": " << step.source << " -> " << done << "\n";
        for (const auto& item : items)
            out << "  " << Describe(item) << "\n";
        done.clear();
        return {};
    }
    }
    return {};
}

} // namespace

// The path of what a release at `point` lands on: the topmost widget there that is not the
// one being dragged (it follows the finger) nor part of it; empty over nothing.
std::string WidgetUnder(engine::ui::TestDriver& driver, engine::ui::Vec2 point) {
    // Layout runs before the hit test so that the answer fits where the widgets are now.
    driver.Ui().Layout();
    auto& input = driver.Ui().Input();
    const engine::GameObject* dragged = input.DraggedObject();
    for (auto* w : input.HitTestAll(point)) {
        bool part = false;
        // Climbs from the widget to see whether it is the dragged object or sits below it. With
        // nothing dragged the loop ends at once and the first widget hit is the answer.
        for (const engine::GameObject* o = &w->gameObject(); o && dragged && !part; o = o->Parent())
            part = o == dragged;
        if (!part)
            return w->gameObject().Path();
    }
    return {};
}

DriveScript ParseDriveScript(std::string_view text) {
    DriveScript script;
    int number = 0;
    // <= lets the loop take a last line without a line break. For "tap a\nwait 1" (12 characters)
    // `start` goes 0, 6, 13 and the loop ends. Empty text gives one blank line, which is skipped.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that the number matches the one
        // an editor shows.
        ++number;
        // '#' starts a comment only at the front of a line: in "tap A # note" the target is "A #
        // note".
        if (line.empty() || line.front() == '#')
            continue;
        auto fail = [&](const std::string& why) {
            // Dropping the steps read so far means that a faulty script never runs in part.
            script.steps.clear();
            script.errorLine = number;
            script.error = "line " + std::to_string(number) + ": " + why;
            return script;
        };
        // Typed text is taken as written: quotes and blanks inside it are part of it.
        if (line.rfind("type", 0) == 0 && (line.size() == 4 || IsBlank(line[4]))) {
            DriveStep step;
            step.command = Command::Type;
            step.line = number;
            step.source = std::string(line);
            // Blanks before and after the text are lost, those inside it stay.
            step.text = std::string(Trim(line.substr(4)));
            if (step.text.empty())
                return fail("type needs text to type: " + std::string(line));
            script.steps.push_back(std::move(step));
            continue;
        }
        std::vector<Word> words;
        if (!SplitWords(line, words))
            return fail("a double quote is not closed: " + std::string(line));
        // words[0] exists, because a trimmed line that is not empty holds at least one word.
        const auto command = Commands.find(words[0].text);
        if (words[0].quoted || command == Commands.end())
            return fail("unknown command \"" + words[0].text +
                        "\" (tap, drag, tap-at, drag-at, press-at, release, key, type, wait, idle, "
                        "until, expect, shot, screen)");
        DriveStep step;
        step.command = command->second;
        step.line = number;
        step.source = std::string(line);
        // ParseArguments expects the arguments from index 0. `command` points into the table and
        // not into `words`, so it can still be used in the message below.
        words.erase(words.begin());
        if (auto why = ParseArguments(step, words); !why.empty())
            return fail(command->first + " " + why + ": " + std::string(line));
        script.steps.push_back(std::move(step));
    }
    return script;
}

DriveScript ReadDriveScript(const std::filesystem::path& file) {
    engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Any);
    if (!read) {
        DriveScript script;
        // The reader's own message is preferred; errorLine keeps its 0.
        script.error = read.error.empty() ? "cannot read " + file.string() : read.error;
        return script;
    }
    return ParseDriveScript(read.bytes);
}

int RunDriveScript(const DriveScript& script, engine::ui::TestDriver& driver, std::ostream& out,
                   const ShotFunction& shot, const IdleFunction& idle) {
    for (const DriveStep& step : script.steps) {
        std::string done;
        const std::string why = RunStep(step, driver, out, shot, idle, done);
        // A step such as wait or tap-at reports success even when the window closed during it, so
        // the driver is asked after each step. A step's own reason goes first.
        if (why.empty() && driver.Stopped()) {
            out << step.line << ": " << step.source << " -> FAILED: the frames stopped\n";
            return 1;
        }
        if (!why.empty()) {
            out << step.line << ": " << step.source << " -> FAILED: " << why << "\n";
            return 1;
        }
        if (!done.empty())
            out << step.line << ": " << step.source << " -> " << done << "\n";
    }
    // A script without steps passes. One with a parse error has no steps either, so the caller
    // must look at `error` before running it.
    out << "passed: " << script.steps.size() << " steps\n";
    return 0;
}

} // namespace weekwise::app
