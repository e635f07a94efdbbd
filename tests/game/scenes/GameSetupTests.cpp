// The game as the program sets it up: the scheduler from the first scene on, and a new week
// started at a place.
#include "engine/core/Engine.h"
#include "game/content/ContentStore.h"
#include "game/content/StandardEventsContent.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/GameSetup.h"
#include "game/sound/AudioSetup.h"
#include "game/world/TheWorld.h"

#include <gtest/gtest.h>

namespace weekwise::scenes {
namespace {

using world::TheWorld;

// Sets the game up through InstallGame but starts no week, so tests can check what exists before
// and after StartNewWeek. The context comes before the engine reference because that reference is
// bound from it.
class NewGame : public ::testing::Test {
protected:
    NewGame() {
        sound::ConfigureAudio(true);
        // Kept in a member because a constructor cannot use ASSERT; each test asserts it first and
        // stops if the setup failed.
        installed = InstallGame(*context);
        // An empty scene, enough to check what survives a scene load without building a place.
        engine.RegisterScene("Somewhere", [](engine::Engine&) {});
    }
    ScopedGameContext context;
    engine::Engine& engine = context->Engine();
    bool installed = false;
};

TEST_F(NewGame, TheSchedulerExistsFromTheStartAndOutlivesSceneLoads) {
    ASSERT_TRUE(installed);
    auto* scheduler = events::StandardEvents::instance();
    ASSERT_NE(scheduler, nullptr);
    const auto lists = content::Store().Get<content::StandardEventsContent>(
        content::StandardEventsContentPath);
    ASSERT_TRUE(lists) << "the content set has no scheduler record";
    EXPECT_EQ(scheduler->initialCalls, lists->initialCalls);
    EXPECT_EQ(scheduler->initialPreActionScheduleEvents, lists->initialPreActionScheduleEvents);
    // The same pointer is expected after each of two loads, so the scheduler must be kept and not
    // built anew.
    for (int i = 0; i < 2; ++i) {
        engine.LoadSceneNow("Somewhere");
        engine.RunFrames(3);
        EXPECT_EQ(events::StandardEvents::instance(), scheduler);
    }
    // The world is not started before a week is: nothing runs yet.
    EXPECT_FALSE(TheWorld::isInitialized());
    EXPECT_EQ(events::RandomEvents::_instance(), nullptr);
}

TEST_F(NewGame, ANewWeekStartsAtThePlaceWithTheWorldUpAndFillsTheSchedulerOnceThereIsATopBar) {
    ASSERT_TRUE(installed);
    // Leaves traces of an earlier week, a state and a clock at Tuesday 2:00 AM (2 * 1440 + 120 =
    // 3000). The checks below can then tell a real reset from values that were never changed.
    TheWorld::SetState("Showered", world::StateValue(true));
    TheWorld::SetNow(world::ClockTime(3000));
    StartNewWeek(world::Locations::Kitchen);
    EXPECT_TRUE(TheWorld::isInitialized());
    EXPECT_EQ(TheWorld::Location(), world::Locations::Kitchen);
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), 780); // Sunday 1:00 PM
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100);
    EXPECT_FALSE(TheWorld::HasState("Showered"));
    EXPECT_TRUE(TheWorld::GetState<bool>("HasCarPerm"));
    EXPECT_TRUE(TheWorld::GetState<bool>("HasInternetPerm"));
    // The random events came from the world's start-up and survive the place's scene.
    auto* chance = events::RandomEvents::_instance();
    ASSERT_NE(chance, nullptr);
    engine.LoadSceneNow("Somewhere");
    engine.RunFrames(2);
    EXPECT_EQ(events::RandomEvents::_instance(), chance);

    auto* scheduler = events::StandardEvents::instance();
    ASSERT_NE(scheduler, nullptr);
    bool topBar = false;
    // Captures the local by reference, so setting topBar later changes the answer without
    // replacing the function. The variable has to outlive the frames that may call it.
    events::EventFacades::Current().TopBarExists = [&topBar] { return topBar; };
    engine.RunFrames(10);
    EXPECT_EQ(scheduler->NoSleepEvent(), nullptr); // still waiting
    topBar = true;
    // One frame is enough once the top bar exists, while ten frames without it left the scheduler
    // unfilled.
    engine.RunFrames(1);
    EXPECT_EQ(scheduler->Offers(), scheduler->initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler->ScheduledEvents().size(), scheduler->initialScheduledEvents.size());
}

} // namespace
} // namespace weekwise::scenes
