/*
 * Checks that registered secrets are replaced before a line reaches a listener or the log file,
 * and how far redactions and listeners reach across contexts. A context made inside another takes
 * over its redactions and listeners, while one made after another has ended starts without them.
 */
#include <gtest/gtest.h>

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

} // namespace
