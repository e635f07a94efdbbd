// weekwise-lint: checks for content authors. Each subcommand lives in its own file; add one by
// declaring it in Commands.h and listing it below.

#include "Commands.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace weekwise::lint;

constexpr std::array<Command, 4> Commands{{
    {"eval", "evaluate one expression against a world set up on the command line", RunEval},
    {"check", "check a content folder: records, references and every expression", RunCheck},
    {"hits", "the records that autoplay runs (their --hits files) never reached", RunHits},
    {"map", "draw a content folder as a graph (SVG, or HTML with pan, zoom and search)", RunMap},
}};

void PrintUsage(std::ostream& out) {
    out << "usage: weekwise-lint <command> [arguments]\n\ncommands:\n";
    for (const Command& command : Commands)
        out << "  " << command.name << "  " << command.summary << "\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(args.empty() ? std::cerr : std::cout);
        return args.empty() ? ExitUsage : ExitOk;
    }
    for (const Command& command : Commands)
        if (args[0] == command.name)
            return command.run(std::span(args).subspan(1), std::cout, std::cerr);
    if (args[0] == "--hits")
        return RunHits(std::span(args).subspan(1), std::cout, std::cerr);
    // A bare folder (or options and a folder) is checked.
    if (args[0] == "--json" || args[0] == "--part" || std::filesystem::is_directory(args[0]))
        return RunCheck(args, std::cout, std::cerr);
    std::cerr << "weekwise-lint: unknown command \"" << args[0] << "\"\n";
    PrintUsage(std::cerr);
    return ExitUsage;
}
