// hits: which records of the set a number of autoplay runs never reached.

#include "Commands.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentStore.h"
#include "game/content/Record.h"
#include "game/context/GameContext.h"

#include <climits>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <system_error>
#include <unistd.h>

#ifndef WEEKWISE_SOURCE_ASSETS
// Adds up the hit counts of the given files, loads the content folder and lists each record of a
// reachable kind whose sum is missing or zero. A second step runs the content check on the same
// folder and repeats its W001 and W003 findings. The two steps use separate game contexts, one
// after the other, on one temporary data folder that is removed at the end. Count files and links
// are looked at first, so a bad command line ends the run before any content is loaded.
#define WEEKWISE_SOURCE_ASSETS "assets"
#endif

namespace weekwise::lint {

namespace {

// The kinds a run can reach: what is shown, performed, rung or sent. Choices, holders and place
// files are reached through these.
const std::set<std::string_view> Reachable = {
    "ActionData",        "EventData",  "PhoneCallData", "TextMessageData",
    "PreActionScheduleEvent", "RandomAction", "ActionFallThrough", "ChoiceDialogData",
    "ScheduledEvent",
};

} // namespace

// Adds to whatever the map already holds. On false the counts read before the faulty entry stay in
// the map, so a caller must not go on with it.
bool ReadHitCounts(const std::vector<std::filesystem::path>& files, std::string_view command,
                   std::map<std::string, long>& hits, std::ostream& err) {
    for (const auto& file : files) {
        const engine::ReadResult read = engine::ReadBoundedFile(file, engine::FileCap::Any);
        // An unreadable file becomes a null value, which is no object, so it is reported in the
        // same words as a file with the wrong content.
        const nlohmann::json j = read ? engine::ParseJson(read.bytes, file.string())
                                      : nlohmann::json();
        if (!read || !j.is_object()) {
            err << "weekwise-lint " << command << ": " << file.string()
                << ": not a hit-count file\n";
            return false;
        }
        for (const auto& [path, count] : j.items()) {
            // A count written as 3.0 is a floating-point number in JSON and is refused as well.
            if (!count.is_number_integer()) {
                err << "weekwise-lint " << command << ": " << file.string() << ": " << path
                    << " has no whole count\n";
                return false;
            }
            if (count.get<long>() < 0) {
                err << "weekwise-lint " << command << ": warning: " << file.string() << ": "
                    << path << " has a negative count; it is taken as none\n";
                continue;
            }
            auto& total = hits[path];
            // The sum stops at LONG_MAX. With a total of LONG_MAX - 2 and a count of 5, the room
            // left is 2, so the total becomes LONG_MAX. Comparing against the room left avoids the
            // overflow that adding first would cause.
            total = count.get<long>() > LONG_MAX - total ? LONG_MAX : total + count.get<long>();
        }
    }
    return true;
}

// A kind outside the set, such as PlaceData, is neither counted nor reported as unreached.
bool ReachedByRuns(std::string_view kind) { return Reachable.count(kind) > 0; }

const std::string_view HitsUsage =
    "usage: weekwise-lint hits [--content FOLDER] FILE...\n"
    "       weekwise-lint --hits FILE...\n"
    "  FILE  hit counts written by weekwise --headless --autoplay --hits FILE\n"
    "  Warns (W020) for every action, dialog, call, message and event that no run reached,\n"
    "  and names what no run can reach: records nothing refers to (W001) and conditions\n"
    "  that can never hold (W003).\n";

int RunHits(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::filesystem::path folder = std::filesystem::path(WEEKWISE_SOURCE_ASSETS) / "content";
    std::vector<std::filesystem::path> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // As the last argument --content has no value to take, and the option test below rejects
        // it.
        if (args[i] == "--content" && i + 1 < args.size())
            folder = args[++i];
        else if (!args[i].empty() && args[i][0] == '-') {
            err << "weekwise-lint hits: unknown option " << args[i] << "\n" << HitsUsage;
            return ExitUsage;
        } else
            files.emplace_back(args[i]);
    }
    if (files.empty()) {
        err << HitsUsage;
        return ExitUsage;
    }
    std::map<std::string, long> hits;
    if (!ReadHitCounts(files, "hits", hits, err))
        return ExitUsage;
    if (RefuseLinksOut(folder, "hits", err))
        return ExitFindings;
    engine::Log::SetStandardError(false);
    const auto temp = std::filesystem::temp_directory_path() /
                      ("weekwise-lint-hits-" + std::to_string(::getpid()));
    int never = 0, total = 0;
    {
        // The braces end this context before the next one is made on the same data folder.
        ContextOptions options;
        options.dataFolder = temp;
        options.assetRoot = folder.parent_path();
        options.logToFile = false;
        GameContext context(options);
        auto& store = content::Store();
        const content::LoadReport report = store.LoadFolder(folder);
        // This return skips the removal at the end of the function, so the folder is removed here
        // too.
        if (!report.ok()) {
            err << "weekwise-lint hits: the content set has faults; run weekwise-lint first\n";
            std::error_code ignored;
            std::filesystem::remove_all(temp, ignored);
            return ExitFindings;
        }
        // Names the set does not hold: the runs were made with another content set (or an
        // older one), and what they reached says little about this one.
        std::size_t foreign = 0;
        // The counter goes up only for names the store lacks; the first of them in sorted order is
        // kept as the example.
        std::string example;
        for (const auto& [path, count] : hits)
            if (!store.Records().count(path) && foreign++ == 0)
                example = path;
        if (foreign > 0)
            err << "weekwise-lint hits: warning: " << foreign << " of " << hits.size()
                << " names in the hit counts are no record of " << folder.string() << " (such as "
                << example << "); were the runs made with another content set?\n";
        for (const auto& [path, entry] : store.Records()) {
            if (!ReachedByRuns(entry.record->Kind()))
                continue;
            ++total;
            // A name that the files list with a count of 0 is as unreached as one they do not
            // list.
            if (auto hit = hits.find(path); hit != hits.end() && hit->second > 0)
                continue;
            ++never;
            out << entry.file << ":" << entry.line << ": " << path << ": warning W020: no run of "
                << files.size() << " reached this " << entry.record->Kind() << "\n";
        }
    }
    // What no run can reach whatever it does: records nothing refers to (W001) and
    // conditions that can never hold (W003), as the content check finds them.
    {
        ContextOptions options;
        options.dataFolder = temp;
        options.assetRoot = folder.parent_path();
        options.logToFile = false;
        GameContext context(options);
        content::CheckOptions check;
        check.requireGameRecords = true;
        for (const auto& d : content::CheckContent(folder, check).diagnostics)
            if (d.code == "W001" || d.code == "W003")
                out << d.ToString() << " (no run can reach it)\n";
    }
    std::error_code ignored;
    std::filesystem::remove_all(temp, ignored);
    out << never << " of " << total << " records never reached in " << files.size()
        << " run(s)\n";
    // Unreached records are warnings and do not change the exit code.
    return ExitOk;
}

} // namespace weekwise::lint
