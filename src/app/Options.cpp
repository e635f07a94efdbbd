/*
 * Turns the command line into an Options value and holds the text for --help. ParseOptions reads
 * the arguments from left to right, taking values for the options that need them, and then checks
 * which options may go together. Nothing is printed here and no exit is taken: the first fault
 * ends up as a message in `error`, and the other fields may then be filled only in part, so a
 * caller has to look at `error` before using them.
 */
#include "app/Options.h"

#include "game/world/Locations.h"

#include <charconv>

namespace weekwise::app {

namespace {
// True only when the whole text is a number that fits T. An unsigned T refuses a minus sign, and a
// value too large for T fails instead of wrapping round. "12x" returns false but leaves 12 in
// `out`, so the result must be checked before `out` is used.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
std::string PlaceNames() {
    std::string names;
    // Relies on the places being numbered from 0 to LocationCount - 1 without gaps, as each index
    // is cast straight to the enum.
    for (int i = 0; i < world::LocationCount; ++i)
        names += (i ? ", " : "") + std::string(world::ToString(static_cast<world::Locations>(i)));
    return names;
}
} // namespace

// When an option is repeated the last one wins: "--seed 1 --seed 2" leaves 2. Flags can be set but
// not taken back.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            // The word after the option is taken whatever it looks like: "--scene --mute" asks for
            // a scene named "--mute" and does not mute.
            if (i + 1 >= args.size()) {
                o.error = a + " needs " + what;
                return nullptr;
            }
            // Moving `i` on keeps the loop from reading the value as an option of its own. The
            // pointer goes into `args`, so it stays valid while the options are read.
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help and --version, so a bad option later in the line still
            // sets `error` beside the flag.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const auto* v = value("a number of frames");
            int n = 0;
            // Parsed into a local, so o.frames changes only for a good value. 0 is accepted; "-1"
            // and "1.5" are refused.
            if (v && (!ParseNumber(*v, n) || n < 0))
                o.error = "--frames needs a number of frames, not " + *v;
            if (v && o.error.empty())
                o.frames = n;
        } else if (a == "--seed") {
            const auto* v = value("a number");
            std::uint64_t n = 0;
            // The full unsigned 64-bit range is allowed, so "-1" is refused and does not turn into
            // a huge seed.
            if (v && !ParseNumber(*v, n))
                o.error = "--seed needs a whole number, not " + *v;
            if (v && o.error.empty())
                o.seed = n;
        } else if (a == "--data-dir") {
            // An empty name would quietly mean the default folder.
            if (const auto* v = value("a folder"); v && v->empty())
                o.error = "--data-dir needs a folder, not an empty name";
            else if (v)
                o.dataDir = *v;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--scene") {
            // Any name is accepted here; it is not compared with a list of scenes.
            if (const auto* v = value("a scene name"))
                o.scene = *v;
        } else if (a == "--screenshot") {
            if (const auto* v = value("a file name"))
                o.screenshot = *v;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--gl") {
            o.gl = true;
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--font") {
            if (const auto* v = value("a font family"))
                o.font = *v;
        } else if (a == "--drive") {
            if (const auto* v = value("a drive script"))
                o.drive = *v;
        } else if (a == "--place") {
            if (const auto* v = value("a place")) {
                o.place = *v;
                // The name is kept as typed, and ParseLocation serves only as the check. The
                // message lists the valid names, so a typing slip can be put right without the
                // help text.
                if (!world::ParseLocation(*v))
                    o.error = "--place needs a place (" + PlaceNames() + "), not " + *v;
            }
        } else if (a == "--location") {
            if (const auto* v = value("a position LAT,LON")) {
                // Latitude and longitude come as one argument. A text that cannot be read leaves
                // o.location empty, which is the test on the next line.
                o.location = engine::device::ParsePosition(*v);
                if (!o.location)
                    o.error = "--location needs LAT,LON in degrees (40.44,-79.99), not " + *v;
            }
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--hits") {
            if (const auto* v = value("a file name"))
                o.hits = *v;
        } else if (a == "--record") {
            if (const auto* v = value("a file name"))
                o.record = *v;
        } else if (a == "--replay") {
            if (const auto* v = value("a recorded run"))
                o.replay = *v;
        } else if (a == "--inspect-save") {
            if (const auto* v = value("a save file"))
                o.inspectSave = *v;
        } else if (a == "--storm") {
            const auto* seed = value("a seed and a number of inputs");
            // The second value is asked for only when the first was there; otherwise its message
            // would replace the one about the missing seed. "--storm 7 500" takes 7 as the seed
            // and 500 as the count.
            const auto* count = seed ? value("a number of inputs after its seed") : nullptr;
            std::uint64_t n = 0;
            // The seed is judged before the count, and o.storm is set only when both are good, so
            // the checks below can take it as the sign that a storm was asked for.
            if (seed && !ParseNumber(*seed, n))
                o.error = "--storm needs a whole number as its seed, not " + *seed;
            else if (count && (!ParseNumber(*count, o.stormCount) || o.stormCount < 1))
                o.error = "--storm needs a number of inputs of 1 or more, not " + *count;
            else if (count)
                o.storm = n;
        } else {
            // Names are compared whole, so "--seed=5" ends up here, and so does any word that is
            // not the value of an option.
            o.error = "unknown option " + a + " (see --help)";
        }
        // Stopping at once keeps the first message from being overwritten. It also means that
        // `error` is empty at the start of each turn, which the --frames and --seed branches rely
        // on.
        if (!o.error.empty())
            break;
    }
    // The combinations are checked after the loop, so the order on the command line does not
    // matter: "--autoplay --headless" and the reverse both pass. Each check first asks for an
    // empty `error`, so only the first conflict is reported.
    if (o.error.empty() && o.gl && o.software)
        o.error = "--gl and --software exclude each other";
    if (o.error.empty() && o.autoplay && !o.headless)
        o.error = "--autoplay runs with --headless";
    // An empty string stands for an option that was not given. As --autoplay itself needs
    // --headless, --hits needs it too.
    if (o.error.empty() && !o.hits.empty() && !o.autoplay)
        o.error = "--hits counts an --autoplay run";
    if (o.error.empty() && !o.record.empty() && !o.replay.empty())
        o.error = "--record and --replay exclude each other";
    if (o.error.empty() && o.storm && !o.headless)
        o.error = "--storm runs with --headless";
    // The storm, the bot and a replay each supply the input of the run, so a storm cannot share it
    // with either of the others. --record is not excluded, as it only saves the input.
    if (o.error.empty() && o.storm && (o.autoplay || !o.replay.empty()))
        o.error = "--storm excludes --autoplay and --replay";
    if (o.error.empty() && o.storm && o.gallery)
        o.error = "--storm storms the game, not the gallery";
    if (o.error.empty() && !o.record.empty() && !o.headless)
        o.error = "--record runs with --headless (its frames are fixed steps)";
    return o;
}

// Written by hand and not built from the branches above, so a new or changed option has to be
// entered here as well. The adjacent literals join into one string, and each line needs its own
// \n.
std::string HelpText() {
    return "Usage: weekwise [options]\n"
           "\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "  --data-dir DIR     keep saves, settings and the log in DIR\n"
           "                     (default $XDG_DATA_HOME/weekwise or ~/.local/share/weekwise)\n"
           "  --seed N           seed the game's chance, to repeat a run exactly\n"
           "  --headless         run without a window, in fixed steps of 1/60 s\n"
           "  --frames N         run N frames, then exit (fixed steps with --headless)\n"
           "  --screenshot FILE  write the last frame drawn as a PNG picture\n"
           "  --gallery          open the widget gallery\n"
           "  --scene NAME       open that scene first (WorkShift: one work shift after another)\n"
           "  --fullscreen       start in full screen (F11 switches)\n"
           "  --software         draw the window in software (default without a GPU)\n"
           "  --gl               draw the window with GL (default with a GPU)\n"
           "  --mute             play no sound\n"
           "  --dev              live content: edits under the content folder (and F5) are\n"
           "                     checked and, when clean, taken while the game runs\n"
           "  --font FAMILY      font for all text (default: the setting \"Font\", else DejaVu "
           "Sans)\n"
           "  --place NAME       start a new week in the place NAME (Bedroom, Kitchen, ...)\n"
           "  --location LAT,LON the device's position, for local sponsored content (asked\n"
           "                     for with the player's permission; default: the setting\n"
           "                     \"Location\", else location off)\n"
           "  --drive FILE       play the drive script FILE (taps, drags, waits, checks,\n"
           "                     screenshots; see README), then exit: 0 when every line\n"
           "                     passed, 1 when one failed, 2 when the script is malformed\n"
           "  --autoplay         (with --headless) a bot plays a new week through taps and\n"
           "                     prints a transcript; 0 at the feedback, 1 when stuck\n"
           "  --hits FILE        (with --autoplay) write how often each record was reached\n"
           "  --storm SEED COUNT (with --headless) send COUNT random taps, drags, holds, waits\n"
           "                     and keys, seeded by SEED, printing each; 0 when the game\n"
           "                     survived, 1 when it crashed, logged an error or wedged;\n"
           "                     after --drive FILE when one is given\n"
           "  --record FILE      save the seed, the start and every input, for --replay\n"
           "  --replay FILE      play a recorded run back (refused for another content set)\n"
           "                     --autoplay, --record and --replay never use your data\n"
           "                     folder: without --data-dir they keep theirs in a new one\n"
           "                     under $TMPDIR, named on standard error\n"
           "  --inspect-save FILE  show whether a save file is valid and its whole contents;\n"
           "                     the file is never changed\n";
}

} // namespace weekwise::app
