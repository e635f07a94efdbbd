/*
 * Exercises the random event component through its static calls and reads the results back from
 * the engine and the fixture's recorder. Pending events are added to a list, fire as frames pass
 * once enough time has built up, and arrive as "action" or "ring" records. Two other uses of
 * chance are covered as well: swapping an action for its random event, and handing out travel
 * events for a journey. Where the outcome is random, the tests check ranges or collected sets
 * instead of exact results.
 */
#include "EventsTestSupport.h"
#include "engine/core/Log.h"
#include "game/content/Evaluate.h"

#include <algorithm>
#include <set>

namespace weekwise::events::testing {
namespace {

using content::EventPtr;
using content::MakeExpr;
using world::TheWorld;
using world::TravelType;

class Chance : public EventsTest {
protected:
    // Looks the instance up on each call, since TheWorld::initialize() replaces the component and
    // a kept reference would then point to the old one.
    RandomEvents& Events() { return *RandomEvents::_instance(); }
    // Without a predicate argument the event gets a null Predicate, which does not keep a pending
    // event from firing. The action has its own path, "Events/A/Action" for "Events/A", and that
    // is the path the recorder reports.
    static EventPtr Pending(const std::string& path, const char* predicate = nullptr) {
        auto e = std::make_shared<content::EventData>();
        e->SetPath(path);
        e->Predicate = predicate ? MakeExpr(predicate) : nullptr;
        e->Action = std::make_shared<content::ActionData>();
        e->Action->SetPath(path + "/Action");
        return e;
    }
    // Frames until the next event fires; -1 if none fires within `limit` frames.
    int FramesUntilFired(int limit) {
        // Compares sizes, so records left over from earlier steps do no harm, but a record of
        // whatever kind ends the wait.
        const std::size_t before = recorded.size();
        for (int i = 1; i <= limit; ++i) {
            engine.RunFrames(1);
            if (recorded.size() > before)
                return i;
        }
        return -1;
    }
};

TEST_F(Chance, TheStartUpReplacesTheComponentByANewOne) {
    RandomEvents* first = RandomEvents::_instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().Name(), "Random Events");
    EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
    // Gives the first component something to lose, so that the empty list of the second proves
    // nothing is carried over.
    RandomEvents::AddToEventList(Pending("Events/A"));
    TheWorld::initialize();
    RandomEvents* second = RandomEvents::_instance();
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared; the first component is not dereferenced after initialize()
    // has replaced it.
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->PendingEvents().empty());
    // Runs a frame before counting the roots, so the count shows what remains once the replacement
    // has settled.
    engine.RunFrames(1);
    int objects = 0;
    for (const auto& root : engine.Roots())
        objects += root->Name() == "Random Events";
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(RandomEvents::_instance(), second);
}

TEST_F(Chance, ShouldDoEventComparesWithADrawAndNeedsTheComponent) {
    int passed = 0;
    for (int i = 0; i < 1000; ++i)
        passed += RandomEvents::ShouldDoEvent(0.25f);
    // A chance of 0.25 over 1000 draws averages 250 passes with a standard deviation near 13.7, so
    // these bounds lie more than three and a half deviations away.
    EXPECT_GT(passed, 200);
    EXPECT_LT(passed, 300);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(RandomEvents::ShouldDoEvent(1));
    // Makes a context without the component current for the rest of the test; even a chance of 100
    // must then give false.
    ScopedGameContext none;
    EXPECT_FALSE(RandomEvents::ShouldDoEvent(100));
}

TEST_F(Chance, AnActionIsReplacedByItsRandomEventOnlyWithAPredicateThatHolds) {
    auto breakfast = Get<content::ActionData>("Actions/Home/Breakfast");
    auto burnt = Get<content::ActionData>("Actions/Home/BurntToast");
    TheWorld::SetLocation(world::Locations::Kitchen);
    struct Case {
        float prob;
        content::ExprPtr predicate;
        int low, high; // replacements out of 200
    };
    // An empty expression holds while a null pointer does not, so both appear with probability 1
    // and opposite results. The row for 0.5 averages 100 replacements with a deviation near 7,
    // which puts 70 and 130 over four deviations out.
    const Case cases[] = {
        {1, MakeExpr(""), 200, 200},  {1, MakeExpr("not[Never]"), 200, 200},
        {1, MakeExpr("Never"), 0, 0}, {1, nullptr, 0, 0}, // no predicate at all: never
        {0, MakeExpr(""), 0, 2},      {0.5f, MakeExpr(""), 70, 130},
    };
    for (const auto& c : cases) {
        breakfast->randomEventProb = c.prob;
        breakfast->RandomEventPredicate = c.predicate;
        int replaced = 0;
        for (int i = 0; i < 200; ++i) {
            auto performed = RandomEvents::ReplaceByRandomEvent(breakfast);
            // Compares pointers: the result must be one of these two very records, not a copy.
            ASSERT_TRUE(performed == breakfast || performed == burnt);
            replaced += performed == burnt;
        }
        EXPECT_GE(replaced, c.low) << c.prob;
        EXPECT_LE(replaced, c.high) << c.prob;
    }
}

TEST_F(Chance, ThePendingListHoldsEachEventOnce) {
    auto a = Pending("Events/A");
    RandomEvents::AddToEventList(a);
    RandomEvents::AddToEventList(a);
    EXPECT_EQ(Events().PendingEvents().size(), 1u);
    RandomEvents::RemoveFromEventList(a);
    // Removing an event that is no longer listed must be harmless.
    RandomEvents::RemoveFromEventList(a);
    EXPECT_TRUE(Events().PendingEvents().empty());
}

TEST_F(Chance, TheFirstEventWaitsNinetySecondsAndTheNextThirtyToForty) {
    RandomEvents::AddToEventList(Pending("Events/A"));
    RandomEvents::AddToEventList(Pending("Events/B"));
    RandomEvents::AddToEventList(Pending("Events/C"));
    // 90 s at 60 frames a second, to the next tenth frame.
    const int first = FramesUntilFired(10000);
    EXPECT_GE(first, 90 * 60);
    EXPECT_LE(first, 90 * 60 + 10);
    EXPECT_EQ(Paths(Take("action")), std::vector<std::string>{"Events/A/Action"});
    // Read right after the first firing, because the frame bounds below are worked out from this
    // freshly drawn wait.
    const float wait = Events().SecondsToNext();
    EXPECT_GE(wait, 30);
    EXPECT_LE(wait, 40);
    const int second = FramesUntilFired(10000);
    // A wait of 35 seconds gives 2100 frames and an accepted range of 2099 to 2111: one frame of
    // slack below for rounding, and above it the distance to the next tenth frame.
    EXPECT_GE(second, static_cast<int>(wait * 60) - 1);
    EXPECT_LE(second, static_cast<int>(wait * 60) + 11);
    EXPECT_EQ(Paths(Take("action")), std::vector<std::string>{"Events/B/Action"});
    EXPECT_EQ(Events().PendingEvents().size(), 1u);
}

TEST_F(Chance, ReadinessKeepsGrowingWhileNothingMayFire) {
    engine.RunSeconds(100);
    // The list is empty for 100 seconds, longer than the first wait of 90, and the chance passes 1
    // without being capped there.
    EXPECT_GT(Events().ChanceOfAnEvent(), 1);
    auto blocked = Pending("Events/Blocked", "Never");
    auto free = Pending("Events/Free", "");
    RandomEvents::AddToEventList(blocked);
    engine.RunFrames(30);
    EXPECT_TRUE(Take("action").empty());
    // Already ready: the next tenth frame fires it.
    RandomEvents::AddToEventList(free);
    EXPECT_LE(FramesUntilFired(10), 10);
    EXPECT_EQ(Paths(Take("action")), std::vector<std::string>{"Events/Free/Action"});
    // An event whose predicate fails is passed over but stays listed, so it can still fire later.
    EXPECT_EQ(Events().PendingEvents(), std::vector<EventPtr>{blocked});
}

TEST_F(Chance, APendingCallRingsInsteadOfBeingPerformed) {
    engine.RunSeconds(91);
    RandomEvents::AddToEventList(Get<content::PhoneCallData>("Calls/FriendCall"));
    EXPECT_LE(FramesUntilFired(10), 10);
    // The record carries the path of the call's dialog, not that of the call itself.
    EXPECT_EQ(Paths(Take("ring")), std::vector<std::string>{"Dialogs/FriendTalk"});
    EXPECT_TRUE(Take("action").empty());
}

TEST_F(Chance, EatingWithdrawsTheHungerEventBeforeItFires) {
    StandardEvents& scheduler = MakeFilledScheduler();
    // Minutes since eating are counted as negative numbers; 1140 minutes are 19 hours, the point
    // at which the scheduler queues the hunger event.
    TheWorld::SetMinutesSinceAte(-1140);
    engine.RunFrames(10);
    ASSERT_EQ(Events().PendingEvents(), std::vector<EventPtr>{scheduler.NoEatEvent()});
    TheWorld::SetState("Eaten", true);
    EXPECT_TRUE(Events().PendingEvents().empty());
    // Longer than the 90 seconds to a first event, so one still listed would have fired by now.
    engine.RunSeconds(100);
    EXPECT_TRUE(Take("action").empty());
}

TEST_F(Chance, TravelEventsAreBuiltAtCreationFromTheEventsThatSuitAJourney) {
    std::set<std::string> travel;
    for (const auto& [key, e] : Events().TravelEvents()) {
        travel.insert(e->Path());
        EXPECT_GE(key, 0);
        EXPECT_LE(key, 1);
    }
    // Roadworks is included although its predicate is false: predicates are tested when a journey
    // asks, not when the list is built.
    EXPECT_EQ(travel, (std::set<std::string>{"Events/FlatTire", "Events/LostTheWay",
                                             "Events/Puddle", "Events/Roadworks"}));
}

TEST_F(Chance, AJourneyMeetsEventsOfItsKindEachAtMostOnce) {
    engine::LogCapture logged;
    std::vector<std::string> walking;
    // Ends because each event is handed out once; after the last suitable one the call returns
    // null.
    while (auto e = RandomEvents::ShouldDoTravelEvent(TravelType::Walk))
        walking.push_back(e->Path());
    EXPECT_TRUE(logged.Contains("This is being done now"));
    // The order of handing out is random, so the paths are sorted before the comparison.
    std::sort(walking.begin(), walking.end());
    // Roadworks' predicate is false; FlatTire is for cars.
    EXPECT_EQ(walking, (std::vector<std::string>{"Events/LostTheWay", "Events/Puddle"}));
    // The walks left the car event in place, so the first drive still gets it and the second gets
    // nothing.
    auto drive = RandomEvents::ShouldDoTravelEvent(TravelType::Drive);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->Path(), "Events/FlatTire");
    EXPECT_EQ(RandomEvents::ShouldDoTravelEvent(TravelType::Drive), nullptr);
    EXPECT_EQ(RandomEvents::ShouldDoTravelEvent(TravelType::Bus), nullptr);
}

TEST_F(Chance, TheTravelOrderIsDrawnAnewForEachComponent) {
    // Fetches the instance inside the lambda, so each call reads the component that is current at
    // that moment.
    auto order = [] {
        std::vector<std::string> paths;
        for (const auto& [key, e] : RandomEvents::_instance()->TravelEvents())
            paths.push_back(e->Path());
        return paths;
    };
    const auto first = order();
    TheWorld::initialize();
    const auto second = order();
    EXPECT_EQ(first.size(), second.size());
    // Two draws may agree by chance, so ten more are collected. Four events have 24 possible
    // orders, which makes twelve equal ones in a row practically impossible.
    std::set<std::vector<std::string>> orders{first, second};
    for (int i = 0; i < 10; ++i) {
        TheWorld::initialize();
        orders.insert(order());
    }
    EXPECT_GT(orders.size(), 1u); // a random order, drawn anew for each component
}

} // namespace
} // namespace weekwise::events::testing
