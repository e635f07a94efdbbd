// What the way into the game and the week's end tell the online services, through the real
// client against the local stand-in: the scenario's start record, the play count, the week's
// score and the gold badge.
#include "Standin.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/frontend/StartScreen.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/overlay/ZentrioUIManager.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using world::StatType;
using world::ThePlayer;
using world::TheWorld;

// Stands apart from the other frontend fixture because the server must be running and the online
// settings must point to it before the game is installed.
class FrontPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<standin::Server>(standin::Options{});
        // The server starts first, since the settings below take its address and keys.
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
        context = std::make_unique<ScopedGameContext>();
        auto& config = platform::CurrentOnlineConfig();
        // Starts from default settings and then fills in only what the local server provides. The
        // name is a reference, so this changes the settings the game reads.
        config = platform::OnlineConfig{};
        // Both services share one server. The helpers below tell their traffic apart by the
        // request path.
        config.platformUrl = server->BaseUrl();
        config.platformApiKey = server->Config().platformKey;
        config.telemetryUrl = server->BaseUrl();
        config.telemetryApiKey = server->Config().telemetryKey;
        sound::ConfigureAudio(true);
        driver = std::make_unique<engine::ui::TestDriver>(Engine());
        driver->Ui().SetDrawEveryFrame(false);
        ASSERT_TRUE(InstallGame(**context));
        RegisterFrontendScenes(Engine());
    }
    void TearDown() override {
        // Taken down in the reverse order of building: the driver uses the context's engine, and
        // the game's client should be gone before the server it talks to.
        driver.reset();
        context.reset();
        server.reset();
    }
    engine::Engine& Engine() { return (*context)->Engine(); }

    // Frames with a little real time for the exchanges, until the condition holds.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        // Counts sixty frames to a second, so the default 10 seconds allow 600 frames. Each one
        // also sleeps for at least half a millisecond of real time, because replies arrive on the
        // real clock and not on the game's.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done())
                return true;
            driver->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // One last look, as the final frame may have been the one that met the condition.
        return done();
    }
    bool Tap(const std::string& target) {
        // A missed tap is recorded as a failure but does not stop the test, so later steps can
        // fail as a result. The first message is the one to read.
        const bool hit = driver->Tap(target);
        EXPECT_TRUE(hit) << target << ": " << driver->LastError();
        return hit;
    }

    // The platform events received so far: each event's name and its data.
    std::vector<std::pair<std::string, nlohmann::json>> PlatformEvents() {
        // Goes through the complete request log at each call, so the list is cumulative and a
        // polling caller sees earlier events again.
        std::vector<std::pair<std::string, nlohmann::json>> events;
        for (const auto& r : server->Requests()) {
            if (r.path != "/zentrants/event")
                continue;
            // Parsing with exceptions turned off gives a discarded value for a malformed body. It
            // is not an object, so the next check skips it.
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            // One request can carry several events, and they are added in the order they were
            // sent.
            if (body.is_object() && body.contains("events"))
                for (const auto& e : body["events"])
                    events.emplace_back(e.value("event", ""), e.value("data", nlohmann::json{}));
        }
        return events;
    }
    // Collects the bodies whose path ends in "/events" with something before it. The platform's
    // "/zentrants/event" has no final s, so no request lands in both lists. The length check also
    // keeps the substring's start from going below zero.
    std::vector<std::string> TelemetryBodies() {
        std::vector<std::string> bodies;
        for (const auto& r : server->Requests())
            if (r.path.size() > 7 && r.path.substr(r.path.size() - 7) == "/events")
                bodies.push_back(r.body);
        return bodies;
    }

    std::unique_ptr<standin::Server> server;
    std::unique_ptr<ScopedGameContext> context;
    std::unique_ptr<engine::ui::TestDriver> driver;
};

// Runs as one long chain, each step relying on the one before: sign in, close the overlay, choose
// the scenario, play, then end the week. The exchanges with the server are awaited with Pump,
// which lets real time pass.
TEST_F(FrontPlatform, AScenariosStartAndTheWeeksEndReachTheServices) {
    Engine().LoadSceneNow(StartScene);
    platform::SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([] { return platform::WebComms::LoggedIn(); }));
    // A sign-in by hand leaves the platform's menu open over the start screen, as its close
    // button would shut it.
    driver->RunSeconds(0.5);
    ASSERT_NE(overlay::ZentrioUIManager::Instance(), nullptr);
    // The overlay would otherwise lie over the start screen that the following taps are aimed at.
    overlay::ZentrioUIManager::Instance()->CloseOverlay();
    driver->RunSeconds(0.6);

    // A week of the "No wheels" scenario, started through taps.
    Tap("text:NEW GAME");
    driver->RunSeconds(0.6);
    Tap("text:No wheels");
    driver->RunSeconds(0.6);
    Tap("Start/StartPanel/Picker/Page2/Play/Face");
    driver->RunSeconds(0.6);
    Tap("text:Skip the tutorial");
    Tap("text:LET'S GO");
    ASSERT_TRUE(driver->RunUntilSeconds([&] {
        auto* load = Engine().FindComponent<frontend::LoadScenario>();
        return load && load->Loaded();
    }, 6));
    // Read just before the press, so the test checks that playing adds exactly one, whatever the
    // count was.
    const int plays = platform::ZentrioManager::Instance()->numPlays;
    Tap("Loading/Card/Play/Face");
    ASSERT_TRUE(Pump([&] { return Engine().ActiveScene() == "Bedroom"; }));
    EXPECT_EQ(platform::ZentrioManager::Instance()->numPlays, plays + 1);
    ASSERT_TRUE(Pump([&] { return !TelemetryBodies().empty(); }));
    const auto records = TelemetryBodies();
    // The wait above ends as soon as anything has arrived, and this then requires that it was a
    // single record.
    ASSERT_EQ(records.size(), 1u);
    const auto record = nlohmann::json::parse(records[0]);
    // The record carries the scenario's own name, "NoCar", and not the "No wheels" title that was
    // tapped.
    EXPECT_EQ(record["Start"], "NoCar");
    EXPECT_TRUE(record["GameTime"].is_number());

    // A week rated three stars in both groups ends at the feedback.
    for (int t = 0; t < world::StatTypeCount; ++t)
        ThePlayer::SetStat(static_cast<StatType>(t), 995);
    TheWorld::SetState("WentToConcert", world::StateValue(true));
    ASSERT_TRUE(Pump([&] { return Engine().ActiveScene() == "Feedback"; }));
    // The expected score is the sum of the two group values, taken from the player so that it
    // follows any rounding of the 995 set above.
    const int score = ThePlayer::professionalismStats().Stat() + ThePlayer::wellBeingStats().Stat();
    bool scored = false, gold = false;
    // The two flags live outside the condition and stay set once found, so the events may arrive
    // in either order and in different frames. The defaults of -1 and false keep an event without
    // the field from counting.
    ASSERT_TRUE(Pump([&] {
        for (const auto& [name, data] : PlatformEvents()) {
            scored = scored || (name == "scoreUpdate" && data.value("score", -1) == score);
            gold = gold || (name == "topSpeedChange" && data.value("topSpeedCompleted", false));
        }
        return scored && gold;
    })) << "score " << scored << ", gold " << gold;
    // The play count is not awaited on its own. By the time the score and the badge have arrived,
    // it must already be in the list.
    bool counted = false;
    for (const auto& [name, data] : PlatformEvents())
        counted = counted || name == "playsUpdate";
    EXPECT_TRUE(counted);
}

// A week below two stars in a group earns no badge; its score is still reported.
TEST_F(FrontPlatform, AWeakWeekReportsItsScoreButNoGoldBadge) {
    // Goes straight to the Bedroom without the menus, as this test is only about what the week's
    // end reports.
    StartNewWeek(world::Locations::Bedroom);
    Engine().LoadSceneNow("Bedroom");
    platform::SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([] { return platform::WebComms::LoggedIn(); }));
    // The first three statistics get 995 and the rest 400, one strong group and one at a single
    // star. This relies on the order of the enumeration, where the first three values form one
    // group.
    for (int t = 0; t < world::StatTypeCount; ++t)
        ThePlayer::SetStat(static_cast<StatType>(t), t < 3 ? 995 : 400);
    TheWorld::SetState("WentToConcert", world::StateValue(true));
    ASSERT_TRUE(Pump([&] { return Engine().ActiveScene() == "Feedback"; }));
    ASSERT_TRUE(Pump([&] {
        for (const auto& [name, data] : PlatformEvents())
            if (name == "scoreUpdate")
                return true;
        return false;
    }));
    // Leaves time for a badge event that might follow the score. None arriving is fine. If one
    // does, it must say that the badge was not completed, and the default of true makes an event
    // without the field fail.
    driver->RunSeconds(1);
    for (const auto& [name, data] : PlatformEvents())
        if (name == "topSpeedChange")
            EXPECT_FALSE(data.value("topSpeedCompleted", true));
}

} // namespace
} // namespace weekwise::scenes::testing
