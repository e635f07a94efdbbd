/*
 * Drives the credential store against real files in a temporary game context and judges it from
 * outside, by file modes, file content and captured log text. Each test prepares the credentials
 * folder, opens a store on its parent, calls Set or Get, and then checks the disk or the log. The
 * secrets that Log redacts are shared by the whole process, so tests that depend on that list
 * empty it first. After a damaged file the store must recover, while after a refusal it must leave
 * the disk as it was.
 */
#include "engine/storage/Credentials.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/context/GameContext.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace weekwise::engine {
namespace {

namespace fs = std::filesystem;

// Follows links, so a link yields the mode of its target. The mask keeps the nine permission bits
// and drops set-id and sticky bits, so a folder that inherits set-group-id still compares equal to
// owner_all.
fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(CredentialStore, KeepsSecretsOwnerOnlyAcrossRuns) {
    ScopedGameContext context;
    {
        // The inner scope ends this store before the second one opens, so what the second finds
        // has come through the file.
        CredentialStore store;
        ASSERT_TRUE(store.Open(context.DataFolder()));
        store.Set("accessToken", "canary-access-4711");
        store.Set("refreshToken", "canary-refresh-4712");
    }
    const auto folder = context.DataFolder() / "credentials";
    // These are modes 0700 for the folder and 0600 for the file, compared exactly, so an extra
    // group or other bit fails.
    EXPECT_EQ(Mode(folder), fs::perms::owner_all);
    EXPECT_EQ(Mode(folder / "tokens.json"), fs::perms::owner_read | fs::perms::owner_write);

    CredentialStore again;
    ASSERT_TRUE(again.Open(context.DataFolder()));
    EXPECT_EQ(again.Get("accessToken"), "canary-access-4711");
    EXPECT_EQ(again.Get("refreshToken"), "canary-refresh-4712");
    EXPECT_FALSE(again.Has("other"));
    again.Remove("accessToken");
    EXPECT_EQ(again.Get("accessToken"), "");
    // Both tokens contain "canary", so one search covers them. A settings file that cannot be read
    // counts as empty.
    EXPECT_EQ(ReadFile(context->Settings().File()).value_or("").find("canary"), std::string::npos);
}

TEST(CredentialStore, EverySecretItHoldsIsRedactedFromTheLog) {
    ScopedGameContext context;
    {
        CredentialStore store;
        store.Open(context.DataFolder());
        store.Set("accessToken", "canary-stored-secret");
    }
    // Drops what Set registered, so the redaction checked below must come from the reopening.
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
    // Set explicitly because the umask trims the mode of a new folder. The result is 0775, which
    // Open has to narrow to 0700.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec);
    ASSERT_TRUE(WriteFileAtomic(folder / "tokens.json", "{not json", 0644));
    LogCapture capture;
    CredentialStore store;
    EXPECT_FALSE(store.Open(context.DataFolder()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(Mode(folder), fs::perms::owner_all);
    EXPECT_EQ(Mode(folder / "tokens.json"), fs::perms::owner_read | fs::perms::owner_write);
    // A damaged file must not block new secrets: this Set replaces it, and the next Open succeeds.
    store.Set("refreshToken", "r");
    CredentialStore again;
    EXPECT_TRUE(again.Open(context.DataFolder()));
    EXPECT_EQ(again.Get("refreshToken"), "r");
}

// A link in the place of the folder or the file is never followed: its target keeps its mode
// and its content, nothing is read from it, and the store writes nothing there.
TEST(CredentialStore, RefusesALinkInThePlaceOfTheFolderOrTheFile) {
    Log::ForgetRedactions(); // earlier secrets would hide words of the warning
    ScopedGameContext context;
    const auto elsewhere = context.DataFolder() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    const auto target = elsewhere / "tokens.json";
    ASSERT_TRUE(WriteFileAtomic(target, R"({"accessToken": "canary-linked"})", 0644));
    // Read back from disk, so the later comparison is with the modes really in force before the
    // store ran.
    const auto looseFolder = Mode(elsewhere);
    const auto looseFile = Mode(target);
    const auto folder = context.DataFolder() / "credentials";

    for (const bool linkTheFolder : {true, false}) {
        // remove_all deletes a link itself and not what it points to, so the target survives into
        // the second round.
        fs::remove_all(folder);
        if (linkTheFolder) {
            fs::create_directory_symlink(elsewhere, folder);
        } else {
            fs::create_directory(folder);
            fs::create_symlink(target, folder / "tokens.json");
        }
        // A fresh capture for each round keeps the warning count at one for that round alone.
        LogCapture capture;
        CredentialStore store;
        EXPECT_FALSE(store.Open(context.DataFolder()));
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains("refused")) << capture.All();
        EXPECT_EQ(store.Get("accessToken"), "") << "nothing is read through a link";
        store.Set("refreshToken", "canary-written");
        EXPECT_EQ(Mode(elsewhere), looseFolder);
        EXPECT_EQ(Mode(target), looseFile);
        EXPECT_EQ(ReadFile(target).value_or(""), R"({"accessToken": "canary-linked"})");
        // A store that replaced the link with a file or folder of its own would leave the target
        // untouched and pass the checks above, but fail here.
        EXPECT_TRUE(fs::is_symlink(linkTheFolder ? folder : folder / "tokens.json"));
    }
}

TEST(CredentialStore, RefusesAFolderOrFileOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    Log::ForgetRedactions();
    ScopedGameContext context;
    const auto folder = context.DataFolder() / "credentials";
    for (const bool theFolder : {true, false}) {
        fs::remove_all(folder);
        fs::create_directory(folder, context.DataFolder());
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_TRUE(WriteFileAtomic(folder / "tokens.json", R"({"accessToken": "canary"})", 0600));
        // The modes are already 0700 and 0600, so the owner is the one thing wrong. The first
        // round gives away the folder, the second the file inside it.
        ASSERT_EQ(::chown((theFolder ? folder : folder / "tokens.json").c_str(), 65534, 65534), 0);
        LogCapture capture;
        CredentialStore store;
        EXPECT_FALSE(store.Open(context.DataFolder()));
        EXPECT_TRUE(capture.Contains("another user")) << capture.All();
        EXPECT_EQ(store.Get("accessToken"), "");
        store.Set("accessToken", "new");
        // The superuser could write here whatever the owner, so unchanged content shows that the
        // store itself held back.
        EXPECT_EQ(ReadFile(folder / "tokens.json").value_or(""), R"({"accessToken": "canary"})");
    }
}

} // namespace
} // namespace weekwise::engine
