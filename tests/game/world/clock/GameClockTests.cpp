/*
 * Steps the engine by frames or seconds and checks how the game clock adds minutes during a
 * fast-forward and how its watcher ends the week. The clock must be installed before the world is
 * initialised, since the start-up is what creates it. DoAction takes the minutes to add and the
 * seconds to spread them over, and leaves normal time until they are added or a restart drops
 * them. The watcher polls the world's flags as frames pass and asks for the feedback place through
 * a hook.
 */
#include "engine/core/Engine.h"
#include "game/context/GameContext.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace weekwise;
using namespace weekwise::world;

namespace {

class GameClock : public ::testing::Test {
protected:
    ScopedGameContext context;
    engine::Engine& engine = context->Engine();
    std::vector<Locations> changes;

    // Installing and hooking come first because initialize starts the clock and its watcher.
    void SetUp() override {
        NonrelativistcTime::Install();
        TheWorld::Hooks().ChangeToLocation = [this](Locations l) { changes.push_back(l); };
        TheWorld::initialize();
    }
    std::int32_t Minutes() const { return TheWorld::Now().GetTotalMinutes(); }
};

TEST_F(GameClock, StartUpMakesOnePersistentClockThatOutlivesADuplicate) {
    auto* clock = NonrelativistcTime::_instance();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->gameObject().Name(), "NonRelativisticTime");
    EXPECT_TRUE(clock->gameObject().SurvivesSceneLoads());

    TheWorld::initialize(); // a new game starts the step again
    // The frame lets the duplicate from the second start-up disappear before the roots are
    // counted; the first clock has to remain the instance.
    engine.RunFrames(1);
    EXPECT_EQ(NonrelativistcTime::_instance(), clock);
    int clocks = 0;
    for (const auto& root : engine.Roots())
        clocks += root->Name() == "NonRelativisticTime";
    EXPECT_EQ(clocks, 1);
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
}

TEST(GameClockWithout, EveryOperationIsHarmlessWithoutAClock) {
    ScopedGameContext context;
    // With no clock the answers are the reverse of a fresh clock's: paused, and not in normal
    // time.
    EXPECT_TRUE(NonrelativistcTime::IsPaused());
    EXPECT_FALSE(NonrelativistcTime::IsInNormalTime());
    NonrelativistcTime::DoAction(30, 2);
    NonrelativistcTime::Pause();
    NonrelativistcTime::Restart();
    context->Engine().RunSeconds(3);
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), 780);
}

// Zero or negative minutes or seconds are rejected before normal time is left, so there is no
// moment at which a caller could see a fast-forward running.
TEST_F(GameClock, NonPositiveArgumentsChangeNothing) {
    const std::int32_t before = Minutes();
    NonrelativistcTime::DoAction(0, 2);
    NonrelativistcTime::DoAction(-5, 2);
    NonrelativistcTime::DoAction(30, 0);
    NonrelativistcTime::DoAction(30, -1);
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
    engine.RunSeconds(3);
    EXPECT_EQ(Minutes(), before);
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
}

TEST_F(GameClock, FastForwardAddsEachMinuteThenReturnsToNormalTime) {
    const std::int32_t before = Minutes();
    // A recognisable value that the trip must leave alone.
    TheWorld::SetMinutesSinceAte(-7);
    NonrelativistcTime::DoAction(30, 2);
    EXPECT_FALSE(NonrelativistcTime::IsInNormalTime());
    int frames = 0;
    std::int32_t last = before;
    // The frame limit ends the loop if normal time never returns.
    while (NonrelativistcTime::IsInNormalTime() == false && frames < 1000) {
        engine.RunFrames(1);
        ++frames;
        // One minute at a time, and never past 30.
        EXPECT_LE(Minutes() - last, 1);
        last = Minutes();
        if (Minutes() - before < 30)
            EXPECT_FALSE(NonrelativistcTime::IsInNormalTime());
    }
    EXPECT_EQ(Minutes() - before, 30);
    // 2 seconds of waits at 60 frames a second, plus a frame after each minute.
    EXPECT_NEAR(frames, 120 + 30, 3);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -7); // a trip is not time lived
    engine.RunSeconds(2);
    EXPECT_EQ(Minutes() - before, 30);
}

// A pause keeps the fast-forward pending, so normal time stays false. After Continue the 25
// minutes left need about 25 * 5 = 125 frames, which fits into the 3 seconds.
TEST_F(GameClock, PauseHoldsTheFastForwardBetweenMinutes) {
    const std::int32_t before = Minutes();
    NonrelativistcTime::DoAction(30, 2);
    engine.RunUntil([&] { return Minutes() - before == 5; });
    NonrelativistcTime::Pause();
    EXPECT_TRUE(NonrelativistcTime::IsPaused());
    engine.RunSeconds(5);
    EXPECT_EQ(Minutes() - before, 5);
    EXPECT_FALSE(NonrelativistcTime::IsInNormalTime());
    NonrelativistcTime::Continue();
    engine.RunSeconds(3);
    EXPECT_EQ(Minutes() - before, 30);
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
}

TEST_F(GameClock, ASecondFastForwardDropsTheMinutesLeftOfTheFirst) {
    const std::int32_t before = Minutes();
    NonrelativistcTime::DoAction(30, 2);
    engine.RunUntil([&] { return Minutes() - before == 10; });
    NonrelativistcTime::DoAction(5, 1);
    engine.RunSeconds(4);
    // 10 minutes from the first and 5 from the second; the first one's other 20 are dropped, not
    // queued.
    EXPECT_EQ(Minutes() - before, 15);
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
}

TEST_F(GameClock, RestartEndsAFastForward) {
    const std::int32_t before = Minutes();
    NonrelativistcTime::DoAction(30, 2);
    engine.RunUntil([&] { return Minutes() - before == 3; });
    NonrelativistcTime::Restart();
    // Unlike a pause, a restart returns to normal time at once and discards the remaining 27
    // minutes.
    EXPECT_TRUE(NonrelativistcTime::IsInNormalTime());
    engine.RunSeconds(3);
    EXPECT_EQ(Minutes() - before, 3);
}

struct WeekEndCase {
    std::vector<std::pair<std::string, bool>> flags;
    bool fired;
    bool concert;
};

// When several flags are present, Fired wins over WentToConcert, and that wins over
// DidntGoToConcert. The last of these ends the week with neither player mark set.
TEST_F(GameClock, AClosingFlagEndsTheWeekInTheFeedbackPlace) {
    const WeekEndCase cases[] = {
        {{{"Fired", true}}, true, false},
        {{{"Fired", false}}, true, false}, // presence counts, not the value
        {{{"WentToConcert", true}}, false, true},
        {{{"DidntGoToConcert", false}}, false, false},
        {{{"WentToConcert", true}, {"Fired", true}}, true, false},
        {{{"DidntGoToConcert", true}, {"WentToConcert", true}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.front().first);
        // A watcher stops after its first hit and flags stay stored, so every case needs its own
        // context, clock and hook.
        ScopedGameContext fresh;
        std::vector<Locations> seen;
        NonrelativistcTime::Install();
        TheWorld::Hooks().ChangeToLocation = [&](Locations l) { seen.push_back(l); };
        TheWorld::initialize();
        fresh->Engine().RunFrames(3);
        EXPECT_TRUE(seen.empty());
        for (const auto& [name, value] : c.flags)
            TheWorld::SetState(name, value);
        fresh->Engine().RunFrames(1);
        ASSERT_EQ(seen, std::vector<Locations>{Locations::Feedback});
        EXPECT_EQ(ThePlayer::Fired(), c.fired);
        EXPECT_EQ(ThePlayer::Concert(), c.concert);
        // The watcher has stopped: the change is asked once.
        fresh->Engine().RunFrames(5);
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST_F(GameClock, TheWatcherWaitsForTheWorldAndRestartsWithTheIdleRoutine) {
    // Cleared by hand while the watcher is already running. It must keep polling without acting,
    // then react in the first frame after the mark returns.
    TheWorld::State()._initialized = false;
    TheWorld::SetState("DidntGoToConcert", true);
    engine.RunFrames(3);
    EXPECT_TRUE(changes.empty());
    TheWorld::State()._initialized = true;
    engine.RunFrames(1);
    EXPECT_EQ(changes.size(), 1u);

    // A new week: the end of the start-up restarts the idle routine and with it a watcher.
    TheWorld::RemoveState("DidntGoToConcert");
    TheWorld::initialize();
    engine.RunFrames(2);
    EXPECT_EQ(changes.size(), 1u);
    TheWorld::SetState("Fired", true);
    engine.RunFrames(1);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(ThePlayer::Fired());
}

TEST_F(GameClock, AFastForwardDoesNotStopTheWatcher) {
    NonrelativistcTime::DoAction(30, 2);
    // Ten frames are about two of the thirty minutes, so the fast-forward is still under way when
    // the flag appears.
    engine.RunFrames(10);
    TheWorld::SetState("WentToConcert", true);
    engine.RunFrames(1);
    EXPECT_EQ(changes, std::vector<Locations>{Locations::Feedback});
}

} // namespace
