#pragma once

#include "Standin.h"
#include "engine/core/Engine.h"
#include "engine/device/WebView.h"
#include "engine/net/Http.h"
#include "engine/ui/Label.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/platform/OnlineConfig.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/overlay/OverlayWindows.h"
#include "game/ui/overlay/ZentrioUIManager.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace weekwise::overlay::testing {

// The game as the program starts it, on the start screen, with the stand-in on loopback. The
// data folder outlives a restart (Boot again), so what the game kept is there the next time.
// Links go to a recorder instead of the system browser.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<standin::Server>(serverOptions);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("weekwise-overlay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        previousLauncher = engine::device::SetBrowserLauncher([this](const std::string& url) {
            std::lock_guard lock(openedMutex);
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        driver.reset();
        context.reset();
        server.reset();
        engine::device::SetBrowserLauncher(std::move(previousLauncher));
        std::filesystem::remove_all(folder);
    }

    // Starts the game (again) on the start screen; `online` false leaves the services unset.
    void Boot(bool online = true) {
        driver.reset();
        context.reset();
        ContextOptions options;
        options.dataFolder = folder;
        options.assetRoot = DefaultAssetRoot();
        options.fixedStep = true;
        options.logToFile = true;
        context = std::make_unique<GameContext>(options);
        if (quietLocation) {
            // A position given and allowed before: the lookup runs without a window.
            context->Settings().SetString("Location", "40.4406,-79.9959");
            context->Settings().SetInt("LocationPermission", 1);
        }
        auto& config = platform::CurrentOnlineConfig();
        config = platform::OnlineConfig{};
        if (online) {
            config.platformUrl = server->BaseUrl();
            config.platformApiKey = server->Config().platformKey;
            config.geocodingUrl = server->BaseUrl();
            config.geocodingApiKey = server->Config().geocodingKey;
            config.profileSiteUrl = server->BaseUrl() + "/site";
            config.gamesPageUrl = server->BaseUrl() + "/site/games";
        }
        // Time-outs read the transport's real clock; here it is the frames' own, so a stall of
        // thirty seconds costs the test no thirty seconds.
        engine::Engine* frames = &context->Engine();
        engine::net::HttpClient::Get().Settings().clock = [frames] {
            return frames->time().Seconds();
        };
        driver = std::make_unique<engine::ui::TestDriver>(context->Engine());
        driver->Ui().SetDrawEveryFrame(false);
        sound::ConfigureAudio(true);
        ASSERT_TRUE(scenes::InstallGame(*context));
        scenes::RegisterFrontendScenes(context->Engine());
        context->Engine().LoadSceneNow(scenes::StartScene);
        driver->RunFrames(2);
    }

    ZentrioUIManager& M() { return *ZentrioUIManager::Instance(); }

    // Frames until the condition holds; while an exchange runs each frame also gives the
    // server a millisecond of real time.
    bool Pump(const std::function<bool()>& condition, double realSeconds = 15) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            driver->RunFrames(1);
            auto* http = context->Engine().Instance<engine::net::HttpClient>();
            if (http && http->Running() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Tap(const std::string& target) {
        const bool hit = driver->Tap(target);
        EXPECT_TRUE(hit) << target << ": " << driver->LastError();
        return hit;
    }
    std::string TextOf(const std::string& path) {
        auto* label = driver->FindComponent<engine::ui::Label>(path);
        return label ? label->Text() : "<no label " + path + ">";
    }
    bool Settled(SimplePanel* panel) { return panel && panel->Settled(); }
    std::vector<std::string> Opened() {
        std::lock_guard lock(openedMutex);
        return opened;
    }

    // The sign-in form filled as a player does: a tap in each field, typed text, Tab between
    // them, Enter to send.
    void FillAndSend(const std::string& email, const std::string& password) {
        Tap("ZentrioContainer/SignInPanel/Body/Email");
        driver->PressKey(engine::input::Key::SelectAll);
        driver->TypeText(email);
        driver->PressKey(engine::input::Key::Tab);
        driver->TypeText(password);
        driver->PressKey(engine::input::Key::Enter);
    }
    void OpenSignIn() {
        ASSERT_TRUE(Pump([&] { return M().zentrioButton->visible; }));
        driver->RunSeconds(0.4);
        Tap("ZentrioContainer/ZentrioButton/Face");
        ASSERT_TRUE(Pump([&] { return Settled(M().signInPanel) && M().signInPanel->showing; }));
    }

    bool quietLocation = true;
    standin::Options serverOptions;
    std::unique_ptr<standin::Server> server;
    std::filesystem::path folder;
    std::unique_ptr<GameContext> context;
    std::unique_ptr<engine::ui::TestDriver> driver;
    engine::device::BrowserLauncher previousLauncher;
    std::mutex openedMutex;
    std::vector<std::string> opened;
};

} // namespace weekwise::overlay::testing
