// The small movers and blinkers, and the safe area that follows the window's size.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/SceneBits.h"
#include "game/context/GameContext.h"
#include "game/scenes/TemplateKit.h"

#include <gtest/gtest.h>

namespace weekwise::scenes::testing {
namespace {

using namespace activities;
using engine::Vec2;

// The context is declared before the driver because members are built in that order and the driver
// needs the context's engine; they are destroyed in reverse, so the engine outlives the driver.
class SceneBits : public ::testing::Test {
protected:
    SceneBits() : driver(context->Engine()) { driver.Ui().SetDrawEveryFrame(false); }
    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

// With an interval of 0.5 the light is dark on its first frame, lit half a second later and dark
// again after a full second.
TEST_F(SceneBits, BlinkStartsOffAndTogglesEveryInterval) {
    auto& w = kit::Node("Light", nullptr, {40, 40});
    w.gameObject().AddComponent<Blink>().Interval = 0.5f;
    driver.RunFrames(1);
    EXPECT_EQ(w.Alpha(), 0);
    driver.RunSeconds(0.5);
    EXPECT_EQ(w.Alpha(), 1);
    driver.RunSeconds(0.5);
    EXPECT_EQ(w.Alpha(), 0);
}

TEST_F(SceneBits, ScrollForeverRisesAndStartsAgainPastItsHeightAndSixHundred) {
    auto& w = kit::Node("Credits", nullptr, {400, 200}, {0, -100});
    w.gameObject().AddComponent<ScrollForever>();
    driver.RunSeconds(2);
    // 150 units in two seconds is 75 a second. The credits are now near y 50, so the wait below
    // for y under 0 can only be met by the jump back to the start.
    EXPECT_NEAR(w.Position().y, -100 + 150, 2);
    // 900 units to rise from -100 to past 800: twelve seconds.
    ASSERT_TRUE(driver.RunUntilSeconds([&] { return w.Position().y < 0; }, 13));
    EXPECT_EQ(w.Position().y, -100);
    // 900 units at 75 a second take 12 seconds; the bound is a little lower to leave room for
    // frame steps.
    EXPECT_GT(driver.GetEngine().time().Now(), 11.9);
}

TEST_F(SceneBits, KeepThingSmallCentresANineHundredBandHalfASecondIn) {
    // The odd height makes the spare space 181, which does not halve evenly and so shows the
    // rounding.
    auto& target = kit::Node("Screen", nullptr, {1920, 1081});
    auto& thing = kit::Node("Thing", &target.gameObject(), {600, 1081});
    thing.gameObject().AddComponent<KeepThingSmall>().AnchorTarget = &target;
    // At 0.4 seconds the resize is not due yet; the next 0.2 carry the time past the half second.
    driver.RunSeconds(0.4);
    EXPECT_EQ(thing.Height(), 1081);
    driver.RunSeconds(0.2);
    driver.Ui().Layout();
    // (1081 - 900) / 2 = 90.5, a whole unit each side: 91.
    EXPECT_EQ(thing.WorldRect().yMax, target.WorldRect().yMax - 91);
    EXPECT_EQ(thing.WorldRect().yMin, target.WorldRect().yMin + 91);
}

TEST_F(SceneBits, AWalkerSetsItsAnimatorWalking) {
    auto& w = kit::Node("Walker", nullptr, {100, 200});
    auto& animator = w.gameObject().AddComponent<engine::ui::Animator>();
    auto& sway =
        w.gameObject().AddComponent<engine::ui::TweenScale>(Vec2{1, 1}, Vec2{1.1f, 1}, 0.2f);
    // Both states exist before the Walker is added, so "Walk" is there to be entered when it runs.
    animator.AddState("Stand");
    animator.AddState("Walk").Add(sway).Loop = true;
    w.gameObject().AddComponent<Walker>();
    driver.RunFrames(3);
    EXPECT_EQ(animator.CurrentState(), "Walk");
}

TEST_F(SceneBits, TheSafeAreaIsTheCanvasInTheWindowAndAResizeIsAResolutionChange) {
    auto& w = kit::Node("Camera", nullptr, {1920, 1080});
    auto& area = w.gameObject().AddComponent<CameraSafeArea>();
    int changes = 0;
    CameraSafeArea::State().onResolutionChange.push_back([&] { ++changes; });
    driver.RunFrames(2);
    EXPECT_EQ(area.PixelArea(), (engine::Rect{0, 0, 1920, 1080}));
    // The first reading of the window's size does not count as a change.
    EXPECT_EQ(changes, 0);
    // This local shares its name with the namespace, yet engine::ui still resolves, because a name
    // before :: is looked up without regard to variables.
    auto& engine = context->Engine();
    engine::ui::UiSystem::Install(engine, engine::render::CreateOffscreenRenderer(
                                              engine.resources().AssetRoot(), {}, 1280, 1024));
    driver.RunFrames(2);
    EXPECT_EQ(changes, 1);
    // The canvas keeps its shape: 1280 x 720, with bars above and below.
    EXPECT_EQ(area.PixelArea(), (engine::Rect{0, 152, 1280, 872}));
    // The whole window is remembered here, bars included, not the canvas area.
    EXPECT_EQ(CameraSafeArea::State().lastResolution, (Vec2{1280, 1024}));
}

TEST_F(SceneBits, OnAPhoneTheSafeAreaFollowsTheTurnOfTheDevice) {
    auto& w = kit::Node("Camera", nullptr, {1920, 1080});
    w.gameObject().AddComponent<CameraSafeArea>().Handheld = true;
    int turns = 0, resizes = 0;
    CameraSafeArea::State().onOrientationChange.push_back([&] { ++turns; });
    CameraSafeArea::State().onResolutionChange.push_back([&] { ++resizes; });
    auto& engine = context->Engine();
    driver.RunFrames(1);
    engine::ui::UiSystem::Install(engine, engine::render::CreateOffscreenRenderer(
                                              engine.resources().AssetRoot(), {}, 1600, 900));
    driver.RunFrames(2);
    // 1600 by 900 differs in size from the first window but is also wider than tall, so no turn is
    // reported.
    EXPECT_EQ(turns, 0); // still landscape
    engine::ui::UiSystem::Install(engine, engine::render::CreateOffscreenRenderer(
                                              engine.resources().AssetRoot(), {}, 900, 1600));
    driver.RunFrames(2);
    EXPECT_EQ(turns, 1);
    // With Handheld set, neither of the two new window sizes is reported as a resolution change.
    EXPECT_EQ(resizes, 0);
    // False stands for portrait, here 900 by 1600.
    EXPECT_FALSE(CameraSafeArea::State().lastOrientation);
}

} // namespace
} // namespace weekwise::scenes::testing
