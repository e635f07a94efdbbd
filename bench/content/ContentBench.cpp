// Loading and resolving generated content sets of 5,000 and 40,000 records and the shipped
// set, the content check of the first and the last, and a live reload (read, check, take in
// place). Goals: the shipped set loads under 100 ms and checks under 1 s; 40,000 records load
// under 120 ms (loading grows with the records, not faster: compare the two generated sets); a
// live reload of the shipped set is seen within a second.

#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace weekwise;

// At ten records a group these give 5,000 and 40,000, the figures in the case names below, so a
// change here or to the number of records in Group needs those names changed too. The two holder
// files that WriteSet adds come on top.
constexpr int kSmall = 500;  // groups of ten records each, one file per group
constexpr int kLarge = 4000;

// Builds the JSON text of one group's file. Records refer to each other by folder, file and key,
// as in "Actions/G7/Rest", so the references hold only while WriteSet saves the text as
// Actions/G7.json. Keys, references and the holder lists in WriteSet must be renamed together.
std::string Group(int g, int groups) {
    std::string p = "G" + std::to_string(g);
    std::string a = "Actions/" + p + "/";
    // The one reference that leaves the group: Pick falls through to the next group's Work. The
    // modulo closes the ring, so with 500 groups G499 points to G0 and not to a G500 that is never
    // written.
    std::string next = "Actions/G" + std::to_string((g + 1) % groups) + "/Work";
    std::string text = "{\n";
    // Four actions of one shape, differing in key and in the flag they set: Work sets DidWork,
    // which Pick and Shift below name. Each entry ends in a comma, so another record has to follow
    // the loop.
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

// Writes a whole set to a temporary folder and returns its path; the caller has to delete it. The
// process id keeps parallel runs apart, and the group count keeps the two sets of one run apart.
fs::path WriteSet(int groups) {
    fs::path root = fs::temp_directory_path() / ("weekwise-bench-content-" + std::to_string(getpid()) +
                                                 "-" + std::to_string(groups));
    // A folder left behind under the same process id would otherwise mix its files into this set.
    fs::remove_all(root);
    std::string actions, events;
    for (int g = 0; g < groups; ++g) {
        fs::create_directories(root / "Actions");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement.
        std::ofstream(root / "Actions" / ("G" + std::to_string(g) + ".json")) << Group(g, groups);
        // Holds an opening quote that is closed after the name is added: for group 3, "Actions/G3/
        // and Work become "Actions/G3/Work".
        std::string a = "\"Actions/G" + std::to_string(g) + "/";
        // Six of the ten records go into the action list and Mishap into the event list; Dialog,
        // Shift and Choice are in neither. For 500 groups that makes 3,000 actions and 500 events.
        for (const char* name : {"Work", "Eat", "Rest", "Read", "Any", "Pick"})
            actions += (actions.empty() ? "" : ",") + a + name + "\"";
        events += (events.empty() ? "" : ",") + a + "Mishap\"";
    }
    fs::create_directories(root / "DataAccessors");
    // A holder file is a single record with its kind at the top level, unlike the group files,
    // which map keys to records.
    std::ofstream(root / "DataAccessors/ActionHolder.json")
        << R"({"kind": "ActionHolder", "allActionData": [)" << actions << "]}";
    std::ofstream(root / "DataAccessors/EventHolder.json")
        << R"({"kind": "EventHolder", "allEventData": [)" << events << "]}";
    return root;
}

struct Setup {
    Setup() : folder(WriteSet(kSmall)), large(WriteSet(kLarge)) {
        engine::Log::SetStandardError(false);
        ContextOptions options;
        // A sibling of the small set's folder, not a child, so nothing put there can be read as
        // content.
        options.dataFolder = folder.string() + "-data";
        options.logToFile = false;
        context = std::make_unique<GameContext>(options);
    }
    ~Setup() {
        // Members are destroyed only after this body ends, so the context is let go by hand before
        // its data folder is deleted.
        context.reset();
        fs::remove_all(folder);
        fs::remove_all(large);
        fs::remove_all(folder.string() + "-data");
    }
    fs::path folder;
    fs::path large;
    std::unique_ptr<GameContext> context;
};

// Built on the first call and kept until the program exits. That call writes both generated sets,
// even if only the shipped one is measured, so each benchmark makes it before its timed loop.
Setup& Shared() {
    static Setup setup;
    return setup;
}

enum class Set { Small, Large, Shipped };

std::filesystem::path Folder(Set set) {
    switch (set) {
    case Set::Small:
        return Shared().folder;
    case Set::Large:
        return Shared().large;
    default:
        return DefaultAssetRoot() / "content";
    }
}

void BM_LoadAndResolve(benchmark::State& state, Set set) {
    Shared(); // the context, as the game has one
    const auto folder = Folder(set);
    std::size_t records = 0;
    for (auto _ : state) {
        // A new store each time, so every iteration loads into an empty one.
        auto store = std::make_unique<content::ContentStore>();
        auto report = store->LoadFolder(folder);
        if (!report.ok()) {
            state.SkipWithError(report.faults[0].ToString().c_str());
            // SkipWithError only marks the run as failed; the function has to leave the loop
            // itself.
            return;
        }
        records = report.records;
        benchmark::DoNotOptimize(store);
        // Letting go of a set is not loading one.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // The count from the last iteration; time divided by it gives the cost per record, which can
    // be compared between the sets.
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK_CAPTURE(BM_LoadAndResolve, 5000Records, Set::Small)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndResolve, 40000Records, Set::Large)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndResolve, ShippedSet, Set::Shipped)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state, Set set) {
    Shared();
    const auto folder = Folder(set);
    std::size_t expressions = 0;
    for (auto _ : state) {
        // Works from the folder and not from a loaded store, so the time covers the whole call on
        // the files.
        auto report = content::CheckContent(folder);
        if (report.Errors() > 0) {
            state.SkipWithError(report.diagnostics[0].ToString().c_str());
            return;
        }
        expressions = report.expressions;
    }
    state.counters["expressions"] = static_cast<double>(expressions);
}
BENCHMARK_CAPTURE(BM_Check, 5000Records, Set::Small)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Check, ShippedSet, Set::Shipped)->Unit(benchmark::kMillisecond);

// What --dev does after an edit: read the folder, check it, take it into the running store.
void BM_LiveReload(benchmark::State& state, Set set) {
    Shared();
    const auto folder = Folder(set);
    // One store for the whole run, filled before timing starts: each iteration reloads unchanged
    // files into a store that already holds them.
    content::ContentStore store;
    if (!store.LoadFolder(folder).ok()) {
        state.SkipWithError("the set does not load");
        return;
    }
    for (auto _ : state) {
        std::vector<content::Fault> unread;
        // Read once and handed to both the check and the reload, so the two see the same
        // documents. Files that fail to read are gathered in unread.
        auto documents = content::ContentStore::ReadFolder(folder, unread);
        content::CheckOptions checkOptions;
        // The pictures folder lies beside the content folder: for the shipped set, content and
        // pictures are both under the asset root.
        checkOptions.pictures = folder.parent_path() / "pictures";
        auto check = content::CheckDocuments(documents, checkOptions);
        content::ReloadSummary summary;
        content::LoadOptions options;
        options.pictures = folder.parent_path() / "pictures";
        auto report = store.Reload(documents, options, summary);
        // Tested after all three steps, so a failing read or check does not keep Reload from
        // running first.
        if (!unread.empty() || check.Errors() > 0 || !report.ok()) {
            // The first element is taken only where its list is known to have one: unread is
            // tested for emptiness, and faults is used only when the report is not ok. The check's
            // own errors are named last, in general words.
            const std::string why = !unread.empty() ? unread[0].ToString()
                                    : !report.ok()  ? report.faults[0].ToString()
                                                    : "the check finds errors";
            state.SkipWithError(why.c_str());
            return;
        }
        benchmark::DoNotOptimize(summary);
    }
}
BENCHMARK_CAPTURE(BM_LiveReload, 5000Records, Set::Small)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LiveReload, ShippedSet, Set::Shipped)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
