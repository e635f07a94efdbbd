// The two looks of a scene: a place fades from grey into colour as it opens and back to grey
// before the next one loads; the old-paper pass darkens the edges, spots and grains the
// picture; with no layers to draw into, both switch off and places still change.
#include "ActivityTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/activities/ScreenEffects.h"
#include "game/content/ContentStore.h"
#include "game/frontend/LocationChange.h"

#include <cmath>
#include <vector>

namespace weekwise::scenes::testing {
namespace {

using activities::BlackAndWhite;
using engine::Color;
using engine::ui::Band;

float Spread(Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

class ScreenEffects : public ActivityTest {
protected:
    // The wardrobe's wood: clearly warm in colour.
    static constexpr engine::Vec2 Wood{-760, -150};
    void Load(const char* place) {
        ASSERT_TRUE(LoadPlaceScene(context->Engine(), place));
        driver.RunFrames(1);
    }
    Color Pixel() {
        driver.Ui().Draw();
        return driver.PixelAt(Wood);
    }
    const engine::render::Effect& World() { return driver.Ui().BandEffect(Band::World); }
};

TEST_F(ScreenEffects, APlaceOpensInGreyTurnsToColourAndGreysAgainBeforeTheNextLoads) {
    ASSERT_TRUE(LoadPlaceScene(context->Engine(), "Bedroom"));
    // Grey from the first frame drawn, before anything in the scene has run.
    ASSERT_TRUE(World().apply);
    EXPECT_EQ(World().params.at("_Amount"), 1);
    driver.RunFrames(1);
    auto* effect = BlackAndWhite::_instance();
    ASSERT_TRUE(effect);
    EXPECT_GT(effect->Amount(), 0.95f);
    EXPECT_LT(Spread(Pixel()), 0.02f);
    Shot("Effect_BlackAndWhite_Start.png");
    driver.RunSeconds(0.5);
    EXPECT_NEAR(effect->Amount(), 0.5f, 0.05f);
    Shot("Effect_BlackAndWhite_Half.png");
    driver.RunSeconds(0.6);
    EXPECT_EQ(effect->Amount(), 0);
    EXPECT_FALSE(World().apply); // in full colour the world draws with no layer at all
    EXPECT_GT(Spread(Pixel()), 0.15f);

    frontend::LocationChange::Change(world::Locations::Kitchen);
    float last = 0;
    int greyFrames = 0;
    while (context->Engine().ActiveScene() == "Bedroom" && greyFrames < 600) {
        driver.RunFrames(1);
        if (context->Engine().ActiveScene() == "Bedroom" && BlackAndWhite::_instance()) {
            EXPECT_GE(BlackAndWhite::_instance()->Amount(), last);
            last = BlackAndWhite::_instance()->Amount();
        }
        ++greyFrames;
    }
    EXPECT_EQ(context->Engine().ActiveScene(), "Kitchen");
    EXPECT_EQ(last, 1); // fully grey when the bedroom went
    driver.RunFrames(1);
    ASSERT_TRUE(BlackAndWhite::_instance());
    EXPECT_NE(BlackAndWhite::_instance(), effect);
    EXPECT_GT(BlackAndWhite::_instance()->Amount(), 0.9f); // the kitchen starts grey
}

TEST_F(ScreenEffects, WithNothingToDrawLayersBothLooksSwitchOffWithOneWarning) {
    engine::LogCapture log;
    engine::ui::UiSystem::Install(context->Engine(), nullptr);
    Load("Bedroom");
    driver.RunFrames(2);
    EXPECT_EQ(BlackAndWhite::_instance(), nullptr);
    EXPECT_FALSE(World().apply);
    frontend::LocationChange::Change(world::Locations::Kitchen);
    ASSERT_TRUE(driver.RunUntil([&] { return context->Engine().ActiveScene() == "Kitchen"; }, 120));
    driver.RunFrames(2);
    EXPECT_FALSE(World().apply);
    int warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.level == engine::LogLevel::Warning &&
                    line.text.find("Screen effects are off") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// A flat layer of one colour, run through the pass with the given parameters.
struct Layer {
    static constexpr int W = 160, H = 90;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(W * H, 0xffc86432u);
    void Run(const engine::render::EffectParams& params) {
        engine::render::Pixels p{px.data(), W, H, W};
        activities::effects::Run(p, params);
    }
    int R(int x, int y) const { return (px[y * W + x] >> 16) & 0xff; }
    int G(int x, int y) const { return (px[y * W + x] >> 8) & 0xff; }
    int B(int x, int y) const { return px[y * W + x] & 0xff; }
};

TEST(PaperPass, GreysDarkensTheEdgesSpotsAndGrainsAsItsParametersSay) {
    Layer off;
    off.Run({{"_Amount", 0}, {"_Paper", 0}, {"_Vignette", 1}});
    EXPECT_EQ(off.px, Layer().px); // every look at zero leaves the picture as it is

    Layer grey;
    grey.Run({{"_Amount", 1}});
    EXPECT_EQ(grey.R(5, 5), grey.G(5, 5));
    EXPECT_EQ(grey.G(5, 5), grey.B(5, 5));
    Layer half;
    half.Run({{"_Amount", 0.5f}});
    EXPECT_GT(half.R(5, 5), grey.R(5, 5));
    EXPECT_LT(half.R(5, 5), 0xc8);

    Layer edges;
    edges.Run({{"_Paper", 1}, {"_Vignette", 0.6f}});
    EXPECT_LT(edges.R(0, 0), edges.R(Layer::W / 2, Layer::H / 2) - 40);
    EXPECT_GT(edges.R(Layer::W / 2, Layer::H / 2), 0xc8 - 8);
    EXPECT_LT(edges.B(Layer::W / 2, Layer::H / 2), 0x32); // the paper's warmth

    Layer spots;
    spots.Run({{"_Paper", 1}, {"_MultiplyThirty", 1}});
    int darker = 0;
    for (int y = 0; y < Layer::H; ++y)
        for (int x = 0; x < Layer::W; ++x)
            darker += spots.R(x, y) < 0xc8 - 12;
    EXPECT_GT(darker, 20);
    EXPECT_LT(darker, Layer::W * Layer::H / 2);

    Layer a, b;
    a.Run({{"_Paper", 1}, {"_BlendFifteen", 1}, {"_Frame", 1}});
    b.Run({{"_Paper", 1}, {"_BlendFifteen", 1}, {"_Frame", 2}});
    EXPECT_NE(a.px, b.px); // the grain moves on with each interval
    Layer faded;
    faded.Run({{"_Paper", 0.5f}, {"_Vignette", 0.6f}});
    EXPECT_GT(faded.R(0, 0), edges.R(0, 0));
}

// The road's and the café's contents in the dialog.
TEST_F(ActivityTest, SpilledCoffeeUndressesThePlayer) {
    Enter("COFFEE");
    world::TheWorld::SetState("Dressed", world::StateValue(true));
    world::TheWorld::SetState("WearEnabled", world::StateValue(true));
    // The latte always ends down the shirt in this test.
    content::Store().Get<content::ActionData>("Actions/COFFEE/BuyCoffee")->randomEventProb = 1;
    Open("Counter");
    Tap(SlotPath(0)); // "Buy a coffee"
    ASSERT_TRUE(driver.RunUntil(
        [&] { return driver.Find(std::string(Content) + "SpillCoffee") != nullptr; }, 120));
    driver.RunSeconds(1);
    EXPECT_FALSE(world::TheWorld::GetState<bool>("Dressed"));
    EXPECT_FALSE(world::TheWorld::GetState<bool>("WearEnabled"));
    Shot("SpillCoffee.png");
    ASSERT_TRUE(UntilDone());
    EXPECT_FLOAT_EQ(world::TheWorld::Money()->Cash(), 96.0f);
    EXPECT_EQ(LabelText("UI/DialogWindow/Panel/Title"), "All over your shirt");
}

TEST_F(ActivityTest, TheInterviewsReceptionShowsItsDoorAndItsOwnActionRuns) {
    Enter("TheInterview");
    world::TheWorld::SetState("InterviewNow", world::StateValue(true));
    Open("Reception");
    ASSERT_TRUE(driver.Find(std::string(Content) + "GoIntoInterview"));
    Shot("GoIntoInterview.png");
    Tap(SlotPath(0)); // "Go in": the door supplies no action of its own
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(world::TheWorld::GetState<bool>("InterviewDone"));
}

} // namespace
} // namespace weekwise::scenes::testing
