// Loading and resolving a generated content set of 5,000 records and the shipped set, and the
// content check of each, and a live reload (read, check, take in place). Goals: the shipped set
// loads under 100 ms and checks under 1 s; a live reload of it is seen within a second.

#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace weekwise;

constexpr int kGroups = 500; // ten records each, one file per group

std::string Group(int g) {
    std::string p = "G" + std::to_string(g);
    std::string a = "Actions/" + p + "/";
    std::string next = "Actions/G" + std::to_string((g + 1) % kGroups) + "/Work";
    std::string text = "{\n";
    for (const char* name : {"Work", "Eat", "Rest", "Read"})
        text += "\"" + std::string(name) + R"(": {"kind": "ActionData",
  "InProgressTitle": "Doing {span[30]}", "Duration": "if[has[Energy:2]|span[20]|span[40]]",
  "Cost": "cost[3]", "FinishedTitle": "Done at {time[8:30:am]}",
  "FinishedFlagToSet": "Did)" +
                name + R"( & has[Energy:+]", "CoolDown": "span[60]",
  "StatChanges": [{"Type": "Health", "Amount": 5}, {"Type": "Social", "Amount": -2}],
  "RandomEvent": ")" +
                a + R"(Mishap", "RandomEventPredicate": "not[in[Kitchen]]"},
)";
    text +=
        R"("Mishap": {"kind": "EventData", "Predicate": "after[time[9:00:am]]&before[time[5:00:pm]]",
  "Action": ")" +
        a + R"(Rest"},
"Any": {"kind": "RandomAction", "Actions": [")" +
        a + R"(Work", ")" + a + R"(Eat", ")" + a + R"(Read"], "LastAction": ")" + a + R"(Rest"},
"Pick": {"kind": "ActionFallThrough", "Pairs": [{"Predicate": "DidWork", "Action": ")" +
        a + R"(Eat"}, {"Predicate": "requirestats[Health >= 300,Social < 200]", "Action": ")" + a +
        R"(Read"}], "Default": ")" + next + R"("},
"Dialog": {"kind": "ChoiceDialogData", "Title": "Place {cost[2]}", "SubTitle": "Pick one",
  "Buttons": [{"Type": "Cancel", "Title": "CANCEL"},
    {"Type": "Execute", "Title": "Work", "MinuteCost": "span[30]", "MoneyCost": "cost[3]",
     "Action": ")" +
        a + R"(Work", "Predicate": "days[Mon,Tue,Wed]"},
    {"Type": "Travel", "TravelMode": "Bus", "Location": "Mall", "MinuteCost": "span[15]"}]},
"Shift": {"kind": "ScheduledEvent", "CalendarName": "Shift )" +
        std::to_string(g) + R"(",
  "scheduledDays": [{"day": "Mon", "startTime": "time[9:00:am]", "endTime": "time[5:00:pm]"}],
  "consequences": [{"timeUntilConsequence": "span[60]", "consequenceEventID": ")" +
        a +
        R"(Mishap"}],
  "TriggerName": "DidWork", "ActionAvailableName": "CanWork)" +
        std::to_string(g) + R"("},
"Choice": {"kind": "ChoiceData", "Icon": "Door", "DialogWindow": ")" +
        a + R"(Dialog"}
}
)";
    return text;
}

fs::path WriteSet() {
    fs::path root =
        fs::temp_directory_path() / ("weekwise-bench-content-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::string actions, events;
    for (int g = 0; g < kGroups; ++g) {
        fs::create_directories(root / "Actions");
        std::ofstream(root / "Actions" / ("G" + std::to_string(g) + ".json")) << Group(g);
        std::string a = "\"Actions/G" + std::to_string(g) + "/";
        for (const char* name : {"Work", "Eat", "Rest", "Read", "Any", "Pick"})
            actions += (actions.empty() ? "" : ",") + a + name + "\"";
        events += (events.empty() ? "" : ",") + a + "Mishap\"";
    }
    fs::create_directories(root / "DataAccessors");
    std::ofstream(root / "DataAccessors/ActionHolder.json")
        << R"({"kind": "ActionHolder", "allActionData": [)" << actions << "]}";
    std::ofstream(root / "DataAccessors/EventHolder.json")
        << R"({"kind": "EventHolder", "allEventData": [)" << events << "]}";
    return root;
}

struct Setup {
    Setup() : folder(WriteSet()) {
        engine::Log::SetStandardError(false);
        ContextOptions options;
        options.dataFolder = folder.string() + "-data";
        options.logToFile = false;
        context = std::make_unique<GameContext>(options);
    }
    ~Setup() {
        context.reset();
        fs::remove_all(folder);
        fs::remove_all(folder.string() + "-data");
    }
    fs::path folder;
    std::unique_ptr<GameContext> context;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// The generated set, or the one the game ships with.
std::filesystem::path Folder(bool shipped) {
    return shipped ? DefaultAssetRoot() / "content" : Shared().folder;
}

void BM_LoadAndResolve(benchmark::State& state, bool shipped) {
    Shared(); // the context, as the game has one
    const auto folder = Folder(shipped);
    std::size_t records = 0;
    for (auto _ : state) {
        content::ContentStore store;
        auto report = store.LoadFolder(folder);
        if (!report.ok()) {
            state.SkipWithError(report.faults[0].ToString().c_str());
            return;
        }
        records = report.records;
        benchmark::DoNotOptimize(store);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK_CAPTURE(BM_LoadAndResolve, 5000Records, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndResolve, ShippedSet, true)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state, bool shipped) {
    Shared();
    const auto folder = Folder(shipped);
    std::size_t expressions = 0;
    for (auto _ : state) {
        auto report = content::CheckContent(folder);
        if (report.Errors() > 0) {
            state.SkipWithError(report.diagnostics[0].ToString().c_str());
            return;
        }
        expressions = report.expressions;
    }
    state.counters["expressions"] = static_cast<double>(expressions);
}
BENCHMARK_CAPTURE(BM_Check, 5000Records, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, ShippedSet, true)->Unit(benchmark::kMillisecond);

// What --dev does after an edit: read the folder, check it, take it into the running store.
void BM_LiveReload(benchmark::State& state, bool shipped) {
    Shared();
    const auto folder = Folder(shipped);
    content::ContentStore store;
    if (!store.LoadFolder(folder).ok()) {
        state.SkipWithError("the set does not load");
        return;
    }
    for (auto _ : state) {
        std::vector<content::Fault> unread;
        auto documents = content::ContentStore::ReadFolder(folder, unread);
        content::CheckOptions checkOptions;
        checkOptions.pictures = folder.parent_path() / "pictures";
        auto check = content::CheckDocuments(documents, checkOptions);
        content::ReloadSummary summary;
        content::LoadOptions options;
        options.pictures = folder.parent_path() / "pictures";
        auto report = store.Reload(documents, options, summary);
        if (!unread.empty() || check.Errors() > 0 || !report.ok()) {
            const std::string why = !unread.empty() ? unread[0].ToString()
                                    : !report.ok()  ? report.faults[0].ToString()
                                                    : "the check finds errors";
            state.SkipWithError(why.c_str());
            return;
        }
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK_CAPTURE(BM_LiveReload, 5000Records, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LiveReload, ShippedSet, true)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
