#include "engine/core/Log.h"
#include "engine/device/Position.h"
#include "engine/device/WebView.h"
#include "support/TestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace weekwise::engine::device {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAndNoBlanksAreWebAddresses) {
    // Each part of the rule has its case: the letter case of the scheme does not matter, a near
    // miss such as httpx fails, the host must not be empty, and a blank or line break fails.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/a?b=c", true},  {"HTTP://example.org", true},
        {"http://127.0.0.1:8080/x", true},    {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},        {"ftp://example.org", false},
        {"https://", false},                  {"https:///path", false},
        {"mailto:a@example.org", false},      {"https://exa mple.org", false},
        {"https://example.org/\n-x", false},  {"--help", false},
        {"", false},                          {"httpx://example.org", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(IsWebAddress(url), ok) << url;
}

// The launcher starts the program with the address as its one argument: no shell reads it, so
// a semicolon or a $(...) in it does nothing.
TEST(Browser, TheAddressReachesTheProgramAsOneArgumentWithoutAShell) {
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("weekwise-browser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "open";
    const auto out = dir / "args";
    const auto pwned = dir / "pwned";
    {
        // The inner block closes the script before it is started: that writes it out in full, and
        // Linux refuses to execute a file still open for writing.
        std::ofstream s(script);
        // Writes the number of arguments and then the first one, each on its own line. The quotes
        // around $1 keep the script's own shell from splitting it.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Two commands that would each create the pwned file if a shell read the address: one after
    // the semicolon, one in the $(...).
    const std::string url = "https://example.org/a;touch${IFS}" + pwned.string() + "$(touch " +
                            pwned.string() + ")";
    std::string error;
    ASSERT_TRUE(SpawnDetached(script.string(), url, error)) << error;
    // SpawnDetached returns without waiting for the program, so poll for up to 2 s (200 times 10
    // ms). The shell creates the file before printf fills it, hence the further 50 ms.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(pwned));
    // A program that cannot be started is reported to the caller, with its path in the error.
    EXPECT_FALSE(SpawnDetached((dir / "missing").string(), url, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Browser, ARefusedLinkNeverReachesTheLauncher) {
    std::vector<std::string> launched;
    auto previous = SetBrowserLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    EXPECT_FALSE(OpenInBrowser("file:///etc/passwd"));
    EXPECT_TRUE(OpenInBrowser("https://example.org/"));
    // The lambda refers to the local list launched, so it must be taken out before this test
    // returns.
    SetBrowserLauncher(std::move(previous));
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org/"});
}

// The log line names the site only: credentials before the host and a token in the path or
// query never reach the log, while the launcher still gets the whole address.
TEST(Browser, TheLogLineKeepsNeitherCredentialsNorTokens) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:password@example.org/page?t=tok", "https://example.org"},
        {"https://user@example.org:8443", "https://example.org:8443"},
        {"http://a:b@c@127.0.0.1:9/x", "http://127.0.0.1:9"},
        {"https://example.org/@user:password", "https://example.org"},
    };
    for (const auto& [url, shown] : cases) {
        std::vector<std::string> launched;
        auto previous = SetBrowserLauncher([&](const std::string& u) {
            launched.push_back(u);
            return true;
        });
        LogCapture log;
        EXPECT_TRUE(OpenInBrowser(url));
        SetBrowserLauncher(std::move(previous));
        EXPECT_EQ(launched, std::vector<std::string>{url});
        EXPECT_TRUE(log.Contains(std::string("Opening in the browser: ") + shown)) << log.All();
        EXPECT_FALSE(log.Contains("password")) << log.All();
        EXPECT_FALSE(log.Contains("user")) << log.All();
    }
    LogCapture log;
    EXPECT_FALSE(OpenInBrowser("ftp://user:password@example.org/"));
    EXPECT_FALSE(log.Contains("password")) << log.All();
}

// With nobody to read the page (a headless run, a test program) the default launcher starts
// nothing; without the switch it starts the `xdg-open` it finds on PATH.
TEST(Browser, TheNoBrowserSwitchKeepsTheDefaultLauncherFromStartingAnything) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("weekwise-nobrowser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto marker = dir / "started";
    {
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nprintf '%s' \"$1\" > '" << marker.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    // With PATH reduced to this folder, the only xdg-open to be found is the script above.
    weekwise::testing::ScopedEnv path("PATH", dir.string().c_str());
    weekwise::testing::ScopedEnv off("WEEKWISE_NO_BROWSER", "1");
    // An empty launcher selects the default one, which is what this test is about.
    auto previous = SetBrowserLauncher({});
    EXPECT_TRUE(OpenInBrowser("https://example.org/page"));
    // Time for a wrongly started script to leave its marker; checking at once could pass too
    // early.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(LoggingLauncher()("https://example.org/page"));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Takes the switch away again. The same call now has to start the script, which shows that the
    // switch alone held it back before.
    off.Set(nullptr);
    EXPECT_TRUE(OpenInBrowser("https://example.org/page"));
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::ifstream in(marker);
    std::string arg;
    std::getline(in, arg);
    EXPECT_EQ(arg, "https://example.org/page");
    SetBrowserLauncher(std::move(previous));
    std::filesystem::remove_all(dir);
}

TEST(Position, ReadsLatitudeCommaLongitudeWithinTheGlobe) {
    auto p = ParsePosition("40.4406, -79.9959");
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->latitude, 40.4406);
    EXPECT_DOUBLE_EQ(p->longitude, -79.9959);
    // Latitude ends at 90 and longitude at 180, so 91 and 181 fail. 1e999 overflows a double, and
    // nan compares false with any bound, so a check for "too small or too large" alone would let
    // it pass.
    for (const char* bad : {"", "40.4", "91,0", "0,181", "a,b", "1,2,3", "nan,0", "1e999,0", " ,3"})
        EXPECT_FALSE(ParsePosition(bad)) << bad;
}

TEST(Position, TheDesktopIsOffWithoutAPositionAndRunsWithOne) {
    std::optional<Position> configured;
    // The service asks this function for the position, and the lambda captures configured by
    // reference, so a value set later is seen without making a new service.
    auto service = CreatePositionService([&] { return configured; }, false);
    EXPECT_FALSE(service->PermissionGranted());
    EXPECT_FALSE(service->LocationEnabled());
    service->Start();
    EXPECT_EQ(service->Status(), PositionStatus::Failed);
    configured = Position{40.44, -79.99};
    EXPECT_TRUE(service->LocationEnabled());
    // The answer is checked right after the call, so the callback has to run before
    // RequestPermission returns.
    bool answer = false;
    service->RequestPermission([&](bool granted) { answer = granted; });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(service->PermissionGranted());
    // A failed start is not final: the same service starts once a position is there.
    service->Start();
    EXPECT_EQ(service->Status(), PositionStatus::Running);
    EXPECT_DOUBLE_EQ(service->LastPosition().longitude, -79.99);
    service->Stop();
    EXPECT_EQ(service->Status(), PositionStatus::Stopped);
}

} // namespace
} // namespace weekwise::engine::device
