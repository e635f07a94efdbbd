// The program's storm: what it sends, and the faults that end it.
#include "app/DriveScript.h"
#include "app/Storm.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"

#include <gtest/gtest.h>
#include <sstream>

namespace weekwise::app {
namespace {

// The gallery (buttons, a drag card, text fields, a scroll view) with a storm ready to run.
struct StormedGallery {
    explicit StormedGallery(std::uint64_t seed) : context(seed), driver(context->Engine()) {
        sound::ConfigureAudio(true);
        scenes::RegisterGallery(context->Engine());
        context->Engine().RegisterScene("Empty", [](engine::Engine&) {});
        context->Engine().LoadSceneNow(scenes::GalleryScene);
        driver.Ui().SetDrawEveryFrame(false);
        driver.RunFrames(1);
    }
    StormResult Run(std::uint64_t seed, int count) {
        out.str("");
        return RunStorm(driver, seed, count, out);
    }
    ScopedGameContext context;
    engine::ui::TestDriver driver;
    std::ostringstream out;
};

TEST(ProgramStorm, OneSeedSendsTheSameInputsAndAnotherSendsOthers) {
    std::string first;
    {
        StormedGallery gallery(1);
        const auto result = gallery.Run(5, 200);
        EXPECT_EQ(result.status, 0) << gallery.out.str();
        EXPECT_EQ(result.inputs, 200);
        EXPECT_GT(result.dropped, 0) << "the gallery's chip never reached a target";
        first = gallery.out.str();
    }
    StormedGallery again(1);
    again.Run(5, 200);
    EXPECT_EQ(again.out.str(), first);
    StormedGallery other(1);
    other.Run(6, 200);
    EXPECT_NE(other.out.str(), first);
    // Every kind of input went out.
    for (const char* kind : {"\ntap-at ", "\ndrag-at ", "\npress-at ", "\nrelease\n", "\nwait "})
        EXPECT_NE(first.find(kind), std::string::npos) << kind;
}

// What it prints is a drive script: played over the same start, it leaves the same screen.
TEST(ProgramStorm, ItsPrintedInputsReplayAsADriveScriptToTheSameScreen) {
    // On the page with the text fields, so the storm types too.
    StormedGallery stormed(1);
    StormedGallery replayed(1);
    ASSERT_TRUE(stormed.driver.Tap("Gallery/TopBar/Tabs/Kit"));
    ASSERT_TRUE(replayed.driver.Tap("Gallery/TopBar/Tabs/Kit"));
    ASSERT_EQ(stormed.Run(8, 250).status, 0) << stormed.out.str();
    const std::string printed = stormed.out.str();
    EXPECT_NE(printed.find("\ntype "), std::string::npos) << "no text was typed";
    const DriveScript script = ParseDriveScript(printed);
    ASSERT_EQ(script.error, "");
    std::ostringstream log;
    ASSERT_EQ(RunDriveScript(script, replayed.driver, log, {}), 0) << log.str();
    const auto a = stormed.driver.Screen();
    const auto b = replayed.driver.Screen();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].text, b[i].text) << a[i].path;
        EXPECT_EQ(a[i].rect.Center(), b[i].rect.Center()) << a[i].path;
    }
}

// The shift's items follow the finger outside the engine's drag; the storm still counts them,
// and an item let go on one of its goals once.
TEST(ProgramStorm, OnTheShiftItCountsItemsDroppedOnTheirGoals) {
    ScopedGameContext context(2);
    sound::ConfigureAudio(true);
    ASSERT_TRUE(scenes::InstallGame(*context));
    scenes::RegisterWorkShiftScene(context->Engine());
    context->Engine().LoadSceneNow(scenes::WorkShiftScene);
    engine::ui::TestDriver driver(context->Engine());
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunFrames(1);
    ASSERT_TRUE(driver.Tap("text:START")) << driver.LastError();
    std::ostringstream out;
    const auto result = RunStorm(driver, 7, 1500, out);
    ASSERT_EQ(result.status, 0) << out.str();
    EXPECT_GT(result.onGoal, 0);
    EXPECT_LE(result.onGoal, result.dropped);
    EXPECT_LT(result.dropped, result.drags);
}

TEST(ProgramStorm, ALoggedErrorEndsItWithTheLastInputs) {
    StormedGallery gallery(1);
    for (auto* button : gallery.context->Engine().FindComponents<engine::ui::Button>())
        button->OnClick([] { engine::Log::Error("a button broke"); });
    const auto result = gallery.Run(3, 2000);
    EXPECT_EQ(result.status, 1);
    EXPECT_LT(result.inputs, 2000);
    EXPECT_EQ(result.why, "logged an error: a button broke");
    const std::string text = gallery.out.str();
    const auto tail = text.find("FAILED: logged an error: a button broke\nthe last inputs:\n  ");
    ASSERT_NE(tail, std::string::npos) << text;
    // The tail repeats the last input sent.
    const std::string before = text.substr(0, tail);
    const std::string last = before.substr(before.rfind('\n', before.size() - 2) + 1);
    EXPECT_NE(text.find("  " + last, tail), std::string::npos) << text;
}

TEST(ProgramStorm, AScreenWithNothingToTouchThatNeverChangesHasWedged) {
    StormedGallery gallery(1);
    gallery.context->Engine().LoadSceneNow("Empty");
    const double start = gallery.context->Engine().time().Seconds();
    const auto result = gallery.Run(3, 100000);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.why.rfind("wedged: nothing shown takes a touch and nothing changed for ", 0),
              0u)
        << result.why;
    const double waited = gallery.context->Engine().time().Seconds() - start;
    EXPECT_GE(waited, StormWedgeSeconds);
    EXPECT_LT(waited, StormWedgeSeconds + 5);
}

} // namespace
} // namespace weekwise::app
