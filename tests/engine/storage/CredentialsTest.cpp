#include "engine/storage/Credentials.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/context/GameContext.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace weekwise::engine {
namespace {

namespace fs = std::filesystem;

fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(CredentialStore, KeepsSecretsOwnerOnlyAcrossRuns) {
    ScopedGameContext context;
    {
        CredentialStore store;
        ASSERT_TRUE(store.Open(context.DataFolder()));
        store.Set("accessToken", "canary-access-4711");
        store.Set("refreshToken", "canary-refresh-4712");
    }
    const auto folder = context.DataFolder() / "credentials";
    EXPECT_EQ(Mode(folder), fs::perms::owner_all);
    EXPECT_EQ(Mode(folder / "tokens.json"), fs::perms::owner_read | fs::perms::owner_write);

    CredentialStore again;
    ASSERT_TRUE(again.Open(context.DataFolder()));
    EXPECT_EQ(again.Get("accessToken"), "canary-access-4711");
    EXPECT_EQ(again.Get("refreshToken"), "canary-refresh-4712");
    EXPECT_FALSE(again.Has("other"));
    again.Remove("accessToken");
    EXPECT_EQ(again.Get("accessToken"), "");
    EXPECT_EQ(ReadFile(context->Settings().File()).value_or("").find("canary"), std::string::npos);
}

TEST(CredentialStore, EverySecretItHoldsIsRedactedFromTheLog) {
    ScopedGameContext context;
    {
        CredentialStore store;
        store.Open(context.DataFolder());
        store.Set("accessToken", "canary-stored-secret");
    }
    Log::ForgetRedactions();
    CredentialStore reopened;
    reopened.Open(context.DataFolder()); // reading registers the secret again
    LogCapture capture;
    Log::Message("token is " + reopened.Get("accessToken"));
    EXPECT_FALSE(capture.Contains("canary-stored-secret"));
    EXPECT_TRUE(capture.Contains("[redacted]"));
}

TEST(CredentialStore, TightensLooseModesAndSurvivesADamagedFile) {
    ScopedGameContext context;
    const auto folder = context.DataFolder() / "credentials";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec);
    ASSERT_TRUE(WriteFileAtomic(folder / "tokens.json", "{not json", 0644));
    LogCapture capture;
    CredentialStore store;
    EXPECT_FALSE(store.Open(context.DataFolder()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Mode(folder), fs::perms::owner_all);
    EXPECT_EQ(Mode(folder / "tokens.json"), fs::perms::owner_read | fs::perms::owner_write);
    store.Set("refreshToken", "r");
    CredentialStore again;
    EXPECT_TRUE(again.Open(context.DataFolder()));
    EXPECT_EQ(again.Get("refreshToken"), "r");
}

} // namespace
} // namespace weekwise::engine
