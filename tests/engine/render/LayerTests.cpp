// Bands, views, the world camera and layer effects, checked by sampling pixels.
#include "../ui/UiTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Texture.h"
#include "engine/ui/View.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace weekwise::engine::ui {
namespace {

using testing::ColorNear;
using testing::UiTest;

constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Black{0, 0, 0, 1};
constexpr Color White{1, 1, 1, 1};

// Turns every pixel grey by "_Amount" (0: unchanged, 1: all grey).
render::Effect Grey(float amount) {
    render::Effect e;
    e.apply = [](render::Pixels& px, const render::EffectParams& params) {
        const auto it = params.find("_Amount");
        // An effect without the parameter leaves the pixels as they are.
        const float t = it == params.end() ? 0.f : it->second;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x) {
                // The stride counts pixels, not bytes, because data is indexed as 32-bit values.
                // It has to be used in place of the width, since a row may be longer than its
                // visible part.
                std::uint32_t& p = px.data[y * px.stride + x];
                const float r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                // The weights add up to 1, so white, black and any grey keep their brightness.
                const float l = 0.299f * r + 0.587f * g + 0.114f * b;
                auto mix = [&](float c) {
                    // Adding 0.5 rounds to the nearest whole value. Pure red at t = 0.5 has l =
                    // 76.2, so its red channel becomes 166 and the other two 38.
                    return static_cast<std::uint32_t>(c + (l - c) * t + 0.5f);
                };
                p = (p & 0xff000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
            }
    };
    // The amount is kept as a parameter and not captured by the lambda, so a test can change it on
    // an effect that is already installed.
    e.params["_Amount"] = amount;
    return e;
}

class Layers : public UiTest {
protected:
    Color At(float x, float y) { return driver.PixelAt({x, y}); }
};

TEST_F(Layers, AnExclusiveViewIsDrawnOnlyThroughItsTexture) {
    auto& filmed = Panel("Filmed", root, {200, 200}, {-500, 0}, Red);
    Panel("Spot", &filmed, {60, 60}, {50, 50}, Blue, 1);
    // Without a collider the hit test below would find nothing in any case, and would prove
    // nothing about the view.
    filmed.gameObject().AddComponent<Collider>();
    auto& view = filmed.gameObject().AddComponent<View>();
    auto& screen = AddChild<Texture>(*root, "Screen");
    // The 200 x 200 panel is shown at twice its size, so Spot's centre at (50, 50) lands 100 right
    // of and 100 above the middle of the screen.
    screen.SetSize(400, 400);
    screen.SetPosition(400, 0);
    screen.SetView(view);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-500, 0), Black)) << "not drawn where it stands";
    EXPECT_EQ(driver.Ui().Input().HitTest({-500, 0}), nullptr) << "nor hit there";
    EXPECT_TRUE(ColorNear(At(400 - 100, 0), Red)) << "drawn twice the size in the texture";
    EXPECT_TRUE(ColorNear(At(400 + 100, 100), Blue));

    // Spot's centre moves to the middle of the texture. With the zoom, one unit of the panel now
    // covers four on the canvas, so Spot reaches 120 each way and the sample 150 away is back on
    // red.
    view.Pan = {50, 50};
    view.Zoom = 2;
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(400, 0), Blue)) << "panned onto the spot and zoomed in";
    EXPECT_TRUE(ColorNear(At(400 - 150, -150), Red));

    view.Exclusive = false;
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-500, 0), Red)) << "a mirror stays where it stands too";
}

TEST_F(Layers, ATextureHoldsItsViewByReferenceNotByPath) {
    auto& filmed = Panel("Filmed", root, {100, 100}, {-500, 0}, Green);
    auto& view = filmed.gameObject().AddComponent<View>();
    auto& screen = AddChild<Texture>(*root, "Screen");
    screen.SetSize(100, 100);
    screen.SetView(view);
    // A new name and then a new parent both change the path to the object, so a texture that
    // looked its view up by path would lose it here.
    filmed.gameObject().SetName("Renamed");
    auto& shelf = GameObject::Create("Shelf", &root->gameObject());
    filmed.gameObject().SetParent(&shelf);
    driver.RunFrames(1);
    EXPECT_EQ(screen.GetView(), &view);
    EXPECT_TRUE(ColorNear(At(0, 0), Green));
    filmed.gameObject().Destroy();
    driver.RunFrames(1);
    // Both getters must return null once the object is destroyed, so that no caller is handed a
    // view that is gone.
    EXPECT_EQ(screen.GetView(), nullptr);
    EXPECT_EQ(screen.View(), nullptr);
    EXPECT_TRUE(ColorNear(At(0, 0), Black));
}

TEST_F(Layers, BandsOrderDrawingBeforeDepthAndHitTestingTopBandFirst) {
    // Depths alone would stack these the other way round.
    auto& world = Panel("World", root, {800, 800}, {}, Red, 100);
    world.SetBand(Band::World);
    // Hud sets no band. Its default has to lie between World and Dialog for the samples below to
    // hold.
    Panel("Hud", root, {600, 600}, {}, Green, 0).gameObject().AddComponent<Collider>();
    auto& dialog = Panel("Dialog", root, {400, 400}, {}, Blue, -50);
    dialog.SetBand(Band::Dialog);
    auto& inDialog = Panel("Button", &dialog, {100, 100}, {0, 0}, White, -49);
    inDialog.gameObject().AddComponent<Collider>();
    auto& overlay = Panel("Toast", root, {100, 100}, {0, 0}, Black, -100);
    overlay.SetBand(Band::Overlay);
    // Moved off the centre, Toast spans 100 to 200 on both axes and leaves (0, 0) and (150, 0) to
    // the dialog and its button.
    overlay.SetPosition(150, 150);
    driver.RunFrames(1);
    // Each sample lies outside the next smaller panel: 350 is past Hud's edge at 300, 250 past
    // Dialog's at 200 and 150 past Button's at 50.
    EXPECT_TRUE(ColorNear(At(350, 0), Red));
    EXPECT_TRUE(ColorNear(At(250, 0), Green));
    EXPECT_TRUE(ColorNear(At(150, 0), Blue));
    EXPECT_TRUE(ColorNear(At(0, 0), White)) << "a child takes its parent's band";
    EXPECT_TRUE(ColorNear(At(150, 150), Black));
    // Hud has a collider here as well, and its depth of 0 is above the button's -49, so only the
    // band can make the button win.
    EXPECT_EQ(driver.Ui().Input().HitTest({0, 0}), &inDialog);
    EXPECT_EQ(inDialog.GetBand(), Band::Dialog);
}

TEST_F(Layers, TheWorldCameraPansAWorldLargerThanTheCanvasAndProjectsItsPoints) {
    auto& world = AddChild<Widget>(*root, "World");
    world.SetSize(3840, 1080);
    world.SetBand(Band::World);
    auto& marker = Panel("Marker", &world, {40, 40}, {900, 100}, Green);
    auto& camera = world.gameObject().AddComponent<Camera>();
    camera.Position = {900, 0};
    driver.RunFrames(1);
    // The camera's position is the world point shown at the middle of the canvas, so the marker at
    // x = 900 appears at x = 0.
    EXPECT_EQ(marker.WorldCenter(), (Vec2{0, 100}));
    EXPECT_EQ(camera.WorldToCanvas({900, 100}), (Vec2{0, 100}));
    EXPECT_EQ(camera.CanvasToWorld({0, 100}), (Vec2{900, 100}));
    EXPECT_TRUE(ColorNear(At(0, 100), Green));

    camera.Position = {5000, 0};
    driver.RunFrames(1);
    // The world reaches 1920 from its centre and the canvas shows 960 each way, which leaves 960
    // as the furthest position. The limit is written back into Position when the frame runs.
    EXPECT_EQ(camera.Position, (Vec2{960, 0})) << "the canvas stays inside the world";
    EXPECT_FALSE(Camera::OnCanvas(camera.WorldToCanvas({-1000, 0})));
    // At zoom 2 the canvas shows only 480 world units each way, so the limit rises to 1440 and a
    // position of 1000 is left alone.
    camera.Zoom = 2;
    camera.Position = {1000, 0};
    driver.RunFrames(1);
    // The point is 100 right of and 100 above the camera, and the zoom doubles both distances.
    EXPECT_EQ(camera.WorldToCanvas({1100, 100}), (Vec2{200, 200}));
    EXPECT_EQ(marker.WorldRect().Width(), 80);
}

TEST_F(Layers, ABandsEffectReworksOnlyThatBandsPixels) {
    auto& world = Panel("World", root, {1920, 1080}, {}, Red);
    world.SetBand(Band::World);
    Panel("Hud", root, {200, 200}, {}, Blue);
    driver.Ui().BandEffect(Band::World) = Grey(1);
    driver.RunFrames(1);
    const float l = 0.299f; // red's luminance
    EXPECT_TRUE(ColorNear(At(500, 0), {l, l, l, 1}));
    EXPECT_TRUE(ColorNear(At(0, 0), Blue)) << "the interface band has no effect";
    driver.Ui().BandEffect(Band::World).params["_Amount"] = 0.5f;
    driver.RunFrames(1);
    // Halfway between red and its grey: (1 + 0.299) / 2 is about 0.65 for red, and 0.299 / 2 about
    // 0.15 for the others.
    EXPECT_TRUE(ColorNear(At(500, 0), {(1 + l) / 2, l / 2, l / 2, 1}));
    // Assigning an empty effect takes the old one off, and the band is drawn in its own colours
    // again.
    driver.Ui().BandEffect(Band::World) = {};
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(500, 0), Red));
}

TEST_F(Layers, AViewWithAnEffectIsDrawnThroughALayerOfItsOwn) {
    auto& filmed = Panel("Filmed", root, {100, 100}, {-600, 0}, Green);
    auto& view = filmed.gameObject().AddComponent<View>();
    view.Effect = Grey(1);
    auto& screen = AddChild<Texture>(*root, "Screen");
    screen.SetSize(300, 300);
    screen.SetView(view);
    driver.RunFrames(1);
    const float l = 0.587f;
    EXPECT_TRUE(ColorNear(At(0, 0), {l, l, l, 1}));
    // Close to the corner of the 300 x 300 texture, to show that the effect reaches the whole
    // layer and not just its middle.
    EXPECT_TRUE(ColorNear(At(140, 140), {l, l, l, 1}));
    EXPECT_TRUE(ColorNear(At(-600, 0), Black));
}

// A transparent layer is cleared and copied only where it was drawn: what the last frame drew
// elsewhere in the same target must not linger, at the canvas's size or a smaller one.
TEST_F(Layers, ATransparentLayerReusedNextFrameKeepsNothingOfTheLastOne) {
    // The target is half the canvas's size, so one pixel covers two canvas units.
    auto r =
        render::CreateOffscreenRenderer(weekwise::testing::SourceDir() / "assets", {}, 960, 540);
    ASSERT_TRUE(r);
    for (const Rect area : {CanvasRect, Rect{-400, -300, 400, 300}}) {
        auto frame = [&](std::vector<Rect> fills, Rect dst) {
            r->BeginFrame(White);
            r->BeginLayer(area);
            for (const Rect& fill : fills)
                r->FillRect(fill, Red);
            r->EndLayer(dst, White);
            r->EndFrame();
        };
        // Rectangles are given as xMin, yMin, xMax, yMax. The box around b and corner runs from
        // (-360, -250) to (300, 270) and encloses a, so pixels left over from a would be copied
        // along with them unless that box is cleared first.
        const Rect a{-300, 100, -100, 250}, b{100, -250, 300, -100}, corner{-360, 260, -350, 270};
        frame({a}, area);
        EXPECT_TRUE(ColorNear(r->ReadPixel({-200, 175}), Red));
        frame({b, corner}, area); // the two span the place of the first
        EXPECT_TRUE(ColorNear(r->ReadPixel({-200, 175}), White)) << "the last frame's fill is gone";
        EXPECT_TRUE(ColorNear(r->ReadPixel({200, -175}), Red));
        // These two points are 2 units, or one pixel, inside opposite corners of b, so a clear or
        // copy that is cut a little short shows up.
        EXPECT_TRUE(ColorNear(r->ReadPixel({102, -102}), Red)) << "up to its edges";
        EXPECT_TRUE(ColorNear(r->ReadPixel({298, -248}), Red));
        EXPECT_TRUE(ColorNear(r->ReadPixel({-355, 265}), Red));
        // Shown at twice its size elsewhere: the drawn part lands where the whole would put it.
        frame({b}, {area.xMin * 2, area.yMin * 2, area.xMax * 2, area.yMax * 2});
        EXPECT_TRUE(ColorNear(r->ReadPixel({400, -350}), Red)) << "scaled about the centre";
        EXPECT_TRUE(ColorNear(r->ReadPixel({580, -480}), Red));
        EXPECT_TRUE(ColorNear(r->ReadPixel({200, -175}), White));
    }
}

} // namespace
} // namespace weekwise::engine::ui
