// check: the content checker as content authors and CI run it.

#include "Commands.h"
#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/context/GameContext.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>
#include <unistd.h>

#ifndef WEEKWISE_SOURCE_ASSETS
// Parses the options of the check command, refuses a folder whose links lead out of it, runs the
// content check on the folder and prints the report as text or as JSON. The check runs inside a
// game context that exists only for that step, and the report is kept outside its scope, so the
// context and its temporary folder are gone before anything is printed. Only errors turn the exit
// code of a finished check to 1.
#define WEEKWISE_SOURCE_ASSETS "assets"
#endif

namespace weekwise::lint {

namespace {

using content::CheckReport;
using content::Severity;

void PrintText(const CheckReport& report, std::ostream& out) {
    for (const auto& d : report.diagnostics)
        out << d.ToString() << "\n";
    out << report.Errors() << " error(s), " << report.Warnings() << " warning(s); " << report.files
        << " files, " << report.records << " records, " << report.expressions
        << " expressions checked\n";
}

// The diagnostics array is put in place before the loop, so a report without findings prints an
// empty list and not a missing key. Every severity other than Error is written as "warning".
void PrintJson(const CheckReport& report, std::ostream& stream) {
    nlohmann::json out = {{"files", report.files},
                          {"records", report.records},
                          {"expressions", report.expressions},
                          {"errors", report.Errors()},
                          {"warnings", report.Warnings()},
                          {"diagnostics", nlohmann::json::array()}};
    for (const auto& d : report.diagnostics)
        out["diagnostics"].push_back(
            {{"code", d.code},
             {"severity", d.severity == Severity::Error ? "error" : "warning"},
             {"file", d.file},
             {"line", d.line},
             {"column", d.column},
             {"record", d.record},
             {"field", d.field},
             {"message", d.message}});
    stream << out.dump(2) << "\n";
}

// The checker needs a game context (the parser logs through it); this one lives in a temporary
// folder that is removed afterwards and writes no log file.
class LintContext {
public:
    LintContext() {
        // The process id keeps two checks that run at the same time in separate folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("weekwise-lint-" + std::to_string(::getpid()));
        ContextOptions options;
        options.dataFolder = folder_;
        options.assetRoot = WEEKWISE_SOURCE_ASSETS;
        options.logToFile = false;
        context_ = std::make_unique<GameContext>(options);
    }
    ~LintContext() {
        // The context was given this folder for its data, so it goes first. The removal takes an
        // error code because an exception leaving a destructor would end the program.
        context_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<GameContext> context_;
};

} // namespace

const std::string_view CheckUsage =
    "usage: weekwise-lint check [--json] [--part] [FOLDER]\n"
    "       weekwise-lint [--json] [--part] FOLDER\n"
    "  --part  the folder is a part of a set: the records the game loads by path are not\n"
    "          required\n";

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    bool json = false;
    content::CheckOptions check;
    check.requireGameRecords = true;
    // Used when no folder is given. Where the macro is the fallback "assets", the path is relative
    // to the working directory.
    std::filesystem::path folder = std::filesystem::path(WEEKWISE_SOURCE_ASSETS) / "content";
    bool folderGiven = false;
    for (const auto& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--part") {
            check.requireGameRecords = false;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "weekwise-lint check: unknown option " << arg << "\n" << CheckUsage;
            return ExitUsage;
        } else if (!folderGiven) {
            folder = arg;
            folderGiven = true;
        } else {
            err << CheckUsage;
            return ExitUsage;
        }
    }
    if (RefuseLinksOut(folder, "check", err))
        return ExitFindings;
    // Syntax errors are reported as diagnostics; the parser's own log lines would repeat them.
    engine::Log::SetStandardError(false);
    CheckReport report;
    {
        LintContext context;
        report = content::CheckContent(folder, check);
    }
    if (json)
        PrintJson(report, out);
    else
        PrintText(report, out);
    // Warnings alone pass: 0 errors and 5 warnings answer 0.
    return report.Errors() > 0 ? ExitFindings : ExitOk;
}

} // namespace weekwise::lint
