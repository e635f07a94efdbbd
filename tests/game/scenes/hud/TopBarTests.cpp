// The top bar and its stat meters, built from their templates and driven by taps and frames.
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TestDriver.h"
#include "game/context/GameContext.h"
#include "game/scenes/Templates.h"
#include "game/scenes/hud/StatBarTemplate.h"
#include "game/scenes/hud/TopBarTemplate.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/hud/StatPanel.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/palette/Constants.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace weekwise::scenes::hud {
namespace {

namespace eui = engine::ui;
using ui::Constants;
using world::StatType;
using world::ThePlayer;

// Builds the top bar in a fresh game context and steps it frame by frame, so that tests can tap
// it, change the player's statistics or the wallet, and read the result from its labels, meters
// and colours. The stat panels exist only after ThePlayer::Initialize and a following frame, so a
// test that needs them does both before it looks for a panel. The calendar also needs
// InstallTemplates to have run before the bar makes its panels. The meter and stat bar tests build
// their own small widgets and leave the bar out.
class TopBar : public ::testing::Test {
protected:
    TopBar() : driver(context->Engine()) {}

    ui::TopBarUIController& Build() {
        BuildTopBar(nullptr);
        // This first frame lets the bar start up. With no player yet it stays waiting and has no
        // panels.
        driver.RunFrames(1);
        return *ui::TopBarUIController::instance();
    }
    ui::StatPanel* PanelOf(world::PrimaryStat type) {
        for (ui::StatPanel* p : ui::TopBarUIController::instance()->statBarController->GetPanels())
            if (p->GetStatType() == type)
                return p;
        // Null until the panels are made. Callers use the result directly, so the player has to
        // exist and a frame has to have run.
        return nullptr;
    }
    std::string Text(std::string_view path) {
        auto* label = driver.FindComponent<eui::Label>(path);
        // A wrong path gives this text, so the comparison fails with a readable message where a
        // null label would crash.
        return label ? label->Text() : "<no label>";
    }

    // Declared before the driver because members are built in this order and the driver takes its
    // engine from the context. Destruction runs the other way, so the driver goes first.
    ScopedGameContext context;
    eui::TestDriver driver;
};

TEST_F(TopBar, IsMadeByItsTemplatePath) {
    InstallTemplates(context->Engine());
    engine::GameObject* bar = context->Engine().resources().Instantiate("UI/TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Name(), "TopBar");
    // No frame has run yet: the controller is already the shared instance when Instantiate
    // returns.
    EXPECT_EQ(ui::TopBarUIController::instance(), bar->GetComponent<ui::TopBarUIController>());
}

// --- the meter ---

TEST_F(TopBar, AMeterPlacesItsFillByTheBackWidthAndFollowsAResize) {
    auto& back = engine::GameObject::Create("Back").AddComponent<eui::Widget>();
    back.SetSize(206, 40);
    auto& fill = engine::GameObject::Create("Fill", &back.gameObject()).AddComponent<eui::Sprite>();
    auto& meter = back.gameObject().AddComponent<ui::HorizontalMeter>();
    meter.SetFill(&fill);
    // Runs a frame before measuring, since the meter places its fill during a frame. The alpha and
    // left edge checks after each call read the state this same frame produced.
    auto rightEdge = [&] {
        driver.RunFrames(1);
        return fill.WorldRect().xMax - back.WorldRect().xMin;
    };
    // The fill starts 6 from the left and its right edge is the value times the width less 6: 0.25
    // x (206 - 6) = 50. Values above 1 are held at 1, and at 0 the right edge meets the left one
    // at 6 and the fill turns invisible.
    struct Case {
        float value, right, alpha;
    } cases[] = {{1.5f, 200, 1}, {1, 200, 1}, {0.5f, 100, 1}, {0.25f, 50, 1}, {0, 6, 0}};
    for (const Case& c : cases) {
        meter.SetValue(c.value);
        EXPECT_FLOAT_EQ(rightEdge(), c.right) << c.value;
        EXPECT_FLOAT_EQ(fill.Alpha(), c.alpha) << c.value;
        EXPECT_FLOAT_EQ(fill.WorldRect().xMin - back.WorldRect().xMin, 6) << c.value;
    }
    meter.SetValue(0.5f);
    // The value is not set again. The next frame alone must move the edge to 0.5 x (306 - 6) =
    // 150.
    back.SetWidth(306);
    driver.RunFrames(1); // the meter sees the new width
    EXPECT_FLOAT_EQ(rightEdge(), 150);
}

// --- one stat bar ---

struct Segments {
    // The value given to the bar, the expected fill of its three segments, and how many stars are
    // filled, counted from the left.
    float value;
    std::array<float, 3> fills;
    int filledStars;
};

TEST_F(TopBar, AStatBarShowsSegmentsAndStarsByValue) {
    auto& root = engine::GameObject::Create("Root");
    root.AddComponent<eui::Widget>();
    ui::StatBar& bar = BuildStatBar(root, "Bar", 10);
    bar.SetUpBar(StatType::Employability);
    EXPECT_EQ(Text("Root/Bar/Label"), "Employability");
    EXPECT_EQ(bar.GetColor(), Constants::OrangeColor);
    // Segment i shows 3.3 x value - i, held between 0 and 1, but opens only at its star level of
    // 0.33 or 0.66. So 0.329 leaves the second segment empty although 3.3 x 0.329 - 1 is about
    // 0.086, while 0.33 shows 0.089 at once. The last star waits for 0.99.
    const Segments cases[] = {
        {0, {0, 0, 0}, 0},
        {0.5f, {1, 0.65f, 0}, 1},
        {0.98f, {1, 1, 1}, 2}, // the third segment is full, its star still empty
        {0.99f, {1, 1, 1}, 3},
        {0.329f, {1, 0, 0}, 0},
        {0.33f, {1, 0.089f, 0}, 1},
        {0.659f, {1, 1, 0}, 1},
        {0.66f, {1, 1, 0.178f}, 2},
        {1, {1, 1, 1}, 3},
        {0.2f, {0.66f, 0, 0}, 0}, // falling back empties the higher segments
    };
    // The same bar goes through all the cases in turn, up and down, so each call must also undo
    // what the one before it showed.
    for (const Segments& c : cases) {
        bar.ChangeValue(c.value);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(bar.fills[i]->Value(), c.fills[i], 0.002f) << c.value << " segment " << i;
            const bool filled = static_cast<int>(i) < c.filledStars;
            EXPECT_EQ(bar.stars[i]->Picture(),
                      filled ? Constants::FilledStar : Constants::EmptyStar)
                << c.value << " star " << i;
            // A filled star is tinted white, while an empty one takes the colour of its bar,
            // orange here.
            EXPECT_EQ(bar.stars[i]->GetColor(),
                      filled ? engine::Color::White() : Constants::OrangeColor)
                << c.value << " star " << i;
        }
    }
    bar.ChangeValue(0);
    EXPECT_FLOAT_EQ(bar.fills[0]->Fill->Alpha(), 0) << "an empty first segment is invisible";

    // Setting up the same bar for another statistic has to replace both its label and its colour.
    bar.SetUpBar(StatType::Health);
    EXPECT_EQ(bar.GetColor(), Constants::PurpleColor);
    EXPECT_EQ(Text("Root/Bar/Label"), "Health");
}

TEST_F(TopBar, AFillAnimationRunsFrameByFrameAndLandsOnItsTarget) {
    auto& root = engine::GameObject::Create("Root");
    root.AddComponent<eui::Widget>();
    ui::StatBar& bar = BuildStatBar(root, "Bar", 10);
    bar.SetUpBar(StatType::Social);
    bar.AnimateBarFill(0.2f, {0.5f}, 0.5f);
    // 30 frames of 1/60 s: the value at frame k is 0.2 + 0.3 k / 30, shown in segment 0 until
    // it reaches 0.33 (3.3 x value, the meter holding it at 1 from 0.303), then in segment 1.
    for (int k = 0; k < 30; ++k) {
        const float v = 0.2f + 0.3f * static_cast<float>(k) / 30.0f;
        const bool second = v >= 0.33f;
        EXPECT_NEAR(bar.fills[0]->Value(), second ? 1 : std::min(1.0f, 3.3f * v), 1e-3f) << "frame " << k;
        EXPECT_NEAR(bar.fills[1]->Value(), second ? 3.3f * v - 1 : 0, 1e-3f) << "frame " << k;
        EXPECT_TRUE(bar.Animating()) << "frame " << k;
        driver.RunFrames(1);
    }
    // The thirtieth frame ends the animation, and the bar rests on its target: 3.3 x 0.5 - 1 =
    // 0.65.
    EXPECT_FALSE(bar.Animating());
    EXPECT_NEAR(bar.fills[1]->Value(), 0.65f, 1e-4f);

    // Several targets each start again from the start value; a new animation stops the old.
    bar.AnimateBarFill(0.0f, {0.3f, 0.1f}, 0.25f);
    // A quarter second is 15 frames, so this is one frame short of the first target: 0.3 x 14 / 15
    // = 0.28, shown as 0.924.
    driver.RunFrames(14);
    EXPECT_NEAR(bar.fills[0]->Value(), 3.3f * 0.3f * 14 / 15, 1e-3f);
    // The second of these frames is one step into the next target, again counted from 0 and not
    // from 0.3.
    driver.RunFrames(2);
    EXPECT_NEAR(bar.fills[0]->Value(), 3.3f * 0.1f * 1 / 15, 1e-3f);
    // Start and target are equal, so the third segment has to stay at 0.97. The old animation had
    // 14 frames left, and if it still ran it would draw values below 0.1 over this one within the
    // 20 frames.
    bar.AnimateBarFill(0.9f, {0.9f}, 1);
    driver.RunFrames(20);
    EXPECT_FLOAT_EQ(bar.fills[2]->Value(), 3.3f * 0.9f - 2);
}

// --- the bar ---

TEST_F(TopBar, MakesItsPanelsOnlyOnceThePlayerExists) {
    auto& bar = Build();
    driver.RunFrames(3);
    // While the bar waits for the player, instance() already returns it but Exists() is false, so
    // the two do not answer the same question.
    EXPECT_FALSE(bar.initialized);
    EXPECT_TRUE(bar.initializing);
    EXPECT_FALSE(ui::TopBarUIController::Exists());
    EXPECT_TRUE(bar.statBarController->GetPanels().empty());

    ThePlayer::Initialize();
    driver.RunFrames(2);
    EXPECT_TRUE(bar.initialized);
    EXPECT_TRUE(ui::TopBarUIController::Exists());
    const auto& panels = bar.statBarController->GetPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]->GetStatType(), world::PrimaryStat::WellBeing);
    EXPECT_EQ(panels[1]->GetStatType(), world::PrimaryStat::Professionalism);
    EXPECT_EQ(bar.panels.size(), 2u) << "no calendar without its template";
    EXPECT_EQ(bar.calendarPanel, nullptr);
    EXPECT_EQ(Text("TopBar/Content/StatBars/Professionalism/Panel/Title"), "PROFESSIONALISM");
    EXPECT_EQ(Text("TopBar/Content/StatBars/WellBeing/Panel/Title"), "WELLBEING");
    EXPECT_EQ(Text("TopBar/Content/StatBars/WellBeing/Panel/Bar2/Label"), "Health");
    // Well-Being comes first in the list but stands to the right of Professionalism, so list order
    // is not screen order.
    EXPECT_FLOAT_EQ(
        driver.FindWidget("TopBar/Content/StatBars/WellBeing")->Position().x -
            driver.FindWidget("TopBar/Content/StatBars/Professionalism")->Position().x,
        435);
    EXPECT_EQ(panels[0]->leftDivider->GetColor(), Constants::OrangeColor);
    EXPECT_EQ(panels[1]->leftDivider->GetColor(), Constants::DateBlueColor);
    EXPECT_EQ(panels[1]->buttonLabel->Picture(), "Button_Icon_Pro");

    // A second bar removes itself.
    BuildTopBar(nullptr);
    // After this frame the first bar must still be the shared instance and the only one left in
    // the engine.
    driver.RunFrames(1);
    EXPECT_EQ(ui::TopBarUIController::instance(), &bar);
    EXPECT_EQ(context->Engine().FindComponents<ui::TopBarUIController>().size(), 1u);
}

TEST_F(TopBar, MadeWhenThePlayerAlreadyExistsItMakesItsPanelsInItsFirstFrame) {
    ThePlayer::Initialize(); // a new week starts before its place's scene is built
    auto& bar = Build();
    driver.RunFrames(1);
    EXPECT_TRUE(bar.initialized);
    EXPECT_EQ(bar.statBarController->GetPanels().size(), 2u);
    EXPECT_NE(driver.FindWidget("TopBar/Content/StatBars/Professionalism/Button"), nullptr);
}

TEST_F(TopBar, StarsAppearAtTheStarLevelsAsTheStatisticsChange) {
    Build();
    ThePlayer::Initialize();
    // Points run to 1000 and the stars go by the share, so 330 points are 0.33. The pairs stand
    // one point below and exactly on each level.
    const std::pair<int, int> levels[] = {{0, 0}, {329, 0}, {330, 1}, {659, 1},
                                          {660, 2}, {989, 2}, {990, 3}, {1000, 3}};
    for (const auto& [points, stars] : levels) {
        ThePlayer::SetStat(StatType::Comfort, points);
        driver.RunFrames(1);
        // Build ran before the player existed, so the first pass also needs the panels to be made
        // within the single frame above. Otherwise PanelOf would return null here.
        ui::StatBar* comfort = PanelOf(world::PrimaryStat::WellBeing)->bars[1];
        ASSERT_EQ(comfort->type, StatType::Comfort);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(comfort->stars[static_cast<std::size_t>(i)]->Picture(),
                      i < stars ? Constants::FilledStar : Constants::EmptyStar)
                << points << " points, star " << i;
    }
    // The group's meter on the button shows the group's share.
    ThePlayer::SetStat(StatType::Social, 600);
    // Comfort is still at 1000 from the last pass of the loop, so the group's share mixes three
    // different values.
    ThePlayer::SetStat(StatType::Health, 300);
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(PanelOf(world::PrimaryStat::WellBeing)->mainStatMeter->Value(),
                    ThePlayer::wellBeingStats().Percentage());
    // ChangeValue reaches the panel holding that statistic.
    ui::TopBarUIController::instance()->statBarController->ChangeValue(0.5f, StatType::Punctuality);
    // No frame runs in between: ChangeValue shows at once, and 3.3 x 0.5 - 1 = 0.65 falls in the
    // second segment.
    EXPECT_NEAR(PanelOf(world::PrimaryStat::Professionalism)->bars[2]->fills[1]->Value(), 0.65f,
                1e-4f);
}

// These paths lead nowhere until the panels have been made, so a tap on them needs the player and
// a frame first.
constexpr const char* ProButton = "TopBar/Content/StatBars/Professionalism/Button";
constexpr const char* WellButton = "TopBar/Content/StatBars/WellBeing/Button";

TEST_F(TopBar, OnePanelIsOpenAtATimeAndTheCatcherIsOnExactlyWhileOneIs) {
    auto& bar = Build();
    ThePlayer::Initialize();
    driver.RunFrames(2);
    ui::StatPanel* pro = PanelOf(world::PrimaryStat::Professionalism);
    ui::StatPanel* well = PanelOf(world::PrimaryStat::WellBeing);
    // The catcher is the object behind the panels that takes taps on empty ground. It is read
    // afresh at each call because opening and closing switch it.
    auto catcherOn = [&] { return bar.closePanels->ActiveSelf(); };
    EXPECT_FALSE(pro->IsShown());
    EXPECT_FALSE(pro->panelObject->ActiveSelf());
    EXPECT_FALSE(catcherOn());
    // A closed panel's button has the group's normal colour and an open one the pressed colour, so
    // the colour must change together with IsShown.
    EXPECT_EQ(pro->mainButton->NormalColor(), Constants::OrangeColor);

    ASSERT_TRUE(driver.Tap(WellButton)) << driver.LastError();
    EXPECT_TRUE(well->IsShown());
    EXPECT_TRUE(well->panelObject->ActiveSelf());
    EXPECT_EQ(well->mainButton->NormalColor(), Constants::PurplePressColor);
    EXPECT_TRUE(catcherOn());

    // One tap is enough to switch panels: the catcher is on but must not cover the other button,
    // and it stays on through the change.
    ASSERT_TRUE(driver.Tap(ProButton)) << driver.LastError();
    EXPECT_FALSE(well->IsShown());
    EXPECT_FALSE(well->panelObject->ActiveSelf());
    EXPECT_EQ(well->mainButton->NormalColor(), Constants::PurpleColor);
    EXPECT_TRUE(pro->IsShown());
    EXPECT_TRUE(catcherOn());

    // A tap on the button of the open panel closes it, and with no panel left open the catcher
    // goes off.
    ASSERT_TRUE(driver.Tap(ProButton));
    EXPECT_FALSE(pro->IsShown());
    EXPECT_FALSE(catcherOn());

    // A tap beside an open panel lands on the catcher and closes it.
    ASSERT_TRUE(driver.Tap(ProButton));
    driver.TapAt({0, -400});
    EXPECT_FALSE(pro->IsShown());
    EXPECT_FALSE(catcherOn());

    // Whatever needs the screen closes them all.
    ASSERT_TRUE(driver.Tap(WellButton));
    bar.CloseAllPanels();
    EXPECT_FALSE(well->IsShown());
    EXPECT_FALSE(catcherOn());
}

TEST_F(TopBar, APressShrinksTheButtonAndItsStripToNinetyFivePercentAndBack) {
    Build();
    ThePlayer::Initialize();
    driver.RunFrames(2);
    ui::StatPanel* pro = PanelOf(world::PrimaryStat::Professionalism);
    auto* face = driver.FindWidget(ProButton);
    pro->Button_OnClick(); // progress 0 at once, then 8/60 a frame
    // Taken before any frame runs, so scales[k] is the scale after k frames and entry 0 is the
    // full size.
    std::vector<float> scales{face->Scale().x};
    for (int frame = 0; frame < 16; ++frame) {
        driver.RunFrames(1);
        scales.push_back(face->Scale().x);
        // The strip must follow the button in each frame, not just at the ends of the movement.
        EXPECT_FLOAT_EQ(pro->mainBar->Scale().x, face->Scale().x);
    }
    for (int k = 0; k <= 14; ++k) {
        const float progress = 8.0f * static_cast<float>(k) / 60.0f;
        // Progress runs from 0 to 2, shrinking up to 1 and growing after it. Frame 7 is at 0.933
        // and frame 8 at 1.067, so both show about 0.9533 and the exact 0.95 falls between them.
        const float expected = progress < 1 ? 1 - 0.05f * progress : 0.95f + 0.05f * (progress - 1);
        EXPECT_NEAR(scales[static_cast<std::size_t>(k)], expected, 1e-4f) << "frame " << k;
    }
    // Frame 15 brings progress to 8 x 15 / 60 = 2, where the size must be exactly 1, so it is
    // checked apart from the loop and without its tolerance.
    EXPECT_FLOAT_EQ(scales[15], 1) << "back to full size after a quarter second";
}

TEST_F(TopBar, TheWalletShowsWholeDollarsWhenTheCashChanges) {
    Build();
    // The wallet label works without a player; only the stat panels wait for one.
    EXPECT_EQ(Text("TopBar/Content/Wallet/Money"), "100");
    world::TheWorld::SetMoney(world::Wallet(97.25f));
    driver.RunFrames(1);
    EXPECT_EQ(Text("TopBar/Content/Wallet/Money"), "97");
    // Cash changed inside the same wallet object shows as well.
    world::TheWorld::Money()->ChangeCash(-40);
    // The wallet now holds 57.25. The label has to notice the new amount although the wallet
    // object is still the one it showed before.
    driver.RunFrames(1);
    EXPECT_EQ(Text("TopBar/Content/Wallet/Money"), "57");
}

TEST_F(TopBar, TheCalendarTabOpensTheCalendarAndTheSceneCanCloseEveryPanel) {
    // Has to come before the panels are made. Without the templates the bar ends up with two
    // panels and a null calendarPanel.
    InstallTemplates(context->Engine());
    auto& bar = Build();
    ThePlayer::Initialize();
    driver.RunFrames(2);
    ASSERT_NE(bar.calendarPanel, nullptr);
    ASSERT_NE(bar.calendarPanel->panelObject, nullptr) << "the calendar's template is there";
    // The distance from the start is the index. A calendar missing from the list would give the
    // list's size and fail as well.
    EXPECT_EQ(std::find(bar.panels.begin(), bar.panels.end(), bar.calendarPanel) - bar.panels.begin(),
              0) << "the calendar comes first, then the stat panels";
    EXPECT_EQ(bar.panels.size(), 3u);

    ASSERT_TRUE(driver.Tap("TopBar/Content/Calendar/Button")) << driver.LastError();
    EXPECT_TRUE(bar.calendarPanel->IsShown());
    EXPECT_TRUE(bar.calendarPanel->panelObject->ActiveSelf());
    // The calendar obeys the same rule as the stat panels: opening one of them closes it.
    ASSERT_TRUE(driver.Tap(ProButton)) << driver.LastError();
    EXPECT_FALSE(bar.calendarPanel->IsShown());

    // What the scene's interface calls when a dialog, the phone or a place button takes over.
    ASSERT_TRUE(ui::CreateUIParts::State().closePanels);
    // Building the bar put this hook in the shared state, and calling it must have the effect of
    // CloseAllPanels: the open panel and the catcher both go off.
    ui::CreateUIParts::State().closePanels();
    EXPECT_FALSE(PanelOf(world::PrimaryStat::Professionalism)->IsShown());
    EXPECT_FALSE(bar.closePanels->ActiveSelf());
    EXPECT_EQ(ui::CreateUIParts::State().saveMarker, bar.GetSavePosition());
}

// The bar over the bedroom, with the Well-Being panel open; written to WEEKWISE_ART_SHEETS.
TEST_F(TopBar, OverTheBedroom) {
    auto& room = engine::GameObject::Create("Room").AddComponent<eui::Sprite>("Places/Bedroom");
    room.SetSize(1920, 1080);
    // Far behind the bar, so the room is only a background.
    room.SetDepth(-10);
    InstallTemplates(context->Engine());
    Build();
    ThePlayer::Initialize();
    // The values give a mixed picture: 700 shows two stars, 420 one, 1000 all three and 200 none.
    ThePlayer::SetStat(StatType::Social, 700);
    ThePlayer::SetStat(StatType::Comfort, 420);
    ThePlayer::SetStat(StatType::Health, 1000);
    ThePlayer::SetStat(StatType::Employability, 200);
    ThePlayer::SetStat(StatType::Appearance, 500);
    ThePlayer::SetStat(StatType::Punctuality, 340);
    world::TheWorld::SetMoney(world::Wallet(85.5f));
    driver.RunFrames(2);
    ASSERT_TRUE(driver.Tap(WellButton)) << driver.LastError();
    // The press takes a quarter second, so after half a second the button is back at full size
    // when its pixels are read.
    driver.RunSeconds(0.5);
    EXPECT_EQ(Text("TopBar/Content/Calendar/Button/Day"), "Sun");
    // The wallet holds 85.5, so the cents are cut off and not rounded up.
    EXPECT_EQ(Text("TopBar/Content/Wallet/Money"), "85");
    // The open panel's button is the pressed purple; the closed one the orange.
    const auto pressed = driver.PixelAt(driver.FindWidget(WellButton)->WorldRect().Center() +
                                        eui::Vec2{150, 30});
    // The tolerance of 0.02 is about five steps of an 8-bit colour channel, room for rounding in
    // the drawn picture.
    EXPECT_NEAR(pressed.b, Constants::PurplePressColor.b, 0.02f);
    const auto orange = driver.PixelAt(driver.FindWidget(ProButton)->WorldRect().Center() +
                                       eui::Vec2{150, 30});
    EXPECT_NEAR(orange.r, Constants::OrangeColor.r, 0.02f);
    EXPECT_NEAR(orange.g, Constants::OrangeColor.g, 0.02f);
    const char* folder = std::getenv("WEEKWISE_ART_SHEETS");
    if (folder)
        EXPECT_TRUE(driver.Screenshot(std::filesystem::path(folder) / "TopBar_Bedroom.png"));
    // Tapped whether or not pictures are wanted, and with the Well-Being panel still open, so the
    // switch to the calendar is tested on each run.
    ASSERT_TRUE(driver.Tap("TopBar/Content/Calendar/Button")) << driver.LastError();
    driver.RunSeconds(0.5);
    if (folder)
        EXPECT_TRUE(driver.Screenshot(std::filesystem::path(folder) / "TopBar_Calendar.png"));
}

} // namespace
} // namespace weekwise::scenes::hud
