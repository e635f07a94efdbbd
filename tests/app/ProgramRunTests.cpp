// The program run as a player or a bug report runs it: its data folder, and the recordings it
// refuses before anything runs. HOME, XDG_DATA_HOME and TMPDIR point into a fresh folder.
#include "app/Record.h"
#include "engine/storage/Files.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>

namespace weekwise::app {
namespace {

namespace fs = std::filesystem;

// Badge progress of the player's own.
const std::string PlayersSettings = "{\"numPlays\": {\"int\": 4}}";

// What one run of the program left behind. A status of -1 stands for a run with no exit code, so
// it matches none of the codes 0, 1 and 2 that the tests expect.
struct Ran {
    int status = -1;
    std::string out, err;
};

// Gives each test a folder of its own with a home, a data home, a temporary folder and a working
// folder, and runs the real program inside it through the shell. The checks then look only at exit
// codes, the captured output and the files left in that folder.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("weekwise-program-" + std::to_string(std::random_device{}()));
        // Clears whatever an earlier run may have left under the same random number; a folder that
        // doesn't exist is no error here.
        fs::remove_all(root_);
        for (const char* sub : {"home", "xdg", "tmp", "work"})
            fs::create_directories(root_ / sub);
        player_ = root_ / "xdg" / "weekwise";
        // The player's own week, which no run of a tool may touch.
        fs::create_directories(player_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // half-filled player's folder.
        ASSERT_TRUE(engine::WriteFileAtomic(player_ / "Mon.save", "the player's Monday"));
        ASSERT_TRUE(engine::WriteFileAtomic(player_ / "settings.json", PlayersSettings));
    }
    void TearDown() override { fs::remove_all(root_); }

    // The arguments reach the shell as written, so a caller must quote a path that may hold
    // spaces. Relative names in them resolve against the work folder, the one Work() looks in.
    // Each run overwrites out.txt and err.txt there, so the texts are copied into the result at
    // once.
    Ran Run(const std::string& args) {
        const std::string command =
            "cd '" + (root_ / "work").string() + "' && HOME='" + (root_ / "home").string() +
            "' XDG_DATA_HOME='" + (root_ / "xdg").string() + "' TMPDIR='" +
            (root_ / "tmp").string() + "' '" WEEKWISE_PROGRAM "' " + args + " > out.txt 2> err.txt";
        // This is a wait status, not the exit code: on Linux a program that exits with 2 gives 512
        // here, and WEXITSTATUS turns that back into 2.
        const int raw = std::system(command.c_str());
        Ran ran;
        ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        ran.out = engine::ReadFile(root_ / "work" / "out.txt").value_or("");
        ran.err = engine::ReadFile(root_ / "work" / "err.txt").value_or("");
        return ran;
    }

    // The player's folder holds exactly what it held before.
    void ExpectPlayersFolderUntouched() {
        // Keyed by name, so the order in which the directory is walked doesn't matter. An added
        // file or subfolder becomes an extra entry and breaks the equality, as does a changed or
        // missing file.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(player_))
            files[e.path().filename().string()] = engine::ReadFile(e.path()).value_or("?");
        EXPECT_EQ(files, (std::map<std::string, std::string>{{"Mon.save", "the player's Monday"},
                                                             {"settings.json", PlayersSettings}}));
        // ~/.local/share is the usual fallback when XDG_DATA_HOME is not followed, so a .local
        // here would mean that a run wrote past the folder it was given.
        EXPECT_FALSE(fs::exists(root_ / "home" / ".local"));
    }

    // The folder a run names as its own; it lies in the temporary folder.
    fs::path NamedFolder(const Ran& ran) {
        // The folder is the text between this lead and the next space, so its path must hold no
        // space. An empty path means that the run named no folder; callers test for that.
        const std::string lead = "weekwise: this run keeps its data in ";
        const auto at = ran.err.find(lead);
        if (at == std::string::npos)
            return {};
        const auto start = at + lead.size();
        const fs::path folder = ran.err.substr(start, ran.err.find(' ', start) - start);
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that returns a path.
        EXPECT_EQ(folder.parent_path(), root_ / "tmp");
        return folder;
    }

    fs::path Work(const std::string& name) const { return root_ / "work" / name; }
    // Counts direct children only, so a run's folder is one entry however many files it holds.
    std::size_t TempEntries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(root_ / "tmp"), fs::directory_iterator()));
    }

    fs::path root_, player_;
};

const std::string MorningDrive = "tests/app/drive/morning.drive";

TEST_F(ProgramRun, ToolRunsWithoutADataFolderKeepTheirFilesOutOfThePlayers) {
    const std::string drive = (testing::SourceDir() / MorningDrive).string();
    // A recorded morning: its night's sleep writes Monday's save.
    const Ran rec = Run("--headless --place Bedroom --drive '" + drive + "' --record run.json");
    ASSERT_EQ(rec.status, 0) << rec.err;
    const fs::path recFolder = NamedFolder(rec);
    // With an empty path the checks below would look for the saves relative to the test's own
    // working directory.
    ASSERT_FALSE(recFolder.empty()) << rec.err;
    EXPECT_TRUE(fs::is_regular_file(recFolder / "Mon.save"));
    EXPECT_TRUE(fs::is_regular_file(recFolder / EndStateSave));
    ExpectPlayersFolderUntouched();

    // Reads the run.json that the first run recorded; both runs start in the work folder, so the
    // bare name finds it.
    const Ran play = Run("--headless --replay run.json");
    ASSERT_EQ(play.status, 0) << play.err;
    const fs::path playFolder = NamedFolder(play);
    // In a shared folder, the end state left by the recording would satisfy the next check even if
    // the replay wrote none.
    EXPECT_NE(playFolder, recFolder);
    EXPECT_TRUE(fs::is_regular_file(playFolder / EndStateSave));
    ExpectPlayersFolderUntouched();

    // The bot, stuck at once on a screen with nothing to tap.
    const Ran bot = Run("--headless --autoplay --scene Driving");
    EXPECT_EQ(bot.status, 1) << bot.err;
    EXPECT_FALSE(NamedFolder(bot).empty()) << bot.err;
    ExpectPlayersFolderUntouched();

    // A folder given is the one used, and nothing is said about it.
    const Ran given = Run("--headless --autoplay --scene Driving --data-dir mine");
    EXPECT_EQ(given.status, 1);
    EXPECT_EQ(given.err.find("keeps its data"), std::string::npos) << given.err;
    EXPECT_TRUE(fs::is_regular_file(Work("mine") / "weekwise.log"));
    // One folder each from the recording, the replay and the first bot run, still there after
    // those runs ended; the run with --data-dir added none.
    EXPECT_EQ(TempEntries(), 3u);
}

TEST_F(ProgramRun, DevWatchesTheContentFolderAndPlays) {
    const Ran dev = Run("--headless --dev --place Bedroom --frames 30 --data-dir mine");
    ASSERT_EQ(dev.status, 0) << dev.err;
    const std::string log = engine::ReadFile(Work("mine") / "weekwise.log").value_or("");
    EXPECT_NE(log.find("Live content: watching "), std::string::npos) << log;
    // A data folder of its own, so the line logged by the dev run can't turn up in this log.
    const Ran plain = Run("--headless --place Bedroom --frames 30 --data-dir plain");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(engine::ReadFile(Work("plain") / "weekwise.log").value_or("").find("Live content"),
              std::string::npos);
}

// Each recording below carries a check sum that matches it, so only the field is at fault.
TEST_F(ProgramRun, AFaultyRecordingIsRefusedBeforeAnythingRuns) {
    // The valid base that each case copies and then spoils in one respect: its inputs sit at
    // frames 10 and 12 of 600, so moving the first to 20 breaks the order and moving the second to
    // 601 passes the end.
    Recording good;
    good.content = ContentHash(testing::SourceDir() / "assets" / "content");
    good.seed = 7;
    good.place = "Bedroom";
    good.frames = 600;
    good.inputs = {{10, "down", 0, 0, 0, 0, true, 0, false},
                   {12, "up", 0, 0, 0, 0, true, 0, false}};
    // A fault is made in up to two steps: change edits the recording before it is written, and
    // text, unless its first part is empty, swaps a piece of the written file. The second step is
    // for what the struct can't hold, such as a whole number spelled 1e15, which JSON parsing
    // yields as a float.
    struct Case {
        const char* name;
        std::function<void(Recording&)> change;
        std::pair<std::string, std::string> text; // then this replaced in the file
        const char* why;
    };
    const Case cases[] = {
        {"an unknown place",
         [](Recording& r) { r.place = "Nowhere"; },
         {},
         "unknown place \"Nowhere\""},
        {"a place holding a line of the log",
         [](Recording& r) { r.place = "Bedroom\n[error] The save is lost"; },
         {},
         "unknown place \"Bedroom\\n[error] The save is lost\""},
        {"frames as a huge float",
         [](Recording& r) { r.frames = 1000000000000000; },
         {"\"frames\": 1000000000000000", "\"frames\": 1e15"},
         "frames are not a whole number"},
        {"more frames than a week",
         [](Recording& r) { r.frames = MaxRecordedFrames + 1; },
         {},
         "up to a week's worth"},
        {"inputs out of order", [](Recording& r) { r.inputs[0].frame = 20; }, {}, "out of order"},
        {"an input past the end",
         [](Recording& r) { r.inputs[1].frame = 601; },
         {},
         "within the run's frames"},
        {"a point off the screen",
         [](Recording& r) { r.inputs[0].x = 40000; },
         {},
         "off the screen"},
        {"an unknown key",
         [](Recording& r) {
             r.inputs[0].kind = "key";
             r.inputs[0].key = 999;
         },
         {},
         "an unknown key"},
    };
    for (const auto& c : cases) {
        Recording r = good;
        c.change(r);
        std::string error;
        ASSERT_TRUE(WriteRecording(r, Work("bad.json"), error)) << error;
        if (!c.text.first.empty()) {
            std::string bytes = engine::ReadFile(Work("bad.json")).value_or("");
            const auto at = bytes.find(c.text.first);
            // Stops the test if the writer's spelling of the field changes; otherwise replace
            // would throw on a position of npos.
            ASSERT_NE(at, std::string::npos) << c.name;
            bytes.replace(at, c.text.first.size(), c.text.second);
            ASSERT_TRUE(engine::WriteFileAtomic(Work("bad.json"), bytes));
        }
        const Ran ran = Run("--headless --replay bad.json");
        EXPECT_EQ(ran.status, 2) << c.name << ": " << ran.err;
        // This also covers a run that printed nothing: for an empty text the one-line check below
        // would compare npos with npos and pass.
        EXPECT_NE(ran.err.find(c.why), std::string::npos) << c.name << ": " << ran.err;
        // One line of its own: nothing from the file poses as a line of the log.
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << c.name << ": " << ran.err;
        // The run got no --data-dir, so it would have made a temporary folder had it gone ahead;
        // none shows that the refusal came first.
        EXPECT_EQ(TempEntries(), 0u) << c.name;
    }
    ExpectPlayersFolderUntouched();

    // The good one plays.
    std::string error;
    ASSERT_TRUE(WriteRecording(good, Work("good.json"), error));
    // Shows that the base recording is accepted, so the refusals above come from the changes made
    // to it.
    const Ran ran = Run("--headless --replay good.json --data-dir played");
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(fs::is_regular_file(Work("played") / EndStateSave));
}

TEST_F(ProgramRun, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRun) {
    // The two targets fail in different ways: one lies in a folder that doesn't exist, the other
    // is itself a folder.
    fs::create_directories(Work("a-folder"));
    for (const char* target : {"no-such-folder/run.json", "a-folder"}) {
        const Ran ran =
            Run(std::string("--headless --frames 5 --data-dir data --record ") + target);
        EXPECT_EQ(ran.status, 2) << target << ": " << ran.err;
        EXPECT_NE(ran.err.find("cannot record into"), std::string::npos) << ran.err;
        // A run that had started would have made its data folder, so its absence shows that the
        // target was checked first. It also leaves the name unused for the next round.
        EXPECT_FALSE(fs::exists(Work("data"))) << target;
    }
    // The same arguments with a target that can be written, so only the target accounts for the
    // refusals.
    const Ran ran = Run("--headless --frames 5 --data-dir data --record run.json");
    EXPECT_EQ(ran.status, 0) << ran.err;
    // The five entries counted below are a-folder, data, run.json, out.txt and err.txt; a probe
    // file left by either refused run or by this one would make six.
    EXPECT_TRUE(fs::is_regular_file(Work("run.json")));
    // The check leaves nothing of its own behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 5);
}

} // namespace
} // namespace weekwise::app
