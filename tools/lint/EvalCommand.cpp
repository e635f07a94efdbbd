// weekwise-lint eval EXPR --as TYPE [--state NAME=VALUE ...] [--now DAY,H:MM:AM|PM]
//     [--place PLACE] [--car PLACE] [--stat TYPE=N ...] [--trigger NAME ...] [--seed N] [--dump]
//
// An author's playground: the expression is evaluated exactly as the game evaluates it, in a
// fresh world (a new game's Sunday 1:00 PM in the Bedroom) changed only by the options.

#include "Commands.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/expr/ActiveTriggers.h"
#include "game/expr/Expression.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace weekwise::lint {

// RunEval prints this after the message of a UsageError, so a message has to name just the one
// fault. The kinds shown for --as are also spelled out in ParseOptions and Evaluate; a new kind
// has to be added in all three.
const std::string_view EvalUsage =
    "usage: weekwise-lint eval EXPR --as text|bool|int|span|time|money|set\n"
    "           [--state NAME=VALUE ...] [--now DAY,H:MM:AM|PM] [--place PLACE] [--car PLACE]\n"
    "           [--stat TYPE=N ...] [--trigger NAME ...] [--seed N] [--dump]\n"
    "  a state VALUE is true, false, a whole number, a time such as 8:30:AM, or a travel mode\n"
    "  such as Bus. Prints one line: \"text: ...\", \"none\", \"bool: true\", \"int: 12\",\n"
    "  \"span: 90\" (minutes), \"time: 480\" (minute of the week), \"money: 5\", or\n"
    "  \"failure: ...\" with exit code 3. --as set runs the text as a setter and lists the\n"
    "  states it changed; --dump prints the parsed tree first.\n";

namespace {

using world::StateValue;
using world::TheWorld;

// The parsed command line. An optional without a value or an empty list leaves that part of the
// fresh world as it is.
struct Options {
    std::string text;
    std::string as = "text";
    std::vector<std::pair<std::string, StateValue>> states;
    std::optional<std::int32_t> now; // minute of the week
    std::optional<world::Locations> place;
    std::optional<world::Locations> car;
    std::vector<std::pair<world::StatType, std::int32_t>> stats;
    std::vector<std::string> triggers;
    std::uint64_t seed = 1;
    bool dump = false;
};

// Thrown by ParseOptions and its helpers. RunEval catches it around ParseOptions alone, so code
// that runs later must not throw it.
struct UsageError {
    std::string message;
};

// Takes the number only if it fills the whole text: "12x" stops at the x and is refused, and so
// are an empty text and a value too large for T.
template <class T> std::optional<T> ParseNumber(std::string_view s) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// "8:30:AM" or "12:00:pm": a minute of the day.
std::optional<std::int32_t> ParseClock(std::string_view s) {
    const auto first = s.find(':');
    // When no first colon was found, npos is passed on unchanged; npos + 1 would wrap to 0 and
    // start the search again from the front.
    const auto second = s.find(':', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
        return std::nullopt;
    const auto hour = ParseNumber<std::int32_t>(s.substr(0, first));
    const auto minute = ParseNumber<std::int32_t>(s.substr(first + 1, second - first - 1));
    const std::string_view half = s.substr(second + 1);
    const bool am = half == "AM" || half == "am";
    const bool pm = half == "PM" || half == "pm";
    // The distance of 3 between the colons forces two characters for the minutes, so "8:5:AM" is
    // refused. "8:-5:AM" passes that test but fails the range check.
    if (!hour || !minute || *hour < 1 || *hour > 12 || *minute < 0 || *minute > 59 ||
        second - first != 3 || (!am && !pm))
        return std::nullopt;
    // The remainder turns hour 12 into 0, so 12:00:AM is 0 and 12:00:PM is 720. 8:30:AM gives 8 *
    // 60 + 30 = 510.
    return (*hour % 12) * 60 + *minute + (pm ? 720 : 0);
}

// Picks the type of a state from the look of its text, trying one form after another. "8" becomes
// a number; "8:30:AM" fails as a number at the first colon and goes on to the clock. Text that
// fits no form is an error and is not stored as a string.
StateValue ParseStateValue(std::string_view value) {
    if (value == "true" || value == "True")
        return true;
    if (value == "false" || value == "False")
        return false;
    if (auto number = ParseNumber<std::int32_t>(value))
        return *number;
    if (auto minute = ParseClock(value))
        return world::ClockTime(*minute);
    if (auto travel = world::ParseTravelType(value))
        return *travel;
    throw UsageError{"not a state value: \"" + std::string(value) +
                     "\" (true, false, a whole number, a time such as 8:30:AM, or Drive, Bus, "
                     "Bike, Walk, Any)"};
}

// Splits at the first equals sign, so "A=B=C" gives "A" and "B=C". An empty name is refused here,
// while an empty value is left for the caller to judge.
std::pair<std::string, std::string> SplitAssignment(std::string_view option, std::string_view arg) {
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw UsageError{std::string(option) + " needs NAME=VALUE, found \"" + std::string(arg) +
                         "\""};
    return {std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1))};
}

world::Locations ParsePlace(std::string_view name) {
    if (auto place = world::ParseLocation(name))
        return *place;
    // The message lists the accepted names. The loop casts 0 to LocationCount - 1 to places, so it
    // relies on the enumerators being numbered without gaps from zero.
    std::string known;
    for (int i = 0; i < world::LocationCount; ++i)
        known.append(i ? ", " : "").append(world::ToString(static_cast<world::Locations>(i)));
    throw UsageError{"not a place: \"" + std::string(name) + "\" (" + known + ")"};
}

// Day names must match ToString exactly, capitals included. A day of index d adds d * 1440
// minutes, so index 1 with 8:30:AM gives 1440 + 510 = 1950.
std::int32_t ParseNow(std::string_view arg) {
    const auto comma = arg.find(',');
    if (comma != std::string_view::npos) {
        const std::string_view day = arg.substr(0, comma);
        for (int d = 0; d < 7; ++d) {
            if (world::ToString(static_cast<world::DayEnum>(d)) != day)
                continue;
            // A bad clock does not throw here: the remaining days fail to match and the loop ends
            // at the error below.
            if (auto minute = ParseClock(arg.substr(comma + 1)))
                return d * 1440 + *minute;
        }
    }
    throw UsageError{"--now needs DAY,H:MM:AM|PM such as Mon,8:30:AM, found \"" + std::string(arg) +
                     "\""};
}

// Options and the expression may come in any order. A repeated --as, --now, --place, --car or
// --seed replaces the earlier one, while --state, --stat and --trigger add up.
Options ParseOptions(std::span<const std::string> args) {
    Options options;
    bool haveText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves the loop index past it, so the loop does not read it
        // again as an option. It is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--as") {
            options.as = value();
            // Checked here because Evaluate treats whatever it does not recognise as "set".
            static constexpr std::string_view kinds[] = {"text", "bool",  "int", "span",
                                                         "time", "money", "set"};
            if (std::find(std::begin(kinds), std::end(kinds), options.as) == std::end(kinds))
                throw UsageError{"--as needs text, bool, int, span, time, money or set"};
        } else if (arg == "--state") {
            auto [name, text] = SplitAssignment(arg, value());
            options.states.emplace_back(std::move(name), ParseStateValue(text));
        } else if (arg == "--now") {
            options.now = ParseNow(value());
        } else if (arg == "--place") {
            options.place = ParsePlace(value());
        } else if (arg == "--car") {
            options.car = ParsePlace(value());
        } else if (arg == "--stat") {
            auto [name, text] = SplitAssignment(arg, value());
            const auto type = world::ParseStatType(name);
            const auto number = ParseNumber<std::int32_t>(text);
            if (!type || !number)
                throw UsageError{"--stat needs TYPE=N with TYPE one of Employability, "
                                 "Appearance, Punctuality, Social, Comfort, Health"};
            options.stats.emplace_back(*type, *number);
        } else if (arg == "--trigger") {
            options.triggers.push_back(value());
        } else if (arg == "--seed") {
            const auto seed = ParseNumber<std::uint64_t>(value());
            if (!seed)
                throw UsageError{"--seed needs a whole number"};
            options.seed = *seed;
        } else if (arg == "--dump") {
            options.dump = true;
        } else if (arg.starts_with("--")) {
            // This comes before the expression branch, so an expression that itself begins with
            // two dashes is taken for an option.
            throw UsageError{"unknown option " + arg};
        } else if (!haveText) {
            // A flag of its own marks that the expression was given, because an empty expression
            // is valid and evaluates to "none".
            options.text = arg;
            haveText = true;
        } else {
            throw UsageError{"one expression only; quote it if it has blanks"};
        }
    }
    if (!haveText)
        throw UsageError{"no expression given"};
    return options;
}

// A context of its own in a temporary data folder, removed again at the end.
class PlaygroundContext {
public:
    explicit PlaygroundContext(std::uint64_t seed) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "weekwise-lint-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the finished name is read
        // back from the same variable. The member is set only on success, and the destructor
        // removes nothing when it is empty.
        if (::mkdtemp(folder.data()))
            folder_ = folder;
        ContextOptions options;
        options.dataFolder = folder_;
        options.seed = seed;
        options.logToFile = false;
        context_ = std::make_unique<GameContext>(options);
    }
    ~PlaygroundContext() {
        // The context goes first, so that it no longer uses the folder when the folder is removed.
        // Errors of the removal are dropped, since a destructor must not throw.
        context_.reset();
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<GameContext> context_;
};

// Needs a live PlaygroundContext, which RunEval makes beforehand. The world is initialized first,
// so that the options are laid over the new game and are not wiped out by it.
void SetUpWorld(const Options& options) {
    TheWorld::initialize();
    if (options.now)
        TheWorld::SetNow(world::ClockTime(*options.now));
    if (options.place)
        TheWorld::SetLocation(*options.place);
    if (options.car)
        TheWorld::SetCarLocation(*options.car);
    for (const auto& [name, value] : options.states)
        TheWorld::SetState(name, value);
    for (const auto& [type, value] : options.stats)
        world::ThePlayer::SetStat(type, value);
    // The hook stays installed after this function returns, so it holds its own copy of the names
    // and does not refer to the options.
    const std::vector<std::string> triggers = options.triggers;
    expr::ActiveTriggers::Hooks().GetAllAvailableTriggers = [triggers] { return triggers; };
}

// to_chars writes the shortest digits that read back as the same float, so 12 shows as "12" where
// to_string would give "12.000000".
std::string ShowMoney(float amount) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, amount);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(amount);
}

// The first pass, over the present states, finds new and changed ones; a removed state is missing
// there, so a second pass over the old states looks for it.
void ShowChanges(const world::StateMap& before, std::ostream& out) {
    const world::StateMap& after = TheWorld::States();
    for (const auto& [name, value] : after) {
        const auto old = before.find(name);
        if (old == before.end())
            out << name << " = " << world::ToText(value) << " (new)\n";
        else if (!(old->second == value))
            out << name << " = " << world::ToText(value) << " (was " << world::ToText(old->second)
                << ")\n";
    }
    for (const auto& [name, value] : before)
        if (!after.contains(name))
            out << name << " removed\n";
}

// The result line; nothing is printed before evaluation has finished, so that a failure leaves
// only its own line.
std::string Evaluate(const Options& options, const expr::Expression& e) {
    const std::string& as = options.as;
    if (as == "text") {
        const expr::Text text = e.GetText();
        return text ? "text: " + *text + "\n" : "none\n";
    }
    if (as == "bool")
        return std::string("bool: ") + (e.GetBool() ? "true" : "false") + "\n";
    if (as == "int")
        return "int: " + std::to_string(e.GetInt()) + "\n";
    if (as == "span")
        return "span: " + std::to_string(e.GetSpan().TotalMinutes()) + "\n";
    if (as == "time")
        return "time: " + std::to_string(e.GetTime().GetTotalMinutes()) + "\n";
    if (as == "money")
        return "money: " + ShowMoney(e.GetMoney().TotalTransaction()) + "\n";
    // ParseOptions lets through no other kind, so this is "set". The states are copied, since a
    // reference would follow the setter's changes and show no difference.
    const world::StateMap before = TheWorld::States();
    const bool set = e.SetValueFlag();
    std::ostringstream lines;
    lines << "set: " << (set ? "true" : "false") << "\n";
    ShowChanges(before, lines);
    return lines.str();
}

} // namespace

// The steps depend on each other: options, context, world, expression, evaluation. Only an
// EvaluationError raised in the last step turns into exit code 3, and its text goes to the result
// stream.
int RunEval(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& usage) {
        err << "weekwise-lint eval: " << usage.message << "\n" << EvalUsage;
        return ExitUsage;
    }
    // Declared before the expression, so it is destroyed after it, on the failure path too.
    PlaygroundContext context(options.seed);
    SetUpWorld(options);
    const expr::Expression e(options.text);
    // Printed before evaluation starts, so the tree is still shown when the evaluation fails.
    if (options.dump)
        out << e.Test();
    try {
        out << Evaluate(options, e);
    } catch (const expr::EvaluationError& failure) {
        out << "failure: " << failure.what() << "\n";
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace weekwise::lint
