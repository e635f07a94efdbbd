// Every screen a player can leave untouched, reached through taps: once it has settled, the
// window's loop would sleep until input (no frame now, none at a deadline).
#include "frontend/FrontendTestSupport.h"
#include "engine/ui/FrameLoop.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/minigame/WorkShift.h"

#include <functional>
#include <vector>

namespace weekwise::scenes::testing {
namespace {

using world::Locations;

// Tests walk to a screen with Tap and Until on fixed steps, then ExpectStill hands that screen to
// a real FrameLoop on the clock `now`. Each check leaves the engine on fixed steps again, so the
// walk can go on from the same screen. `now` is never set back, so the clock only moves forward
// from 1000 over the checks of one test.
class StillScreens : public FrontendTest {
protected:
    // The loop's clock moves only while the loop sleeps (a frame's work takes no time); the
    // fixed steps of the frames in between leave it where it is.
    StillScreens() {
        engine.time().UseRealClock([this] { return now; });
        engine.time().UseFixedStep();
    }
    // A miss is reported with the driver's last error but doesn't end the test; the steps after it
    // still run, so the first failure is the one to read.
    bool Tap(const std::string& target) {
        const bool hit = driver.Tap(target);
        EXPECT_TRUE(hit) << target << ": " << driver.LastError();
        return hit;
    }
    bool Until(const std::string& target, double seconds = 5) {
        const bool shown = driver.RunUntilSeconds([&] { return driver.FindTarget(target); }, seconds);
        EXPECT_TRUE(shown) << target << " not shown after " << seconds << " s";
        return shown;
    }
    // Hands the screen to the window's loop, as when nobody touches the game: within `settle`
    // seconds the loop must come to sleep until input. Back on fixed steps afterwards.
    void ExpectStill(const std::string& screen, double settle = 6) {
        const double end = now + settle;
        engine.time().UseRealClock([this] { return now; });
        engine::ui::FrameLoop loop(engine, driver.Ui());
        bool still = false;
        while (!still && now < end)
            loop.Step([&](double timeout) {
                // A negative timeout is the sleep until input. Any other one moves the clock by
                // that long, and by 1 ms at least: with `settle` 6, a loop that keeps asking for a
                // frame at once reaches `end` after about 6000 calls instead of spinning for good.
                still = timeout < 0;
                now += still ? 0 : std::max(timeout, 1e-3);
                return !still;
            });
        std::string why;
        for (const auto& line : loop.FrameRequests())
            why += "\n  " + line;
        EXPECT_TRUE(still) << screen << " still asks for frames after " << settle << " s:" << why;
        engine.time().UseFixedStep();
    }
    double now = 1000;
    void Start() {
        ASSERT_TRUE(installed);
        engine.LoadSceneNow(StartScene);
        Until("text:NEW GAME");
    }
};

TEST_F(StillScreens, TheStartScreenAndItsPanels) {
    Start();
    ExpectStill("start screen", 8); // the platform's greeting goes after 6 s
    Tap("text:NEW GAME");
    Until("text:No wheels");
    ExpectStill("scenario picker");
    Tap("text:BACK");
    driver.RunSeconds(1);
    Tap("OptionsButton");
    Until("text:HOW TO PLAY");
    ExpectStill("start screen's options");
    Tap("text:CREDITS");
    Until("text:Thank you for playing.");
    ExpectStill("credits");
}

// The parameter is the place's number, cast back to Locations in the test and in the name maker.
class EachPlace : public StillScreens, public ::testing::WithParamInterface<int> {};

TEST_P(EachPlace, IsStillOnceItsButtonsHaveComeIn) {
    const auto place = static_cast<Locations>(GetParam());
    Enter(place);
    ExpectStill(std::string(world::ToString(place)));
}

// The places a player stands in (travel, the shift and the feedback are screens of their own).
std::vector<int> PlaceScenes() {
    // Goes through 0 to LocationCount - 1, so a newly counted place is tested without a change
    // here; a new screen that is no place has to be left out by name.
    std::vector<int> places;
    for (int i = 0; i < world::LocationCount; ++i) {
        const auto place = static_cast<Locations>(i);
        if (place != Locations::Traveling && place != Locations::Feedback &&
            place != Locations::Work_Minigame)
            places.push_back(i);
    }
    return places;
}

INSTANTIATE_TEST_SUITE_P(Places, EachPlace, ::testing::ValuesIn(PlaceScenes()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and no name twice, so ToString has to give such a text for
                             // each place listed.
                             return std::string(world::ToString(static_cast<Locations>(info.param)));
                         });

TEST_F(StillScreens, APlaceWithADialogTheOptionsAndThePhone) {
    Enter(Locations::Bedroom);
    Tap("Place/Choice_Bed/ChoiceButton_Bed");
    Until("text:Take a nap");
    ExpectStill("open dialog");
    Tap("text:Take a nap");
    // The nap plays out before its results show, so the limit is 10 s rather than the usual 5.
    Until("text:Done", 10);
    ExpectStill("an action's results");
    Tap("text:Done");
    // The call comes by itself once the results are closed; no tap here asks for it.
    Until("text:Incoming call", 10);
    driver.RunSeconds(1);
    Tap("UI/BottomButtons/CellPhoneCall/CallButton");
    Until("text:Can't wait!");
    ExpectStill("a call waiting for the reply");
    Tap("text:Can't wait!");
    Until("UI/PhoneWindow/Conversation/Reply1/Done");
    ExpectStill("a call's last line");
    Tap("UI/PhoneWindow/Conversation/Reply1/Done");
    // No target is waited for when the call ends, so a fixed time passes before the check.
    driver.RunSeconds(1.5);
    ExpectStill("after the call");
    Tap("UI/TopBar/OptionsButton/Face");
    Until("text:SAVE GAME");
    ExpectStill("the options");
}

TEST_F(StillScreens, ThePhonesScreensAndTheCalendar) {
    Enter(Locations::Bedroom);
    Tap("UI/BottomButtons/CellPhoneCall/LaunchPhone");
    Until("UI/PhoneWindow/Home/Contacts/Contact_Sam");
    ExpectStill("the phone's contacts");
    Tap("UI/PhoneWindow/Home/Contacts/Contact_Sam");
    Until("UI/PhoneWindow/Conversation/Reply1");
    ExpectStill("a chat waiting for the reply");
    Tap("UI/PhoneWindow/PutDown");
    driver.RunSeconds(1);
    Tap("UI/TopBar/Content/Calendar/Button");
    driver.RunSeconds(1);
    ExpectStill("the calendar");
    Tap("UI/TopBar/Content/Calendar/Button");
    driver.RunSeconds(1);
}

TEST_F(StillScreens, TheShiftsPanels) {
    ASSERT_TRUE(installed);
    RegisterWorkShiftScene(engine);
    engine.LoadSceneNow(WorkShiftScene);
    const std::string canvas = "WorkShiftScene/WorkShift/Minigame/Canvas";
    Until("text:START");
    ExpectStill("the ready panel");
    Tap(canvas + "/ReadyPanel/Card/HowTo");
    Until(canvas + "/ReadyPanel/Instructions/Back");
    ExpectStill("the instructions");
    Tap(canvas + "/ReadyPanel/Instructions/Back");
    driver.RunSeconds(0.5);
    Tap("text:START");
    driver.RunSeconds(1);
    Tap(canvas + "/Hud/Pause");
    Until("text:RESUME");
    ExpectStill("the pause panel");
    Tap("text:RESUME");
    // The shift runs to its end untouched. The limit is 75 s of fixed-step frames, not of real
    // waiting.
    Until("text:COLLECT", 75);
    ExpectStill("the end panel");
    Tap("text:COLLECT");
    Until("text:START");
    // Collecting leads back to a ready panel, and that one has to come to rest like the first.
    ExpectStill("the next shift's ready panel");
}

TEST_F(StillScreens, TheWeeksFeedback) {
    Enter(Locations::Bedroom);
    // Setting this state is enough to bring the week's end: the scene changes to Feedback without
    // a tap, so the test waits on the scene's name.
    world::TheWorld::SetState("WentToConcert", world::StateValue(true));
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Feedback"; }, 5));
    ExpectStill("the feedback");
}

} // namespace
} // namespace weekwise::scenes::testing
