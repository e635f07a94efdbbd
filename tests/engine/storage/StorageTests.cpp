#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "game/context/GameContext.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace weekwise;
using namespace weekwise::engine;

namespace {

struct StorageTest : ::testing::Test {
    ScopedGameContext context;
    std::filesystem::path folder = context.DataFolder();
};

TEST_F(StorageTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaries) {
    const auto path = folder / "Mon.save";
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second, longer"));
    EXPECT_EQ(ReadFile(path).value_or(""), "second, longer");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Mon.save"});
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldFile) {
    const auto path = folder / "keep.save";
    ASSERT_TRUE(WriteFileAtomic(path, "good"));
    // A folder where the file should go makes the rename fail.
    const auto blocked = folder / "blocked";
    std::filesystem::create_directories(blocked / "inner");
    auto result = WriteFileAtomic(blocked, "new");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    auto missingFolder = WriteFileAtomic(folder / "no" / "such" / "x", "y");
    EXPECT_FALSE(missingFolder);
    EXPECT_EQ(ReadFile(path).value_or(""), "good");
}

TEST_F(StorageTest, AppendAddsToTheEnd) {
    const auto path = folder / "cache";
    ASSERT_TRUE(AppendFile(path, "a\n"));
    ASSERT_TRUE(AppendFile(path, "b\n"));
    EXPECT_EQ(ReadFile(path).value_or(""), "a\nb\n");
    EXPECT_FALSE(ReadFile(folder / "nothing").has_value());
}

TEST_F(StorageTest, SettingsKeepTheirKindsAcrossARestart) {
    const auto file = folder / "prefs.json";
    {
        Settings s;
        s.Open(file);
        s.SetInt("Skip", 1);
        s.SetFloat("Volume", 2.0f);
        s.SetString("ZT_Email", "a\"b@example.org");
    }
    Settings s;
    EXPECT_TRUE(s.Open(file));
    EXPECT_EQ(s.GetInt("Skip"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 2.0f);
    EXPECT_EQ(s.GetInt("Volume", -1), -1) << "a float is not read as a whole number";
    EXPECT_EQ(s.GetString("ZT_Email"), "a\"b@example.org");
    EXPECT_EQ(s.GetString("absent", "none"), "none");
    s.DeleteKey("Skip");
    Settings again;
    again.Open(file);
    EXPECT_FALSE(again.HasKey("Skip"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StorageTest, ADamagedSettingsFileIsAWarningAndAnEmptyStore) {
    const auto file = folder / "broken.json";
    std::ofstream(file) << "{\"Skip\": {\"int\": 1}, truncated";
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(s.HasKey("Skip"));
    s.SetInt("Skip", 2);
    Settings reread;
    EXPECT_TRUE(reread.Open(file)) << "the next write replaces the damaged file";
    EXPECT_EQ(reread.GetInt("Skip"), 2);
}

TEST(DataFolder, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/tmp/xdg-test/weekwise"));
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace

namespace {

TEST_F(StorageTest, AWriteSkipsATemporaryNameAnotherWriterLeftBehind) {
    // Names are the process id and a sequence: leave every name of the next few behind.
    const auto path = folder / "Tue.save";
    for (int i = 0; i < 50; ++i) {
        auto stale = path;
        stale += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(i);
        std::ofstream(stale) << "left";
    }
    ASSERT_TRUE(WriteFileAtomic(path, "whole"));
    EXPECT_EQ(ReadFile(path).value_or(""), "whole");
}

TEST_F(StorageTest, StaleTemporariesAreRemovedAndRecentOnesKept) {
    const auto old = folder / "Mon.save.tmp123-4";
    const auto recent = folder / "Mon.save.tmp123-5";
    const auto other = folder / "notes.tmpfile";
    for (const auto& p : {old, recent, other})
        std::ofstream(p) << "x";
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() -
                                              std::chrono::hours(1));
    EXPECT_EQ(RemoveStaleTemporaries(folder), 1u);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
}

} // namespace

namespace {

TEST_F(StorageTest, ABatchOfChangesIsWrittenOnceWhenItEnds) {
    const auto file = folder / "batched.json";
    Settings s;
    s.Open(file);
    {
        Settings::Batch outer(s);
        s.SetInt("numSessions", 1);
        {
            Settings::Batch inner(s);
            s.SetString("uuid", "abc");
        }
        EXPECT_FALSE(std::filesystem::exists(file))
            << "nothing is written before the last batch ends";
        EXPECT_EQ(s.GetString("uuid"), "abc");
    }
    Settings reread;
    reread.Open(file);
    EXPECT_EQ(reread.GetInt("numSessions"), 1);
    EXPECT_EQ(reread.GetString("uuid"), "abc");
}

} // namespace
