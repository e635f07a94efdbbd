/*
 * Changes real files in a temporary folder and asks the watcher about them through Poll. The time
 * is passed in as a number, so the tests step over the settle time without sleeping, and the times
 * within a test must rise. A change is expected to be reported once, after the folder has been
 * quiet for kSettle.
 */
#include "engine/storage/FolderWatcher.h"
#include "game/context/GameContext.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace weekwise;

namespace {

namespace fs = std::filesystem;

constexpr double kSettle = 0.25;

struct FolderWatcherTest : ::testing::Test {
    // The folder and its Dialogs subfolder exist before watching starts. EXPECT is used because
    // ASSERT cannot return from a constructor.
    FolderWatcherTest() {
        fs::create_directories(folder / "Dialogs");
        std::string error;
        watcher = engine::WatchFolder(folder, ".json", kSettle, error);
        EXPECT_TRUE(watcher) << error;
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((folder / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next Poll.
        std::ofstream(folder / relative) << text;
    }
    // Polls at `from` and then once the settle time has passed: whether a change came through.
    bool SettledAfter(double from) {
        const bool early = watcher->Poll(from);
        EXPECT_FALSE(early) << "reported before the folder was quiet";
        return watcher->Poll(from + kSettle);
    }

    // Order matters: folder is built from context, and the watcher, declared last, is destroyed
    // first.
    ScopedGameContext context;
    fs::path folder = context.DataFolder() / "content";
    std::unique_ptr<engine::FolderWatcher> watcher;
};

TEST_F(FolderWatcherTest, AChangeIsToldOnceTheFolderIsQuiet) {
    EXPECT_FALSE(watcher->Poll(0));
    Write("Dialogs/Bed.json", "{");
    EXPECT_TRUE(SettledAfter(1));
    EXPECT_FALSE(watcher->Poll(5)); // once per burst

    // Writes keep coming: each one starts the settle time again.
    Write("Dialogs/Bed.json", "{\"kind\"");
    EXPECT_FALSE(watcher->Poll(10));
    Write("Dialogs/Bed.json", "{\"kind\": 1}");
    // The first write was due at 10.25. Seeing the second at 10.225 moves that to 10.475, exactly
    // when the next line polls.
    EXPECT_FALSE(watcher->Poll(10 + kSettle * 0.9));
    EXPECT_TRUE(watcher->Poll(10 + kSettle * 1.9));
}

TEST_F(FolderWatcherTest, OnlyFilesOfTheKindCountAndNewFoldersAreWatched) {
    Write("Dialogs/.Bed.json.swp", "x");
    Write("Dialogs/4913", "");
    EXPECT_FALSE(watcher->Poll(1));
    // Well past the settle time, which shows that the ignored files did not start a burst.
    EXPECT_FALSE(watcher->Poll(2));

    // An editor's save by rename: the temporary name does not count, the rename does.
    Write("Dialogs/Bed.json.tmp", "{}");
    fs::rename(folder / "Dialogs/Bed.json.tmp", folder / "Dialogs/Bed.json");
    EXPECT_TRUE(SettledAfter(3));

    // A new folder counts as a change itself, and files written into it later are noticed as well.
    fs::create_directories(folder / "Places");
    EXPECT_TRUE(SettledAfter(4));
    Write("Places/Bedroom.json", "{}");
    EXPECT_TRUE(SettledAfter(5));
}

TEST_F(FolderWatcherTest, AFolderThatGoesIsToldAndWatchedAgainWhenBack) {
    Write("Dialogs/Bed.json", "{}");
    EXPECT_TRUE(SettledAfter(1));
    fs::rename(folder, folder.parent_path() / "elsewhere");
    EXPECT_TRUE(SettledAfter(2));
    EXPECT_TRUE(watcher->FolderMissing());
    // The moved folder is not this one any more.
    std::ofstream(folder.parent_path() / "elsewhere/Dialogs/Bed.json") << "{\"a\": 1}";
    EXPECT_FALSE(watcher->Poll(3));
    // A second poll, later than the settle time, would reveal a change picked up from the moved
    // folder.
    EXPECT_FALSE(watcher->Poll(4));

    fs::create_directories(folder / "Dialogs");
    EXPECT_TRUE(SettledAfter(5));
    EXPECT_FALSE(watcher->FolderMissing());
    Write("Dialogs/Bed.json", "{}");
    EXPECT_TRUE(SettledAfter(6));

    fs::remove_all(folder);
    EXPECT_TRUE(SettledAfter(7));
    EXPECT_TRUE(watcher->FolderMissing());
}

} // namespace
