#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/context/GameContext.h"

using namespace weekwise::engine;

namespace {

TEST(Log, RedactedSecretsNeverReachAnySink) {
    weekwise::ScopedGameContext context;
    const auto file = context.DataFolder() / "test.log";
    Log::SetFile(file.string());
    LogCapture capture;
    // Must come before the message, because text is redacted as it is logged. The quote mark
    // inside the secret checks that it is matched as plain text.
    Log::Redact("hunter2\"pw");
    Log::Message("signing in with hunter2\"pw and again hunter2\"pw");
    Log::Warning("a warning");
    Log::Error("an error");
    // An empty path ends logging to the file, so its contents can be read back below.
    Log::SetFile({});
    Log::ForgetRedactions();

    EXPECT_FALSE(capture.Contains("hunter2"));
    EXPECT_TRUE(capture.Contains("with [redacted] and again [redacted]"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    EXPECT_EQ(written.str().find("hunter2"), std::string::npos);
    EXPECT_NE(written.str().find("[error] an error"), std::string::npos);
}

TEST(Log, EachContextKeepsItsOwnRedactionsAndListeners) {
    LogCapture outside; // made outside any context: it sees the lines of every context
    {
        weekwise::ScopedGameContext first;
        LogCapture inFirst;
        Log::Redact("first-secret");
        Log::Message("first-secret in the first context");
        EXPECT_TRUE(inFirst.Contains("[redacted] in the first context"));
        {
            weekwise::ScopedGameContext nested;
            // The nested context registers nothing itself, so both the replacement and the
            // delivery to inFirst come from the context around it.
            Log::Message("first-secret inside a nested context");
            EXPECT_TRUE(inFirst.Contains("[redacted] inside a nested context"))
                << "a context made inside another keeps its redactions and listeners";
        }
        Log::Message("after the nested one");
        EXPECT_TRUE(inFirst.Contains("after the nested one"));
    }
    weekwise::ScopedGameContext second;
    LogCapture inSecond;
    Log::Message("first-secret in the second context");
    // The same words now pass unchanged, which also shows that redaction is not kept for the whole
    // process.
    EXPECT_TRUE(inSecond.Contains("first-secret in the second context"))
        << "the first context's redactions went with it";
    EXPECT_TRUE(outside.Contains("[redacted] in the first context"));
    EXPECT_TRUE(outside.Contains("first-secret in the second context"));
}

std::string Slurp(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(Log, TheLastRunsFileIsKeptBesideTheCurrentOneAndNoMore) {
    weekwise::ScopedGameContext context;
    const auto file = context.DataFolder() / "run.log";
    const auto kept = context.DataFolder() / "run.log.1";
    std::ofstream(file) << "[message] the run before last\n";
    for (const char* run : {"first run", "second run"}) {
        Log::SetFile(file.string());
        Log::Message(run);
        Log::SetFile({});
    }
    EXPECT_EQ(Slurp(file), "[message] second run\n");
    EXPECT_EQ(Slurp(kept), "[message] first run\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(context.DataFolder()))
        files += e.path().filename().string().starts_with("run.log");
    EXPECT_EQ(files, 2u);
}

TEST(Log, ALongRunStartsAFreshFileAtTheCapAndKeepsTheFullOne) {
    weekwise::ScopedGameContext context;
    const auto file = context.DataFolder() / "long.log";
    Log::SetStandardError(false);
    Log::SetFile(file.string());
    const std::string filler(1000, 'x');
    const int lines = static_cast<int>(LogFileCap / 1000) * 3 / 2;
    for (int i = 0; i < lines; ++i)
        Log::Message(std::to_string(i) + " " + filler);
    Log::SetFile({});
    Log::SetStandardError(true);
    const auto size = std::filesystem::file_size(file);
    const auto keptSize = std::filesystem::file_size(file.string() + ".1");
    EXPECT_LE(keptSize, LogFileCap);
    EXPECT_GT(keptSize, LogFileCap - 2000);
    EXPECT_LT(size, LogFileCap);
    const std::string current = Slurp(file);
    const std::string last = "[message] " + std::to_string(lines - 1) + " " + filler + "\n";
    EXPECT_TRUE(current.ends_with(last));
    // No line lost between the two: the current file goes on where the kept one stopped.
    const std::string before = Slurp(file.string() + ".1");
    const auto lastKept = std::stoi(before.substr(before.rfind("[message] ") + 10));
    EXPECT_TRUE(current.starts_with("[message] " + std::to_string(lastKept + 1) + " "));
}

} // namespace
