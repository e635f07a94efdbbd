// What a work shift tells the online services at its end, through the real client against the
// local stand-in: the pay as the work game's score, the count of shifts played, and on a
// Monday the bronze badge.
#include "Standin.h"
#include "engine/core/Engine.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ActionData.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/GameManager.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlaceScene.h"
#include "game/scenes/Templates.h"
#include "game/scenes/PlatformTestSupport.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/world/TheWorld.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using minigame::GameManager;
using world::TheWorld;

// Plays one whole work shift through the user interface, with the online client signed in to a
// local server, and then reads which events that server received. SetUp starts the server, points
// the online configuration at it, loads the Work scene and signs in. WorkAt then takes a shift
// from its start to the collected pay. The events arrive some time after the shift ends, so the
// tests pump frames until the expected ones have been counted. The server, the context and the
// driver depend on one another in that order and are taken down in reverse.
class ShiftPlatform : public ::testing::Test {
protected:
    // The configuration is written before the game is installed and before the sign-in, so the
    // client talks to the local server from its first request. A failed ASSERT here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        server = std::make_unique<standin::Server>(standin::Options{});
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        // The same address and password are used for the sign-in below, so the two must be changed
        // together.
        server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
        context = std::make_unique<ScopedGameContext>();
        auto& config = platform::CurrentOnlineConfig();
        config = platform::OnlineConfig{};
        config.platformUrl = server->BaseUrl();
        config.platformApiKey = server->Config().platformKey;
        sound::ConfigureAudio(true);
        driver = std::make_unique<engine::ui::TestDriver>(Engine());
        driver->Ui().SetDrawEveryFrame(false);
        ASSERT_TRUE(InstallGame(**context));
        ASSERT_TRUE(content::Store().LoadFolder(DefaultAssetRoot() / "content").faults.empty());
        RegisterPlaceScenes(Engine());
        StartNewWeek(world::Locations::Work);
        Engine().LoadSceneNow("Work");
        platform::SignInFlow::SignIn("ada@example.org", "right horse");
        ASSERT_TRUE(Pump([] { return platform::WebComms::LoggedIn(); }));
        // The sign-in's own badge event is answered before the shift.
        ASSERT_TRUE(Pump([] { return !platform::EventManagerBase::WaitForBadgeData(); }));
        driver->RunSeconds(0.5);
        // Found once the Work scene is loaded, because the window belongs to that scene and does
        // not exist before it.
        window = Engine().FindComponent<ui::DialogWindow>(true);
        ASSERT_NE(window, nullptr);
    }
    // The driver was built on the context's engine, so it goes first, and the server goes last,
    // when nothing of the game is left to call it. Resetting an empty pointer does nothing, so
    // this also holds after a SetUp that stopped halfway.
    void TearDown() override {
        driver.reset();
        context.reset();
        server.reset();
    }
    engine::Engine& Engine() { return (*context)->Engine(); }

    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return weekwise::testing::PumpFrames(*driver, done, seconds);
    }
    // A missed tap is recorded as a failure with the driver's last error, but the test goes on.
    // Callers that cannot continue without the tap wrap it in ASSERT_TRUE.
    bool Tap(const std::string& target) {
        const bool hit = driver->Tap(target);
        EXPECT_TRUE(hit) << target << ": " << driver->LastError();
        return hit;
    }

    std::vector<std::pair<std::string, nlohmann::json>> PlatformEvents() {
        return weekwise::testing::PlatformEventsOf(*server);
    }
    // Counts the events of that name whose field equals the value exactly. The field's presence is
    // tested first, because reading a missing key of a constant JSON object is not allowed; an
    // event without the field counts as 0.
    int Count(const std::string& name, const char* field, const nlohmann::json& value) {
        int n = 0;
        for (const auto& [event, data] : PlatformEvents())
            n += event == name && data.contains(field) && data[field] == value;
        return n;
    }

    // Clocks in at `minute` of the week with the shipped late shift, earns `tips`, plays it to
    // the whistle and collects the pay; waits until the result has counted up.
    void WorkAt(int minute, float tips) {
        TheWorld::SetNow(world::ClockTime(minute));
        auto shift = content::Store().Get<content::ActionData>("Actions/Work/BitLate");
        ASSERT_NE(shift, nullptr);
        ASSERT_TRUE(shift->isMinigameAction);
        window->SetData(shift);
        // RunUntil takes its limit in frames, here five seconds at 60 a second, while
        // RunUntilSeconds below takes seconds.
        ASSERT_TRUE(driver->RunUntil([] { return GameManager::instance() != nullptr; }, 60 * 5));
        driver->RunSeconds(0.5);
        ASSERT_TRUE(Tap(std::string(Canvas) + "/ReadyPanel/Card/Start"));
        driver->RunSeconds(0.5);
        // This pointer is good only until the pay is collected; the wait for a null instance below
        // marks the end of its life.
        auto* manager = GameManager::instance();
        manager->AddToTips(tips);
        ASSERT_TRUE(driver->RunUntilSeconds([&] { return manager->Ended(); }, 130));
        ASSERT_TRUE(driver->RunUntilSeconds([&] { return manager->endPanel->CountUpDone(); }, 10));
        ASSERT_TRUE(Tap(std::string(Canvas) + "/EndPanel/Card/Collect"));
        ASSERT_TRUE(driver->RunUntil([] { return GameManager::instance() == nullptr; }, 60 * 2));
        ASSERT_TRUE(driver->RunUntilSeconds(
            [&] { return driver->FindTarget("text:Done") != nullptr; }, 10));
    }

    static constexpr const char* Canvas = "WorkShift/Minigame/Canvas";
    std::unique_ptr<standin::Server> server;
    std::unique_ptr<ScopedGameContext> context;
    std::unique_ptr<engine::ui::TestDriver> driver;
    // Not owned: it points into the loaded scene and is of no use once the context is gone.
    ui::DialogWindow* window = nullptr;
};

TEST_F(ShiftPlatform, AMondayShiftReportsItsPayAndEarnsTheBronzeBadge) {
    // Minute 1440 + 550 = 1990 is 9:10 on the second day of the week, a Monday. Tips of 4.7 count
    // as 4 whole dollars, which with the base pay of 20 makes 24.
    WorkAt(1440 + 9 * 60 + 10, 4.7f);
    EXPECT_EQ(window->_bonusMoney, 24);
    // Checked after the shift, since the clock may have moved on while it was played.
    ASSERT_EQ(TheWorld::Now().Day(), world::DayEnum::Mon);
    ASSERT_TRUE(Pump([&] {
        return Count("highestWorkGameScoreUpdate", "score", 24) == 1 &&
               Count("numTimesPlayedWorkGameUpdate", "num", 1) == 1 &&
               Count("cashCrafterChange", "cashCrafterCompleted", true) == 1;
    })) << PlatformEvents().size()
        << " events";
    auto* manager = platform::ZentrioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->highestWorkGameScore, 24);
    EXPECT_EQ(manager->numTimesPlayedWorkGame, 1);
}

// A shift on another day reports its score and count, and no badge.
TEST_F(ShiftPlatform, AShiftOnAnotherDayReportsItsPayWithoutABadge) {
    // Minute 2880 + 1000 = 3880 is 16:40 on Tuesday. Half a dollar of tips adds no whole dollar,
    // so the pay stays at the base of 20.
    WorkAt(2 * 1440 + 16 * 60 + 40, 0.5f);
    EXPECT_EQ(window->_bonusMoney, 20);
    ASSERT_EQ(TheWorld::Now().Day(), world::DayEnum::Tue);
    ASSERT_TRUE(Pump([&] {
        return Count("highestWorkGameScoreUpdate", "score", 20) == 1 &&
               Count("numTimesPlayedWorkGameUpdate", "num", 1) == 1;
    }));
    // An event that must not come cannot be waited for, so a badge report that trails the other
    // two gets another second to show up.
    driver->RunSeconds(1);
    EXPECT_EQ(Count("cashCrafterChange", "cashCrafterCompleted", true), 0);
}

} // namespace
} // namespace weekwise::scenes::testing
