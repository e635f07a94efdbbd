/*
 * Checks the identity and language the program derives from the machine: random UUIDs, an install
 * identifier kept in a file of the data folder, and the language chosen from the locale variables.
 * The identifier test reads, damages and reads that file again, so its steps depend on their
 * order.
 */
#include "engine/device/Device.h"

#include "engine/storage/Files.h"
#include "game/context/GameContext.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include "support/TestSupport.h"

namespace weekwise::engine::device {
namespace {

TEST(Uuid, IsAVersionFourUuidAndNeverRepeats) {
    const auto a = NewUuid(), b = NewUuid();
    // An assertion rather than an expectation, because the fixed positions indexed below need the
    // full length.
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a[8], '-');
    // In the text form of a UUID, position 14 holds the version and position 19 the variant, whose
    // two fixed top bits leave only 8, 9, a or b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(InstallIdentifier, IsMadeOnceAndKeptOwnerOnly) {
    ScopedGameContext context;
    const auto folder = context.DataFolder();
    const auto first = InstallIdentifier(folder);
    EXPECT_EQ(InstallIdentifier(folder), first);
    const auto perms = std::filesystem::status(folder / "install-id").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Content that is not an identifier is replaced by a new one, which is then kept like the
    // first.
    ASSERT_TRUE(WriteFileAtomic(folder / "install-id", "garbage"));
    const auto replaced = InstallIdentifier(folder);
    EXPECT_NE(replaced, "garbage");
    EXPECT_EQ(replaced.size(), 36u);
    EXPECT_EQ(InstallIdentifier(folder), replaced);
}

using weekwise::testing::ScopedEnv;

TEST(SystemLanguage, FollowsTheLocaleVariablesInOrder) {
    // All four variables are put under the test's control, or the settings of the machine would
    // decide the result.
    ScopedEnv all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG"), language("LANGUAGE");
    struct Case {
        const char *all, *messages, *lang, *language, *expected;
    };
    // The first variable that names a language wins, and only its language part counts, in lower
    // case: ES_es gives es. C and POSIX name none, so the search goes on to the next variable;
    // LANGUAGE is a list, of which es:en gives es. With nothing set the answer is en.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "es_MX.UTF-8", nullptr, "es"},
        {nullptr, "es_ES.UTF-8", "en_US.UTF-8", nullptr, "es"},
        {"en_GB.UTF-8", "es_ES.UTF-8", "es_ES.UTF-8", nullptr, "en"},
        {"C.UTF-8", nullptr, "ES_es", nullptr, "es"},
        {"POSIX", nullptr, nullptr, "es:en", "es"},
    };
    for (const auto& c : cases) {
        all.Set(c.all);
        messages.Set(c.messages);
        lang.Set(c.lang);
        language.Set(c.language);
        EXPECT_EQ(SystemLanguage(), c.expected)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
} // namespace weekwise::engine::device
