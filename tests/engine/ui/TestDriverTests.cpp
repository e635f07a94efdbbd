// The test driver's view of the screen: targets by path or by text, what is shown and what
// takes a touch, and the list the drive script's `screen` prints.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>
#include <optional>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

// Builds small screens under the root panel and looks at them through the driver. A widget's path
// is the chain of object names from the root, so a button made as "Go" is "Root/Go" and its label
// is "Root/Go/Caption".
class Driver : public UiTest {
protected:
    // A button with a caption label below it.
    Button& MakeButton(const std::string& name, const std::string& caption, Vec2 pos, int depth,
                       int& clicks) {
        auto& sprite = Panel(name, root, {240, 100}, pos, Color::White(), depth);
        // The caption is a child object without a Button of its own, so a tap by text has to go
        // from the label up to the button on its parent.
        auto& label = GameObject::Create("Caption", &sprite.gameObject()).AddComponent<Label>(caption);
        label.SetSize(220, 80);
        auto& b = sprite.gameObject().AddComponent<Button>();
        b.OnClick([&clicks] { ++clicks; });
        return b;
    }
    // Gives a pointer into the caller's list, or null when the path is not listed, so the list has
    // to stay alive while the result is used.
    const TestDriver::ScreenItem* Item(const std::vector<TestDriver::ScreenItem>& items,
                                       const std::string& path) {
        for (const auto& i : items)
            if (i.path == path)
                return &i;
        return nullptr;
    }
};

TEST_F(Driver, ATextTargetTapsTheButtonItIsOnWhateverTheCaseAndBlanks) {
    int clicks = 0;
    MakeButton("Go", "Go to  work", {-300, 0}, 1, clicks);
    // Matches "Go to  work" with its two blanks: letter case is ignored and a run of blanks counts
    // as one.
    EXPECT_TRUE(driver.Tap("text:go TO work")) << driver.LastError();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver.LastHit(), "Root/Go");
    // The whole caption has to match. "go to" is the start of this one, and the tap is refused
    // without a click.
    EXPECT_FALSE(driver.Tap("text:go to"));
    EXPECT_EQ(driver.LastError(), "no shown text \"go to\"");
    EXPECT_EQ(clicks, 1);
}

TEST_F(Driver, OfTwoEqualCaptionsTheOneThatTakesTheTouchIsChosen) {
    int under = 0, free = 0;
    MakeButton("Under", "OK", {-300, 0}, 1, under);
    MakeButton("Free", "OK", {300, 0}, 1, free);
    // A blocker over the left one only, drawn above both.
    auto& blocker = Panel("Blocker", root, {400, 300}, {-300, 0}, Color::Clear(), 10);
    // The Collider makes the panel catch touches although its colour is clear. It spans x -500 to
    // -100, over the left button's -420 to -180; the right button's 180 to 420 stays free.
    blocker.gameObject().AddComponent<Collider>();
    EXPECT_TRUE(driver.Tap("text:ok")) << driver.LastError();
    EXPECT_EQ(free, 1);
    EXPECT_EQ(under, 0);
    // By path the covered one is still found, and the tap says where it landed.
    EXPECT_FALSE(driver.Tap("Root/Under"));
    EXPECT_EQ(driver.LastError(), "the touch at the centre of Root/Under landed on Root/Blocker");
    EXPECT_EQ(under, 0);
}

TEST_F(Driver, HiddenTransparentAndScrolledAwayWidgetsAreNotShown) {
    int clicks = 0;
    auto& hidden = MakeButton("Hidden", "Hidden", {0, 300}, 1, clicks);
    hidden.gameObject().SetActive(false);
    auto& faded = MakeButton("Faded", "Faded", {0, 150}, 1, clicks);
    faded.gameObject().GetComponent<Widget>()->SetAlpha(0);
    MakeButton("Away", "Away", {3000, 0}, 1, clicks);
    // The view spans y -300 to -100 on the canvas. Its children are placed from its centre, so
    // "Inside" lies at -200 and "Below" at -350, under the lower edge.
    auto& view = Panel("View", root, {400, 200}, {0, -200}, Color::White(), 1);
    view.gameObject().AddComponent<ScrollView>();
    Panel("Inside", &view, {300, 50}, {0, 0}, Color::White(), 2);
    Panel("Below", &view, {300, 50}, {0, -150}, Color::White(), 2); // on the canvas, outside the view
    driver.RunFrames(1);

    // Both ways of naming a target go through the same test of being shown: "Root/Faded" exists in
    // the tree and still gives null.
    for (const char* target : {"text:Hidden", "text:Faded", "text:Away", "Root/Faded",
                               "Root/View/Below"})
        EXPECT_EQ(driver.FindTarget(target), nullptr) << target;
    EXPECT_NE(driver.FindTarget("Root/View/Inside"), nullptr);
    EXPECT_FALSE(driver.Tap("Root/Away"));
    EXPECT_EQ(driver.LastError(), "Root/Away is not shown");
    EXPECT_FALSE(driver.Tap("Root/Nowhere"));
    EXPECT_EQ(driver.LastError(), "no widget at Root/Nowhere");
    EXPECT_EQ(clicks, 0);
}

TEST_F(Driver, TheScreenListsShownWidgetsWithTextEnabledAndHittable) {
    int clicks = 0;
    MakeButton("Ok", "OK", {-300, 0}, 1, clicks);
    MakeButton("Off", "Later", {300, 0}, 1, clicks).SetInteractable(false);
    auto& title = GameObject::Create("Title", &root->gameObject()).AddComponent<Label>("Morning");
    title.SetSize(400, 60);
    title.SetPosition(0, 300);
    MakeButton("Away", "Away", {3000, 0}, 1, clicks);
    driver.RunFrames(1);

    const auto items = driver.Screen();
    ASSERT_NE(Item(items, "Root"), nullptr);
    EXPECT_FALSE(Item(items, "Root")->hittable); // nothing catches a touch for the root
    // The caption has neither Button nor Collider; what it reports as enabled and hittable comes
    // from the button above it.
    const auto* ok = Item(items, "Root/Ok/Caption");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text, "OK");
    EXPECT_TRUE(ok->enabled);
    EXPECT_TRUE(ok->hittable);
    EXPECT_EQ(ok->rect.Center(), (Vec2{-300, 0}));
    const auto* off = Item(items, "Root/Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->enabled);
    EXPECT_TRUE(off->hittable); // a switched-off button still catches the touch
    const auto* t = Item(items, "Root/Title");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "Morning");
    EXPECT_FALSE(t->hittable);
    EXPECT_EQ(Item(items, "Root/Away"), nullptr);
    EXPECT_EQ(Item(items, "Root/Away/Caption"), nullptr);
}

// The listing is kept between looks; each change that leaves the tree as it is must show.
TEST_F(Driver, TheScreenShowsChangesThatLeaveTheTreeAsItIs) {
    int clicks = 0;
    Button& ok = MakeButton("Ok", "OK", {-300, 0}, 1, clicks);
    auto& caption = *ok.gameObject().GetComponentInChildren<Label>();
    auto& sprite = *ok.gameObject().GetComponent<Widget>();
    auto& cover = Panel("Cover", root, {300, 300}, {300, 0}, Color::Clear(), 10);
    cover.gameObject().AddComponent<Collider>();
    driver.RunFrames(1);
    // Takes a fresh listing at each call and returns a copy, since a pointer into the local list
    // would dangle after the return.
    auto item = [&](const std::string& path) -> std::optional<TestDriver::ScreenItem> {
        const auto items = driver.Screen();
        const auto* found = Item(items, path);
        return found ? std::optional(*found) : std::nullopt;
    };
    // The first look fills the kept listing. The test runs no frame after this, so the later
    // checks see whether the change alone is enough to refresh it.
    ASSERT_TRUE(item("Root/Ok/Caption"));

    caption.SetText("LATER");
    EXPECT_EQ(item("Root/Ok/Caption")->text, "LATER");
    ok.SetInteractable(false);
    EXPECT_FALSE(item("Root/Ok/Caption")->enabled);
    // Disabled before it is made interactable again, so the false below comes from the disabled
    // component alone; enabled needs both.
    ok.SetEnabled(false);
    ok.SetInteractable(true);
    EXPECT_FALSE(item("Root/Ok/Caption")->enabled);
    ok.SetEnabled(true);
    EXPECT_TRUE(item("Root/Ok/Caption")->enabled);
    // Moved under the cover: still shown, no longer taking the touch.
    sprite.SetPosition(300, 0);
    EXPECT_EQ(item("Root/Ok")->rect.Center(), (Vec2{300, 0}));
    EXPECT_FALSE(item("Root/Ok")->hittable);
    // The cover's colour was clear from the start and it still caught touches; an alpha of 0 is
    // what takes it out of the way.
    cover.SetAlpha(0);
    EXPECT_TRUE(item("Root/Ok")->hittable);
    sprite.SetAlpha(0);
    EXPECT_FALSE(item("Root/Ok"));
}

TEST_F(Driver, ADragFromAWidgetThatDoesNotTakeTheTouchIsRefused) {
    int clicks = 0;
    MakeButton("Ok", "OK", {-300, 0}, 1, clicks);
    auto& title = GameObject::Create("Title", &root->gameObject()).AddComponent<Label>("Morning");
    title.SetPosition(300, 0);
    auto& blocker = Panel("Blocker", root, {200, 200}, {300, 0}, Color::Clear(), 10);
    blocker.gameObject().AddComponent<Collider>();
    // Both refused drags have to leave this count as it is, so the targets must be checked before
    // the press.
    const int frame = engine().time().FrameCount();
    EXPECT_FALSE(driver.Drag("Root/Title", "Root/Ok"));
    EXPECT_EQ(driver.LastError(), "the touch at the centre of Root/Title landed on Root/Blocker");
    EXPECT_FALSE(driver.Drag("Root/Ok", "text:nowhere"));
    EXPECT_EQ(engine().time().FrameCount(), frame); // nothing was pressed
    EXPECT_TRUE(driver.Drag("Root/Ok", "Root/Blocker", 4));
    // Four was passed as the last argument, and the drag takes two frames more.
    EXPECT_EQ(engine().time().FrameCount(), frame + 6);
}

TEST_F(Driver, AFrameStepThatStopsEndsEveryWait) {
    int steps = 0;
    // Replaces the driver's own way of running a frame. The answers are true, true, false: the
    // third call tells the driver to stop.
    driver.SetFrameStep([&] {
        engine().Frame();
        return ++steps < 3;
    });
    driver.RunSeconds(10);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(driver.Stopped());
    EXPECT_FALSE(driver.RunUntil([] { return false; }));
    driver.TapAt({0, 0});
    EXPECT_EQ(steps, 3);
}

TEST_F(Driver, RunUntilSecondsCountsFrameTime) {
    const double start = engine().time().Seconds();
    EXPECT_FALSE(driver.RunUntilSeconds([] { return false; }, 0.5));
    EXPECT_NEAR(engine().time().Seconds() - start, 0.5, 1e-6);
    const int frame = engine().time().FrameCount();
    // The condition is looked at between frames and the wait ends as soon as it holds: three
    // frames, no fourth.
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return engine().time().FrameCount() >= frame + 3; }, 2));
    EXPECT_EQ(engine().time().FrameCount(), frame + 3);
}

} // namespace
} // namespace weekwise::engine::ui
