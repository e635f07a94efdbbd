// The content map: what it draws of a set, what it greys, and what it makes of a broken one.
#include "Commands.h"
#include "engine/core/Log.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef WEEKWISE_SOURCE_DIR
// Both the shipped set and the fixture are found through this path; the fallback looks for them
// from the working directory.
#define WEEKWISE_SOURCE_DIR "."
#endif

namespace weekwise::lint {
namespace {

namespace fs = std::filesystem;

struct MapRun {
    int code;
    std::string out;
    std::string err;
    // The text of the map that was written, or empty when the command left no output file.
    std::string file;
};

class ContentMap : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix differs from the one LintInput uses, so the two fixtures cannot delete each
        // other's folder even within one process.
        temp = fs::temp_directory_path() / ("weekwise-lint-map-test-" + std::to_string(::getpid()));
        fs::remove_all(temp);
        fs::create_directories(temp);
    }
    void TearDown() override { fs::remove_all(temp); }

    // Runs the map command, then reads back whatever file follows -o, so a test can look at the
    // exit code, both streams and the drawing together.
    MapRun Map(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int code = RunMap(args, out, err);
        std::string file;
        // Written as i + 1 < size() because size() - 1 would wrap around for an empty argument
        // list, which RefusesAWrongCommandLine passes.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "-o" && fs::exists(args[i + 1])) {
                std::ifstream in(args[i + 1]);
                file.assign(std::istreambuf_iterator<char>(in), {});
            }
        return {code, out.str(), err.str(), file};
    }
    // The records a folder holds, as the game's loader reads it, with their file and line.
    std::vector<std::tuple<std::string, std::string, int>> RecordsOf(const fs::path& folder) {
        // This is a static switch, not part of the context below, and no test here turns it back
        // on.
        engine::Log::SetStandardError(false);
        ContextOptions options;
        // Kept under temp so that anything stored there goes away in TearDown.
        options.dataFolder = temp / "data";
        // The root is the folder above the content: assets for assets/content.
        options.assetRoot = folder.parent_path();
        options.logToFile = false;
        // The store is not handed the context, but the context is declared first, so it exists
        // before the store loads and is destroyed after it.
        GameContext context(options);
        content::ContentStore store;
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded and the function goes on with the records it has.
        EXPECT_TRUE(store.LoadFolder(folder).ok());
        std::vector<std::tuple<std::string, std::string, int>> records;
        for (const auto& [path, entry] : store.Records())
            records.emplace_back(path, entry.file, entry.line);
        return records;
    }
    // The fill of the node named `name` in Graphviz's SVG.
    static std::string FillOf(const std::string& svg, const std::string& name) {
        // Graphviz writes a node's title before its shape, so the first fill after the title
        // belongs to that node. A missing node gives a text that equals no colour, and the failure
        // message then says why.
        const auto at = svg.find("<title>" + name + "</title>");
        if (at == std::string::npos)
            return "no node";
        const auto fill = svg.find("fill=\"", at);
        // The search text fill=" is six characters long, so fill + 6 is where the value starts and
        // the next quote ends it: "#d5efd0" comes back as seven characters.
        return svg.substr(fill + 6, svg.find('"', fill + 6) - fill - 6);
    }
    // Graphviz titles an edge with both node names around an arrow, and escapes the arrow's two
    // characters in SVG. The order matters: an edge drawn the other way does not match.
    static bool HasEdge(const std::string& svg, const std::string& from, const std::string& to) {
        return svg.find("<title>" + from + "&#45;&gt;" + to + "</title>") != std::string::npos;
    }
    // Tests add broken files to the set, so they work on a copy. Call it once per test: a second
    // copy would throw on the files already there.
    fs::path Fixture() {
        const fs::path set = temp / "content";
        fs::copy(source / "tests/game/content/fixture", set, fs::copy_options::recursive);
        return set;
    }

    fs::path temp;
    const fs::path source = WEEKWISE_SOURCE_DIR;
};

TEST_F(ContentMap, EveryRecordOfTheShippedSetIsANodeNamingItsFileAndLine) {
    const fs::path set = source / "assets/content";
    const MapRun run = Map({set.string(), "-o", (temp / "week.svg").string()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // The expected records come from loading the same folder through ContentStore, so the test
    // follows the content as it grows and needs no list of its own.
    const auto records = RecordsOf(set);
    // The loop below would pass on an empty list; this floor stops a failed or partial load from
    // looking like success.
    ASSERT_GT(records.size(), 300u);
    for (const auto& [path, file, line] : records) {
        EXPECT_NE(run.file.find("<title>" + path + "</title>"), std::string::npos) << path;
        EXPECT_NE(run.file.find(">" + file + ":" + std::to_string(line) + "</text>"),
                  std::string::npos)
            << path << " at " << file << ":" << line;
    }
    // Clustered by place, a dialog tied to its choice and its action, a state to who sets it
    // and who reads it.
    EXPECT_NE(run.file.find("<title>cluster_Bathroom</title>"), std::string::npos);
    EXPECT_TRUE(HasEdge(run.file, "Choices/Bathroom/Shower", "Dialogs/Bathroom/Shower"));
    EXPECT_TRUE(HasEdge(run.file, "Dialogs/Bathroom/Shower", "Actions/Bathroom/Shower"));
    EXPECT_NE(run.out.find("records"), std::string::npos);
}

TEST_F(ContentMap, TiesStatesToWhoSetsAndWhoReadsThem) {
    const fs::path set = Fixture();
    const MapRun run = Map({set.string(), "-o", (temp / "week.svg").string()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // Edges run from the record that sets a state to the state, and from the state to its readers.
    EXPECT_TRUE(HasEdge(run.file, "Actions/Home/Shower", "flag:Showers"));
    EXPECT_TRUE(HasEdge(run.file, "flag:Showers", "Dialogs/Kitchen"));
    EXPECT_TRUE(HasEdge(run.file, "flag:Showers", "Actions/Home/Breakfast"));
    // Shower sets the flag without reading it, so the edge back must be missing; a map that drew
    // every tie both ways would fail here.
    EXPECT_FALSE(HasEdge(run.file, "flag:Showers", "Actions/Home/Shower"));
    // A consequence names its event by holder id; the map follows it to the record.
    EXPECT_TRUE(HasEdge(run.file, "Schedule/WorkShift", "ConsequenceEvents/LateForWork"));
}

TEST_F(ContentMap, GreysWhatNoRunReached) {
    const fs::path set = Fixture();
    std::ofstream(temp / "hits.json") << R"({"Actions/Home/Shower": 3, "Actions/Home/Breakfast": 0})";
    const MapRun run = Map({set.string(), "-o", (temp / "week.svg").string(), "--hits",
                            (temp / "hits.json").string()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // The fills are compared as literal text, so a change to the map's colours has to be repeated
    // here.
    EXPECT_EQ(FillOf(run.file, "Actions/Home/Shower"), "#d5efd0");
    EXPECT_EQ(FillOf(run.file, "Actions/Home/Breakfast"), "#f0f0f0"); // counted, but none
    EXPECT_EQ(FillOf(run.file, "Actions/Home/BurntToast"), "#f0f0f0"); // not counted at all
    // Choices are reached through their dialogs: never greyed themselves.
    EXPECT_EQ(FillOf(run.file, "Choices/Kitchen"), "#fff3c4");

    // Valid JSON of the wrong shape: a list where names with counts are expected, so the refusal
    // must come from checking the shape and not from parsing.
    std::ofstream(temp / "bad.json") << "[1, 2]";
    const MapRun bad = Map({set.string(), "-o", (temp / "bad.svg").string(), "--hits",
                            (temp / "bad.json").string()});
    EXPECT_EQ(bad.code, ExitUsage);
    EXPECT_NE(bad.err.find("not a hit-count file"), std::string::npos);
    // This run has its own output name because week.svg already exists from the run above; a
    // refused hits file must leave no map behind.
    EXPECT_FALSE(fs::exists(temp / "bad.svg"));
}

TEST_F(ContentMap, ABrokenSetIsDrawnAsFarAsItLoadsWithItsErrorsListed) {
    const fs::path set = Fixture();
    // The text stops where the value of Duration should be, so the file cannot be parsed at all.
    std::ofstream(set / "Actions/Torn.json") << R"({"kind": "ActionData", "Duration": )";
    // Leans on the torn file: it cannot load either, though its own text is sound.
    std::ofstream(set / "Dialogs/Leaning.json")
        << R"({"kind": "ChoiceDialogData", "Buttons": [{"Type": "Execute", "Action": "Actions/Torn"}]})";
    for (const char* out : {"week.svg", "week.html"}) {
        const MapRun run = Map({set.string(), "-o", (temp / out).string()});
        // The exit code reports findings, yet the map is still written; the checks below read it
        // from the file.
        EXPECT_EQ(run.code, ExitFindings) << out;
        EXPECT_NE(run.file.find("<title>Actions/Home/Shower</title>"), std::string::npos) << out;
        EXPECT_NE(run.file.find("<title>Dialogs/Kitchen</title>"), std::string::npos) << out;
        EXPECT_EQ(run.file.find("<title>Dialogs/Leaning</title>"), std::string::npos) << out;
        // The error has to appear in the drawing as well as on the error stream, in both formats.
        EXPECT_NE(run.file.find("Actions/Torn.json"), std::string::npos) << out;
        EXPECT_NE(run.file.find("error E001"), std::string::npos) << out;
        EXPECT_NE(run.err.find("Actions/Torn.json"), std::string::npos) << out;
    }
}

TEST_F(ContentMap, TheHtmlPageHoldsTheMapAndItsSearchAndFetchesNothing) {
    const fs::path set = Fixture();
    const MapRun run = Map({set.string(), "-o", (temp / "week.html").string()});
    ASSERT_EQ(run.code, ExitOk) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(run.file.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(run.file.find("<svg"), std::string::npos);
    // An XML declaration is only allowed at the start of a document, so it must be dropped when
    // the SVG is placed inside the page.
    EXPECT_EQ(run.file.find("<?xml"), std::string::npos);
    EXPECT_NE(run.file.find("<title>Actions/Home/Shower</title>"), std::string::npos);
    EXPECT_NE(run.file.find("id=\"search\""), std::string::npos);
    EXPECT_EQ(run.file.find(" src="), std::string::npos);
    // The search starts after the drawing because an SVG names its namespace with such an address,
    // which is not a fetch.
    EXPECT_EQ(run.file.find("http://", run.file.find("</svg>")), std::string::npos);
}

TEST_F(ContentMap, RefusesAWrongCommandLine) {
    const std::string set = (source / "tests/game/content/fixture").string();
    const std::string out = (temp / "week.svg").string();
    // Each row but the empty one names the fixture or a missing folder and gets one thing wrong,
    // so a row that is accepted points at the check that failed.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {set},                                          // no output
        {set, "-o", (temp / "week.png").string()},      // no format it writes
        {(temp / "none").string(), "-o", out},          // no folder
        {set, "-o", out, "--hits"},                     // hits without files
        {set, "-o", out, "--frobnicate"},
        {set, set, "-o", out},
    };
    for (const auto& args : wrong) {
        const MapRun run = Map(args);
        EXPECT_EQ(run.code, ExitUsage) << ::testing::PrintToString(args);
        // The rows share one output path, so a map written by one row would make the rows after it
        // fail too; look at the first failure.
        EXPECT_FALSE(fs::exists(out)) << ::testing::PrintToString(args);
    }
}

} // namespace
} // namespace weekwise::lint
