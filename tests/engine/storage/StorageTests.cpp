/*
 * Checks how files, settings and default folders behave on a real disk, including how they fail.
 * The fixture's tests work in the data folder of their own game context and put damaged bytes,
 * FIFOs or folders where a good file is expected. Settings tests change one Settings object and
 * then open a second one on the same path, so what they compare came from the disk and not from
 * memory. Where log lines are counted, the LogCapture is created before the call that should write
 * them. The two default-folder tests need no files; they change environment variables of the
 * process instead.
 */
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "game/context/GameContext.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace weekwise;
using namespace weekwise::engine;

namespace {

struct StorageTest : ::testing::Test {
    ScopedGameContext context;
    // Members are initialised in the order they are declared, and this one asks context for its
    // folder, so context has to stay above it.
    std::filesystem::path folder = context.DataFolder();
};

TEST_F(StorageTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaries) {
    const auto path = folder / "Mon.save";
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, "second, longer"));
    EXPECT_EQ(ReadFile(path).value_or(""), "second, longer");
    // The whole listing is compared, so a temporary file left by either write would show up as a
    // second name. This also relies on the data folder starting out empty.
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
    // Neither "no" nor "such" exists: a write reports the missing parent folder as a failure and
    // does not create it.
    auto missingFolder = WriteFileAtomic(folder / "no" / "such" / "x", "y");
    EXPECT_FALSE(missingFolder);
    // The file written at the start lies beside both failed targets and must come through them
    // unchanged.
    EXPECT_EQ(ReadFile(path).value_or(""), "good");
}

TEST_F(StorageTest, AppendAddsToTheEnd) {
    const auto path = folder / "cache";
    // There is no file yet, so the first append also has to create it.
    ASSERT_TRUE(AppendFile(path, "a\n"));
    ASSERT_TRUE(AppendFile(path, "b\n"));
    EXPECT_EQ(ReadFile(path).value_or(""), "a\nb\n");
    EXPECT_FALSE(ReadFile(folder / "nothing").has_value());
    // Only to a regular file: a FIFO would block the writer until a reader came.
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileResult refused = AppendFile(fifo, "c\n");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("not a regular file"), std::string::npos) << refused.error;
}

TEST_F(StorageTest, SettingsKeepTheirKindsAcrossARestart) {
    const auto file = folder / "prefs.json";
    {
        Settings s;
        s.Open(file);
        s.SetInt("Skip", 1);
        s.SetFloat("Volume", 2.0f);
        // The quote inside the text would end a JSON string early if it were written as it stands,
        // so this value also checks the escaping in both directions.
        s.SetString("ZT_Email", "a\"b@example.org");
    }
    Settings s;
    EXPECT_TRUE(s.Open(file));
    EXPECT_EQ(s.GetInt("Skip"), 1);
    EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 2.0f);
    EXPECT_EQ(s.GetInt("Volume", -1), -1) << "a float is not read as a whole number";
    EXPECT_EQ(s.GetString("ZT_Email"), "a\"b@example.org");
    EXPECT_EQ(s.GetString("absent", "none"), "none");
    // The first store is still alive when the next one opens the file, so outside a batch a
    // deletion must reach the disk at once, not when the store ends.
    s.DeleteKey("Skip");
    Settings again;
    again.Open(file);
    EXPECT_FALSE(again.HasKey("Skip"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask leaves only the permission bits: the owner may read and write, and nobody else may
    // do either.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The byte FF never occurs in UTF-8, and C3 opens a two-byte character that the end of the key
// cuts off. Each becomes EF BF BD, the replacement character U+FFFD. The text is replaced when it
// is set, not when it is loaded, so the running store and a reopened one give the same answer.
// Keys are treated the same way and must be looked up by their replaced form.
TEST_F(StorageTest, TextThatIsNotUtf8IsStoredAsItWillReadBack) {
    const auto file = folder / "prefs.json";
    Settings s;
    s.Open(file);
    LogCapture log;
    s.SetString("ZT_Email", "ada\xFF@example.org");
    s.SetInt("key\xC3", 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
    EXPECT_EQ(s.GetString("ZT_Email"), "ada\xEF\xBF\xBD@example.org");
    Settings reread;
    EXPECT_TRUE(reread.Open(file));
    EXPECT_EQ(reread.GetString("ZT_Email"), s.GetString("ZT_Email"));
    EXPECT_EQ(reread.GetInt("key\xEF\xBF\xBD"), 3);
}

TEST_F(StorageTest, ADamagedSettingsFileIsAWarningAndAnEmptyStore) {
    const auto file = folder / "broken.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Open reads it. The other raw writes in these tests rely on this too.
    std::ofstream(file) << "{\"Skip\": {\"int\": 1}, truncated";
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The text breaks off, so it does not parse as a whole, and even the complete entry before the
    // break is not taken over.
    EXPECT_FALSE(s.HasKey("Skip"));
    s.SetInt("Skip", 2);
    Settings reread;
    EXPECT_TRUE(reread.Open(file)) << "the next write replaces the damaged file";
    EXPECT_EQ(reread.GetInt("Skip"), 2);
}

TEST(ConfigFolder, FollowsXdgConfigHomeThenHome) {
    weekwise::testing::ScopedEnv xdg("XDG_CONFIG_HOME");
    weekwise::testing::ScopedEnv home("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // Without XDG_CONFIG_HOME the folder is built from HOME with .config in between, while
    // XDG_CONFIG_HOME is used as it is. With neither set there is no folder to offer, and the
    // caller gets an empty path.
    const Case cases[] = {
        {"/tmp/xdg-config", "/tmp/home", "/tmp/xdg-config/weekwise"},
        {"", "/tmp/home", "/tmp/home/.config/weekwise"},
        {nullptr, "/tmp/home", "/tmp/home/.config/weekwise"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(DefaultConfigFolder(), std::filesystem::path(c.folder)) << c.folder;
    }
}

TEST(DataFolder, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The pointer from getenv may no longer be valid once setenv has changed the variable, so the
    // text is copied first. Afterwards the pointer only tells whether the variable existed.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DefaultDataFolder(), std::filesystem::path("/tmp/xdg-test/weekwise"));
    // A variable that was not set has to be removed again, since setting it to an empty text would
    // not be the same state for later tests.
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
    // For process 4242 and i = 7 the name left behind is Tue.save.tmp4242-7. The write has to move
    // on to a free name and not give up at the first one taken.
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
    // Age is judged by the file's modification time, so only this one is set back by an hour. The
    // other two were written just now, which is why exactly one removal is expected.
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
    // Opening a path with no file does not create one; otherwise the check inside the batch would
    // already find it.
    s.Open(file);
    {
        Settings::Batch outer(s);
        s.SetInt("numSessions", 1);
        {
            // The inner batch ends at its brace while the outer one is still open, so its end must
            // not write. The write comes when the outer batch ends, and reads until then are
            // answered from memory.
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

namespace {

// Every read is bounded and takes only regular files: a FIFO, a device or a folder in the place
// of a file is refused at once (a FIFO would otherwise block the reader until a writer came).
TEST_F(StorageTest, ABoundedReadTakesOnlyARegularFileWithinItsCap) {
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder / "ten") << "0123456789";
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        std::filesystem::path path;
        std::size_t cap;
        ReadStatus status;
        std::string message; // a part of the message, which names the file
    };
    // The cap is inclusive: ten bytes pass a cap of 10 and are refused at 9. /dev/zero never ends,
    // so it has to be refused for its kind, not by reading until the cap is passed.
    const std::vector<Case> cases = {
        {folder / "ten", 10, ReadStatus::Ok, ""},
        {folder / "ten", 9, ReadStatus::TooLarge, "ten is larger than 9 bytes"},
        {"/dev/zero", FileCap::Save, ReadStatus::NotAFile, "/dev/zero is a device"},
        {fifo, FileCap::Settings, ReadStatus::NotAFile, "fifo is a FIFO"},
        {folder / "folder", FileCap::Any, ReadStatus::NotAFile, "folder is a folder"},
        {folder / "absent", FileCap::Any, ReadStatus::Missing, ""},
    };
    for (const Case& c : cases) {
        const ReadResult read = ReadBoundedFile(c.path, c.cap);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        if (c.status != ReadStatus::Ok)
            EXPECT_EQ(read.bytes, "") << c.path;
    }
    EXPECT_EQ(ReadBoundedFile(folder / "ten", 10).bytes, "0123456789");

    LogCapture log;
    EXPECT_FALSE(ReadFile(fifo).has_value());
    EXPECT_FALSE(ReadFile(folder / "absent").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a refusal is told, a missing file is not";
}
} // namespace

namespace {

// Reads back a copy that was set aside. The first is named settings.json.damaged and the second
// settings.json.damaged.2, so the number appears only from 2 on. A copy that does not exist reads
// as "(none)".
std::string Damaged(const std::filesystem::path& file, int copy = 1) {
    auto kept = file;
    kept += copy == 1 ? std::string(".damaged") : ".damaged." + std::to_string(copy);
    return ReadFile(kept).value_or("(none)");
}

// Whatever cannot be read as settings is kept beside them before the defaults are written, and
// the log says where it went.
TEST_F(StorageTest, DamagedSettingsAreKeptAsideBeforeTheDefaultsAreWritten) {
    const auto file = folder / "settings.json";
    const std::string broken = "{\"uuid\": {\"text\": \"abc\"}, trunc";
    std::ofstream(file.string() + ".damaged") << "an older damaged copy";
    std::ofstream(file) << broken;
    LogCapture log;
    Settings s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_EQ(Damaged(file), "an older damaged copy") << "an older copy is never replaced";
    EXPECT_EQ(Damaged(file, 2), broken);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.All().find("settings.json.damaged.2"), std::string::npos) << log.All();
    EXPECT_EQ(ReadFile(file).value_or("?"), "{}\n") << "the defaults are in place at once";

    // Entries of unknown shape: the file is kept too, and the good entries stay.
    std::ofstream(file, std::ios::trunc) << R"({"Skip": {"int": 1}, "odd": [1]})";
    // Open returns false although the good entry is kept: the result tells that something was
    // damaged, not that the store is empty.
    Settings partly;
    EXPECT_FALSE(partly.Open(file));
    EXPECT_EQ(Damaged(file, 3), R"({"Skip": {"int": 1}, "odd": [1]})");
    Settings reread;
    // This open succeeds because the one before it rewrote the file with only the entries it
    // understood.
    EXPECT_TRUE(reread.Open(file));
    EXPECT_EQ(reread.GetInt("Skip"), 1);

    // A few copies at most: past them the last one gives way, the first ones stay.
    for (int damage = 4; damage <= Settings::DamagedCopies + 2; ++damage) {
        std::ofstream(file, std::ios::trunc) << "damage " << damage;
        Settings again;
        EXPECT_FALSE(again.Open(file));
    }
    EXPECT_EQ(Damaged(file), "an older damaged copy");
    EXPECT_EQ(Damaged(file, 4), "damage 4");
    EXPECT_EQ(Damaged(file, Settings::DamagedCopies),
              "damage " + std::to_string(Settings::DamagedCopies + 2));
    EXPECT_EQ(Damaged(file, Settings::DamagedCopies + 1), "(none)");
}

TEST_F(StorageTest, SettingsThatAreTooLargeOrNotAFileAreRefusedAtOnce) {
    const auto file = folder / "settings.json";
    // The text alone fills the cap and the JSON around it goes beyond. The file is otherwise well
    // formed, so only its size can be the reason for the refusal.
    std::ofstream(file) << R"({"big": {"text": ")" << std::string(FileCap::Settings, 'x')
                        << R"("}})";
    LogCapture log;
    Settings big;
    EXPECT_FALSE(big.Open(file));
    EXPECT_FALSE(big.HasKey("big"));
    EXPECT_NE(log.All().find("larger than"), std::string::npos) << log.All();
    EXPECT_LT(std::filesystem::file_size(file), 16u) << "the defaults replaced it";

    // A FIFO would block the reader for ever; it is moved aside like any damage.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Settings fifo;
    EXPECT_FALSE(fifo.Open(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file.string() + ".damaged"));
    // The large file took the first copy's name, so the FIFO gets the second. It is still a FIFO
    // there, so it was moved as it was and not read and copied.
    EXPECT_TRUE(std::filesystem::is_fifo(file.string() + ".damaged.2"));
    EXPECT_NE(log.All().find("a FIFO"), std::string::npos) << log.All();
}

TEST_F(StorageTest, StoredNumbersBeyondTheirRangesReadAsTheEnds) {
    const auto file = folder / "settings.json";
    // The value of c is 2 to the power 64 minus 1, which would turn into -1 if forced into a
    // signed 64-bit number. The value of d fits a double but is far above the largest float, about
    // 3.4e38.
    std::ofstream(file) << R"({"a": {"int": 99999999999}, "b": {"int": -99999999999},
                              "c": {"int": 18446744073709551615}, "d": {"float": 1e300},
                              "e": {"int": 2147483647}})";
    Settings s;
    // A number out of range does not count as damage: the file opens normally and the value is
    // limited to the nearest end.
    EXPECT_TRUE(s.Open(file));
    EXPECT_EQ(s.GetInt("a"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("b"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt("c"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetFloat("d"), std::numeric_limits<float>::max());
    EXPECT_EQ(s.GetInt("e"), 2147483647);
}

} // namespace
