// Screenshots of each widget kind, checked by sampling pixels at known points.
#include "../ui/UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Texture.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace weekwise::engine::ui {
namespace {

using testing::ColorNear;
using testing::UiTest;

constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Black{0, 0, 0, 1};
constexpr Color White{1, 1, 1, 1};

std::filesystem::path Fixture(const char* name) {
    return weekwise::testing::SourceDir() / "tests/engine/render/fixtures" / name;
}

class Drawing : public UiTest {
protected:
    // Points are in canvas units with the origin in the middle and y pointing up, so a panel of
    // width 400 at {0, 0} spans x from -200 to 200.
    Color At(float x, float y) { return driver.PixelAt({x, y}); }
};

TEST_F(Drawing, PanelsDrawTheirColourWithAlphaAndDepthOrder) {
    // Low spans -200 to 200 on both axes and High -50 to 50, so (150, 150) sees Low alone. Half
    // starts at x = 350, which leaves (300, 0) in the gap between them.
    Panel("Low", root, {400, 400}, {0, 0}, Red, 1);
    auto& high = Panel("High", root, {100, 100}, {0, 0}, Blue, 2);
    Panel("Half", root, {100, 100}, {400, 0}, White, 0).SetAlpha(0.5f);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Blue));
    EXPECT_TRUE(ColorNear(At(150, 150), Red));
    EXPECT_TRUE(ColorNear(At(300, 0), Black));
    // White at alpha 0.5 over the black clear gives 0.5 in each channel.
    EXPECT_TRUE(ColorNear(At(400, 0), {0.5f, 0.5f, 0.5f, 1}));
    // Depth 0 puts High beneath Low's depth 1. It still stands at the centre, so the red there
    // comes from the new order alone.
    high.SetDepth(0);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Red));
}

TEST_F(Drawing, RoundedPanelsLeaveTheirCornersOut) {
    Panel("Card", root, {400, 200}, {0, 0}, Green).SetCornerRadius(40);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Green));
    EXPECT_TRUE(ColorNear(At(-198, 0), Green));            // the straight edge
    // The corner's arc is centred on (-160, 60). This point lies 38 away on both axes, about 54 in
    // a straight line, which is beyond the radius of 40.
    EXPECT_TRUE(ColorNear(At(-198, 98), Black));           // the corner is cut away
    EXPECT_TRUE(ColorNear(At(-200 + 40, 100 - 2), Green)); // where the curve meets the top
}

TEST_F(Drawing, SvgPicturesAreRasterisedAtTheDrawnSizeAndTinted) {
    auto& t = GameObject::Create("Halves", &root->gameObject()).AddComponent<Texture>();
    t.SetFile(Fixture("halves.svg").string());
    // At 600 x 300 the picture spans x from -300 to 300 and y from -150 to 150. The samples sit 10
    // units from its outer edges and from the red and blue seam at x = 0, so a picture drawn
    // smaller or off centre would miss some of them.
    t.SetSize(600, 300);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-290, 140), Red));
    EXPECT_TRUE(ColorNear(At(-10, -140), Red));
    EXPECT_TRUE(ColorNear(At(10, 0), Blue));
    EXPECT_TRUE(ColorNear(At(290, -140), Blue));
    EXPECT_TRUE(ColorNear(At(305, 0), Black));
    t.SetColor({0.5f, 0.5f, 0.5f, 1});
    driver.RunFrames(1);
    // The tint multiplies the picture's own colour: red 1 times 0.5 is 0.5, and the zero channels
    // stay zero.
    EXPECT_TRUE(ColorNear(At(-200, 0), {0.5f, 0, 0, 1}));
}

// A picture covering the whole frame with opaque pixels stands in for the frame's clear; the
// frame after, where it covers less, is cleared again.
TEST_F(Drawing, AFullScreenOpaquePictureStandsInForTheClearOnlyWhileItCoversTheFrame) {
    auto& t = GameObject::Create("Halves", &root->gameObject()).AddComponent<Texture>();
    t.SetFile(Fixture("halves.svg").string());
    // Wider than the 1920 x 1080 canvas by 120 on either side, and exactly as high, so no part of
    // the frame is left uncovered.
    t.SetSize(2160, 1080);
    driver.RunFrames(2);
    EXPECT_TRUE(ColorNear(At(-900, 500), Red));
    EXPECT_TRUE(ColorNear(At(900, -500), Blue));
    t.SetSize(600, 300);
    driver.RunFrames(2);
    EXPECT_TRUE(ColorNear(At(900, -500), Black)) << "nothing of the last frame is left";
    EXPECT_TRUE(ColorNear(At(-900, 500), Black));
    EXPECT_TRUE(ColorNear(At(290, -140), Blue));
    t.SetSize(2160, 1080);
    t.SetColor({1, 1, 1, 0.5f}); // no longer opaque: drawn over the clear
    driver.RunFrames(2);
    // Blue at alpha 0.5 over black gives 0.5. Blending the second frame over the first without a
    // clear would give 0.75.
    EXPECT_TRUE(ColorNear(At(900, -500), {0, 0, 0.5f, 1}));
}

TEST_F(Drawing, NamedPicturesComeFromTheAssetFolder) {
    auto& star = GameObject::Create("Star", &root->gameObject()).AddComponent<Sprite>("Star_Fill");
    star.SetSize(200, 200);
    star.SetColor(Red);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Red));
    // This point is inside the 200 x 200 square of the sprite, so only the transparency of the
    // picture itself can leave it black.
    EXPECT_TRUE(ColorNear(At(-95, -95), Black)); // outside the star's points
}

TEST_F(Drawing, AMissingPictureDrawsAPlaceholderAndWarnsOnce) {
    // The capture has to exist before the first frame is drawn, or it would miss the warning.
    LogCapture log;
    auto& s =
        GameObject::Create("Gone", &root->gameObject()).AddComponent<Sprite>("No_Such_Picture");
    s.SetSize(100, 100);
    // Several frames are run so that a warning repeated on every draw would be counted more than
    // once.
    driver.RunFrames(3);
    EXPECT_TRUE(ColorNear(At(20, 0), {1, 0, 1, 1}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
    EXPECT_TRUE(log.Contains("No_Such_Picture"));
}

TEST_F(Drawing, BrokenPicturesDrawThePlaceholderAndWarnOnceEach) {
    LogCapture log;
    for (const char* name : {"broken.svg", "broken.png"}) {
        auto& t = GameObject::Create(name, &root->gameObject()).AddComponent<Texture>();
        t.SetFile(Fixture(name).string());
        t.SetSize(100, 100);
        // "broken." is seven characters long, so name[7] is the first letter of the extension: 's'
        // puts the SVG on the left and 'p' the PNG on the right.
        t.SetPosition(name[7] == 's' ? -200.f : 200.f, 0);
    }
    driver.RunFrames(3);
    EXPECT_TRUE(ColorNear(At(-180, 0), {1, 0, 1, 1}));
    EXPECT_TRUE(ColorNear(At(220, 0), {1, 0, 1, 1}));
    // One warning for each of the two files, although both were drawn in three frames.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.All();
}

TEST_F(Drawing, EncodedImagesDrawLikeFiles) {
    // The same fixture as in the file tests, but handed over as bytes, so the halves must come out
    // in the same colours.
    auto bytes = ReadFile(Fixture("halves.svg"));
    ASSERT_TRUE(bytes);
    auto& t = GameObject::Create("Ad", &root->gameObject()).AddComponent<Texture>();
    t.SetImage("ad-1", *bytes);
    t.SetSize(200, 100);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-50, 0), Red));
    EXPECT_TRUE(ColorNear(At(50, 0), Blue));
}

TEST_F(Drawing, ATextureShowsALiveRenderOfAnotherView) {
    auto& view = Panel("View", root, {200, 100}, {-600, 300}, Red);
    // The dot covers the right half of the view. The view is 200 x 100 and the texture 400 x 200,
    // so it is shown at twice its size: x from 0 to 200 on the canvas is red and 200 to 400 is
    // blue.
    Panel("Dot", &view, {100, 100}, {50, 0}, Blue, 1);
    auto& t = GameObject::Create("Mirror", &root->gameObject()).AddComponent<Texture>();
    t.SetView(&view);
    t.SetSize(400, 200);
    t.SetPosition(200, -200);
    t.SetDepth(5);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(100, -200), Red));
    EXPECT_TRUE(ColorNear(At(300, -200), Blue));
    // The texture outlives the view it shows. From the next frame it has to draw nothing, not the
    // last picture it had.
    view.gameObject().Destroy();
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(100, -200), Black));
}

TEST_F(Drawing, LabelsDrawTheirTextInTheirColourAndAlignment) {
    auto& l = GameObject::Create("Text", &root->gameObject()).AddComponent<Label>("IIIIIIII");
    // The box spans x from -400 to 400 and y from -100 to 100. With top alignment and a font size
    // of 100, y = 50 crosses the first line and y = -80 lies below it.
    l.SetSize(800, 200);
    l.SetFontSize(100);
    l.SetBold(true);
    l.SetColor(Green);
    l.SetAlignment(HAlign::Left, VAlign::Top);
    driver.RunFrames(1);
    // Scan the first line for the strokes of the letters: some pixels green, none red.
    int green = 0;
    // This takes 150 samples along one row. Antialiased stroke edges fall outside the tolerance of
    // 0.1, so the test asks for more than 10 solid hits and not for an exact number.
    for (float x = -400; x < -100; x += 2)
        green += ColorNear(At(x, 50), Green, 0.1f);
    EXPECT_GT(green, 10);
    // Nothing right of the text, nothing below the first line.
    EXPECT_TRUE(ColorNear(At(300, 50), Black));
    EXPECT_TRUE(ColorNear(At(-300, -80), Black));

    // The same text moved to the right side must leave the left end of the box empty.
    l.SetAlignment(HAlign::Right, VAlign::Top);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-390, 50), Black));
}

TEST_F(Drawing, ClippedLabelsStopAtTheirEdge) {
    auto& l =
        GameObject::Create("Text", &root->gameObject()).AddComponent<Label>("WWWWWWWWWWWWWWWW");
    l.SetSize(300, 100);
    l.SetFontSize(80);
    // With wrapping on, the text could break into lines instead of running past the edge, and
    // there would be nothing to clip.
    l.SetWrap(false);
    l.SetOverflow(Overflow::Clip);
    // Left alignment sends all of the overflow to the right, which is where the scan looks.
    l.SetAlignment(HAlign::Left);
    driver.RunFrames(1);
    int outside = 0;
    // The label ends at x = 150. The scan starts 10 units beyond that and stays within the label's
    // height of -50 to 50, where unclipped letters would show.
    for (float x = 160; x < 600; x += 3)
        for (float y = -40; y <= 40; y += 10)
            outside += !ColorNear(At(x, y), Black);
    EXPECT_EQ(outside, 0);
}

TEST_F(Drawing, ButtonsShowNormalPressedAndDisabledColours) {
    auto& s = Panel("Ok", root, {300, 120}, {0, 0}, White);
    auto& b = s.gameObject().AddComponent<Button>();
    // The third colour shows while the button is pressed and the fourth when it is disabled. The
    // first two are the same, so this test cannot tell them apart.
    b.SetColors(Green, Green, Blue, Red);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Green));
    driver.Press({0, 0});
    EXPECT_TRUE(ColorNear(At(0, 0), Blue));
    driver.Release({0, 0});
    EXPECT_TRUE(ColorNear(At(0, 0), Green));
    b.SetInteractable(false);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Red));
}

TEST_F(Drawing, MetersFillFromTheLeftInsideTheirBorder) {
    // The back spans x from -206 to 206, so a value of 0.5 ends the fill at x = 0, between the
    // samples at -10 and 10.
    auto& back = Panel("Meter", root, {412, 40}, {0, 0}, White);
    auto& meter = back.gameObject().AddComponent<HorizontalMeter>();
    meter.Fill()->SetColor(Green);
    meter.SetValue(0.5f);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(-203, 0), White)); // the border
    EXPECT_TRUE(ColorNear(At(-150, 0), Green));
    EXPECT_TRUE(ColorNear(At(-10, 0), Green));
    EXPECT_TRUE(ColorNear(At(10, 0), White));
    EXPECT_TRUE(ColorNear(At(-150, 17), White)); // above the fill, inside the border
}

TEST_F(Drawing, AScrollViewClipsItsContentAndADragMovesIt) {
    auto& view = Panel("View", root, {400, 200}, {0, 0}, {0.2f, 0.2f, 0.2f, 1});
    auto& scroll = view.gameObject().AddComponent<ScrollView>();
    // The content is 400 higher than the view, so the offset runs from 0 to 400. At 0 the tops
    // line up and the content reaches from y = 100 down to -500, with Lower filling the part below
    // -200.
    auto& content = Panel("Content", &view, {400, 600}, {}, Red, 1);
    Panel("Lower", &content, {400, 300}, {0, -150}, Blue, 2);
    scroll.SetContent(&content);
    driver.RunFrames(1);
    EXPECT_TRUE(ColorNear(At(0, 0), Red));
    EXPECT_TRUE(ColorNear(At(0, -150), Black)); // below the view: clipped

    // Drag up by 200 and hold still before lifting: the content follows the finger exactly.
    driver.Press({0, -80});
    // Ten steps of 20 take the finger from y = -80 to 120, a distance of 200.
    for (int i = 1; i <= 10; ++i)
        driver.MoveTo({0, -80 + 20.f * i});
    // Holding still lets the measured speed die away. Lifting straight after the last move could
    // start a glide and push the offset past 200.
    driver.RunFrames(10);
    driver.Release({0, 120});
    EXPECT_NEAR(scroll.Offset().y, 200, 0.5f);
    driver.RunFrames(1);
    EXPECT_FALSE(scroll.Moving());
    // The content's top is now at y = 300, so Lower begins at y = 0 and this point falls inside
    // it.
    EXPECT_TRUE(ColorNear(At(0, -50), Blue));
    EXPECT_TRUE(ColorNear(At(0, 150), Black));

    // A flick back down glides on after the finger lifts, and stops at the top edge.
    driver.DragPoints({0, 80}, {0, -40}, 6);
    const float afterFlick = scroll.Offset().y;
    // The finger went down by 120, which alone would take the offset from 200 to 80. A smaller
    // value shows that the glide has carried it further.
    EXPECT_LT(afterFlick, 200 - 120);
    driver.RunSeconds(2);
    EXPECT_FLOAT_EQ(scroll.Offset().y, 0);
    EXPECT_FALSE(scroll.Moving());

    // Dragging far past the end stops at the end.
    driver.DragPoints({0, -80}, {0, 900}, 10);
    driver.RunSeconds(1);
    // The finger travels 980 but the offset stops at 400, the content's 600 less the view's 200.
    EXPECT_FLOAT_EQ(scroll.Offset().y, 400);
}

TEST_F(Drawing, ScreenshotsAreFullSizePngFiles) {
    Panel("Card", root, {400, 200}, {0, 0}, Green);
    driver.RunFrames(1);
    const auto file = context.DataFolder() / "shot.png";
    ASSERT_TRUE(driver.Screenshot(file));
    auto bytes = ReadFile(file);
    ASSERT_TRUE(bytes);
    // A PNG begins with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each, then width and height at offsets 16 and 20. All of it has to be there before be32
    // reads it.
    ASSERT_GT(bytes->size(), 24u);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        // Reading through unsigned char matters: 1920 is stored as 00 00 07 80, and a signed 0x80
        // would turn negative and spoil the sum.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes->data() + at);
        return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);
}

} // namespace
} // namespace weekwise::engine::ui
