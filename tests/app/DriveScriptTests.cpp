// Drive scripts: how lines are read, and scripts played by the real driver over the gallery.
#include "app/DriveScript.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/scenes/Gallery.h"
#include "game/sound/AudioSetup.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace weekwise::app {
namespace {

using Command = DriveStep::Command;

TEST(DriveScriptParse, EachCommandReadsItsArguments) {
    const auto script = ParseDriveScript("# a morning\n"
                                         "\n"
                                         "tap text:Go to work\n"
                                         "  drag \"text:Drop here\" Gallery/Cards/Drag/Chip  \n"
                                         "tap-at -120.5 300\n"
                                         "wait 1.5\n"
                                         "idle 12\n"
                                         "until text:Done\n"
                                         "until text:Day 2\n"
                                         "until \"text:Day 2\"\n"
                                         "expect Gallery/Cards\n"
                                         "shot \"my shot.png\"\n"
                                         "screen\r\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 11u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].command, Command::Tap);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].targets, std::vector<std::string>{"text:Go to work"});
    EXPECT_EQ(s[1].command, Command::Drag);
    EXPECT_EQ(s[1].source, "drag \"text:Drop here\" Gallery/Cards/Drag/Chip");
    // Drag takes two targets, so a caption with blanks has to be quoted there, while tap takes the
    // rest of its line as one target. The quotes go from the target but stay in source, which has
    // lost only the blanks around the line.
    EXPECT_EQ(s[1].targets, (std::vector<std::string>{"text:Drop here", "Gallery/Cards/Drag/Chip"}));
    EXPECT_EQ(s[2].command, Command::TapAt);
    EXPECT_EQ(s[2].point, (engine::ui::Vec2{-120.5f, 300}));
    EXPECT_EQ(s[3].command, Command::Wait);
    EXPECT_DOUBLE_EQ(s[3].seconds, 1.5);
    EXPECT_EQ(s[4].command, Command::Idle);
    EXPECT_DOUBLE_EQ(s[4].seconds, 12);
    EXPECT_EQ(s[5].targets[0], "text:Done");
    EXPECT_DOUBLE_EQ(s[5].seconds, DefaultUntilSeconds);
    // A last word that is a number is the time limit, unless the caption is quoted.
    EXPECT_EQ(s[6].targets[0], "text:Day");
    EXPECT_DOUBLE_EQ(s[6].seconds, 2);
    EXPECT_EQ(s[7].targets[0], "text:Day 2");
    EXPECT_DOUBLE_EQ(s[7].seconds, DefaultUntilSeconds);
    EXPECT_EQ(s[8].command, Command::Expect);
    EXPECT_EQ(s[9].file, "my shot.png");
    EXPECT_EQ(s[10].command, Command::Screen);
    EXPECT_EQ(s[10].line, 13);
}

// Each case stands as the second of three lines, between two that are valid alone. The reported
// number must therefore be 2, and the empty step list shows that the good first line is dropped as
// well.
TEST(DriveScriptParse, AFaultyLineIsReportedWithItsNumberAndNothingIsKept) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Numbers must be whole words and finite: "1s", nan and inf are refused, and so is the
    // coordinate 1e39, being above the largest float of about 3.4e38. The drag's seconds 1e300 do
    // read as a number and fail on the hour limit instead. Five numbers after drag-at are two
    // points and a time, so both three and six are a wrong count.
    const Case cases[] = {
        {"jump Gallery", "line 2: unknown command \"jump\" (tap, drag, tap-at, drag-at, press-at, "
                         "release, key, type, wait, idle, until, expect, shot, screen)"},
        {"TAP Gallery", "line 2: unknown command \"TAP\""},
        {"\"tap\" Gallery", "line 2: unknown command \"tap\""},
        {"tap", "line 2: tap needs a target: tap"},
        {"tap text:", "line 2: tap \"text:\" needs a caption"},
        {"tap \"text:Go", "line 2: a double quote is not closed"},
        {"drag Gallery", "line 2: drag needs two targets"},
        {"drag a b c", "line 2: drag needs two targets"},
        {"tap-at 10", "line 2: tap-at needs two numbers"},
        {"tap-at 10 up", "line 2: tap-at needs two numbers"},
        {"tap-at 10 20 30", "line 2: tap-at needs two numbers"},
        {"tap-at nan 20", "line 2: tap-at needs two numbers"},
        {"wait", "line 2: wait needs a number of seconds"},
        {"wait 1s", "line 2: wait needs a number of seconds"},
        {"wait -1", "line 2: wait cannot wait a negative time"},
        {"idle -1", "line 2: idle cannot wait a negative time"},
        {"until text:Done -2", "line 2: until cannot wait a negative time"},
        {"until", "line 2: until needs a target"},
        {"expect", "line 2: expect needs a target"},
        {"shot", "line 2: shot needs one file name"},
        {"shot a b", "line 2: shot needs one file name"},
        {"screen now", "line 2: screen takes nothing after it"},
        {"drag-at 1 2 3", "line 2: drag-at needs four numbers"},
        {"drag-at 1 2 3 4 5 6", "line 2: drag-at needs four numbers"},
        {"drag-at 1 2 3 1e39", "line 2: drag-at needs four numbers"},
        {"drag-at 1 2 3 4 soon", "line 2: drag-at needs a number of seconds last"},
        {"drag-at 1 2 3 4 -1", "line 2: drag-at cannot move in a negative time"},
        {"drag-at 1 2 3 4 1e300", "line 2: drag-at cannot move for longer than an hour"},
        {"press-at 5", "line 2: press-at needs two numbers"},
        {"press-at 5 inf", "line 2: press-at needs two numbers"},
        {"release 1 2", "line 2: release takes nothing after it"},
        {"key", "line 2: key needs one key name (Backspace, Copy"},
        {"key Esc", "line 2: key needs one key name"},
        {"key \"Escape\"", "line 2: key needs one key name"},
        {"key Escape Enter", "line 2: key needs one key name"},
        {"type", "line 2: type needs text to type"},
        {"type   ", "line 2: type needs text to type"},
        {"typed ada", "line 2: unknown command \"typed\""},
    };
    for (const auto& c : cases) {
        const auto script = ParseDriveScript(std::string("tap Gallery\n") + c.line + "\nscreen\n");
        // rfind from position 0 matches only at the start, so an expected text may leave off the
        // tail of a long message, such as the list of commands or key names.
        EXPECT_EQ(script.error.rfind(c.error, 0), 0u) << c.line << " gave: " << script.error;
        EXPECT_EQ(script.errorLine, 2) << c.line;
        EXPECT_TRUE(script.steps.empty()) << c.line;
    }
}

TEST(DriveScriptParse, PointerCommandsReadTheirPointsAndTheDragsFrames) {
    const auto script = ParseDriveScript("drag-at -10 20.5 300 -400\n"
                                         "drag-at 0 0 1 1 0.5\n"
                                         "drag-at 0 0 1 1 0\n"
                                         "press-at 7 -8\n"
                                         "release\n"
                                         "key Backspace\n"
                                         "type  Ada \"Lovelace  caf\xC3\xA9 \n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 7u);
    const auto& s = script.steps;
    EXPECT_EQ(s[0].command, Command::DragAt);
    EXPECT_EQ(s[0].point, (engine::ui::Vec2{-10, 20.5f}));
    EXPECT_EQ(s[0].to, (engine::ui::Vec2{300, -400}));
    EXPECT_EQ(s[0].frames, DefaultDragFrames);
    EXPECT_EQ(s[1].frames, 30);
    EXPECT_EQ(s[2].frames, 1); // a drag moves at least once
    EXPECT_EQ(s[3].command, Command::PressAt);
    EXPECT_EQ(s[3].point, (engine::ui::Vec2{7, -8}));
    EXPECT_EQ(s[4].command, Command::Release);
    EXPECT_EQ(s[5].command, Command::Key);
    EXPECT_EQ(s[5].key, engine::input::Key::Backspace);
    // Typed text is the rest of the line as written, an unclosed quote and doubled blanks too.
    EXPECT_EQ(s[6].command, Command::Type);
    // The blanks at both ends are dropped: two after the command and one before the line's end.
    // The accented letter comes through as its two UTF-8 bytes.
    EXPECT_EQ(s[6].text, "Ada \"Lovelace  caf\xC3\xA9");
}

TEST(DriveScriptParse, AnUnreadableFileIsAFault) {
    // The fault arrives in the same error field as a faulty line, so a caller has one place to
    // check.
    const auto script = ReadDriveScript(std::filesystem::path("no") / "such.drive");
    EXPECT_NE(script.error.find("cannot read"), std::string::npos);
    EXPECT_TRUE(script.steps.empty());
}

// Plays scripts against the real gallery scene in a game context of its own. GoogleTest builds a
// new fixture for each test, so no tap carries over to the next test; within one test, a second
// Run goes on from the widgets, pointer state and frame time the first left behind.
class DriveGallery : public ::testing::Test {
protected:
    DriveGallery() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        scenes::RegisterGallery(context->Engine());
        context->Engine().LoadSceneNow(scenes::GalleryScene);
        driver.RunFrames(1);
    }
    // Returns the driver's result, 0 for a script that passed and 1 for one that failed. The
    // output is emptied first, so out holds the latest run alone, while shots keeps growing
    // through the test. A parse error fails the test but does not stop the call.
    int Run(const std::string& text) {
        const DriveScript script = ParseDriveScript(text);
        EXPECT_EQ(script.error, "");
        out.str("");
        // Takes the place of writing an image: it notes the path and reports success by the
        // extension alone, so "wrote end.png" needs no file and end.bmp gives the failing case.
        return RunDriveScript(script, driver, out, [this](const std::filesystem::path& file) {
            shots.push_back(file);
            return file.extension() == ".png";
        });
    }

    // Must be declared before driver: members are built in this order and destroyed in reverse,
    // and the driver is made from this context's engine.
    ScopedGameContext context;
    engine::ui::TestDriver driver;
    std::ostringstream out;
    std::vector<std::filesystem::path> shots;
};

TEST_F(DriveGallery, AScriptTapsDragsWaitsAndChecksAndSaysWhatEachLineDid) {
    // Caption and path reach the same button, so two taps give "2x"; text:done finds the caption
    // DONE, so letter case is ignored. The tap on the disabled cooldown button passes, and the
    // repeated expect shows that it did not raise the count. In the until line the closing 1 is a
    // time limit of one second, not part of the caption.
    EXPECT_EQ(Run("tap text:done\n"
                  "tap Gallery/Cards/Buttons/Done\n"
                  "expect text:DONE tapped 2x\n"
                  "tap text:On cooldown\n"
                  "expect text:DONE tapped 2x\n"
                  "drag Gallery/Cards/Drag/Chip \"text:Drop here\"\n"
                  "until text:Dropped on the goal 1\n"
                  "tap-at 0 -500\n"
                  "shot end.png\n"),
              0)
        << out.str();
    EXPECT_EQ(out.str(),
              "1: tap text:done -> tapped Gallery/Cards/Buttons/Done\n"
              "2: tap Gallery/Cards/Buttons/Done -> tapped Gallery/Cards/Buttons/Done\n"
              "3: expect text:DONE tapped 2x -> shown: Gallery/Cards/Buttons/Taps (not hittable)\n"
              "4: tap text:On cooldown -> tapped Gallery/Cards/Buttons/Cooldown\n"
              "5: expect text:DONE tapped 2x -> shown: Gallery/Cards/Buttons/Taps (not hittable)\n"
              "6: drag Gallery/Cards/Drag/Chip \"text:Drop here\" -> dragged Gallery/Cards/Drag/Chip "
              "to Gallery/Cards/Drag/Goal/GoalText\n"
              "7: until text:Dropped on the goal 1 -> shown after 0 s: Gallery/Cards/Drag/Status "
              "(not hittable)\n"
              "8: tap-at 0 -500 -> on nothing\n"
              "9: shot end.png -> wrote end.png\n"
              "passed: 9 steps\n");
    EXPECT_EQ(shots, std::vector<std::filesystem::path>{"end.png"});
}

// Canvas points of the gallery's drag card, as a script would give them.
std::string At(engine::ui::TestDriver& driver, const char* path) {
    auto* w = driver.FindWidget(path);
    EXPECT_NE(w, nullptr) << path;
    if (!w)
        return "0 0";
    const auto c = w->WorldRect().Center();
    std::ostringstream o;
    o << c.x << " " << c.y;
    return o.str();
}

TEST_F(DriveGallery, DragAtMovesTheChipOntoTheGoalAndADragOnNothingIsNoFault) {
    const std::string chip = At(driver, "Gallery/Cards/Drag/Chip");
    const std::string goal = At(driver, "Gallery/Cards/Drag/Goal");
    const auto start = context->Engine().time().FrameCount();
    EXPECT_EQ(Run("drag-at " + chip + " " + goal + " 0.5\n"
                  "expect text:Dropped on the goal\n"
                  "drag-at 0 -500 10 -520\n"),
              0)
        << out.str();
    // Press, 30 moves, release; then the empty drag's 12 frames.
    EXPECT_EQ(context->Engine().time().FrameCount() - start, 32 + 12);
    const std::string text = out.str();
    EXPECT_NE(text.find("-> dragged Gallery/Cards/Drag/Chip onto Gallery/Cards/Drag/Goal"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("3: drag-at 0 -500 10 -520 -> from nothing (no drag began)\n"),
              std::string::npos)
        << text;
}

TEST_F(DriveGallery, PressAtHoldsUntilReleaseAndAReleaseWithNothingPressedFails) {
    const std::string done = At(driver, "Gallery/Cards/Buttons/Done");
    // While the button is held for half a second the text still reads "Tap a button", and the
    // count appears after the release: a tap counts on letting go, not on pressing.
    EXPECT_EQ(Run("press-at " + done + "\nwait 0.5\nexpect text:Tap a button\nrelease\n"
                  "expect text:DONE tapped 1x\n"),
              0)
        << out.str();
    EXPECT_NE(out.str().find("-> pressed Gallery/Cards/Buttons/Done"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("4: release -> released over Gallery/Cards/Buttons/Done"),
              std::string::npos)
        << out.str();
    EXPECT_FALSE(driver.Ui().Input().PointerDown());
    EXPECT_EQ(Run("release\n"), 1);
    EXPECT_EQ(out.str(), "1: release -> FAILED: nothing is pressed\n");
}

TEST_F(DriveGallery, KeyAndTypeReachTheFocusedField) {
    // Typing without focus is reported but does not fail the script. In the name field Backspace
    // takes the L off "Ada L", Tab moves on to the password and Enter sends the form. The password
    // is five bytes in UTF-8 but four letters, so the expected 4 counts characters.
    EXPECT_EQ(Run("tap Gallery/TopBar/Tabs/Kit\n"
                  "type nobody\n"
                  "tap Gallery/Kit/TextField/Form/Name\n"
                  "type Ada L\n"
                  "key Backspace\n"
                  "key Tab\n"
                  "type caf\xC3\xA9\n"
                  "key Enter\n"
                  "expect text:Hello, Ada (4-character password)\n"),
              0)
        << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("2: type nobody -> typed with nothing focused\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("4: type Ada L -> typed into the focused field\n"), std::string::npos);
    EXPECT_NE(text.find("6: key Tab -> pressed Tab\n"), std::string::npos);
}

TEST_F(DriveGallery, UntilRunsFrameTimeUntilTheTextShows) {
    const double start = context->Engine().time().Seconds();
    EXPECT_EQ(Run("tap text:Play\nuntil text:Forward done 2\n"), 0) << out.str();
    // The tweens take 0.6 s of frame time; the tap two frames.
    const double waited = context->Engine().time().Seconds() - start;
    // About 0.6 s plus two frames of 1/60 s is 0.63 s. The lower bound catches a wait that ends
    // before the tweens do, the upper one a wait that runs on to its limit of 2 s.
    EXPECT_GT(waited, 0.55);
    EXPECT_LT(waited, 0.75);
}

TEST_F(DriveGallery, IdleGoesToThePlayersLoopOrRunsFramesLikeWaitWithoutOne) {
    const DriveScript script = ParseDriveScript("idle 2\nexpect text:done\n");
    std::vector<double> idled;
    // Answers true on the first call and false from the second on, where false means that the
    // frames have stopped. The same script thus passes once and then fails at its first line.
    const auto loop = [&](double seconds) {
        idled.push_back(seconds);
        return idled.size() < 2;
    };
    EXPECT_EQ(RunDriveScript(script, driver, out, {}, loop), 0) << out.str();
    EXPECT_EQ(idled, std::vector<double>{2});
    EXPECT_EQ(out.str(), "1: idle 2 -> idled 2 s\n2: expect text:done -> shown: "
                         "Gallery/Cards/Buttons/Done/Caption\npassed: 2 steps\n");
    out.str("");
    EXPECT_EQ(RunDriveScript(script, driver, out, {}, loop), 1);
    EXPECT_EQ(out.str(), "1: idle 2 -> FAILED: the frames stopped\n");

    const double start = context->Engine().time().Seconds();
    EXPECT_EQ(Run("idle 0.5\n"), 0) << out.str();
    EXPECT_NEAR(context->Engine().time().Seconds() - start, 0.5, 1e-6);
}

TEST_F(DriveGallery, TheFirstFailingLineStopsTheScriptWithItsReason) {
    struct Case {
        const char* script;
        const char* failed;
    };
    // Every script has a valid second line, so the exact comparison with a single line of output
    // shows that nothing follows a failure, not even the closing summary. The caption "Tap a
    // button" is on screen, yet tapping it fails, because finding a text is not enough: something
    // must catch the touch there.
    const Case cases[] = {
        {"expect text:Nowhere\ntap text:done\n", "1: expect text:Nowhere -> FAILED: not shown\n"},
        {"until text:Nowhere 0.5\ntap text:done\n",
         "1: until text:Nowhere 0.5 -> FAILED: not shown after 0.5 s\n"},
        {"tap Gallery/Cards/Nothing\ntap text:done\n",
         "1: tap Gallery/Cards/Nothing -> FAILED: no widget at Gallery/Cards/Nothing\n"},
        {"tap text:Tap a button\ntap text:done\n",
         "1: tap text:Tap a button -> FAILED: nothing catches a touch at the centre of text:Tap a "
         "button\n"},
        {"drag Gallery/Cards/Drag/Chip Gallery/Nowhere\ntap text:done\n",
         "1: drag Gallery/Cards/Drag/Chip Gallery/Nowhere -> FAILED: no widget at Gallery/Nowhere\n"},
        {"shot end.bmp\ntap text:done\n", "1: shot end.bmp -> FAILED: could not write end.bmp\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_EQ(out.str(), c.failed);
    }
    // No later line ran: the button was never tapped.
    EXPECT_EQ(Run("expect text:Tap a button\n"), 0) << out.str();
}

TEST_F(DriveGallery, UntilAButtonWaitsForItToBeEnabled) {
    // The disabled button's text shows from the start, so until fails on the button's state alone
    // once 0.2 s are over. Expect, below, takes the same widget as shown and only notes that it is
    // disabled.
    EXPECT_EQ(Run("until text:On cooldown 0.2\n"), 1);
    EXPECT_EQ(out.str(), "1: until text:On cooldown 0.2 -> FAILED: still "
                         "Gallery/Cards/Buttons/Cooldown/Caption (disabled) after 0.2 s\n");
    EXPECT_EQ(Run("expect text:On cooldown\n"), 0);
    EXPECT_EQ(out.str(), "1: expect text:On cooldown -> shown: "
                         "Gallery/Cards/Buttons/Cooldown/Caption (disabled)\n"
                         "passed: 1 steps\n");
}

TEST_F(DriveGallery, ScreenPrintsEveryShownWidget) {
    EXPECT_EQ(Run("screen\n"), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("1: screen -> ", 0), 0u) << text;
    // The leading line break and blanks tie each match to the start of a printed line. Position
    // and size are compared too, so moving or resizing the button in the gallery changes this
    // text.
    EXPECT_NE(text.find("\n  Gallery/Cards/Buttons/Done/Caption \"DONE\" [enabled, hittable] at "
                        "(-815, 312) 172x56\n"),
              std::string::npos)
        << text;
    // Disabled and hittable at once: the button still catches the touch, which is why a tap on it
    // passes in a script.
    EXPECT_NE(text.find("\n  Gallery/Cards/Buttons/Cooldown [disabled, hittable]"),
              std::string::npos);
    EXPECT_NE(text.find("\n  Gallery/TopBar/Title \"Weekwise  ·  widget gallery\" [enabled, not "
                        "hittable]"),
              std::string::npos);
}

} // namespace
} // namespace weekwise::app
