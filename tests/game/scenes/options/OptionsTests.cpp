// The options screen in a place and on the start screen, through taps and keys.
#include "../frontend/FrontendTestSupport.h"
#include "app/TestStorm.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/frontend/InstructionsPanelManager.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/Options.h"
#include "game/frontend/TutorialSkipper.h"
#include "game/save/GameSaveSystem.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using frontend::Options;
using world::NonrelativistcTime;
using world::TheWorld;
namespace fs = std::filesystem;

// Drives the options screen by taps and the Escape key and checks what it does to the game around
// it: the clock, the save files, the sound settings and the active scene. A test first calls
// InPlace or OnStartScreen, which load a scene and fill in the options pointer and the root that
// widget paths are built from. Every scene has its own options object, so after a scene change the
// old pointer is stale and has to be fetched again with GetLast. Results that depend on work
// outside the frame steps, such as reading the saves, are awaited with RunReal.
class OptionsScreen : public FrontendTest {
protected:
    void InPlace() {
        Enter(world::Locations::Bedroom);
        options = Options::GetLast();
        ASSERT_NE(options, nullptr);
    }
    // Loads the start scene directly, without a week. The root changes with it, because the same
    // options screen hangs under another parent there.
    void OnStartScreen() {
        ASSERT_TRUE(installed);
        engine.LoadSceneNow(StartScene);
        driver.RunFrames(2);
        options = Options::GetLast();
        ASSERT_NE(options, nullptr);
        root = "Start";
    }
    // The default settling time lets a panel finish its change before the next check. Pass 0 where
    // the next press has to fall into a running change, or where the tap starts a load that is
    // awaited separately.
    bool Tap(const std::string& target, double settle = 0.6) {
        const bool hit = driver.Tap(target);
        EXPECT_TRUE(hit) << target << ": " << driver.LastError();
        driver.RunSeconds(settle);
        return hit;
    }
    void Escape() {
        driver.PressKey(engine::input::Key::Escape);
        driver.RunSeconds(0.6);
    }
    // A path under the options screen of the scene ("UI/Options/..." in a place).
    std::string At(const std::string& path) const { return root + "/" + path; }
    // A widget that does not exist counts as not shown, so a false result alone does not tell a
    // hidden panel from a mistyped path.
    bool Shown(const std::string& path) {
        auto* w = driver.FindWidget(At(path));
        return w && driver.Shown(*w);
    }
    // A missing label reads as empty text, so a comparison fails cleanly instead of following a
    // null pointer.
    std::string Text(const engine::ui::Label* label) { return label ? label->Text() : ""; }
    // Looks for the text as a part of any label's text, and skips labels that are inactive or sit
    // under an inactive parent.
    bool Shows(const std::string& text) {
        for (auto* label : engine.FindComponents<engine::ui::Label>())
            if (label->Text().find(text) != std::string::npos &&
                label->gameObject().ActiveInHierarchy())
                return true;
        return false;
    }
    // Waits until each entry of the list has examined its save, then lets the result reach the
    // screen. An empty list passes at once, so the number of entries has to be tested separately.
    bool ListChecked() {
        const bool checked = RunReal([&] {
            return std::all_of(options->SavedGames.begin(), options->SavedGames.end(),
                               [](auto* s) { return s->Checked(); });
        });
        driver.RunSeconds(0.2);
        return checked;
    }
    // Not owned, and stale after every scene load.
    Options* options = nullptr;
    std::string root = "UI";
};

constexpr const char* Panel = "Options/Screen/OptionsPanel";
constexpr const char* Confirm = "Options/Screen/ConfirmQuit";
constexpr const char* SavedCard = "Options/Screen/CheckPoint/Days/Saved/Face";

TEST_F(OptionsScreen, TheGearOpensItOverThePlaceWithTheClockHeldAndResumeLetsItGo) {
    InPlace();
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
    Tap("OptionsButton");
    EXPECT_TRUE(options->Visible());
    EXPECT_TRUE(Shown(Panel));
    EXPECT_TRUE(NonrelativistcTime::IsPaused());
    // The place under it takes no touch.
    EXPECT_FALSE(driver.Tap("ChoiceButton_Bed"));
    // A dialog takes a moment to open, so its absence is checked only after a second has passed.
    driver.RunSeconds(1);
    EXPECT_FALSE(DialogOpen());
    Tap("text:RESUME");
    EXPECT_FALSE(options->Visible());
    EXPECT_FALSE(Shown("Options/Screen"));
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
    // The same tap that failed under the screen now succeeds, which shows that the screen was what
    // held it back.
    EXPECT_TRUE(driver.Tap("ChoiceButton_Bed"));
    driver.RunSeconds(1.5);
    EXPECT_TRUE(DialogOpen());
}

TEST_F(OptionsScreen, QuitAsksFirstKeepPlayingGoesBackAndQuitLeavesForTheStartScreen) {
    InPlace();
    Tap("OptionsButton");
    Tap("text:QUIT TO MENU");
    EXPECT_TRUE(Shown(Confirm));
    EXPECT_FALSE(Shown(Panel));
    EXPECT_EQ(engine.ActiveScene(), "Bedroom");
    Tap("text:KEEP PLAYING");
    EXPECT_FALSE(Shown(Confirm));
    EXPECT_TRUE(Shown(Panel));
    // Turning down the question returns to the screen as it was, with the clock still held.
    EXPECT_TRUE(options->InOptionsMode());
    EXPECT_TRUE(NonrelativistcTime::IsPaused());
    Tap("text:QUIT TO MENU");
    Tap("text:QUIT");
    EXPECT_EQ(engine.ActiveScene(), StartScene);
    // Leaving also lets the clock go; otherwise the next week would start with it stopped.
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
}

TEST_F(OptionsScreen, SaveWritesTheMainSaveWhichTheListLoadsBackIntoItsPlace) {
    InPlace();
    TheWorld::SetMoney(world::Wallet(57));
    Tap("OptionsButton");
    Tap("text:SAVE GAME");
    EXPECT_EQ(Text(options->Status), "Game saved.");
    EXPECT_TRUE(fs::exists(save::GameSaveSystem::SavePath(Options::MainSave)));
    EXPECT_TRUE(fs::exists(save::GameSaveSystem::CheckPointPath(Options::MainSave)));
    // Closing the window asks nothing, and what was saved stays whole.
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    driver.RunFrames(2);
    EXPECT_FALSE(Shown(Confirm));
    EXPECT_TRUE(save::GameSaveSystem::GetDataDump(Options::MainSave).has_value());

    // Money and place are changed after saving, so the checks below can pass only if the values
    // come from the file.
    TheWorld::SetMoney(world::Wallet(10));
    TheWorld::SetLocation(world::Locations::Kitchen);
    Tap("text:LOAD A SAVE");
    ASSERT_TRUE(ListChecked());
    ASSERT_NE(options->MainSaveButton, nullptr);
    // The card shows the 57 that was saved, not the 10 in the running week.
    EXPECT_EQ(Text(options->MainSaveButton->moneyText), "57");
    Tap(At(SavedCard), 0);
    // The active scene is the Bedroom already, so its name alone would be true at once. A
    // different options object shows that the scene was really loaded anew.
    ASSERT_TRUE(RunReal(
        [&] { return engine.ActiveScene() == "Bedroom" && Options::GetLast() != options; }));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 57);
    EXPECT_EQ(TheWorld::Location(), world::Locations::Bedroom);
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
}

// The list holds the seven days as the continue panel does, each loaded by the same loader; a
// save that fails once pressed leaves the week for the start screen, which says why.
TEST_F(OptionsScreen, TheListLoadsTheSavedDaysAndAFailedLoadEndsOnTheStartScreen) {
    InPlace();
    Tap("OptionsButton");
    Tap("text:LOAD A SAVE");
    ASSERT_TRUE(ListChecked());
    // Seven days and the save made from the options screen.
    ASSERT_EQ(options->SavedGames.size(), 8u);
    for (auto* saved : options->SavedGames)
        EXPECT_FALSE(saved->_btn->Interactable()) << saved->SaveFile();
    EXPECT_TRUE(Shows(frontend::DayPanel::NoDaysText));
    Tap("text:BACK");
    EXPECT_FALSE(options->Visible());

    // Tuesday's morning, saved as a night's sleep saves it; then the week moves on.
    TheWorld::SetNow(world::ClockTime(2 * 1440 + 8 * 60));
    TheWorld::SetMoney(world::Wallet(64));
    ASSERT_TRUE(save::GameSaveSystem::SaveGame("Tue.save"));
    ASSERT_TRUE(save::GameSaveSystem::SaveGame(Options::MainSave));
    TheWorld::SetMoney(world::Wallet(3));
    TheWorld::SetState("Later", world::StateValue(true));
    Tap("OptionsButton");
    Tap("text:LOAD A SAVE");
    ASSERT_TRUE(ListChecked());
    // The list is ordered by the day of the week, so index 2 is Tuesday, and index 1 is Monday,
    // which was never saved.
    EXPECT_EQ(Text(options->SavedGames[2]->moneyText), "64");
    EXPECT_FALSE(options->SavedGames[1]->_btn->Interactable());
    Tap(At("Options/Screen/CheckPoint/Days/Tue/Face"), 0);
    ASSERT_TRUE(RunReal(
        [&] { return engine.ActiveScene() == "Bedroom" && Options::GetLast() != options; }));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 64);
    // Whole weeks are taken off before comparing: the remainder by 10080 minutes must be 2880 +
    // 480 = 3360, Tuesday at 8:00.
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes() % (7 * 1440), 2 * 1440 + 8 * 60);
    // Set after the save was made, so it has to be gone: loading replaces the state of the week
    // and does not merge into it.
    EXPECT_EQ(TheWorld::PeekState("Later"), nullptr);

    // The options' save is damaged after the list found it whole.
    driver.RunSeconds(2);
    // The load above replaced the scene, so the earlier pointer no longer belongs to the screen
    // being tapped.
    options = Options::GetLast();
    ASSERT_NE(options, nullptr);
    Tap("OptionsButton");
    Tap("text:LOAD A SAVE");
    ASSERT_TRUE(ListChecked());
    ASSERT_TRUE(options->MainSaveButton->_btn->Interactable());
    // The temporary stream closes at the end of this statement, so the damaged file is on the disk
    // before the card is pressed.
    std::ofstream(save::GameSaveSystem::SavePath(Options::MainSave), std::ios::trunc)
        << "not a save";
    Tap(At(SavedCard), 0);
    ASSERT_TRUE(RunReal([&] { return engine.ActiveScene() == StartScene; }));
    driver.RunSeconds(1);
    EXPECT_TRUE(
        Shows(frontend::LoadGameButton::ProblemText("The saved game", save::LoadProblem::Damaged)));
    auto* panel = driver.FindWidget("Start/ContinuePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(driver.Shown(*panel));
    // Neither the 64 of the loaded day nor anything from the damaged file: the failed load leaves
    // the money at its starting value.
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100);
}

// The two switches of the sound player: each tick silences its own sounds, is kept in the
// settings, and a player made later (the next run) starts with it, the boxes showing it.
TEST_F(OptionsScreen, TheSoundSwitchesMuteMusicAndEffectsAndAreKeptForTheNextRun) {
    using sound::SoundThing;
    InPlace();
    Tap("OptionsButton");
    const std::string music = At(std::string(Panel) + "/Sound/MuteMusic");
    const std::string effects = At(std::string(Panel) + "/Sound/MuteSound");
    Tap(music);
    EXPECT_TRUE(SoundThing::MutedMusic());
    EXPECT_TRUE(SoundThing::Thing().MainSong->Mute());
    // Checked after the music tap alone, to show that the two switches do not move together.
    EXPECT_FALSE(SoundThing::MutedSound());
    Tap(effects);
    EXPECT_TRUE(SoundThing::MutedSound());
    Tap(music);
    EXPECT_FALSE(SoundThing::MutedMusic());
    EXPECT_FALSE(SoundThing::Thing().MainSong->Mute());
    // The third tap leaves the music muted, which is the state the second half of the test expects
    // to find again.
    Tap(music);
    const auto& settings = context->Settings();
    // The fallback of -1 is neither of the stored values, so a setting that was never written
    // fails the check.
    EXPECT_EQ(settings.GetInt(SoundThing::MuteMusicKey, -1), 1);
    EXPECT_EQ(settings.GetInt(SoundThing::MuteSoundKey, -1), 1);

    // Stands in for a new run: without the old player, the next one has to take its state from the
    // settings.
    engine.Find("SoundThing")->Destroy();
    driver.RunFrames(2);
    ASSERT_EQ(SoundThing::Existing(), nullptr);
    EXPECT_TRUE(SoundThing::MutedMusic()) << "kept before any player is made";
    engine.LoadSceneNow("Kitchen");
    driver.RunSeconds(1);
    EXPECT_TRUE(SoundThing::Thing().MainSong->Mute());
    EXPECT_TRUE(SoundThing::MutedSound());
    options = Options::GetLast();
    ASSERT_NE(options, nullptr);
    Tap("OptionsButton");
    for (const auto& box : {music, effects}) {
        auto* mark = driver.FindWidget(box + "/Box/CheckMark");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(driver.Shown(*mark)) << box;
    }
    Tap(effects);
    EXPECT_FALSE(SoundThing::MutedSound());
    // Switching the sound back on stores a 0; the key is not removed.
    EXPECT_EQ(settings.GetInt(SoundThing::MuteSoundKey, -1), 0);
}

TEST_F(OptionsScreen, EscapeOpensItAndClosesTheTopmostPanelFirst) {
    InPlace();
    // An open panel of the top bar closes as the options come up.
    ASSERT_TRUE(driver.Tap("UI/TopBar/Content/StatBars/Professionalism/Button"))
        << driver.LastError();
    driver.RunSeconds(0.5);
    auto panels = engine.FindComponents<ui::TopBarPanelBase>();
    auto open = [&] {
        return std::any_of(panels.begin(), panels.end(), [](auto* p) { return p->IsShown(); });
    };
    ASSERT_TRUE(open());
    // One key press does both: it closes the open panel and brings up the options.
    Escape();
    EXPECT_FALSE(open());
    EXPECT_TRUE(options->Visible());
    Tap("text:HOW TO PLAY");
    EXPECT_TRUE(Shown("Options/Screen/HelpPage"));
    Tap("text:MORE HELP");
    ASSERT_TRUE(options->Instructions->Showing());
    // From here each press removes one layer, first the instructions, then the help page, and the
    // main panel comes back.
    Escape();
    EXPECT_FALSE(options->Instructions->Showing());
    EXPECT_TRUE(Shown("Options/Screen/HelpPage"));
    Escape();
    EXPECT_FALSE(Shown("Options/Screen/HelpPage"));
    EXPECT_TRUE(Shown(Panel));
    Tap("text:CREDITS");
    EXPECT_TRUE(Shown("Options/Screen/Credits"));
    Escape();
    EXPECT_FALSE(Shown("Options/Screen/Credits"));
    Tap("text:QUIT TO MENU");
    // On the question about quitting, Escape means no: the panel returns and the week goes on.
    Escape();
    EXPECT_FALSE(Shown(Confirm));
    EXPECT_TRUE(Shown(Panel));
    Escape();
    EXPECT_FALSE(options->Visible());
    EXPECT_FALSE(NonrelativistcTime::IsPaused());
    EXPECT_EQ(engine.ActiveScene(), "Bedroom");
}

TEST_F(OptionsScreen, TheInstructionsPageOnWrappingAtBothEndsAndIgnorePressesDuringAChange) {
    InPlace();
    Tap("OptionsButton");
    Tap("text:HOW TO PLAY");
    EXPECT_FALSE(options->InPlayMode());
    Tap("text:MORE HELP");
    auto& pages = *options->Instructions;
    const int count = static_cast<int>(pages.gamePanels.size());
    // With two pages, stepping back from the first would land on the same page as stepping on, and
    // the wrap could not be told apart.
    ASSERT_GE(count, 3);
    EXPECT_EQ(pages.CurrentPage(), 0);
    EXPECT_TRUE(Shown("Options/Screen/Instructions/Page0"));
    Tap("text:BACK");
    // One step back from page 0 wraps to the last page, and the NEXT below wraps from there to 0.
    EXPECT_EQ(pages.CurrentPage(), count - 1);
    EXPECT_TRUE(Shown("Options/Screen/Instructions/Page" + std::to_string(count - 1)));
    EXPECT_FALSE(Shown("Options/Screen/Instructions/Page0"));
    Tap("text:NEXT");
    EXPECT_EQ(pages.CurrentPage(), 0);
    // A second press while the page changes counts for nothing.
    Tap("text:NEXT", 0);
    Tap("text:NEXT");
    // Two presses, one step: the first goes from 0 to 1, and the second falls into that change and
    // is dropped.
    EXPECT_EQ(pages.CurrentPage(), 1);
    Tap("text:CLOSE");
    EXPECT_FALSE(pages.Showing());
    EXPECT_FALSE(Shown("Options/Screen/Instructions"));
    // Closing goes back to the first page, so the instructions open at the beginning the next
    // time.
    EXPECT_EQ(pages.CurrentPage(), 0);
    EXPECT_TRUE(Shown("Options/Screen/HelpPage"));
    // In a week the help page's button closes the screen.
    Tap("text:GOT IT");
    EXPECT_FALSE(options->Visible());
    EXPECT_EQ(engine.ActiveScene(), "Bedroom");
}

TEST_F(OptionsScreen, CreditsOpenOverThePanelAndClose) {
    InPlace();
    Tap("OptionsButton");
    Tap("text:CREDITS");
    EXPECT_TRUE(driver.FindTarget("text:Thank you for playing."));
    EXPECT_FALSE(Shown(Panel)); // the credits take its place
    Tap(At("Options/Screen/Credits/Close/Face"));
    EXPECT_FALSE(Shown("Options/Screen/Credits"));
    EXPECT_TRUE(Shown(Panel));
}

TEST_F(OptionsScreen, TheStartScreensOptionsHaveNoWeekToSaveOrLeave) {
    OnStartScreen();
    Escape();
    EXPECT_TRUE(options->Visible());
    // This button is expected in both kinds of scene. Finding it shows that the panel is up, so
    // the two missing buttons below are really left out.
    EXPECT_TRUE(driver.FindTarget("text:HOW TO PLAY"));
    EXPECT_FALSE(driver.FindTarget("text:SAVE GAME"));
    EXPECT_FALSE(driver.FindTarget("text:QUIT TO MENU"));
    Escape();
    EXPECT_FALSE(options->Visible());
}

TEST_F(OptionsScreen, TheSkipBoxStoresItsStateAndShowsItAfterAReload) {
    OnStartScreen();
    Tap("text:NEW GAME");
    Tap("text:No wheels");
    Tap("Start/StartPanel/Picker/Page2/Play/Face");
    EXPECT_TRUE(options->InPlayMode());
    EXPECT_EQ(options->SceneToLoad(), "Loading_NoCar");
    // Until the box is first pressed nothing is stored, and a missing key means the tutorial is
    // not skipped.
    EXPECT_FALSE(context->Settings().HasKey("Skip"));
    EXPECT_FALSE(frontend::TutorialSkipper::SkipTutorial());
    Tap("SkipTutorial");
    // The stored value is the reverse of the box: 0 when the tutorial is skipped, 1 when it is
    // played.
    EXPECT_EQ(context->Settings().GetInt("Skip", -1), 0);
    EXPECT_TRUE(frontend::TutorialSkipper::SkipTutorial());
    EXPECT_TRUE(Shown("Options/Screen/HelpPage/Play/SkipTutorial/Box/CheckMark"));
    Tap("SkipTutorial");
    EXPECT_EQ(context->Settings().GetInt("Skip", -1), 1);
    // Leaves the box ticked, so that the reloaded screen has something other than the default to
    // show.
    Tap("SkipTutorial");

    engine.LoadSceneNow(StartScene);
    driver.RunFrames(2);
    Tap("text:NEW GAME");
    Tap("text:No wheels");
    Tap("Start/StartPanel/Picker/Page2/Play/Face");
    EXPECT_TRUE(Shown("Options/Screen/HelpPage/Play/SkipTutorial/Box/CheckMark"));
    // Escape before a scenario leaves for the start screen, not the week.
    Escape();
    // The start scene was loaded again since OnStartScreen, so the current object is asked for
    // instead of the stored pointer.
    EXPECT_FALSE(Options::GetLast()->Visible());
    EXPECT_EQ(engine.ActiveScene(), StartScene);
    // The help page's button loads the scenario.
    Tap("text:NEW GAME");
    Tap("text:No wheels");
    Tap("Start/StartPanel/Picker/Page2/Play/Face");
    Tap("text:LET'S GO");
    EXPECT_EQ(engine.ActiveScene(), "Loading_NoCar");
}

// Each test runs once per seed. The seed is the test's parameter, so a failing storm can be run
// again on its own.
class OptionsStorm : public OptionsScreen, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    OptionsStorm() { driver.Ui().SetDrawEveryFrame(false); } // the storm paints what it needs to
};

TEST_P(OptionsStorm, TheOptionsAndHelpWeatherAStormAndStillOpenAndClose) {
    InPlace();
    Tap("OptionsButton");
    Tap("text:HOW TO PLAY");
    Tap("text:MORE HELP");
    auto log = weekwise::testing::Storm(driver, GetParam(), 150);
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunSeconds(3); // a trip or a change of room the storm set off has ended
    // The storm's log is attached to the failure messages, since the steps that led there are what
    // a failure needs explained.
    std::string joined;
    for (const auto& line : log)
        joined += line + "\n";
    EXPECT_TRUE(weekwise::testing::PointerIsFree(driver)) << joined;
    // Wherever the storm left it, Escape still brings the options up and takes them down.
    // (Looked up after every key: a scene change the storm set off may replace the options.)
    if (Options::GetLast()) {
        // The storm may have left several layers open, and each Escape closes one. The limit of
        // six keeps a screen that refuses to close from looping forever.
        for (int i = 0; i < 6 && Options::GetLast() && Options::GetLast()->Visible(); ++i)
            Escape();
        ASSERT_NE(Options::GetLast(), nullptr) << joined;
        EXPECT_FALSE(Options::GetLast()->Visible()) << joined;
        // With everything closed, one more press has to open the screen again, which shows that it
        // still listens to the key.
        Escape();
        ASSERT_NE(Options::GetLast(), nullptr) << joined;
        EXPECT_TRUE(Options::GetLast()->Visible()) << joined;
    }
}

// Before a scenario: the help page with the skip box, and wherever the storm takes it from
// there (the loading scene, a week with its tutorial).
TEST_P(OptionsStorm, TheHelpPageBeforeAScenarioWeathersAStorm) {
    OnStartScreen();
    Tap("text:NEW GAME");
    Tap("text:An ordinary week");
    Tap("Start/StartPanel/Picker/Page2/Play/Face");
    ASSERT_TRUE(options->InPlayMode());
    // The offset gives this test seeds 11 to 13, so it does not repeat the storms of the test
    // above.
    auto log = weekwise::testing::Storm(driver, GetParam() + 10, 150);
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunSeconds(1);
    std::string joined;
    for (const auto& line : log)
        joined += line + "\n";
    EXPECT_TRUE(weekwise::testing::PointerIsFree(driver)) << joined;
    // Wherever the storm ended, at least one thing on the screen must be enabled and within reach,
    // or the player would be stuck.
    bool any = false;
    for (const auto& item : driver.Screen())
        any = any || (item.hittable && item.enabled);
    EXPECT_TRUE(any) << engine.ActiveScene() << "\n" << joined;
}

// Two tests with three seeds each make six runs.
INSTANTIATE_TEST_SUITE_P(Seeds, OptionsStorm, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace weekwise::scenes::testing
