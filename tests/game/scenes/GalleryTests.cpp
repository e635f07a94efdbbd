// The gallery driven through taps and drags, as a player would use it.
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/ui/TextField.h"
#include "engine/ui/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Tween.h"
#include "game/context/GameContext.h"
#include "game/scenes/Gallery.h"
#include "game/sound/AudioSetup.h"
#include "game/sound/SoundThing.h"
#include "game/ui/palette/GameColors.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace weekwise::scenes {
namespace {

namespace eui = engine::ui;

// Every test gets its own freshly loaded gallery scene and a driver that finds widgets by path,
// taps and drags them, and advances time. Tests look widgets up after the constructor has run, so
// the scene is already in place. Nothing moves between the driver's calls: a test that starts an
// animation must run enough frames or seconds before it checks the outcome.
class Gallery : public ::testing::Test {
protected:
    // The order matters: the scene has to be registered before LoadSceneNow can load it by name,
    // and the two frames run before a test makes its first lookup.
    Gallery() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        RegisterGallery(context->Engine());
        context->Engine().LoadSceneNow(GalleryScene);
        driver.RunFrames(2);
    }
    // A wrong path or a widget without a label gives "<no label>", so the comparison fails with
    // readable text instead of dereferencing null.
    std::string TextOf(std::string_view path) {
        auto* l = driver.FindComponent<eui::Label>(path);
        return l ? l->Text() : "<no label>";
    }

    // Declared before the driver because members are built in declaration order and the driver's
    // initializer calls context->Engine(). Destruction runs the other way, so the driver goes
    // first.
    ScopedGameContext context;
    eui::TestDriver driver;
};

TEST_F(Gallery, TappingButtonsCountsTapsAndTheDisabledOneStaysSilent) {
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Done")) << driver.LastError();
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Done"));
    EXPECT_EQ(TextOf("Gallery/Cards/Buttons/Taps"), "DONE tapped 2x");
    // The tap is expected to report true even though the count stays at 2, so Tap's result alone
    // does not prove that a button acted.
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Cooldown"));
    EXPECT_EQ(TextOf("Gallery/Cards/Buttons/Taps"), "DONE tapped 2x");
}

TEST_F(Gallery, TheCupDroppedOnTheGoalStaysThereAndTheGoalTurnsGreen) {
    // Missing the goal: the cup flies home.
    auto* chip = driver.FindWidget("Gallery/Cards/Drag/Chip");
    ASSERT_NE(chip, nullptr);
    // Taken before the drag, because the position changes with it and the check below needs the
    // starting value.
    const eui::Vec2 home = chip->Position();
    driver.DragPoints(chip->WorldRect().Center(), {0, 0}, 8);
    // The comparison that follows is exact, so the flight home has to be over by then.
    driver.RunSeconds(0.5);
    EXPECT_EQ(chip->Position(), home);

    EXPECT_TRUE(driver.Drag("Gallery/Cards/Drag/Chip", "Gallery/Cards/Drag/Goal", 8));
    driver.RunSeconds(0.5);
    auto* goal = driver.FindWidget("Gallery/Cards/Drag/Goal");
    // Chip and goal are both children of Drag, so their positions can be compared directly.
    EXPECT_EQ(chip->Position(), goal->Position());
    EXPECT_EQ(TextOf("Gallery/Cards/Drag/Status"), "Dropped on the goal");
    // Between the cup (120 wide) and the goal's edge (150 wide).
    const auto c = driver.PixelAt(goal->WorldRect().Center() + eui::Vec2{-68, 0});
    // Half the cup is 60 and half the goal is 75, so the point 68 left of the centre falls in the
    // strip where the goal shows beside the cup.
    const auto green = weekwise::ui::GameColors::CONFIRM_GREEN;
    EXPECT_NEAR(c.g, green.g, 0.02f);
    EXPECT_NEAR(c.r, green.r, 0.02f);
}

TEST_F(Gallery, PlayRunsTheTweensForwardThenBack) {
    auto* slider = driver.FindWidget("Gallery/Cards/Tweens/Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Tweens/Play"));
    // Long enough for the tweens to end: the checks want the final position, the final status and
    // no tween still playing.
    driver.RunSeconds(0.7);
    EXPECT_FLOAT_EQ(slider->Position().x, 168);
    EXPECT_EQ(TextOf("Gallery/Cards/Tweens/Status"), "Forward done");
    EXPECT_EQ(eui::Tween::PlayingCount(context->Engine()), 0);
    // The same button now runs the other way, taking the slider from 168 to -168.
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Tweens/Play"));
    driver.RunSeconds(0.7);
    EXPECT_FLOAT_EQ(slider->Position().x, -168);
}

TEST_F(Gallery, EverySoundButtonPlaysItsClip) {
    driver.Ui().SetDrawEveryFrame(false); // sounds, not pictures
    // The fixture asked for test audio, and only the silent backend records the events read below.
    // With another backend the cast gives null and the test stops at the assertion.
    auto* backend = dynamic_cast<engine::audio::SilentBackend*>(&sound::Backend());
    ASSERT_NE(backend, nullptr);
    auto* scroll = driver.FindComponent<eui::ScrollView>("Gallery/Cards/Sounds/Clips");
    ASSERT_NE(scroll, nullptr);
    for (const std::string& clip : sound::SoundThing::ClipNames()) {
        // Keeps what follows the first slash: "Songs/Tune" gives "Tune". Without a slash, find
        // returns npos, adding 1 wraps to 0, and the whole name is kept.
        const std::string name = clip.substr(clip.find('/') + 1);
        const std::string path = "Gallery/Cards/Sounds/Clips/Content/" + name;
        // Bring the button into view, as a player would scroll to it.
        auto* button = driver.FindWidget(path);
        ASSERT_NE(button, nullptr) << path;
        // With content 1000 high, a button at y -200 gives 200 + 500 - 100 = 600. One at y 450
        // gives -50, which max raises to 0 so the list is not scrolled past its start.
        scroll->ScrollTo(
            {0, std::max(0.f, -button->Position().y + scroll->Content()->Height() / 2 - 100)});
        driver.RunFrames(1);
        // Cleared just before the tap, so a Play event left by an earlier clip cannot count for
        // this one.
        backend->ClearEvents();
        EXPECT_TRUE(driver.Tap(path)) << driver.LastError();
        driver.RunSeconds(0.25); // songs cross-fade in over 0.2 s
        bool played = false;
        // Other events may be recorded too, so one matching Play among them is enough. The clip
        // need only contain the name, whatever folder or ending surrounds it.
        for (const auto& e : backend->Events())
            played |= e.kind == engine::audio::SilentBackend::Event::Kind::Play &&
                      e.clip.find(name) != std::string::npos;
        // A silent clip does not end the loop; the message tells which one failed.
        EXPECT_TRUE(played) << clip;
    }
}

TEST_F(Gallery, TheLiveTextureShowsTheButtonsCard) {
    auto* live = driver.FindWidget("Gallery/Cards/Texture/Frame/Live");
    auto* done = driver.FindWidget("Gallery/Cards/Buttons/Done");
    auto* card = driver.FindWidget("Gallery/Cards/Buttons");
    // All three are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(live && done && card);
    // Where the Done button lands inside the texture, its green shows.
    const eui::Rect from = card->WorldRect(), to = live->WorldRect();
    const eui::Vec2 d = done->WorldRect().Center();
    // Keeps the button's relative place. If the card starts at 0 and is 400 wide, and the texture
    // starts at 500 and is 200 wide, a button centre at 100 maps to 500 + 100 * 200 / 400 = 550.
    const eui::Vec2 mapped{to.xMin + (d.x - from.xMin) * to.Width() / from.Width(),
                           to.yMin + (d.y - from.yMin) * to.Height() / from.Height()};
    const auto seen = driver.PixelAt(mapped + eui::Vec2{0, 8});
    const auto green = weekwise::ui::GameColors::CONFIRM_GREEN;
    EXPECT_NEAR(seen.r, green.r, 0.03f);
    EXPECT_NEAR(seen.g, green.g, 0.03f);
    EXPECT_NEAR(seen.b, green.b, 0.03f);
}

class GalleryKit : public Gallery {
protected:
    // The base constructor has already loaded the scene, so the tab is there to tap. ASSERT macros
    // return from the function and cannot be used in a constructor, hence EXPECT.
    GalleryKit() { EXPECT_TRUE(driver.Tap("Gallery/TopBar/Tabs/Kit")) << driver.LastError(); }
};

TEST_F(GalleryKit, TheTabsSwitchBetweenTheTwoPages) {
    EXPECT_NE(driver.FindWidget("Gallery/Kit/Animator"), nullptr);
    // The hidden page is still found by path; it is inactive, not destroyed.
    EXPECT_FALSE(driver.Find("Gallery/Cards")->ActiveSelf());
    EXPECT_FALSE(driver.Tap("Gallery/Cards/Buttons/Done")) << "a hidden page takes no taps";
    EXPECT_TRUE(driver.Tap("Gallery/TopBar/Tabs/Widgets"));
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Done")) << driver.LastError();
}

TEST_F(GalleryKit, TheAnimatorCardOpensAndClosesItsDoorByTrigger) {
    auto* door = driver.FindWidget("Gallery/Kit/Animator/Door");
    ASSERT_NE(door, nullptr);
    // The reference for both directions: open is 210 to the right of it, and closing must return
    // to it.
    const float closed = door->Position().x;
    EXPECT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Open"));
    driver.RunSeconds(0.7);
    EXPECT_NEAR(door->Position().x, closed + 210, 1e-3);
    EXPECT_EQ(TextOf("Gallery/Kit/Animator/Status"), "Door open");
    EXPECT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Close"));
    driver.RunSeconds(0.7);
    EXPECT_NEAR(door->Position().x, closed, 1e-3);
    EXPECT_EQ(TextOf("Gallery/Kit/Animator/Status"), "Door closed");
}

TEST_F(GalleryKit, AButtonForTheDoorsStateAlreadyLeavesNoTriggerBehind) {
    EXPECT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Close")); // it is closed
    driver.RunSeconds(0.7);
    EXPECT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Open"));
    // Opening alone needs at most 0.7 s, as the test above shows. The extra time would let a
    // leftover close trigger shut the door again and change the status.
    driver.RunSeconds(1.5);
    EXPECT_EQ(TextOf("Gallery/Kit/Animator/Status"), "Door open") << "not shut again at once";
}

TEST_F(GalleryKit, TheSignInFormGreetsByNameAndNeverShowsThePassword) {
    // Created before any typing, so that it covers everything the form might log.
    engine::LogCapture log;
    EXPECT_TRUE(driver.Tap("Gallery/Kit/TextField/Form/Name"));
    driver.TypeText("Sam");
    // Moves the focus from the name to the password field, where the next text goes.
    driver.PressKey(engine::input::Key::Tab);
    // The accented letter is two bytes in UTF-8, so this is 7 bytes but 6 characters, and the
    // greeting must count characters. The hex escape ends at "t" because that is no hex digit; a
    // letter from a to f there would be read as part of it.
    driver.TypeText("s3cr\xC3\xA9t");
    if (const char* dir = std::getenv("WEEKWISE_SHOT_DIR")) { // to look at the focused form
        driver.RunFrames(1);
        EXPECT_TRUE(driver.Screenshot(std::filesystem::path(dir) / "gallery-kit.png"));
    }
    driver.PressKey(engine::input::Key::Enter);
    EXPECT_EQ(TextOf("Gallery/Kit/TextField/Status"), "Hello, Sam (6-character password)");
    auto* field = driver.FindComponent<eui::TextField>("Gallery/Kit/TextField/Form/Password");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Text(), "s3cr\xC3\xA9t");
    // Looks for the plain ASCII start only, so the accented letter's form in a log line makes no
    // difference.
    EXPECT_FALSE(log.Contains("s3cr")) << log.All();
}

TEST_F(GalleryKit, TheLayerCardFadesItsSceneToGreyThroughTheEffect) {
    auto* screen = driver.FindWidget("Gallery/Kit/Layer/Frame/Screen");
    ASSERT_NE(screen, nullptr);
    const eui::Vec2 sky = screen->WorldRect().Center() + eui::Vec2{-200, 80};
    auto colour = driver.PixelAt(sky);
    EXPECT_GT(colour.b - colour.r, 0.2f) << "the sky is blue";
    EXPECT_TRUE(driver.Tap("Gallery/Kit/Layer/Toggle"));
    driver.RunSeconds(0.6);
    colour = driver.PixelAt(sky);
    // Grey means equal channels, so red and green are each compared with blue.
    EXPECT_NEAR(colour.r, colour.b, 0.02f) << "and grey once the effect is on";
    EXPECT_NEAR(colour.g, colour.b, 0.02f);
    EXPECT_EQ(TextOf("Gallery/Kit/Layer/Status"), "Black and white");
}

TEST_F(GalleryKit, TheViewCardPansItsFilmedStreet) {
    auto* street = driver.FindComponent<eui::View>("Gallery/Kit/View/Street");
    ASSERT_NE(street, nullptr);
    EXPECT_TRUE(street->Exclusive);
    const float start = street->Pan.x;
    EXPECT_TRUE(driver.Tap("Gallery/Kit/View/Controls/Right"));
    // Checked without running frames, so the pan has to change within the tap itself.
    EXPECT_EQ(street->Pan.x, start + 120);
    EXPECT_TRUE(driver.Tap("Gallery/Kit/View/Controls/Left"));
    EXPECT_TRUE(driver.Tap("Gallery/Kit/View/Controls/Left"));
    // One step right and two left would end at start - 120 without a limit, so this also shows
    // that the street begins at its left end.
    EXPECT_EQ(street->Pan.x, start) << "it stops at the street's end";
}

} // namespace
} // namespace weekwise::scenes
