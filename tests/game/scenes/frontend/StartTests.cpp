// The start screen: its panels, the scenario picker and each scenario's new week.
#include "FrontendTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/frontend/StartScreen.h"

#include <chrono>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using frontend::LoadScenario;
using frontend::StartGameManager;
using world::Locations;
using world::TheWorld;
using Mood = sound::SoundThing::MusicTypes;

class StartScreen : public FrontendTest {
protected:
    // Loads the start scene afresh and finds its manager again, so a test may call it repeatedly,
    // as the scenario test does once for each pick.
    void Open() {
        ASSERT_TRUE(installed);
        engine.LoadSceneNow(StartScene);
        driver.RunFrames(2);
        manager = engine.FindComponent<StartGameManager>();
        ASSERT_NE(manager, nullptr);
    }
    bool Tap(const std::string& target) {
        const bool hit = driver.Tap(target);
        EXPECT_TRUE(hit) << driver.LastError();
        return hit;
    }
    // A state that is absent, or that holds something other than a bool, reads as false. The
    // scenario checks therefore accept a flag that is missing as well as one set to false.
    bool Flag(const char* name) {
        const auto* v = TheWorld::PeekState(name);
        return v && std::get_if<bool>(v) && *std::get_if<bool>(v);
    }
    // Frames with real time between them: the saved days are looked at on a worker thread,
    // which a busy machine may keep waiting well past a few fixed-step frames.
    bool ShownSoon(const std::string& target) {
        // The limit is on the real clock, since the wait is for a thread and not for game time. A
        // steady clock is not disturbed by changes to the system's time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!driver.FindTarget(target) && std::chrono::steady_clock::now() < until) {
            driver.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looks once more instead of assuming success, because the loop also ends when the time is
        // up.
        return driver.FindTarget(target) != nullptr;
    }
    StartGameManager* manager = nullptr;
};

// One scenario and the world it should produce: its title in the picker, the clock's total minutes
// at the start, and whether the car and the internet are available. The early start, at 540,
// begins four hours before the 780 of the others.
struct Pick {
    const char* title;
    int startMinutes;
    bool car, internet;
};

// Each pass goes the whole way from the start screen to the Bedroom. The pauses of 0.6 seconds let
// one page finish changing before the next tap is aimed at it.
TEST_F(StartScreen, EachScenarioStartsItsWeekInTheBedroomThroughTaps) {
    const Pick picks[] = {{"An ordinary week", 780, true, true},
                          {"No wheels", 780, false, true},
                          {"Off the grid", 780, true, false},
                          {"An early start", 540, true, true}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.title);
        Open();
        EXPECT_EQ(Music(), Mood::Main);
        Tap("text:NEW GAME");
        driver.RunSeconds(0.6);
        Tap(std::string("text:") + p.title);
        driver.RunSeconds(0.6);
        Tap("Start/StartPanel/Picker/Page2/Play/Face");
        // The help page comes first; its button loads the scenario.
        driver.RunSeconds(0.6);
        Tap("text:LET'S GO");
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.FindComponent<LoadScenario>() != nullptr; }, 1));
        auto* load = engine.FindComponent<LoadScenario>();
        // At least 3 s of loading and the half-second reveal before play can be pressed.
        driver.RunSeconds(3.3);
        // At 3.3 seconds the 3 seconds of loading are over but the half-second reveal is not, so
        // play must still be locked. The wait that follows covers the remainder.
        EXPECT_FALSE(load->Loaded());
        EXPECT_FALSE(load->PlayButton->Interactable());
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return load->Loaded(); }, 2));
        EXPECT_TRUE(load->PlayButton->Interactable());
        EXPECT_FLOAT_EQ(load->PlayButtonWidget->Alpha(), 1);
        // The world is checked while the loading card is still up, so the scenario must have been
        // applied by the loading and not by the press on play.
        EXPECT_EQ(Flag("HasCarPerm"), p.car);
        EXPECT_EQ(Flag("HasInternetPerm"), p.internet);
        EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), p.startMinutes);
        EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100);
        Tap("Loading/Card/Play/Face");
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Bedroom"; }, 2));
        EXPECT_EQ(TheWorld::Location(), Locations::Bedroom);
        driver.RunSeconds(1);
        EXPECT_EQ(Music(), Mood::Home);
    }
}

TEST_F(StartScreen, APanelShowsOnceAndHidingAHiddenOneDoesNothing) {
    Open();
    auto* panel = manager->startGamePanel;
    auto* dim = manager->startGamePanelBackground;
    manager->OnClick_Back(); // hidden already
    driver.RunSeconds(0.5);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    Tap("text:NEW GAME");
    // The panel counts as showing straight after the tap, before its fade has run. That is what
    // lets the second press below be recognised and ignored.
    EXPECT_TRUE(manager->StartPanelShowing());
    manager->OnClick_StartGame(); // a second press while it shows
    driver.RunSeconds(0.5);
    // Had the second press started the panel again, the dim or the panel could have ended at a
    // different alpha.
    EXPECT_FLOAT_EQ(dim->Alpha(), StartGameManager::Dim);
    EXPECT_FLOAT_EQ(panel->Alpha(), 1);
    Tap("Start/StartPanel/Picker/Page1/Close/Face");
    driver.RunSeconds(0.5);
    // Once hidden, the panel is inactive as well as faded out, so it cannot catch taps meant for
    // the start screen.
    EXPECT_FALSE(manager->StartPanelShowing());
    EXPECT_FLOAT_EQ(dim->Alpha(), 0);
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    // The other two panels over the same dim.
    Tap("text:CONTINUE");
    driver.RunSeconds(0.5);
    EXPECT_TRUE(manager->ContinuePanelShowing());
    // Needs ShownSoon because the message can appear only after the worker thread has looked for
    // saved days and found none.
    EXPECT_TRUE(ShownSoon("text:No saved days yet. A day is saved each night when you go to sleep."));
    Tap("Start/ContinuePanel/Back/Face");
    driver.RunSeconds(0.5);
    Tap("text:ABOUT");
    driver.RunSeconds(0.5);
    EXPECT_TRUE(manager->ResourcesPanelShowing());
    EXPECT_FALSE(manager->ContinuePanelShowing());
}

// Builds a loader by hand in the open scene, so it can be tested without a button. Without a scene
// name a press leaves it idle; with one it starts waiting, and a further press must not disturb
// the load.
TEST_F(StartScreen, ASceneLoaderIgnoresASecondPressWhileItWaits) {
    Open();
    auto& object = engine::GameObject::Create("Loader");
    auto& loader = object.AddComponent<frontend::LoadScene>();
    loader.OnClick_LoadLevel(); // no scene: nothing
    EXPECT_FALSE(loader.Waiting());
    loader.Scene = "Mall";
    loader.OnClick_LoadLevel();
    EXPECT_TRUE(loader.Waiting());
    loader.OnClick_LoadLevel();
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Mall"; }, 1));
}

} // namespace
} // namespace weekwise::scenes::testing
