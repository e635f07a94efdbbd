#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::lint {

// Exit codes shared by every subcommand.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFindings = 1; // the checked input has faults
inline constexpr int ExitUsage = 2;    // the command line is wrong
inline constexpr int ExitFailure = 3;  // evaluation raised a failure

// A subcommand gets the arguments after its name and writes results to `out`, problems with
// the command line to `err`; it answers the exit code.
using CommandFunction = int (*)(std::span<const std::string> args, std::ostream& out,
                                std::ostream& err);

struct Command {
    std::string_view name;
    std::string_view summary;
    CommandFunction run;
};

// eval: one expression against a world set up from the command line (EvalCommand.cpp).
int RunEval(std::span<const std::string> args, std::ostream& out, std::ostream& err);
extern const std::string_view EvalUsage;

// check: every record and expression of a content folder (Check.cpp).
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err);
extern const std::string_view CheckUsage;

// True, with a line on `err` for each, when the folder holds a link that leads out of it
// (Links.cpp): a file outside would be checked as content but never shipped with it.
bool RefuseLinksOut(const std::filesystem::path& folder, std::string_view command,
                    std::ostream& err);

// hits: the records that the hit counts of autoplay runs never reached (Hits.cpp).
int RunHits(std::span<const std::string> args, std::ostream& out, std::ostream& err);
extern const std::string_view HitsUsage;

// Adds up the hit counts of autoplay runs' --hits files; false, with the reason on `err`, when a
// file is no hit-count file (Hits.cpp).
bool ReadHitCounts(const std::vector<std::filesystem::path>& files, std::string_view command,
                   std::map<std::string, long>& hits, std::ostream& err);
// Whether runs reach records of this kind themselves (actions, dialogs, calls, messages, events)
// rather than through another record.
bool ReachedByRuns(std::string_view kind);

// map: the content set as a graph, laid out by Graphviz, to SVG or HTML (Map.cpp).
int RunMap(std::span<const std::string> args, std::ostream& out, std::ostream& err);
extern const std::string_view MapUsage;

} // namespace weekwise::lint
