/*
 * Checks the table of localized label texts and the loading of the online settings, against the
 * shipped assets and against small files written into a test's data folder. The text tests make a
 * manager inside a game context and query it at once, because it loads its file and picks its
 * language while it is being created. Locale variables, the asset root and the log capture
 * therefore have to be in place before the manager is made. The settings tests follow one value
 * through its layers: a user file, then the environment, which wins.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/context/GameContext.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/OZTLocalization.h"
#include "game/platform/OnlineConfig.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace weekwise::platform {
namespace {

using weekwise::testing::ScopedEnv;

OZTLocalizationManager& MakeManager(ScopedGameContext& context) {
    return context->Engine().CreateObject("Overlay").AddComponent<OZTLocalizationManager>();
}

TEST(PlatformTexts, TheShippedFileHasEveryKeyInBothLanguages) {
    // LC_ALL and LC_MESSAGES take precedence over LANG on POSIX systems, so they are pinned along
    // with it. Otherwise the outcome would depend on the shell that runs the test.
    ScopedEnv lang("LANG", "en_US.UTF-8"), all("LC_ALL", nullptr), msgs("LC_MESSAGES", nullptr);
    ScopedGameContext context;
    // The capture has to exist before the manager is made, because the load message is written
    // during its creation.
    engine::LogCapture log;
    auto& texts = MakeManager(context);
    EXPECT_TRUE(texts.GetIsReady());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: " + std::to_string(texts.Count()) +
                             " entries"));
    // The file is parsed a second time on its own, so that an empty text in either language is
    // reported with its key, which the manager's entry count would not show.
    const auto file = nlohmann::json::parse(
        *context->Engine().resources().LoadText(OZTLocalizationManager::FileName));
    for (const auto& item : file["items"]) {
        EXPECT_FALSE(item["English"].get<std::string>().empty()) << item["Key"];
        EXPECT_FALSE(item["Spanish"].get<std::string>().empty()) << item["Key"];
    }
    for (const char* key : {"Welcome", "Hello", "SignIn?", "Email1", "Email2"})
        EXPECT_NE(texts.GetLocalizedValue(key), "Localized text not found") << key;
    EXPECT_EQ(texts.GetLocalizedValue("NoSuchKey"), "Localized text not found");
    // The fallback of -1 tells a stored 0, English, from a setting that was never written.
    EXPECT_EQ(context->Settings().GetInt("Language", -1), 0);
}

TEST(PlatformTexts, ASpanishDeviceStoresSpanishButShowsEnglishUntilAsked) {
    ScopedEnv lang("LANG", "es_ES.UTF-8"), all("LC_ALL", nullptr), msgs("LC_MESSAGES", nullptr);
    ScopedGameContext context;
    auto& texts = MakeManager(context);
    int refreshed = 0;
    texts.AddLabelRefresher([&] { ++refreshed; });
    // The stored setting and the shown language differ on purpose here: 1 is stored from the
    // device, while GameLanguage stays English until SetGameLanguage is called.
    EXPECT_EQ(context->Settings().GetInt("Language"), 1);
    EXPECT_EQ(texts.GameLanguage(), Language::ENGLISH);
    EXPECT_EQ(texts.GetLocalizedValue("Hello"), "Hello!");
    context->Engine().RunFrames(1);
    EXPECT_EQ(refreshed, 1); // the first frame refreshes every label

    // Changing the language refreshes the labels within the call: the count goes from 1 to 2 with
    // no frame run in between.
    texts.SetGameLanguage(Language::SPANISH);
    EXPECT_EQ(texts.GetLocalizedValue("Hello"), "¡Hola!");
    EXPECT_EQ(refreshed, 2);
    texts.SetGameLanguage(Language::ENGLISH);
    EXPECT_EQ(context->Settings().GetInt("Language"), 0);
}

TEST(PlatformTexts, TheEmailTextsNameThePlayersAddress) {
    ScopedGameContext context;
    auto& texts = MakeManager(context);
    EXPECT_EQ(texts.LabelText("Email2"), "Your certificate is on its way to .");
    // The address is looked up at each LabelText call, so the same manager shows the new one
    // without being reloaded.
    CurrentZentrant::State().emailAddr = "ada@example.org";
    EXPECT_EQ(texts.LabelText("Email2"), "Your certificate is on its way to ada@example.org.");
    EXPECT_EQ(texts.LabelText("Email1"), "Send your certificate to ada@example.org?");
    EXPECT_EQ(texts.LabelText("Hello"), "Hello!");
}

TEST(PlatformTexts, ADuplicateKeyKeepsItsFirstTextsAndAMissingFileLeavesNone) {
    ScopedGameContext context;
    const auto assets = context.DataFolder() / "assets";
    std::filesystem::create_directories(assets / "platform");
    ASSERT_TRUE(
        engine::WriteFileAtomic(assets / "platform" / "OZTLocalizationFile.json",
                                R"({"items":[{"Key":"Hello","English":"Hi","Spanish":"Hola"},)"
                                R"({"Key":"Hello","English":"Second","Spanish":"Segundo"}]})"));
    // The root has to change before the manager is made, because the file is read on creation.
    context->Engine().resources().SetAssetRoot(assets);
    {
        engine::LogCapture log;
        auto& texts = MakeManager(context);
        EXPECT_EQ(texts.GetLocalizedValue("Hello"), "Hi");
        ASSERT_GE(log.Lines().size(), 1u);
        // The duplicate is reported as an error whose text is just the key, while the first
        // entry's "Hi" stays in the table.
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "Hello");
        // The reference to the component must not be used after this. Closing the block also ends
        // the first capture, so the lines checked below come from the second manager alone.
        texts.gameObject().Destroy();
        context->Engine().RunFrames(1);
    }
    context->Engine().resources().SetAssetRoot(context.DataFolder() / "nothing");
    engine::LogCapture log;
    auto& none = MakeManager(context);
    // Ready means that loading has ended, not that there are texts: without a file, lookups give
    // the not-found text.
    EXPECT_TRUE(none.GetIsReady());
    EXPECT_TRUE(log.Contains("Cannot find file!"));
    EXPECT_EQ(none.GetLocalizedValue("Hello"), "Localized text not found");
}

TEST(OnlineConfig, ShipsWithNoAddressAndNoKey) {
    const auto shipped = nlohmann::json::parse(
        *engine::ReadFile(testing::SourceDir() / "assets" / "config" / "online.json"));
    // Walks whatever entries the file has, so a setting added later is checked without a change
    // here.
    for (const auto& [name, value] : shipped.items())
        EXPECT_EQ(value, "") << name;
}

TEST(OnlineConfig, UserFileThenEnvironmentOverrideTheDefaults) {
    ScopedGameContext context;
    const auto home = context.DataFolder() / "config";
    std::filesystem::create_directories(home / "weekwise");
    ASSERT_TRUE(engine::WriteFileAtomic(
        home / "weekwise" / "online.json",
        R"({"platformUrl": "https://platform.example/", "platformApiKey": "file-key",)"
        R"( "telemetryUrl": "https://telemetry.example", "geocodingUrl": 7})"));
    // Points the user's configuration folder into the test's data folder, so a developer's own
    // file cannot take part.
    ScopedEnv xdg("XDG_CONFIG_HOME", home.c_str());
    ScopedEnv key("WEEKWISE_PLATFORM_API_KEY", "environment-key");
    ScopedEnv tele("WEEKWISE_TELEMETRY_URL", nullptr);
    ScopedEnv teleKey("WEEKWISE_TELEMETRY_API_KEY", nullptr);
    ScopedEnv url("WEEKWISE_PLATFORM_URL", nullptr);
    engine::LogCapture log;
    const auto config = LoadOnlineConfig(testing::SourceDir() / "assets");
    // The slash at the end of the file's address is dropped.
    EXPECT_EQ(config.platformUrl, "https://platform.example");
    EXPECT_EQ(config.platformApiKey, "environment-key");
    EXPECT_EQ(config.telemetryUrl, "https://telemetry.example");
    // The 7 is a number where a text is expected. Only that setting is refused, with a log line
    // naming it; the others in the same file still count.
    EXPECT_EQ(config.geocodingUrl, "");
    EXPECT_TRUE(config.PlatformConfigured());
    // An address alone is not enough: the file gives telemetry a URL but no key.
    EXPECT_FALSE(config.TelemetryConfigured());
    EXPECT_TRUE(log.Contains("geocodingUrl must be a text"));
    // The message carries the key itself, so this covers lines written by other code after the
    // load, not just those of the loader.
    engine::Log::Message("key environment-key");
    EXPECT_FALSE(log.Contains("environment-key")); // keys never reach the log
}

} // namespace
} // namespace weekwise::platform
