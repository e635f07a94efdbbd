// The guided tutorial in the bedroom: one lit button at a time, in order, and the ways to skip
// it.
#include "../frontend/FrontendTestSupport.h"
#include "app/TestStorm.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Sprite.h"
#include "game/frontend/InGameTutorialScript.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/Options.h"
#include "game/frontend/StartScreen.h"
#include "game/frontend/TutorialSkipper.h"
#include "game/save/GameSaveSystem.h"
#include "game/ui/dialogs/DarkenButton.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace weekwise::scenes::testing {
namespace {

using frontend::InGameTutorialScript;
using frontend::TutorialItem;
using ui::DarkenButton;
using world::TheWorld;

// A scene with no darkening button also gives true, so a true answer proves something only where
// such buttons exist. It is a free function because two fixtures need it: Tutorial, through
// NoneFrozen, and TutorialFromPlay, which does not derive from Tutorial.
bool NoneFrozenIn(const engine::Engine& engine) {
    for (auto* b : engine.FindComponents<DarkenButton>(true))
        if (b->Frozen())
            return false;
    return true;
}

class Tutorial : public FrontendTest {
protected:
    // Enters the bedroom, makes the script and runs half a second of frames so that the first step
    // can light its button. With an empty list the script keeps its own steps. The result can be
    // null after a failed expectation, so callers that use the pointer assert it first.
    InGameTutorialScript* Begin(std::vector<TutorialItem> items = {}) {
        Enter(world::Locations::Bedroom);
        auto* made = InGameTutorialScript::Create();
        EXPECT_NE(made, nullptr);
        // The steps are swapped before the frames below run, so it is the test's list that plays
        // out in that half second.
        if (made && !items.empty())
            made->items = std::move(items);
        driver.RunSeconds(0.5);
        return made;
    }
    // Null both when no object has this name and when the object has no DarkenButton.
    DarkenButton* ButtonOf(const std::string& name) {
        auto* o = engine.Find(name);
        return o ? o->GetComponent<DarkenButton>() : nullptr;
    }
    // Gives an empty string for a null script and for a step whose button is not there yet, so a
    // comparison with a name fails with a readable message instead of dereferencing null.
    std::string Lit(const InGameTutorialScript* t) {
        return t && t->CurrentButton() ? t->CurrentButton()->gameObject().Name() : "";
    }
    // Every darkening button of the scene is frozen but the lit ones (and the call button, which
    // stays answerable once lit); answers the first that breaks the rule.
    std::string FrozenButLit(const InGameTutorialScript* t) {
        for (auto* b : engine.FindComponents<DarkenButton>(true)) {
            if (b->gameObject().Name() == InGameTutorialScript::CallButtonName)
                continue;
            // While a step waits, CurrentButton() is null and equals no button here, so each
            // button that is not highlighted has to be frozen. The script itself is dereferenced
            // and must not be null.
            const bool lit = b == t->CurrentButton() || b->Highlighted();
            // Lit and frozen must differ. A lit button that is frozen gives true == true, an unlit
            // one that is free gives false == false, and both are reported by path.
            if (lit == b->Frozen())
                return b->gameObject().Path();
        }
        return "";
    }
    bool NoneFrozen() { return NoneFrozenIn(engine); }
    // A failed tap is recorded but does not stop the test; the frames still run and the later
    // checks report what followed.
    void TapAndSettle(const std::string& target, double seconds) {
        EXPECT_TRUE(driver.Tap(target)) << target << ": " << driver.LastError();
        driver.RunSeconds(seconds);
    }
};

TEST_F(Tutorial, ItsStepsLightOneButtonAtATimeInOrderAndTheLastOneEndsIt) {
    auto* t = Begin();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Lit(t), "ChoiceButton_AlarmClock");
    EXPECT_EQ(FrozenButLit(t), "");
    // A frozen choice takes no press.
    auto* bed = engine.Find("ChoiceButton_Bed");
    ASSERT_NE(bed, nullptr);
    EXPECT_FALSE(bed->GetComponent<engine::ui::Button>()->Interactable());
    // The result of the tap is ignored on purpose: what counts is that no dialog opens and the lit
    // button stays the same. The skip test gives the same button the same 1.5 seconds and expects
    // a dialog, so the wait is long enough to notice one.
    driver.Tap("ChoiceButton_Bed");
    driver.RunSeconds(1.5);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Lit(t), "ChoiceButton_AlarmClock");

    // Each step: the object to tap, then where the next lit button is.
    struct Step {
        const char* tap;
        double settle;
        const char* next; // empty: a free choice on the phone
    };
    const Step steps[] = {
        {"ChoiceButton_AlarmClock", 2.0, "Slot0"},
        {"Slot0", 2.5, "Slot0"}, // set the alarm; then its Done
        {"Slot0", 2.5, "ChoiceButton_Bed"},
        {"ChoiceButton_Bed", 2.0, "Slot1"},
        {"Slot1", 2.5, "Slot0"},      // scroll the feed; then its Done
        {"Slot0", 2.5, "CallButton"}, // half an hour on: Dana rings
        {"CallButton", 2.0, ""},
        {"Reply2", 2.5, "Reply1"},
        {"Reply1", 2.5, "Travel"},
    };
    // Progress is measured from the value Begin left, one step at a time. The name of the lit
    // button is not enough, since Slot0 is followed by Slot0 in the second row.
    int counter = t->Counter();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tap);
        // Retries for up to twenty seconds. FindTarget comes first, so Tap is tried only once the
        // target can be found, and the wait ends with the first tap that succeeds.
        ASSERT_TRUE(driver.RunUntilSeconds(
            [&] { return driver.FindTarget(s.tap) && driver.Tap(s.tap); }, 20))
            << driver.LastError();
        driver.RunSeconds(s.settle);
        // Equality, not "at least": if one tap moved the tutorial two steps on, the counter would
        // be past the expected value and the wait would run out.
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return t->Counter() == counter + 1; }, 20));
        counter = t->Counter();
        // An empty name marks the one step with two lit replies. FrozenButLit accepts both there,
        // because it counts a highlighted button as lit as well as the current one.
        if (*s.next)
            EXPECT_EQ(Lit(t), s.next);
        else
            EXPECT_TRUE(ButtonOf("Reply1")->Highlighted() && ButtonOf("Reply2")->Highlighted());
        EXPECT_EQ(FrozenButLit(t), "");
    }
    // All the steps in the table are done, but Travel is still lit. The flag is set only by the
    // tap that finishes the tutorial.
    EXPECT_FALSE(TheWorld::State().tutorialShown);
    TapAndSettle("Travel", 0.5);
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr);
    EXPECT_TRUE(TheWorld::State().tutorialShown);
    EXPECT_TRUE(NoneFrozen());
    EXPECT_TRUE(DialogOpen()); // the way out of the house, the tutorial's last step
}

TEST_F(Tutorial, AStepWaitsFrameByFrameForItsObjectWithTheOthersFrozen) {
    // Nothing in the bedroom is called "Later", so the only step has no button to light until the
    // test makes one.
    auto* t = Begin({{"Later", false, false, "Wait for it."}});
    ASSERT_NE(t, nullptr);
    driver.RunSeconds(1);
    EXPECT_EQ(t->Counter(), 0);
    EXPECT_EQ(t->CurrentButton(), nullptr);
    EXPECT_EQ(FrozenButLit(t), "");
    EXPECT_TRUE(ButtonOf("ChoiceButton_Bed")->Frozen());

    auto& later = engine::GameObject::Create("Later", engine.Find("Place"));
    auto& face = later.AddComponent<engine::ui::Sprite>();
    face.SetSize(120, 120);
    face.SetPosition(0, -200);
    later.AddComponent<engine::ui::Button>();
    later.AddComponent<DarkenButton>();
    driver.RunSeconds(0.2);
    // The counter goes up when a step lights its button, not when the button is tapped: it was 0
    // during the wait and is 1 before "Later" is pressed.
    EXPECT_EQ(t->Counter(), 1);
    EXPECT_EQ(Lit(t), "Later");
    EXPECT_TRUE(ButtonOf("ChoiceButton_Bed")->Frozen());
    TapAndSettle("Later", 0.5);
    // The list had one step, so this tap was also the end of the tutorial.
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr);
    EXPECT_TRUE(NoneFrozen());
}

TEST_F(Tutorial, AfterASceneChangeTheStepLightsItsButtonInTheNewScene) {
    auto* t = Begin(
        {{"ChoiceButton_Bed", false, false, "One"}, {"ChoiceButton_Fridge", false, false, "Two"}});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Lit(t), "ChoiceButton_Bed");
    // The bed is not tapped. The scene change alone carries the tutorial past step "One", and the
    // script goes on working in the kitchen: the fridge belongs to step "Two" and the counter
    // reads 2.
    engine.LoadScene("Kitchen");
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return Lit(t) == "ChoiceButton_Fridge"; }, 3));
    EXPECT_EQ(t->Counter(), 2);
    EXPECT_EQ(FrozenButLit(t), "");
    EXPECT_TRUE(ButtonOf("ChoiceButton_Sink")->Frozen());
}

TEST_F(Tutorial, ButtonsMadeLaterAreFrozenWhenTheSceneAsksForARescan) {
    auto* t = Begin();
    ASSERT_NE(t, nullptr);
    auto& arrow = engine::GameObject::Create("Arrow", engine.Find("Place"));
    arrow.AddComponent<engine::ui::Sprite>().SetSize(88, 88);
    arrow.AddComponent<engine::ui::Button>();
    auto& keeper = arrow.AddComponent<DarkenButton>();
    // A button added while the tutorial runs starts out free; being new does not freeze it.
    EXPECT_FALSE(keeper.Frozen());
    ASSERT_TRUE(DarkenButton::Tutorial().Rescan);
    // No frame runs between this call and the next check, so the freezing has to happen inside
    // Rescan itself. The current step must stay as it was.
    DarkenButton::Tutorial().Rescan();
    EXPECT_TRUE(keeper.Frozen());
    EXPECT_EQ(Lit(t), "ChoiceButton_AlarmClock");
    EXPECT_EQ(FrozenButLit(t), "");
}

TEST_F(Tutorial, TheCardsSkipEndsItAndLeavesEveryButtonFree) {
    auto* t = Begin();
    ASSERT_NE(t, nullptr);
    TapAndSettle("Tutorial/HintCard/Face/Skip/Face", 0.3);
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr);
    // Skipping sets the same flag as playing to the end.
    EXPECT_TRUE(TheWorld::State().tutorialShown);
    EXPECT_TRUE(NoneFrozen());
    driver.RunSeconds(0.5);
    // The bed took no press while the tutorial ran; now it has to open its dialog.
    TapAndSettle("ChoiceButton_Bed", 1.5);
    EXPECT_TRUE(DialogOpen());
}

TEST_F(Tutorial, QuittingTheWeekEndsIt) {
    Begin();
    ASSERT_NE(InGameTutorialScript::instance(), nullptr);
    frontend::Options::GetLast()->Quit();
    driver.RunFrames(3);
    EXPECT_EQ(engine.ActiveScene(), StartScene);
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr);
}

// A saved game belongs to another moment of the week: loading it from the options leaves no
// step of this one lit and no button of the loaded place frozen.
TEST_F(Tutorial, ALoadFromTheOptionsEndsIt) {
    Begin();
    ASSERT_NE(InGameTutorialScript::instance(), nullptr);
    // The save is written with the library as the location and the bedroom is then put back, so
    // arriving in the library later can only come from the load.
    TheWorld::SetLocation(world::Locations::Library);
    ASSERT_TRUE(save::GameSaveSystem::SaveGame(frontend::Options::MainSave));
    TheWorld::SetLocation(world::Locations::Bedroom);
    TapAndSettle("OptionsButton", 0.6);
    TapAndSettle("text:LOAD A SAVE", 0.6);
    auto* options = frontend::Options::GetLast();
    ASSERT_NE(options, nullptr);
    // The saved slot is tapped only after the options have checked the main save.
    ASSERT_TRUE(RunReal([&] { return options->MainSaveButton->Checked(); }));
    driver.RunSeconds(0.2);
    TapAndSettle("UI/Options/Screen/CheckPoint/Days/Saved/Face", 0);
    // The scene's name alone is not enough; the load must also have finished before the buttons
    // are looked at.
    ASSERT_TRUE(
        RunReal([&] { return engine.ActiveScene() == "Library" && !engine.SceneLoadPending(); }));
    driver.RunSeconds(2.6);
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr);
    EXPECT_EQ(driver.FindTarget(
                  "text:Welcome! Tap the alarm clock: round buttons are what you can do here."),
              nullptr);
    EXPECT_TRUE(NoneFrozen());
    TapAndSettle("ChoiceButton_Printer", 1.5);
    EXPECT_TRUE(DialogOpen());
}

// Taps anywhere while the tutorial runs, whatever they lead to (dialogs, the phone, trips,
// other places): nothing breaks, and SKIP still ends it with every button free.
class TutorialStorm : public Tutorial, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    TutorialStorm() { driver.Ui().SetDrawEveryFrame(false); } // the storm paints what it needs to
};

TEST_P(TutorialStorm, ItWeathersAStormAndStillEndsThroughItsSkip) {
    auto* t = Begin();
    ASSERT_NE(t, nullptr);
    // The parameter seeds the storm, and the log it returns is joined below so that a failure
    // shows what was done.
    const auto log = weekwise::testing::Storm(driver, GetParam(), 150);
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunSeconds(1);
    std::string joined;
    for (const auto& line : log)
        joined += line + "\n";
    EXPECT_TRUE(weekwise::testing::PointerIsFree(driver)) << joined;
    // The storm may already have ended the tutorial, so the script is fetched anew instead of
    // using the pointer from the start. Ending it by a direct call does not depend on what the
    // storm left on the screen. Both ways lead to the same two checks.
    if (auto* still = InGameTutorialScript::instance()) {
        still->EndTutorial(true);
        driver.RunFrames(2);
    }
    EXPECT_EQ(InGameTutorialScript::instance(), nullptr) << joined;
    EXPECT_TRUE(NoneFrozen()) << joined;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialStorm, ::testing::Values(1u, 2u));

// The loading scene's play button: a tutorial unless the stored setting says to skip it.
class TutorialFromPlay : public FrontendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialFromPlay, PlayMakesATutorialUnlessItIsSkipped) {
    const bool skip = GetParam();
    ASSERT_TRUE(installed);
    // The setting has to be stored before Play is pressed, as the press is what decides whether a
    // tutorial is made.
    frontend::TutorialSkipper::SetSkipTutorial(skip);
    engine.LoadSceneNow(LoadingSceneOf(AllScenarios().front()));
    auto* load = engine.FindComponent<frontend::LoadScenario>();
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return load->Loaded(); }, 5));
    EXPECT_TRUE(driver.Tap("Loading/Card/Play/Face")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return engine.ActiveScene() == "Bedroom"; }, 2));
    driver.RunSeconds(1);
    EXPECT_EQ(InGameTutorialScript::instance() != nullptr, !skip);
    // This checks both directions: with the skip no button may be frozen, and without it at least
    // one must be.
    EXPECT_EQ(NoneFrozenIn(engine), skip);
}

INSTANTIATE_TEST_SUITE_P(SkipOrNot, TutorialFromPlay, ::testing::Bool());

} // namespace
} // namespace weekwise::scenes::testing
