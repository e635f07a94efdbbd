#include "ActivityTestSupport.h"
#include "game/activities/Shower.h"
#include "game/ui/dialogs/StatChanges.h"

namespace weekwise::scenes::testing {
namespace {

using ::weekwise::activities::ShowerAnimation;
using world::TheWorld;

class Shower : public ActivityTest {
protected:
    ShowerAnimation& Stage() { return *ShowerAnimation::GetLast(); }
    static bool On(engine::ui::Widget* w) { return w->gameObject().ActiveInHierarchy(); }
    // Curtain and mirror as the film shows them: "open"/"closed", "clear"/"steamed".
    std::string Look() {
        std::string look = On(Stage().ShowerCurtain) ? "closed" : "open";
        look += On(Stage().NormalCurtain) == On(Stage().ShowerCurtain) ? "?" : "";
        look += On(Stage().ShowerMirror) ? " steamed" : " clear";
        look += On(Stage().NormalMirror) == On(Stage().ShowerMirror) ? "?" : "";
        return look;
    }
    bool Water() { return Stage().ParticleEffect->Playing(); }
};

TEST_F(Shower, TheShowerRunsThroughItsActionAndEverythingGoesBackAfterwards) {
    Enter("Bathroom");
    ASSERT_TRUE(ShowerAnimation::GetLast());
    EXPECT_FALSE(Stage().CameraOn());
    EXPECT_EQ(Look(), "open clear");
    TheWorld::SetState("Groomed", true);
    TheWorld::SetState("Sweaty", true);
    Open("Shower");
    EXPECT_TRUE(Stage().CameraOn());
    TapButton("Take a shower");
    ASSERT_TRUE(driver.RunUntil([&] { return Water(); }, 30));
    EXPECT_FALSE(TheWorld::GetState<bool>("Groomed"));
    EXPECT_FALSE(TheWorld::GetState<bool>("Sweaty"));
    EXPECT_EQ(Look(), "closed clear");
    // The dialog moved the content out at once and shows it again while the action runs: the
    // water keeps running.
    driver.RunSeconds(1.5);
    EXPECT_TRUE(Water());
    EXPECT_GT(Stage().ParticleEffect->Alive(), 30);
    ASSERT_TRUE(driver.FindWidget(std::string(Content) + "Shower/Frame/Film"));
    driver.RunSeconds(1.1); // 2.6 s: the mirror steams up
    EXPECT_EQ(Look(), "closed steamed");
    Shot("Shower.png");
    driver.RunSeconds(5.0); // 7.6 s: the water is off, the curtain still closed
    EXPECT_FALSE(Water());
    EXPECT_EQ(Look(), "closed steamed");
    driver.RunSeconds(0.6);
    EXPECT_EQ(Look(), "open steamed");
    driver.RunSeconds(2);
    EXPECT_EQ(Look(), "open clear");
    EXPECT_TRUE(Stage().CameraOn());
    driver.RunSeconds(2);
    EXPECT_FALSE(Stage().CameraOn());
    EXPECT_EQ(Stage().ParticleEffect->Alive(), 0); // every drop has fallen out
    Done();
}

TEST_F(Shower, AShowerStartedWhileTheWaterStopsStartsAgainFromTheBeginning) {
    Enter("Bathroom");
    Stage().StartShower();
    driver.RunSeconds(8); // into the stop routine: water off, curtain still closed
    ASSERT_FALSE(Water());
    ASSERT_EQ(Look(), "closed steamed");
    Stage().StartShower();
    driver.RunFrames(1);
    EXPECT_TRUE(Water());
    driver.RunSeconds(7.2); // a whole shower again, not the rest of the old one
    EXPECT_TRUE(Water());
    EXPECT_EQ(Look(), "closed steamed");
    driver.RunSeconds(5);
    EXPECT_EQ(Look(), "open clear");
}

TEST_F(Shower, ClosingTheDialogWithoutShoweringPutsTheCameraAway) {
    Enter("Bathroom");
    Open("Shower");
    EXPECT_TRUE(Stage().CameraOn());
    TapButton("Not now");
    driver.RunSeconds(4.4);
    EXPECT_TRUE(Stage().CameraOn());
    driver.RunSeconds(0.3);
    EXPECT_FALSE(Stage().CameraOn());
    EXPECT_FALSE(Water());
}

// The activity stands in the middle of the card while it is alone, and beside the result display,
// never under it, once the results show; the next choice has it back in the middle.
TEST_F(Shower, TheContentStandsInTheMiddleAloneAndBesideTheResults) {
    Enter("Bathroom");
    auto centre = [&] { return driver.FindWidget(std::string(Content) + "Shower")->WorldRect(); };
    auto& results = *Dialog().statChanges->_base;
    Open("Shower");
    EXPECT_NEAR(centre().Center().x, driver.FindWidget("UI/DialogWindow/Panel")->WorldRect().Center().x, 1);
    TapButton("Take a shower");
    ASSERT_TRUE(driver.RunUntil([&] { return results.Alpha() > 0; }, 900));
    driver.RunSeconds(0.4);
    const auto content = centre();
    const auto shown = results.WorldRect();
    EXPECT_LE(content.xMax, shown.xMin) << "the content lies under the results";
    EXPECT_NEAR(content.Center().y, shown.Center().y, 40); // side by side
    Done();
    Open("Shower");
    EXPECT_NEAR(centre().Center().x, driver.FindWidget("UI/DialogWindow/Panel")->WorldRect().Center().x, 1);
}

} // namespace
} // namespace weekwise::scenes::testing
