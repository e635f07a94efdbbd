// Looking around a place: the drag turns the world camera within its allowed degrees, the
// choices stay pinned to their points and fade while those are off the canvas, and pieces that
// find no camera roles remove themselves.
#include "ActivityTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "game/activities/LookAround.h"
#include "game/scenes/TemplateKit.h"

#include <cmath>

namespace weekwise::scenes::testing {
namespace {

using activities::PanAround;
using activities::RealWorldAnchorPoint;
using engine::Vec2;

class LookAround : public ActivityTest {
protected:
    PanAround& Pan() { return *driver.FindComponent<PanAround>("Place/LookAround"); }
    engine::ui::Camera& Camera() { return *driver.FindComponent<engine::ui::Camera>("Place"); }
    // Presses at the middle of the floor, moves by `by` and holds for a few frames.
    void Hold(Vec2 by) {
        const Vec2 from{0, -300};
        driver.Press(from);
        for (int i = 1; i <= 10; ++i)
            driver.MoveTo(from + by * (static_cast<float>(i) / 10));
        driver.RunFrames(3);
    }
};

TEST_F(LookAround, ADragTurnsTheCameraWithinItsAllowedDegreesAndItDriftsBack) {
    Enter("Bedroom");
    ASSERT_TRUE(driver.FindWidget("Place/LookAround"));
    struct Case {
        Vec2 drag;
        float yaw, pitch; // degrees
    };
    const Case cases[] = {
        {{250, 0}, -2.5f, 0},  // right: looks left by half the left limit
        {{-250, 0}, 2.5f, 0},  // left: looks right
        {{0, 250}, 0, 2.5f},   // up: tilts down
        {{0, -250}, 0, -2.5f}, // down: tilts up
        {{900, -900}, -5, -5}, // beyond 500 units: the limits
    };
    for (const auto& c : cases) {
        Hold(c.drag);
        EXPECT_NEAR(Pan().Yaw(), c.yaw, 0.01f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(Pan().Pitch(), c.pitch, 0.01f) << c.drag.x << "," << c.drag.y;
        driver.Release(driver.Ui().Input().PointerPosition());
        driver.RunSeconds(3);
        EXPECT_NEAR(Pan().Yaw(), 0, 0.01f);
        EXPECT_NEAR(Camera().Position.x, 0, 0.2f);
    }

    // A degree is ten units of the world: 2.5 degrees left moves the camera 25 units left.
    Hold({250, 0});
    driver.Ui().Layout();
    EXPECT_NEAR(Camera().Position.x, -25, 0.01f);
    EXPECT_NEAR(driver.FindWidget("Place")->Position().x, 25, 0.01f);
    Shot("LookAround.png");
    driver.Release({250, -300});
    driver.RunFrames(6); // let go, it turns back gradually, not at once
    EXPECT_LT(std::abs(Pan().Yaw()), 2.5f);
    EXPECT_GT(std::abs(Pan().Yaw()), 1.0f);
}

TEST_F(LookAround, EachSideHasItsOwnLimitAndALongHoldOpensThemAll) {
    Enter("Bedroom");
    Pan().LeftDegressAllowed = 2;
    Pan().RightDegreesAllowed = 4;
    Pan().UpDegressAllowed = 1;
    Pan().DownDegreesAllowed = 3;
    Hold({500, 500});
    EXPECT_NEAR(Pan().Yaw(), -2, 0.01f);
    EXPECT_NEAR(Pan().Pitch(), 3, 0.01f);
    driver.MoveTo({-500, -800});
    driver.RunFrames(2);
    EXPECT_NEAR(Pan().Yaw(), 4, 0.01f);
    EXPECT_NEAR(Pan().Pitch(), -1, 0.01f);
    // The world's edge stops the camera even where the degrees would go on.
    driver.Ui().Layout();
    EXPECT_LE(std::abs(Camera().Position.x), (1920 * 1.05f - 1920) / 2 + 0.01f);
    context->Engine().time().UseFixedStep(0.25); // a minute's hold in big steps
    driver.RunSeconds(61);
    EXPECT_EQ(Pan().LeftDegressAllowed, 45);
    EXPECT_EQ(Pan().DownDegreesAllowed, 45);
    EXPECT_NEAR(Pan().Yaw(), 45, 0.01f);
}

TEST_F(LookAround, AChoiceFadesWhileItsPointIsOffTheCanvasAndComesBackWithItsColour) {
    Enter("Bedroom");
    auto* point = driver.FindComponent<RealWorldAnchorPoint>("Place/Point_AlarmClock");
    auto* pin = driver.FindWidget("Place/Choice_AlarmClock");
    ASSERT_TRUE(point && pin);
    EXPECT_TRUE(point->OnScreen());
    const auto colour = pin->GetColor();
    Pan().SetEnabled(false); // the camera is turned by hand here
    auto& camera = Camera();
    camera.ClampToWorld = false;
    camera.Position = {-300, 0}; // the point at x 840 + 300, past the right edge
    driver.RunFrames(2);
    EXPECT_FALSE(point->OnScreen());
    EXPECT_EQ(pin->FinalAlpha(), 0);
    EXPECT_EQ(pin->GetColor().a, 0);
    EXPECT_FALSE(
        driver.Shown(*driver.FindWidget("Place/Choice_AlarmClock/ChoiceButton_AlarmClock")));

    camera.Position = {-40, 0};
    driver.RunFrames(2);
    EXPECT_TRUE(point->OnScreen());
    EXPECT_EQ(pin->Alpha(), 1);
    EXPECT_EQ(pin->GetColor(), colour);
    // The button stands on its point wherever the camera looks.
    const Vec2 at = driver.FindWidget("Place/Point_AlarmClock")->WorldCenter();
    EXPECT_NEAR(pin->WorldCenter().x, at.x, 0.5f);
    EXPECT_NEAR(pin->WorldCenter().y, at.y, 0.5f);
    EXPECT_TRUE(Tap("Place/Choice_AlarmClock/ChoiceButton_AlarmClock"));
}

TEST(CameraRoles, PinnedPiecesWithoutRolesLogOneErrorEachAndRemoveThemselves) {
    ScopedGameContext context;
    engine::ui::TestDriver driver(context->Engine());
    engine::LogCapture log;
    auto& world = kit::Node("World", nullptr, {2000, 1200});
    auto& point = kit::Node("Point", &world.gameObject(), {10, 10}, {100, 0});
    point.gameObject().AddComponent<RealWorldAnchorPoint>();
    auto& look = kit::Node("Look", &world.gameObject(), {2000, 1200});
    look.gameObject().AddComponent<PanAround>();
    driver.RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(RealWorldAnchorPoint::MissingRoles));
    EXPECT_EQ(driver.Find("World/Point"), nullptr);
    EXPECT_EQ(driver.Find("World/Look"), nullptr);
    EXPECT_NE(driver.Find("World"), nullptr);
}

} // namespace
} // namespace weekwise::scenes::testing
