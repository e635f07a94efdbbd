/*
 * Follows the start-up of the world from registered initialisers to the finished state.
 * Initialisers are registered by slot, and the world runs them either in one go or step by step
 * through a StartupRoutine, which reports the fraction done. The initialisers here write to a
 * StartupLog in the current context, and the tests read the order of events from it. The world
 * counts as initialised only after the routine has been advanced past its last step.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/context/GameContext.h"
#include "game/world/InitializeEverything.h"
#include "game/world/ModelExists.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace weekwise;
using namespace weekwise::world;

namespace {

// What the start-up did, kept in the context like any subsystem state.
struct StartupLog {
    std::vector<std::string> calls;
    const engine::GameObject* holder = nullptr;
    // Starts as true so that a later false can only have been written by a step that ran.
    bool holderActive = true;
};

StartupLog& Log() {
    // Looked up on every call, so the initialisers and the hook write to the log of whichever
    // context is current when they run.
    return GameContext::Current().Get<StartupLog>();
}

// Besides its turn, it records the object it was placed on, which lets the tests inspect the
// holder.
class ClockInitializer : public engine::Component, public IStateInitializer {
public:
    void Initialize() override {
        Log().calls.push_back("clock");
        Log().holder = &gameObject();
        Log().holderActive = gameObject().ActiveSelf();
    }
};

class AlarmInitializer : public IStateInitializer {
public:
    void Initialize() override {
        // The bool prints as 1 or 0, so alarm:1 in the log proves that the player was ready before
        // this step.
        Log().calls.push_back("alarm:" + std::to_string(ThePlayer::initialized()));
        TheWorld::InitializeState("AlarmClock.SetTime", ClockTime(360));
        // A read inside a step must not start another start-up.
        Log().calls.push_back("read:" + std::to_string(TheWorld::GetState<bool>("Anything")));
    }
};

class Startup : public ::testing::Test {
protected:
    ScopedGameContext context;
    void SetUp() override {
        TheWorld::Hooks().RestartClockIdle = [] { Log().calls.push_back("clock idle"); };
    }
};

TEST_F(Startup, StepsRunInTheirOrderAndReportTheFractionDone) {
    // Registered in the reverse of the expected order: the log has the clock first, so the slot
    // decides and not the time of registration.
    RegisterStateInitializer(InitializerSlot::AlarmClock, PlainInitializer<AlarmInitializer>());
    RegisterStateInitializer(InitializerSlot::GameClock, ComponentInitializer<ClockInitializer>());
    // A full start-up first makes the world initialised, so the test can see the routine take that
    // state away. It also runs the steps, hence the cleared log.
    TheWorld::initialize();
    Log().calls.clear();
    ASSERT_TRUE(TheWorld::isInitialized());

    StartupRoutine routine = TheWorld::InitializeAll();
    EXPECT_TRUE(TheWorld::isInitialized()); // nothing runs before the first advance
    std::vector<float> progress;
    // Five advances return true, the last with 1.0, and the world is still not ready then. It
    // takes a sixth, which returns false, to finish.
    while (routine.MoveNext()) {
        progress.push_back(routine.Current());
        EXPECT_FALSE(TheWorld::isInitialized());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_TRUE(TheWorld::isInitialized());
    EXPECT_TRUE(routine.Finished());
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"clock", "alarm:1", "read:0", "clock idle"}));
    EXPECT_EQ(TheWorld::GetState<ClockTime>("AlarmClock.SetTime").GetTimeOfDay(), 360);
}

TEST_F(Startup, ComponentInitialisersLiveOnAHiddenInactiveHolder) {
    RegisterStateInitializer(InitializerSlot::GameClock, ComponentInitializer<ClockInitializer>());
    TheWorld::initialize();
    ASSERT_NE(Log().holder, nullptr);
    EXPECT_FALSE(Log().holderActive);
    EXPECT_NE(Log().holder->GetComponent<ClockInitializer>(), nullptr);
    EXPECT_EQ(context->Engine().Find("StateInitializers"), nullptr); // inactive: not found
}

TEST_F(Startup, TheHolderComesBackAfterASceneLoadBetweenSteps) {
    // An empty scene is enough: loading it removes the objects of the running scene, the holder
    // among them.
    context->Engine().RegisterScene("Empty", [](engine::Engine&) {});
    RegisterStateInitializer(InitializerSlot::GameClock, ComponentInitializer<ClockInitializer>());
    RegisterStateInitializer(InitializerSlot::LaptopResearch,
                             ComponentInitializer<ClockInitializer>());
    StartupRoutine routine = TheWorld::InitializeAll();
    // The first advance already runs the GameClock slot, so a holder exists before the scene
    // changes.
    routine.MoveNext();
    ASSERT_NE(Log().holder, nullptr);
    context->Engine().LoadSceneNow("Empty");
    while (routine.MoveNext()) {
    }
    // One entry from the step before the load, one from the step after it and one from the idle
    // hook. The later step also overwrites the logged holder, so the pointer checked next is not
    // the one from the old scene.
    ASSERT_EQ(Log().calls.size(), 3u);
    EXPECT_NE(Log().holder, nullptr);
    EXPECT_NE(Log().holder->GetComponent<ClockInitializer>(), nullptr);
}

TEST_F(Startup, TheStartUpButtonWaitsForTheLastStep) {
    RegisterStateInitializer(InitializerSlot::AlarmClock, PlainInitializer<AlarmInitializer>());
    std::vector<bool> button;
    auto& object = engine::GameObject::Create("Play");
    auto& starter =
        object.AddComponent<InitializeEverything>([&button](bool on) { button.push_back(on); });
    context->Engine().RunFrames(1); // five steps
    EXPECT_EQ(button, (std::vector<bool>{false}));
    EXPECT_TRUE(starter.Running());
    EXPECT_FALSE(TheWorld::isInitialized());
    // The player is ready while the world is not: the two flags change at different points of the
    // same start-up.
    EXPECT_TRUE(ThePlayer::initialized());
    context->Engine().RunFrames(1); // the end
    EXPECT_EQ(button, (std::vector<bool>{false, true}));
    EXPECT_FALSE(starter.Running());
    EXPECT_TRUE(TheWorld::isInitialized());
    // More frames must neither start the routine again nor report the button twice.
    context->Engine().RunFrames(3);
    EXPECT_EQ(button.size(), 2u);
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"alarm:1", "read:0", "clock idle"}));
}

TEST_F(Startup, AModelShowsOnlyWhileItsFlagIsTrue) {
    TheWorld::SetState("HasCarPerm", true);
    TheWorld::SetState("HasBikePerm", false);
    auto& car = engine::GameObject::Create("Car");
    car.AddComponent<ModelExists>("HasCarPerm");
    auto& bike = engine::GameObject::Create("Bike");
    bike.AddComponent<ModelExists>("HasBikePerm");
    auto& boat = engine::GameObject::Create("Boat");
    boat.AddComponent<ModelExists>("HasBoatPerm");
    // No frame has run, so the flag was read while the component was being added. The boat's flag
    // was not set by the test and counts as false.
    EXPECT_TRUE(car.ActiveSelf());
    EXPECT_FALSE(bike.ActiveSelf());
    EXPECT_FALSE(boat.ActiveSelf());
    EXPECT_TRUE(TheWorld::isInitialized()); // the read started the world up
}

} // namespace
