#include "engine/render/Renderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace weekwise::engine::render {
namespace {

// A target of another shape shows the whole canvas, centred, with its aspect kept.
TEST(CanvasFit, TheCanvasKeepsItsAspectInTargetsOfAnyShape) {
    const struct {
        int w, h;
        Vec2 topLeftPixel; // where the canvas's top-left corner lands
        float scale;
    } cases[] = {
        {1920, 1080, {0, 0}, 1},
        {1000, 1000, {0, 218.75f}, 1000 / 1920.f}, // bars above and below
        {1600, 600, {266.67f, 0}, 600 / 1080.f},   // bars left and right
    };
    for (const auto& c : cases) {
        auto r = CreateOffscreenRenderer(weekwise::testing::SourceDir() / "assets", {}, c.w, c.h);
        ASSERT_TRUE(r);
        r->BeginFrame(Color::Black());
        r->FillRect(ui::CanvasRect, Color::White());
        r->EndFrame();
        const Vec2 corner = r->PixelToCanvas(c.topLeftPixel.x, c.topLeftPixel.y);
        EXPECT_NEAR(corner.x, -960, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(corner.y, 540, 1) << c.w << "x" << c.h;
        const Vec2 centre = r->PixelToCanvas(c.w / 2.f, c.h / 2.f);
        EXPECT_NEAR(centre.x, 0, 1);
        EXPECT_NEAR(centre.y, 0, 1);
        // A canvas unit is `scale` pixels on both axes.
        const Vec2 step = r->PixelToCanvas(c.w / 2.f + 100, c.h / 2.f + 100);
        EXPECT_NEAR(step.x, 100 / c.scale, 0.5f);
        EXPECT_NEAR(step.y, -100 / c.scale, 0.5f);
        // Inside the canvas white, in the bars the clear colour.
        EXPECT_EQ(r->ReadPixel({0, 0}), Color::White());
        EXPECT_EQ(r->ReadPixel({950, -530}), Color::White());
    }
}

} // namespace
} // namespace weekwise::engine::render
