/*
 * Exercises the static world state through typed flags, counters, money, the clock, saving and
 * loading. Tests built on the fixture get a new game context first and then hooks that write into
 * a recorder, so a test can check the values TheWorld holds next to the calls it makes outward.
 * TheWorld and ThePlayer are reached through static functions, so isolation between tests comes
 * from the context and not from separate objects. A typed read of a named state can run the whole
 * start-up, which is itself recorded, so expectations on the recorder depend on what was called
 * before them.
 */
#include "game/context/GameContext.h"
#include "game/world/GlobalData.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace weekwise;
using namespace weekwise::world;

namespace {

// Records every call the world makes into the subsystems above it.
struct RecordingHooks {
    // Several hooks append to this one list, so comparing it with a literal vector checks the
    // order of the calls and also that no other recorded call was made.
    std::vector<std::string> calls;
    std::vector<Locations> places;

    // The lambdas keep a pointer to this recorder, so it must stay alive at the same address for
    // as long as the world can call the hooks.
    void Install() {
        auto& hooks = TheWorld::Hooks();
        hooks.ResetHungerCooldown = [this] { calls.push_back("hunger"); };
        hooks.ResetSleepCooldown = [this] {
            // The sleep cooldown runs before the nightly reset: the flag is still there.
            calls.push_back(TheWorld::HasState("Ordinary") ? "sleep(before reset)" : "sleep");
        };
        hooks.ResetEvents = [this] { calls.push_back("events"); };
        hooks.ClearMessages = [this] { calls.push_back("messages"); };
        // The size is read at the moment of the call, which shows whether the world's calendar had
        // been replaced before the hook ran.
        hooks.RebuildCalendar = [this] {
            calls.push_back("calendar:" + std::to_string(TheWorld::calendarItems().size()));
        };
        hooks.ChangeToLocation = [this](Locations place) { places.push_back(place); };
        hooks.RestartClockIdle = [this] { calls.push_back("clock idle"); };
    }
};

class World : public ::testing::Test {
protected:
    // Declared before the recorder and built before SetUp, so the hooks are installed into this
    // test's context.
    ScopedGameContext context;
    RecordingHooks recorder;
    void SetUp() override { recorder.Install(); }
};

// Presence and value are separate questions: a stored false answers true to HasState. Code that
// treats a flag as "has happened" depends on this.
TEST_F(World, AFlagSetToFalseIsPresent) {
    TheWorld::SetState("Showered", false);
    EXPECT_TRUE(TheWorld::HasState("Showered"));
    EXPECT_FALSE(TheWorld::GetState<bool>("Showered"));
    EXPECT_FALSE(TheWorld::HasState("showered")); // names are case-sensitive
}

// A string read formats whatever kind is stored, for example 360 minutes / 60 = "6 AM". The other
// reads do not convert: a kind that does not match yields that type's default.
TEST_F(World, ReadsFollowTheKindOfTheStoredValue) {
    TheWorld::SetState("Yes", true);
    TheWorld::SetState("No", false);
    TheWorld::SetState("Coffee", 3);
    TheWorld::SetState("AlarmClock.SetTime", ClockTime(360));
    TheWorld::SetState("LastTravelMode", TravelType::Bus);

    EXPECT_EQ(TheWorld::GetState<std::string>("Yes"), "True");
    EXPECT_EQ(TheWorld::GetState<std::string>("No"), "False");
    EXPECT_EQ(TheWorld::GetState<std::string>("Coffee"), "3");
    EXPECT_EQ(TheWorld::GetState<std::string>("AlarmClock.SetTime"), "6 AM");
    EXPECT_EQ(TheWorld::GetState<std::string>("LastTravelMode"), "Bus");
    EXPECT_EQ(TheWorld::GetState<std::string>("Absent"), "");

    // A stored true is not turned into 1, and further down a stored 3 is not turned into true.
    EXPECT_EQ(TheWorld::GetState<int>("Yes"), 0);
    EXPECT_EQ(TheWorld::GetState<int>("Coffee"), 3);
    EXPECT_FALSE(TheWorld::GetState<bool>("Coffee"));
    EXPECT_EQ(TheWorld::GetState<ClockTime>("AlarmClock.SetTime").GetTimeOfDay(), 360);
    EXPECT_EQ(TheWorld::GetState<ClockTime>("Coffee").RunningMinutes(), 0);
    EXPECT_EQ(TheWorld::GetState<TravelType>("LastTravelMode"), TravelType::Bus);
    EXPECT_EQ(TheWorld::GetState<ClockSpan>("Coffee").TotalMinutes(), 0);
    EXPECT_EQ(TheWorld::GetState<Transaction>("Coffee").TotalTransaction(), 0.0f);
    // The optional is the way to tell an absent name from a stored default, which the typed reads
    // cannot do.
    EXPECT_FALSE(TheWorld::GetStateValue("Absent").has_value());
    // std::get throws on another alternative, so this also pins the stored integer kind to 32
    // bits.
    EXPECT_EQ(std::get<std::int32_t>(*TheWorld::GetStateValue("Coffee")), 3);
}

TEST_F(World, InitializeStateKeepsAnExistingValueAndEmptyNamesAreIgnored) {
    TheWorld::SetState("Coffee", 3);
    TheWorld::InitializeState("Coffee", 9);
    TheWorld::InitializeState("Tea", 1);
    EXPECT_EQ(TheWorld::GetState<int>("Coffee"), 3);
    EXPECT_EQ(TheWorld::GetState<int>("Tea"), 1);
    TheWorld::SetState("", true);
    TheWorld::InitializeState("", true);
    // Coffee and Tea are the two entries; neither call with an empty name added one.
    EXPECT_EQ(TheWorld::States().size(), 2u);
    TheWorld::RemoveState("Tea");
    // Resetting by name erases the entry rather than storing a default, as the empty map below
    // shows. Removing a name that was never set has no effect.
    TheWorld::ResetStateByName("Coffee");
    TheWorld::RemoveState("Never");
    EXPECT_TRUE(TheWorld::States().empty());
}

// The int read finds the world uninitialised and runs the start-up before answering, so even a
// read of an unknown name changes the world and the player.
TEST_F(World, AReadOnAWorldThatIsNotInitialisedRunsTheWholeStartUpFirst) {
    EXPECT_FALSE(TheWorld::isInitialized());
    EXPECT_FALSE(ThePlayer::initialized());
    EXPECT_EQ(TheWorld::GetState<int>("Anything"), 0);
    EXPECT_TRUE(TheWorld::isInitialized());
    EXPECT_TRUE(ThePlayer::initialized());
    // The start-up clears no messages and resets no events; its one recorded call restarts the
    // idle clock routine.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"clock idle"}));
}

// The empty name is answered before the start-up check, so this read leaves the world
// uninitialised.
TEST_F(World, AnEmptyNameReadsTheDefaultWithoutStartingUp) {
    EXPECT_FALSE(TheWorld::GetState<bool>(""));
    EXPECT_FALSE(TheWorld::isInitialized());
}

// The side effect needs a stored bool that is true. Neither false nor the integer 1 counts, so
// -300 survives both and becomes 0 with the third call.
TEST_F(World, EatenRestartsTheHungerCooldownOnlyWhenTrue) {
    TheWorld::SetMinutesSinceAte(-300);
    TheWorld::SetState("Eaten", false);
    TheWorld::SetState("Eaten", 1);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -300);
    EXPECT_TRUE(recorder.calls.empty());
    TheWorld::SetState("Eaten", true);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), 0);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hunger"}));
}

// The bools that survive have Perm or AlarmClock in their names. Values of other kinds stay
// whatever they are called, as Counter and LastTravelMode show. A flag's value does not matter:
// OrdinaryFalse goes as well.
TEST_F(World, TheNightlyResetRemovesOnlyOrdinaryFlags) {
    TheWorld::SetState("Ordinary", true);
    TheWorld::SetState("OrdinaryFalse", false);
    TheWorld::SetState("HasCarPerm", true);
    TheWorld::SetState("PermanentlyBroke", true);
    TheWorld::SetState("AlarmClock.IsSet", true);
    TheWorld::SetState("Counter", 3);
    TheWorld::SetState("LastTravelMode", TravelType::Bus);
    TheWorld::SetState("AlarmClock.SetTime", ClockTime(360));
    TheWorld::ResetAllNonPermanentStates();
    EXPECT_FALSE(TheWorld::HasState("Ordinary"));
    EXPECT_FALSE(TheWorld::HasState("OrdinaryFalse"));
    EXPECT_TRUE(TheWorld::HasState("HasCarPerm"));
    EXPECT_TRUE(TheWorld::HasState("PermanentlyBroke"));
    EXPECT_TRUE(TheWorld::HasState("AlarmClock.IsSet"));
    EXPECT_EQ(TheWorld::GetState<int>("Counter"), 3);
    EXPECT_EQ(TheWorld::GetState<TravelType>("LastTravelMode"), TravelType::Bus);
    EXPECT_TRUE(TheWorld::HasState("AlarmClock.SetTime"));
}

// The limit is exclusive: with a SleepMinimum of 180, a sleep of 180 minutes changes nothing at
// all and 181 counts as a night.
TEST_F(World, OnlyASleepLongerThanTheMinimumCountsAsANight) {
    TheWorld::SetState("Ordinary", true);
    TheWorld::SetMinutesSinceSlept(-900);
    TheWorld::SetSleptState(180);
    EXPECT_TRUE(TheWorld::HasState("Ordinary"));
    EXPECT_FALSE(TheWorld::HasState("Slept"));
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), -900);
    EXPECT_TRUE(recorder.calls.empty());

    TheWorld::SetSleptState(181);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"sleep(before reset)"}));
    EXPECT_FALSE(TheWorld::HasState("Ordinary"));
    // Slept is a bool without a name that the reset keeps, so it has to be stored after the reset
    // to be present here.
    EXPECT_TRUE(TheWorld::GetState<bool>("Slept"));
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), 0);
}

// The counters run downwards as time passes, so SetNow subtracts the distance moved. The last row
// gives 89 - 1500 = -1411. A step back of 100 minutes or more is not counted.
TEST_F(World, CountersFollowTheClockUnlessItWentBackAHundredMinutes) {
    struct Step {
        int move; // minutes added to now through the setter
        int counters;
    } steps[] = {
        {30, -30},  // forward 30: both lowered by 30
        {-20, -10}, // back 20: raised by 20
        {-99, 89},  // back 99: still counted
        {-100, 89}, // back 100: left alone
        {-120, 89}, // back 120: left alone
        {1500, -1411},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.move);
        // The move is relative to the current moment and the rows build on one another, so
        // changing or reordering one row alters the expected counters of the rows after it.
        TheWorld::SetNow(TheWorld::Now() + s.move);
        EXPECT_EQ(TheWorld::MinutesSinceAte(), s.counters);
        EXPECT_EQ(TheWorld::MinutesSinceSlept(), s.counters);
    }
    const int before = TheWorld::Now().GetTotalMinutes();
    // TickTock moves the clock by one minute without going through the counting of SetNow, so both
    // counters stay at -1411.
    TheWorld::TickTock();
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), before + 1);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -1411);
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), -1411);
}

TEST_F(World, CashNeverGoesBelowZero) {
    const auto half = std::make_shared<Wallet>(0.5f);
    TheWorld::SetMoney(half);
    // Pointer equality: a valid wallet is taken over as the same shared object, not copied.
    EXPECT_EQ(TheWorld::Money(), half);
    TheWorld::SetMoney(Wallet(-5));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 0.0f);
    TheWorld::SetMoney(*TheWorld::Money() - 3);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 0.0f);
    TheWorld::SetMoney(nullptr);
    // A null wallet is replaced by an empty one, so callers can dereference Money() afterwards.
    // ASSERT stops the test here because the next line does so.
    ASSERT_NE(TheWorld::Money(), nullptr);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 0.0f);
}

TEST_F(World, StartsOnSundayAfternoonWithAHundredDollarsInTheBedroom) {
    // Running minutes leave out the start offset. The total at this moment is 780, and 780 / 60 =
    // 13, hence "1 PM".
    EXPECT_EQ(TheWorld::Now().RunningMinutes(), 0);
    EXPECT_EQ(TheWorld::Now().ToString(), "1 PM");
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100.0f);
    EXPECT_EQ(TheWorld::Location(), Locations::Bedroom);
    EXPECT_EQ(TheWorld::CarLocation(), Locations::Bedroom);
    EXPECT_EQ(TheWorld::State().SleepMinimum, 180);
    EXPECT_EQ(TheWorld::State().BusCost, 3);
    EXPECT_FALSE(TheWorld::HasSpeedShoes());
    // Stored as false on purpose: the shoes count as owned by the presence of the name.
    TheWorld::SetState("WorkShoesPerm", false);
    EXPECT_TRUE(TheWorld::HasSpeedShoes());
}

// SetLocation stores the place and ChangeToLocation passes it to the hook, so the two calls
// together leave a single entry.
TEST_F(World, ChangeToLocationAsksForThePlaceOfNow) {
    TheWorld::SetLocation(Locations::Mall);
    TheWorld::ChangeToLocation();
    EXPECT_EQ(recorder.places, (std::vector<Locations>{Locations::Mall}));
}

TEST_F(World, ResetEmptiesTheStatesOnly) {
    TheWorld::initialize();
    TheWorld::SetState("HasCarPerm", true);
    TheWorld::SetLocation(Locations::Mall);
    // The explicit start-up has already recorded "clock idle"; clearing it leaves the calls made
    // by Reset.
    recorder.calls.clear();
    TheWorld::Reset();
    EXPECT_TRUE(TheWorld::States().empty());
    // The world counts as uninitialised again, so the next typed read would repeat the start-up.
    // Looking at States() just above did not trigger it.
    EXPECT_FALSE(TheWorld::isInitialized());
    EXPECT_EQ(TheWorld::Location(), Locations::Mall);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"events"}));
}

TEST_F(World, ANewGameResetsTimeMoneyPlaceAndPlayerButNotStatesCalendarCarOrCounters) {
    TheWorld::SetState("HasCarPerm", true);
    TheWorld::calendarItems()["Shift"] = CalendarPair();
    TheWorld::SetCarLocation(Locations::Work);
    TheWorld::SetLocation(Locations::Mall);
    // Takes the clock from 780 to 825 and both counters from 0 to -45.
    TheWorld::SetNow(TheWorld::Now() + 45);
    TheWorld::SetMoney(Wallet(7));
    TheWorld::State().tutorialShown = true;
    ThePlayer::SetFired(true);
    ThePlayer::SetConcert(true);
    ThePlayer::SetStat(StatType::Social, 500);

    TheWorld::ResetForNewGame();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"messages"}));
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), 780);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100.0f);
    EXPECT_EQ(TheWorld::Location(), Locations::Bedroom);
    EXPECT_EQ(TheWorld::State().LengthOfLastSleep, 480);
    EXPECT_FALSE(TheWorld::State().tutorialShown);
    EXPECT_FALSE(ThePlayer::Fired());
    EXPECT_FALSE(ThePlayer::Concert());
    EXPECT_EQ(ThePlayer::GetStat(StatType::Social), 0);
    EXPECT_TRUE(TheWorld::HasState("HasCarPerm"));
    EXPECT_EQ(TheWorld::calendarItems().size(), 1u);
    EXPECT_EQ(TheWorld::CarLocation(), Locations::Work);
    // The new game moves the clock back 45 minutes, which SetNow would have counted, raising the
    // counters to 0. They stay at -45 because the reset does not count the move.
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -45);
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), -45);
}

// The wallet, states and calendar in the record are the world's own objects, so later changes to
// those objects show through the record too. Numbers and places are plain values.
TEST_F(World, ASaveHoldsTheWorldsOwnObjects) {
    TheWorld::SetState("Coffee", 2);
    TheWorld::calendarItems()["Shift"] = CalendarPair();
    TheWorld::SetCarLocation(Locations::Work);
    TheWorld::SetMinutesSinceAte(-12);
    TheWorld::State().LengthOfLastSleep = 300;
    const TheWorldState saved = TheWorld::SaveWorldState();
    EXPECT_EQ(saved.startTime, 780);
    EXPECT_EQ(saved.wallet, TheWorld::Money());
    EXPECT_EQ(saved.states.get(), &TheWorld::States());
    EXPECT_EQ(saved.calendarItems.get(), &TheWorld::calendarItems());
    EXPECT_EQ(saved.CarLocation, Locations::Work);
    EXPECT_EQ(saved.MinutesSinceAte, -12);
    EXPECT_EQ(saved.LengthOfLastSleep, 300);
}

TEST_F(World, AFreshRecordHoldsMidnightAnEmptyWalletAndNewDictionaries) {
    const TheWorldState fresh;
    EXPECT_EQ(fresh.time.GetTotalMinutes(), 0);
    EXPECT_FLOAT_EQ(fresh.wallet->Cash(), 0.0f);
    EXPECT_TRUE(fresh.states->empty());
    EXPECT_TRUE(fresh.calendarItems->empty());
    // Two default records must not share a dictionary, or filling one save would alter another.
    EXPECT_NE(fresh.states, TheWorldState().states);
}

TEST_F(World, LoadingTakesOverTheSavedObjectsInOrder) {
    // A day's save: Tuesday 9:10 AM with its own wallet, states and calendar.
    TheWorldState saved;
    saved.startTime = 60; // not used: the world's own start time counts
    // Restored as running minutes: 2 * 1440 + 550 - 780 = 2650. Adding the start offset of 780
    // gives 3430, which is two days after Sunday plus 550 minutes, or 9:10 AM.
    saved.time = ClockTime::Restore(2 * 1440 + 550 - 780, false);
    saved.wallet = std::make_shared<Wallet>(42.0f);
    (*saved.states)["Coffee"] = 4;
    (*saved.calendarItems)["Shift"] = CalendarPair();
    (*saved.calendarItems)["Concert"] = CalendarPair();
    saved.Location = Locations::Kitchen;
    saved.CarLocation = Locations::Work;
    saved.MinutesSinceSlept = -200;
    saved.MinutesSinceAte = -100;
    saved.LengthOfLastSleep = 420;
    saved.tutorialShown = true;

    TheWorld::LoadSavedStates(saved);
    EXPECT_EQ(ClockTime::GetStartOffset(), 780);
    EXPECT_EQ(ClockTime::GetTotalTime(), 0);
    EXPECT_EQ(TheWorld::Now().RunningMinutes(), saved.time.RunningMinutes());
    EXPECT_EQ(TheWorld::Now().Day(), DayEnum::Tue);
    // Loading adopts the pointers, so from here on the world and the saved record refer to the
    // same wallet, states and calendar.
    EXPECT_EQ(TheWorld::Money(), saved.wallet);
    EXPECT_EQ(&TheWorld::States(), saved.states.get());
    EXPECT_EQ(&TheWorld::calendarItems(), saved.calendarItems.get());
    // The count of 2 proves that the saved calendar was in place before the rebuild was asked for.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"calendar:2"}));
    EXPECT_EQ(TheWorld::Location(), Locations::Kitchen);
    EXPECT_EQ(TheWorld::CarLocation(), Locations::Work);
    // The counters come from the save unchanged. The jump from 780 to 3430 is not subtracted from
    // them.
    EXPECT_EQ(TheWorld::MinutesSinceSlept(), -200);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -100);
    EXPECT_EQ(TheWorld::State().LengthOfLastSleep, 420);
    EXPECT_TRUE(TheWorld::State().tutorialShown);
    // Every moment set after a load is past the play period.
    TheWorld::TickTock();
    EXPECT_TRUE(TheWorld::Now().Done());
}

// Stands in for the content store's action records.
struct Actions {
    std::vector<ClockTime> lastUsed;
    void Install() {
        TheWorld::Hooks().ForEachActionLastUsed = [this](const auto& visit) {
            // Visited by reference, because the world writes the reset value into the element and
            // the tests read it back from lastUsed.
            for (auto& t : lastUsed)
                visit(t);
        };
    }
};

// The results fit a comparison by time of day: 660 is later than 600 and is reset, although as a
// total it lies well before 2040. A reset cooldown holds -1000, and resetting it again leaves it
// so.
TEST_F(World, CooldownsLaterThanNowAreResetAndForceResetsAll) {
    TheWorld::SetNow(ClockTime(1440 + 600)); // Monday 10 AM
    Actions actions;
    actions.lastUsed = {ClockTime(540), ClockTime(660), ClockTime(1440 + 600), ClockTime(-1000)};
    actions.Install();
    TheWorld::ResetCooldownsOnAllActions(false);
    EXPECT_EQ(actions.lastUsed[0].GetTimeOfDay(), 540);   // 9 AM: earlier today, kept
    EXPECT_EQ(actions.lastUsed[1].GetTimeOfDay(), -1000); // 11 AM compares later than now
    EXPECT_EQ(actions.lastUsed[2].GetTimeOfDay(), 600);   // equal is not later
    EXPECT_EQ(actions.lastUsed[3].GetTimeOfDay(), -1000);
    TheWorld::ResetCooldownsOnAllActions(true);
    for (const auto& t : actions.lastUsed)
        EXPECT_EQ(t.GetTimeOfDay(), -1000);
}

// Loading applies the unforced rule against the loaded moment. 1440 + 600 has a time of day of
// 600, so 500 is kept and 1000 is reset. The visitor must be installed before the load.
TEST_F(World, LoadingResetsCooldownsThatLieAheadOfTheLoadedMoment) {
    Actions actions;
    actions.lastUsed = {ClockTime(500), ClockTime(1000)};
    actions.Install();
    TheWorldState saved;
    saved.time = ClockTime(1440 + 600);
    TheWorld::LoadSavedStates(saved);
    EXPECT_EQ(actions.lastUsed[0].GetTimeOfDay(), 500);
    EXPECT_EQ(actions.lastUsed[1].GetTimeOfDay(), -1000);
}

TEST_F(World, GlobalDataStartsFalseInEachContext) {
    EXPECT_FALSE(GlobalData::sawAdThisGame());
    GlobalData::SetSawAdThisGame(true);
    EXPECT_TRUE(GlobalData::sawAdThisGame());
    // The inner context becomes the current one while it is in scope, so the flag set in the outer
    // context is not seen.
    ScopedGameContext next;
    EXPECT_FALSE(GlobalData::sawAdThisGame());
}

TEST(Places, NamesRoundTrip) {
    // The cast relies on the places being numbered from 0 without gaps up to LocationCount.
    for (int i = 0; i < LocationCount; ++i) {
        const auto place = static_cast<Locations>(i);
        EXPECT_EQ(ParseLocation(ToString(place)), place);
    }
    EXPECT_EQ(ToString(Locations::Work_Minigame), "Work_Minigame");
    EXPECT_EQ(ToString(Locations::LifeCoach), "LifeCoach");
    EXPECT_EQ(ParseTravelType("Walk"), TravelType::Walk);
    // Parsing is case-sensitive and reports an unknown name as an empty optional instead of
    // falling back to a place.
    EXPECT_FALSE(ParseLocation("bedroom").has_value());
}

} // namespace
