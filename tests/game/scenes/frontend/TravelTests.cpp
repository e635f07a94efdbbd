// Trips between places: the location changer, the travel scene and the arrival.
#include "FrontendTestSupport.h"

#include "engine/ui/Widget.h"
#include "game/content/ContentStore.h"
#include "game/frontend/HorizontalMover.h"
#include "game/frontend/LocationChange.h"
#include "game/frontend/SetLocation.h"
#include "game/frontend/Travel.h"
#include "game/world/clock/NonrelativistcTime.h"

namespace weekwise::scenes::testing {
namespace {

using frontend::LocationChange;
using frontend::Travel;
using world::ClockSpan;
using world::Locations;
using world::TheWorld;
using world::TravelType;
using Mood = sound::SoundThing::MusicTypes;

// Fixture for trips. A test starts one with Travel or LocationChange, lets the Driving scene come
// up and then waits for the arrival with Arrived, or with ArrivedPastEvents where a random event
// may open a dialog and hold the trip up.
class Trips : public FrontendTest {
protected:
    // The total since the clock's start and not the time of day, so a difference stays right when
    // a trip passes midnight.
    std::int32_t Minutes() { return TheWorld::Now().GetTotalMinutes(); }
    // The vehicles are part of the travel scene, so the result is null anywhere else.
    engine::GameObject* Vehicle(const char* name) { return engine.FindPath(std::string("Road/Vehicles/") + name); }
    bool Shows(const char* name) {
        auto* v = Vehicle(name);
        return v && v->ActiveInHierarchy();
    }
    float MoverSpeed() {
        auto* travel = engine.FindComponent<Travel>();
        // Signed: negative on the way home. Zero stands for no travel scene or mover, a value that
        // no trip here expects.
        return travel && travel->Mover ? travel->Mover->Speed : 0;
    }
    bool Arrived(Locations place) {
        // The scene's name alone is not enough, since another load may still be pending. Both must
        // hold within 8 s.
        return driver.RunUntilSeconds(
            [&] { return engine.ActiveScene() == world::ToString(place) && !engine.SceneLoadPending(); },
            8);
    }
    // Arrival with every travel event closed as it comes up (a draw may bring one).
    bool ArrivedPastEvents(Locations place) {
        return driver.RunUntilSeconds(
            [&] {
                // Runs each time the condition is asked, so a dialog is closed as soon as it
                // appears. Left open, it would hold the arrival until the time ran out.
                if (DialogOpen())
                    ui::StateActions::ForceClose();
                return engine.ActiveScene() == world::ToString(place) && !engine.SceneLoadPending();
            },
            8);
    }
};

// One way of travelling and what it must lead to. The function to call is part of the case, so one
// loop can cover all four.
struct TripCase {
    void (*go)(Locations, ClockSpan);
    TravelType mode;
    int minutes;
    const char* vehicle;
    float speed;
};

TEST_F(Trips, EachModeCrossesTheRoadInItsVehicleWhileTheClockGainsTheTripsMinutes) {
    const TripCase cases[] = {{&Travel::DriveTo, TravelType::Drive, 20, "Car", 6},
                              {&Travel::BusTo, TravelType::Bus, 30, "Bus", 4},
                              {&Travel::BikeTo, TravelType::Bike, 25, "Bike", 2},
                              {&Travel::WalkTo, TravelType::Walk, 45, "Walker", 1}};
    Enter(Locations::Bedroom);
    // No travel events: their own minutes and money would blur the trip's.
    engine.Find("Random Events")->Destroy();
    driver.RunFrames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(world::ToString(c.mode)));
        // Read anew in each round. The first round drives and leaves the car at the Mall, so the
        // later rounds check that the car stays there while the player goes by bus, bike or foot.
        const auto carBefore = TheWorld::CarLocation();
        const float cash = TheWorld::Money()->Cash();
        const auto from = TheWorld::Location();
        const auto start = Minutes();
        c.go(Locations::Mall, ClockSpan(c.minutes));
        EXPECT_EQ(TheWorld::Location(), Locations::Traveling) << "the place changes at once";
        ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
        driver.RunFrames(2);
        EXPECT_EQ(Music(), Mood::Travel);
        // Exactly one of the four vehicles may be visible, so the check covers the three hidden
        // ones as well.
        for (const char* v : {"Car", "Bus", "Bike", "Walker"})
            EXPECT_EQ(Shows(v), std::string(v) == c.vehicle) << v;
        EXPECT_FLOAT_EQ(MoverSpeed(), c.speed);
        const auto* mode = TheWorld::PeekState("LastTravelMode");
        ASSERT_TRUE(mode && std::get_if<TravelType>(mode));
        EXPECT_EQ(*std::get_if<TravelType>(mode), c.mode);
        // Just short of the least duration of 2.5 s, so the trip must still be under way here.
        driver.RunSeconds(2.3);
        EXPECT_EQ(engine.ActiveScene(), "Driving") << "the trip lasts at least 2.5 s";
        ASSERT_TRUE(Arrived(Locations::Mall));
        driver.RunFrames(2);
        // An exact match is possible only because the random events were removed; one of them
        // could add minutes of its own.
        EXPECT_EQ(Minutes() - start, c.minutes);
        EXPECT_EQ(TheWorld::Location(), Locations::Mall);
        EXPECT_EQ(Music(), Mood::Mall);
        EXPECT_EQ(TheWorld::CarLocation(), c.mode == TravelType::Drive ? Locations::Mall : carBefore);
        // Only the bus costs money, a fare of 3.
        EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), c.mode == TravelType::Bus ? cash - 3 : cash);
        // Back to where the case began, at once, for the next mode.
        TheWorld::SetLocation(from);
        engine.LoadSceneNow(std::string(world::ToString(from)));
        driver.RunFrames(2);
    }
}

TEST_F(Trips, TheTripHomeRunsTheOtherWayAndPlaysTheHomeMusic) {
    Enter(Locations::Mall);
    Travel::DriveTo(Locations::Bedroom, ClockSpan(10));
    ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
    driver.RunFrames(2);
    auto* car = Vehicle("Car")->GetComponent<engine::ui::Widget>();
    // A horizontal scale of -1 mirrors the car to face the other way, and its speed is the outward
    // 6 with the sign turned.
    EXPECT_FLOAT_EQ(car->Scale().x, -1);
    EXPECT_FLOAT_EQ(MoverSpeed(), -6);
    // The random events are still present in this test, so one may come up on the way and has to
    // be closed.
    ASSERT_TRUE(ArrivedPastEvents(Locations::Bedroom));
    EXPECT_EQ(Music(), Mood::Home);
}

TEST_F(Trips, TheBusFareNeverTakesTheCashBelowZero) {
    Enter(Locations::Outside);
    // Less than the fare of 3: taking it in full would leave -1, so the cash must stop at 0.
    TheWorld::SetMoney(world::Wallet(2));
    Travel::BusTo(Locations::Library, ClockSpan(15));
    // Checked before the trip has gone anywhere, because the fare is taken at departure.
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 0);
    EXPECT_TRUE(ArrivedPastEvents(Locations::Library));
}

TEST_F(Trips, ATravelButtonTappedInTheMapStartsTheTrip) {
    Enter(Locations::Mall);
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Travel/Library"));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return driver.FindTarget("text:TAKE THE BUS") != nullptr; }, 3));
    driver.RunSeconds(0.5);
    ASSERT_TRUE(driver.Tap("text:TAKE THE BUS")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
    driver.RunFrames(2);
    EXPECT_TRUE(Shows("Bus"));
    // The destination comes from the button's own data, as the test never names the Library to the
    // travel code.
    EXPECT_EQ(Travel::State()._toLocation, Locations::Library);
    // A button's bike (or any other) mode drives.
    for (auto mode : {TravelType::Bike, TravelType::Any}) {
        // Calls the hook directly while the first trip is still running, and the new request
        // replaces that trip's mode. Travel::BikeTo does ride the bike; it is only through this
        // hook that the mode becomes driving.
        TheWorld::Hooks().TravelTo(mode, Locations::Mall, ClockSpan(5));
        EXPECT_EQ(Travel::State()._type, TravelType::Drive);
        // The car's place is set on departure, so it can be checked without waiting for the
        // arrival.
        EXPECT_EQ(TheWorld::CarLocation(), Locations::Mall);
    }
}

TEST_F(Trips, SpeedingShowsItsOutcomeOnArrivalAndHoldsTheArrivalUntilItIsClosed) {
    Enter(Locations::Bedroom);
    for (const bool speeding : {false, true}) {
        SCOPED_TRACE(speeding);
        // The flag set to false is present but does not count.
        TheWorld::SetState("Speeding", world::StateValue(speeding));
        Travel::DriveTo(Locations::TheInterview, ClockSpan(10));
        ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
        // Past the least duration of 2.5 s, when the arrival is due and the outcome can come up.
        driver.RunSeconds(2.6);
        if (!speeding) {
            ASSERT_TRUE(ArrivedPastEvents(Locations::TheInterview));
            // Puts the player back in the Bedroom without a trip, so the speeding round starts
            // from the same place.
            TheWorld::SetLocation(Locations::Bedroom);
            engine.LoadSceneNow("Bedroom");
            driver.RunFrames(2);
            continue;
        }
        EXPECT_TRUE(DialogOpen()) << "the speeding outcome is shown";
        const auto* flag = TheWorld::PeekState("Speeding");
        ASSERT_TRUE(flag && std::get_if<bool>(flag));
        // Showing the outcome sets the flag to false and leaves it in the state, so the outcome
        // does not come up again on the next trip.
        EXPECT_FALSE(*std::get_if<bool>(flag));
        // With the 2.6 s above this makes 5.6 s, more than twice the least duration, so only the
        // dialog can be what holds the arrival.
        driver.RunSeconds(3);
        EXPECT_EQ(engine.ActiveScene(), "Driving") << "no arrival while the dialog is open";
        ui::StateActions::ForceClose();
        EXPECT_TRUE(Arrived(Locations::TheInterview));
    }
}

TEST_F(Trips, ARandomTravelEventInterruptsATripAndTheRestOfTheMinutesFollowItsClose) {
    Enter(Locations::Outside);
    bool interrupted = false;
    // The events are a draw; a few walks are enough for one of them to come up.
    for (int trip = 0; trip < 40 && !interrupted; ++trip) {
        const auto from = TheWorld::Location();
        // Goes back and forth between two places, so each trip starts where the last one ended and
        // no reset is needed.
        const auto to = from == Locations::Outside ? Locations::Library : Locations::Outside;
        const auto start = Minutes();
        Travel::WalkTo(to, ClockSpan(20));
        ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
        driver.RunSeconds(2.6);
        if (DialogOpen()) {
            interrupted = true;
            driver.RunSeconds(2);
            EXPECT_EQ(engine.ActiveScene(), "Driving");
            // Closing one dialog can bring up another, so this goes on until none is open.
            while (DialogOpen()) {
                ui::StateActions::ForceClose();
                driver.RunFrames(1);
            }
        }
        ASSERT_TRUE(Arrived(to));
        // At least 20 and not exactly 20, since the event may add minutes of its own to those of
        // the trip.
        if (interrupted)
            EXPECT_GE(Minutes() - start, 20) << "every minute of the trip is added";
    }
    // Fails if no event came up in any of the 40 walks, so the test cannot pass without having
    // seen an interruption.
    EXPECT_TRUE(interrupted);
}

TEST_F(Trips, TheChangerWaitsForOpenDialogsOnlyLeavingATripOrEndingTheWeek) {
    Enter(Locations::Mall);
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Travel/Town"));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return DialogOpen(); }, 2));
    LocationChange::Change(Locations::Feedback);
    // The place changes at once and only the scene waits for the dialog, so until it is closed the
    // two do not agree.
    EXPECT_EQ(TheWorld::Location(), Locations::Feedback);
    driver.RunSeconds(2);
    EXPECT_EQ(engine.ActiveScene(), "Mall") << "the week's end waits for the open dialog";
    ui::StateActions::ForceClose();
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Feedback"; }, 3));

    // Between places the change goes ahead and closes what is open.
    Enter(Locations::Mall);
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Travel/Town"));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return DialogOpen(); }, 2));
    // The same dialog is open as before, but the test does not close it this time: the changer has
    // to do that itself or the Library would not come up.
    LocationChange::Change(Locations::Library);
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Library"; }, 3));
}

// The options are at hand for the whole trip, from its first frames to the wait for arrival,
// while the top bar comes down late and goes up again.
TEST_F(Trips, TheOptionsAreAtHandForTheWholeTrip) {
    Enter(Locations::Bedroom);
    engine.Find("Random Events")->Destroy();
    driver.RunFrames(1);
    // The first moment falls at the very start of the trip, the second after the least duration of
    // 2.5 s, when the trip is waiting to arrive. The second round sets out from the Mall to the
    // Mall, which works as a trip like any other.
    for (const double into : {0.05, 2.7}) {
        SCOPED_TRACE(into);
        Travel::DriveTo(Locations::Mall, ClockSpan(20));
        ASSERT_TRUE(driver.RunUntil([&] { return engine.ActiveScene() == "Driving"; }, 120));
        driver.RunSeconds(into);
        // At 2.7 s the arrival is close, so this makes sure that the button tapped next is still
        // that of the travel scene.
        ASSERT_EQ(engine.ActiveScene(), "Driving");
        ASSERT_TRUE(driver.Tap("OptionsButton")) << driver.LastError();
        driver.RunSeconds(0.6);
        EXPECT_TRUE(driver.FindTarget("text:RESUME"));
        ASSERT_TRUE(driver.Tap("text:RESUME")) << driver.LastError();
        EXPECT_TRUE(ArrivedPastEvents(Locations::Mall));
        driver.RunSeconds(1);
    }
}

TEST_F(Trips, TheLibrarysLifeCoachButtonOpensMsOrtizsOffice) {
    Enter(Locations::Library);
    ASSERT_TRUE(driver.Tap("text:Life coach")) << driver.LastError();
    ASSERT_TRUE(Arrived(Locations::LifeCoach));
    EXPECT_EQ(TheWorld::Location(), Locations::LifeCoach);
    EXPECT_NE(engine.Find(LocationChange::ObjectName), nullptr) << "the changer outlives the load";
    driver.RunSeconds(2.6);
    // Her choice is the way to what she offers; the place's own button leads back.
    ASSERT_TRUE(driver.Tap("Place/Choice_MsOrtiz/ChoiceButton_MsOrtiz")) << driver.LastError();
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return driver.FindTarget("text:Ms. Ortiz"); }, 3));
    // The dialog is closed first, so that the tap below reaches the place's own button.
    ui::StateActions::ForceClose();
    driver.RunSeconds(1);
    ASSERT_TRUE(driver.Tap("text:Library")) << driver.LastError();
    EXPECT_TRUE(Arrived(Locations::Library));
}

TEST_F(Trips, EveryPlaceHasASceneWithItsBackgroundTheTopBarAndTheWayOnAndItsMusic) {
    ASSERT_TRUE(installed);
    // An empty mood means that the place sets no music and lets the current one play on.
    const std::pair<Locations, std::optional<Mood>> places[] = {
        {Locations::Bedroom, Mood::Home},        {Locations::Bathroom, Mood::Home},
        {Locations::Kitchen, Mood::Home},        {Locations::LivingRoom, Mood::Home},
        {Locations::TheInterview, std::nullopt}, {Locations::Library, std::nullopt},
        {Locations::COFFEE, std::nullopt},       {Locations::Outside, Mood::Outdoors},
        {Locations::FastFood, Mood::FastFood},   {Locations::Work, Mood::Work},
        {Locations::GroceryStore, Mood::Mall},   {Locations::FriendHouse, Mood::Friends},
        {Locations::Mall, Mood::Mall},           {Locations::Concert, Mood::Venue},
        {Locations::LifeCoach, std::nullopt}};
    // Enter is not used, because the loop loads each scene itself; the week only has to be started
    // once.
    StartNewWeek(Locations::Bedroom);
    for (const auto& [place, music] : places) {
        const std::string name(world::ToString(place));
        SCOPED_TRACE(name);
        EXPECT_EQ(frontend::SetLocation::MusicFor(place), music);
        EXPECT_EQ(LocationChange::SceneFor(place), name);
        // A place that leaves the music alone keeps what played before it.
        sound::SoundThing::SetSound(Mood::EventBad);
        TheWorld::SetLocation(place);
        engine.LoadSceneNow(name);
        driver.RunSeconds(1.2);
        EXPECT_EQ(Music(), music.value_or(Mood::EventBad));
        EXPECT_NE(engine.FindPath("UI/TopBar"), nullptr);
        EXPECT_NE(engine.FindPath("Place"), nullptr);
        EXPECT_TRUE(driver.FindTarget("UI/BottomButtons/Travel")) << "the map is the way on";
    }
    // Feedback and Work_Minigame are not in the table above, so this is where they are checked to
    // leave the music alone.
    for (auto place : {Locations::TheInterview, Locations::Feedback, Locations::Library,
                       Locations::COFFEE, Locations::Work_Minigame, Locations::LifeCoach})
        EXPECT_FALSE(frontend::SetLocation::MusicFor(place)) << world::ToString(place);
    // For these two the scene's name differs from the place's, unlike for the places in the loop.
    EXPECT_EQ(LocationChange::SceneFor(Locations::Traveling), "Driving");
    EXPECT_EQ(LocationChange::SceneFor(Locations::Work_Minigame), "WorkShift");
}

} // namespace
} // namespace weekwise::scenes::testing
