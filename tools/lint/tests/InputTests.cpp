// What weekwise-lint takes as its input: the content folder's links and the hit-count files.
#include "Commands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef WEEKWISE_SOURCE_DIR
// Without a definition from the build, paths resolve against the working directory, so the tests
// must then run from the folder that holds tests/game/content/fixture and assets/content.
#define WEEKWISE_SOURCE_DIR "."
#endif

namespace weekwise::lint {
namespace {

namespace fs = std::filesystem;

struct LintRun {
    int code;
    std::string out;
    std::string err;
};

// Calls the command in-process with string streams in place of the console. The arguments are
// taken by value, so they stay alive for the whole call.
LintRun Lint(CommandFunction command, std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

class LintInput : public ::testing::Test {
protected:
    void SetUp() override {
        temp = fs::temp_directory_path() / ("weekwise-lint-input-" + std::to_string(::getpid()));
        // Process ids get reused, so a folder left behind by a killed run could carry the same
        // name; it is cleared before the test fills it.
        fs::remove_all(temp);
        fs::create_directories(temp);
    }
    void TearDown() override { fs::remove_all(temp); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command reads it.
        std::ofstream(temp / name) << text;
        return temp / name;
    }
    fs::path temp;
    const fs::path source = WEEKWISE_SOURCE_DIR;
};

TEST_F(LintInput, ALinkOutOfTheContentFolderIsRefusedAndOneInsideIsChecked) {
    const fs::path set = temp / "set";
    fs::copy(source / "tests/game/content/fixture", set, fs::copy_options::recursive);
    // The untouched copy has to pass first, or the findings expected further down could come from
    // the fixture itself.
    ASSERT_EQ(Lint(RunCheck, {"--part", set.string()}).code, ExitOk);

    // A relative target is resolved from the link's own directory, so this one leads to
    // Actions/Home.json inside the set. Only the absence of a refusal is tested for it, not the
    // exit code.
    fs::create_symlink("../Actions/Home.json", set / "Events/Again.json");
    const LintRun inside = Lint(RunCheck, {"--part", set.string()});
    EXPECT_EQ(inside.err.find("refused"), std::string::npos) << inside.err;

    fs::remove(set / "Events/Again.json");
    fs::copy_file(set / "Events/BurntToastEvent.json", temp / "Outside.json");
    // create_symlink throws when the name is taken, so the file must be copied out and removed
    // before the link can stand in its place.
    fs::remove(set / "Events/BurntToastEvent.json");
    fs::create_symlink(temp / "Outside.json", set / "Events/BurntToastEvent.json");
    fs::create_directories(temp / "elsewhere");
    fs::create_directory_symlink(temp / "elsewhere", set / "More");
    const LintRun out = Lint(RunCheck, {"--part", set.string()});
    EXPECT_EQ(out.code, ExitFindings);
    EXPECT_NE(out.err.find("check: Events/BurntToastEvent.json is a link out of the content folder"),
              std::string::npos)
        << out.err;
    EXPECT_NE(out.err.find("check: More is a link out"), std::string::npos) << out.err;
    EXPECT_EQ(out.out, "") << "nothing is checked";
}

TEST_F(LintInput, HitCountsThatAreNegativeOrNameAnotherSetAreWarnedAbout) {
    const fs::path content = source / "assets/content";
    // Nap is the one known name here. The second file repeats it, so the five entries make four
    // distinct names, three of them unknown: Nap2 counts as unknown even with a zero.
    const auto hits = Write("hits.json", R"({"Actions/Bedroom/Nap": -3, "Actions/Bedroom/Nap2": 0,
                                             "Actions/Somewhere/Else": 2, "Events/Gone": 1})");
    const auto more = Write("more.json", R"({"Actions/Bedroom/Nap": 2})");
    // With -3 taken as 0, the two files give Nap 2 hits; adding the raw numbers would give -1 and
    // report it as unreached.
    const LintRun run = Lint(RunHits, {"--content", content.string(), hits.string(), more.string()});
    EXPECT_EQ(run.code, ExitOk) << run.err;
    EXPECT_NE(run.err.find("Actions/Bedroom/Nap has a negative count; it is taken as none"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("3 of 4 names in the hit counts are no record of"), std::string::npos)
        << run.err;
    // The negative count does not cancel the other run's: Nap was reached.
    EXPECT_EQ(run.out.find("Actions/Bedroom/Nap: warning W020"), std::string::npos) << run.out;
    // SetAlarm is in neither file, which proves that this run does report unreached records and
    // that Nap's absence means something.
    EXPECT_NE(run.out.find("Actions/Bedroom/SetAlarm: warning W020"), std::string::npos);

    const auto alone = Lint(RunHits, {"--content", content.string(), hits.string()});
    EXPECT_NE(alone.out.find("Actions/Bedroom/Nap: warning W020"), std::string::npos)
        << "a negative count alone is no hit";
    const auto clean = Lint(RunHits, {"--content", content.string(), more.string()});
    EXPECT_EQ(clean.err, "");
}

} // namespace
} // namespace weekwise::lint
