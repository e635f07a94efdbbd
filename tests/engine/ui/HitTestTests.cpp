/*
 * Sends touches into a widget tree and checks which object takes them, given depth, tree order,
 * blockers, fading, scale and scrolling. Tap aims at an object by its path and fails, with the
 * reason in LastError, when the touch cannot reach it; TapAt touches a point and lets whatever
 * lies there answer. Positions are measured from the centre of the parent with y pointing up.
 * Buttons count their callbacks in local variables, so each check compares running totals and not
 * single events.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::UiTest;

class HitTest : public UiTest {
protected:
    // The button is 200 by 100 and centred on pos. The callback keeps a reference to clicks, so
    // the counter must live as long as the button can be touched.
    Button& MakeButton(const std::string& name, Vec2 pos, int depth, int& clicks) {
        auto& sprite = Panel(name, root, {200, 100}, pos, Color::White(), depth);
        auto& b = sprite.gameObject().AddComponent<Button>();
        b.OnClick([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(HitTest, TheDeeperOfTwoOverlappingButtonsGetsTheTapWhateverTheTreeOrder) {
    int top = 0, bottom = 0;
    // Top covers x from -100 to 100 and Bottom from -50 to 150. They overlap between -50 and 100,
    // and x = 140 belongs to Bottom alone.
    MakeButton("Top", {0, 0}, 5, top);
    MakeButton("Bottom", {50, 0}, 1, bottom); // later in the tree, lower in depth
    EXPECT_TRUE(driver.Tap("Root/Top")) << driver.LastError();
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0);
    // Where only the lower one lies, it gets the touch.
    driver.TapAt({140, 0});
    EXPECT_EQ(bottom, 1);
}

TEST_F(HitTest, EqualDepthsGoToTheLaterObject) {
    int first = 0, second = 0;
    // Both buttons have the same rectangle and depth, which leaves the order of creation as the
    // only difference.
    MakeButton("First", {0, 0}, 2, first);
    MakeButton("Second", {0, 0}, 2, second);
    driver.TapAt({0, 0});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(HitTest, ABlockerAboveStopsTheTouchAndOneBelowDoesNot) {
    int clicks = 0;
    MakeButton("Ok", {0, 0}, 3, clicks);
    // A clear colour does not let touches through: the collider stops them although nothing is
    // seen. Fading a widget with SetAlpha is another matter, as the test of the faded screen
    // shows.
    auto& blocker = Panel("Blocker", root, CanvasSize, {}, Color::Clear(), 10);
    blocker.gameObject().AddComponent<Collider>();

    EXPECT_FALSE(driver.Tap("Root/Ok"));
    EXPECT_NE(driver.LastError().find("Root/Blocker"), std::string::npos) << driver.LastError();
    EXPECT_EQ(clicks, 0);

    blocker.SetDepth(0);
    EXPECT_TRUE(driver.Tap("Root/Ok")) << driver.LastError();
    EXPECT_EQ(clicks, 1);

    // A blocker that is switched off lets touches through; a hidden one too.
    blocker.SetDepth(10);
    blocker.gameObject().GetComponent<Collider>()->SetEnabled(false);
    EXPECT_TRUE(driver.Tap("Root/Ok"));
    // Switched on again before the object is hidden, so that each way of disabling the blocker is
    // tried alone.
    blocker.gameObject().GetComponent<Collider>()->SetEnabled(true);
    blocker.gameObject().SetActive(false);
    EXPECT_TRUE(driver.Tap("Root/Ok"));
    // One click each for the lowered, the disabled and the hidden blocker.
    EXPECT_EQ(clicks, 3);
}

TEST_F(HitTest, AScreenFadedOutAboveAnObjectWithoutAWidgetTakesNoTouch) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0}, 0, below);
    auto& screen = Panel("Screen", root, CanvasSize, {}, Color::Clear(), 10);
    auto& holder = GameObject::Create("Holder", &screen.gameObject()); // no widget of its own
    auto& button = GameObject::Create("Button", &holder).AddComponent<Widget>();
    button.SetSize({200, 100});
    button.gameObject().AddComponent<Button>().OnClick([&above] { ++above; });
    driver.TapAt({0, 0});
    EXPECT_EQ(above, 1);
    // The fade has to reach the button past Holder, which has no widget to carry an alpha. The
    // touch then falls through to Below, while above stays at 1.
    screen.SetAlpha(0);
    driver.TapAt({0, 0});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(HitTest, ADisabledButtonDoesNotFireButStillCatchesTheTouch) {
    int below = 0, clicks = 0, presses = 0;
    MakeButton("Below", {0, 0}, 0, below);
    Button& b = MakeButton("Ok", {0, 0}, 5, clicks);
    b.OnPress([&presses] { ++presses; });
    b.SetInteractable(false);
    // Tap succeeds because the disabled button is still what the touch hits; only its callbacks
    // stay silent, the press as well as the click.
    EXPECT_TRUE(driver.Tap("Root/Ok"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(b.GetState(), Button::State::Disabled);

    b.SetInteractable(true);
    EXPECT_TRUE(driver.Tap("Root/Ok"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(HitTest, AReleaseOutsideThePressedButtonIsNoClick) {
    int clicks = 0, releases = 0;
    Button& b = MakeButton("Ok", {0, 0}, 0, clicks);
    b.OnRelease([&releases] { ++releases; });
    driver.Press({0, 0});
    EXPECT_EQ(b.GetState(), Button::State::Pressed);
    driver.MoveTo({500, 300});
    driver.Release({500, 300});
    EXPECT_EQ(clicks, 0);
    // The release goes to the button that was pressed, even with the pointer elsewhere, which is
    // how it gets back to its normal state.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(b.GetState(), Button::State::Normal);
}

TEST_F(HitTest, ScaledParentsMoveAndGrowTheHitArea) {
    int clicks = 0;
    auto& group = Panel("Group", root, {400, 400}, {300, 0}, Color::Clear());
    group.SetScale(2);
    auto& sprite = Panel("Ok", &group, {50, 50}, {50, 0}, Color::White());
    sprite.gameObject().AddComponent<Button>().OnClick([&clicks] { ++clicks; });
    // Centre at 300 + 2 * 50 = 400, half width 50.
    driver.TapAt({445, 45});
    EXPECT_EQ(clicks, 1);
    // This is 5 units past the right edge at 450. The hit at 445 needs both offset and size
    // scaled: scaling the offset alone would end the button at 425, the size alone at 400.
    driver.TapAt({455, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, AButtonScrolledOutOfItsViewCannotBeTapped) {
    auto& view = Panel("View", root, {400, 200}, {0, 0}, Color::Clear());
    auto& scroll = view.gameObject().AddComponent<ScrollView>();
    auto& content = Panel("Content", &view, {400, 1000}, {}, Color::Clear());
    scroll.SetContent(&content);
    int clicks = 0;
    // Near the top of the content, so inside the view at first (view top is at y = 100).
    auto& item = Panel("Item", &content, {200, 60}, {0, 440}, Color::White(), 1);
    // The content's top, 500 above its own centre, starts level with the view's top at 100, a
    // shift of -400. The item is therefore centred at y = 40 and spans 10 to 70.
    item.gameObject().AddComponent<Button>().OnClick([&clicks] { ++clicks; });
    EXPECT_TRUE(driver.Tap("Root/View/Content/Item")) << driver.LastError();
    EXPECT_EQ(clicks, 1);

    scroll.ScrollTo({0, 300});
    driver.RunFrames(1);
    // After moving 300 units the item lies wholly outside the view, which is only 200 high. Its
    // path is still valid, so the refusal comes from the clipping.
    EXPECT_FALSE(driver.Tap("Root/View/Content/Item"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace weekwise::engine::ui
