#pragma once

#include "Standin.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "game/context/GameContext.h"
#include "game/platform/OnlineConfig.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace weekwise::platform::testing {

// A stand-in on loopback and a fresh game context configured to use it. The server outlives
// the context, so the client's connections close before the server stops.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(false); }
    void TearDown() override {
        context.reset();
        server.reset();
    }

    void Begin(bool https, bool configure = true) {
        context.reset();
        server.reset();
        standin::Options options;
        options.https = https;
        server = std::make_unique<standin::Server>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
        server->AddAccount("bob@example.org", "bobs secret", "bob", "", "10001", "zid-bob");
        NewContext(configure);
    }

    // A fresh context (a new data folder) pointed at the running stand-in.
    void NewContext(bool configure = true) {
        context.reset();
        context = std::make_unique<ScopedGameContext>();
        auto& config = CurrentOnlineConfig();
        config = OnlineConfig{};
        if (!configure)
            return;
        // Time-outs read the transport's real clock; here it is the frames' own, so a stall of
        // thirty seconds costs the test no thirty seconds. (Offline, no client is made.)
        engine::Engine* frames = &Engine();
        engine::net::HttpClient::Get().Settings().clock = [frames] {
            return frames->time().Seconds();
        };
        config.platformUrl = server->BaseUrl();
        config.platformApiKey = server->Config().platformKey;
        config.telemetryUrl = server->BaseUrl();
        config.telemetryApiKey = server->Config().telemetryKey;
        config.geocodingUrl = server->BaseUrl();
        config.geocodingApiKey = server->Config().geocodingKey;
        config.caFile = server->CertificateFile().string();
    }

    engine::Engine& Engine() { return (*context)->Engine(); }

    // Fixed-step frames until the condition holds; while an exchange runs, each frame also
    // gives the server a millisecond of real time.
    bool Pump(const std::function<bool()>& condition, double realSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Engine().Frame();
            auto* http = Engine().Instance<engine::net::HttpClient>();
            if (http && http->Running() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Frames until every exchange has ended and nothing is left to send.
    void Settle(int quietFrames = 30) {
        int quiet = 0;
        Pump([&] {
            auto* http = Engine().Instance<engine::net::HttpClient>();
            quiet = http && http->Running() > 0 ? 0 : quiet + 1;
            return quiet >= quietFrames;
        });
    }

    std::unique_ptr<standin::Server> server;
    std::unique_ptr<ScopedGameContext> context;
};

} // namespace weekwise::platform::testing
