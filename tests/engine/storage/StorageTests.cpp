#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "game/context/GameContext.h"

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
