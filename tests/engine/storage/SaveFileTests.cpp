#include "engine/core/Random.h"
#include "engine/storage/GraphTestTypes.h"
#include "engine/storage/SaveFile.h"
#include "game/context/GameContext.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace weekwise;
using namespace weekwise::engine;
using namespace graphtest;

namespace {

struct SaveFileTest : ::testing::Test {
    ScopedGameContext context;
    std::filesystem::path folder = context.DataFolder();
};

TEST_F(SaveFileTest, AFileRoundTripsAndAMissingOneIsToldApartFromADamagedOne) {
    const auto path = folder / "Wed.save";
    EXPECT_EQ(LoadGraphFile<Root>(path, "Root").status, GraphFileStatus::Missing);

    ASSERT_TRUE(SaveGraphFile(path, "Root", MakeRoot(6, 11)));
    auto loaded = LoadGraphFile<Root>(path, "Root");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.value->generation, 11);
    EXPECT_EQ(loaded.value->entries[4].days, loaded.value->entries[5].days);

    ASSERT_TRUE(WriteFileAtomic(path, "not a save"));
    auto damaged = LoadGraphFile<Root>(path, "Root");
    EXPECT_EQ(damaged.status, GraphFileStatus::Invalid);
    EXPECT_FALSE(damaged.value.has_value());
    EXPECT_NE(damaged.error.find("Wed.save"), std::string::npos) << damaged.error;

    std::filesystem::create_directories(folder / "Thu.save");
    EXPECT_EQ(LoadGraphFile<Root>(folder / "Thu.save", "Root").status, GraphFileStatus::Invalid);
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousFileWhole) {
    const auto path = folder / "Mon.save";
    ASSERT_TRUE(SaveGraphFile(path, "Root", MakeRoot(4, 1)));
    // A file size limit makes the write of the new file fail half way (even for root).
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 256;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const FileResult failed = SaveGraphFile(path, "Root", MakeRoot(40, 2));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error.empty());
    auto kept = LoadGraphFile<Root>(path, "Root");
    ASSERT_TRUE(kept) << kept.error;
    EXPECT_EQ(kept.value->generation, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file is removed";
}

// A child saves in a loop and is killed at a random moment; whatever the moment, the file holds
// one whole save, never a torn one. The generation only goes up.
TEST_F(SaveFileTest, AKillAtAnyMomentLeavesAWholeOldOrNewSave) {
    // A kill, unlike a power cut, leaves the page cache alone, so what is tested here is the
    // rename; a memory file system keeps the 300 rounds quick (its syncs cost nothing).
    std::filesystem::path where = folder;
    if (std::filesystem::is_directory("/dev/shm")) {
        where =
            std::filesystem::path("/dev/shm") / ("weekwise-crash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(where);
    }
    struct Cleanup {
        std::filesystem::path where, keep;
        ~Cleanup() {
            if (where != keep)
                std::filesystem::remove_all(where);
        }
    } cleanup{where, folder};
    const auto path = where / "Tue.save";
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(SaveGraphFile(path, "Root", MakeRoot(3, 0)));
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started) /
                         5;

    Random chance(20261223);
    std::int32_t last = 0;
    std::set<std::int32_t> seen;
    for (int kill = 0; kill < 300; ++kill) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            // Temporary file names come from a per-process sequence that fork copies; move this
            // child's sequence on, so a name left behind by a killed child is not tried again.
            for (int i = 0; i <= kill; ++i)
                (void)WriteFileAtomic(where / "no folder" / "x", "");
            for (std::int32_t g = last + 1;; ++g) {
                (void)SaveGraphFile(path, "Root", MakeRoot(3, g));
                (void)!::write(done[1], "s", 1);
            }
        }
        ::close(done[1]);
        // Let the child finish 0 to 2 saves, then kill it somewhere inside the next one.
        char byte;
        for (int n = chance.Range(0, 3); n > 0; --n)
            ASSERT_EQ(::read(done[0], &byte, 1), 1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(chance.Range(0, static_cast<int>(oneSave.count()) + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto read = LoadGraphFile<Root>(path, "Root");
        ASSERT_TRUE(read) << "after kill " << kill << ": " << read.error;
        ASSERT_GE(read.value->generation, last) << "after kill " << kill;
        ASSERT_EQ(read.value->entries.size(), 3u);
        last = read.value->generation;
        seen.insert(last);
    }
    // The kills fell both between and inside writes: the file moved on, but not at every kill.
    EXPECT_GT(seen.size(), 50u);
    EXPECT_LT(seen.size(), 300u);
}

// Truncation at every 64th byte and single-bit flips at 200 random positions: every damaged
// file is rejected with a reason and none crashes.
TEST_F(SaveFileTest, EveryTruncationAndBitFlipIsRejected) {
    const std::string good = WriteGraph("Root", MakeRoot(40));
    ASSERT_GT(good.size(), 4000u);
    ASSERT_TRUE(ReadGraph<Root>("Root", good));

    int rejected = 0;
    for (std::size_t length = 0; length < good.size(); length += 64) {
        const auto read = ReadGraph<Root>("Root", good.substr(0, length));
        EXPECT_FALSE(read) << "truncated to " << length;
        EXPECT_FALSE(read.error.empty());
        rejected += !read;
    }
    Random chance(7);
    for (int flip = 0; flip < 200; ++flip) {
        std::string damaged = good;
        const auto at = static_cast<std::size_t>(chance.Range(0, static_cast<int>(good.size())));
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << chance.Range(0, 8)));
        const auto read = ReadGraph<Root>("Root", damaged);
        EXPECT_FALSE(read) << "bit flip at " << at;
        EXPECT_FALSE(read.error.empty());
        rejected += !read;
    }
    EXPECT_EQ(rejected, static_cast<int>((good.size() + 63) / 64) + 200);
}

} // namespace
