// A shift as the player meets it at Burger Barn with the shipped content: clocked in at the
// time clock, played through the shift's own buttons and keys, over the place's interface.
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Label.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/frontend/Options.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/MinigamePanel.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlaceScene.h"
#include "game/scenes/Templates.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace weekwise::scenes::testing {
namespace {

using engine::input::Key;
using minigame::GameManager;
using world::StatType;
using world::ThePlayer;
using world::TheWorld;

constexpr const char* Canvas = "WorkShift/Minigame/Canvas";
constexpr const char* GoOut = "UI/BottomButtons/Travel";

std::string At(const std::string& part) {
    return std::string(Canvas) + "/" + part;
}

int Minute(int day, int hour, int minute) {
    return day * 1440 + hour * 60 + minute;
}

class ShiftAtWork : public ::testing::Test {
protected:
    ShiftAtWork() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false);
    }

    // A new week at Burger Barn, moved on to `minute` of the week, every statistic at 500.
    void Arrive(int minute, bool shiftNow) {
        ASSERT_TRUE(InstallGame(*context));
        ASSERT_TRUE(content::Store().LoadFolder(DefaultAssetRoot() / "content").faults.empty());
        RegisterPlaceScenes(context->Engine());
        StartNewWeek(world::Locations::Work);
        TheWorld::SetNow(world::ClockTime(minute));
        if (shiftNow)
            TheWorld::SetState("ShiftNow", true);
        for (auto& [type, stat] : ThePlayer::stats())
            ThePlayer::SetStat(type, 500);
        context->Engine().LoadSceneNow("Work");
        driver.RunSeconds(2.6);
    }

    ui::DialogWindow& Window() { return *ui::StateActions::Window(); }
    bool Shows(const std::string& text) { return driver.FindTarget("text:" + text) != nullptr; }
    void Tap(const std::string& target) { EXPECT_TRUE(driver.Tap(target)) << driver.LastError(); }
    bool Until(const std::string& target, double seconds = 10) {
        return driver.RunUntilSeconds([&] { return driver.FindTarget(target) != nullptr; },
                                      seconds);
    }

    void OpenTimeClock() {
        Tap("Place/Choice_TimeClock/ChoiceButton_TimeClock");
        ASSERT_TRUE(Until("text:Time clock")) << "the time clock's dialog";
        driver.RunSeconds(1);
    }
    // Clocks in and waits for the shift's ready panel.
    GameManager& ClockIn() {
        OpenTimeClock();
        Tap("text:Clock in");
        EXPECT_TRUE(Until("text:Your shift starts!"));
        driver.RunSeconds(0.5);
        return *GameManager::instance();
    }
    bool UntilDone() {
        return driver.RunUntilSeconds([&] { return Shows("Done") && !GameManager::instance(); },
                                      10);
    }
    std::map<StatType, int> Stats() {
        std::map<StatType, int> out;
        for (const auto& [type, stat] : ThePlayer::stats())
            out[type] = ThePlayer::GetStat(type);
        return out;
    }

    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

// Clocked in at 9:10, a bit late: the record's own changes are Employability +40,
// Punctuality -10, Comfort -35, Health -10 over four hours; leaving early costs Punctuality 60
// and Employability 40 on top.
struct EarlyCase {
    const char* name;
    double played; // seconds of the shift played before END SHIFT; < 0: to the whistle
};

class ShiftEndedEarly : public ShiftAtWork, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(ShiftEndedEarly, CountsTheTimePlayedItsShareOfPayAndChangesAndWhatLeavingEarlyCosts) {
    Arrive(Minute(1, 9, 10), true);
    auto before = Stats();
    auto& manager = ClockIn();
    Tap(At("ReadyPanel/Card/Start"));
    float share = 1;
    float tips = 0;
    if (GetParam().played >= 0) {
        driver.RunSeconds(GetParam().played);
        Tap(At("Hud/Pause"));
        ASSERT_TRUE(Until("text:END SHIFT", 2));
        driver.RunSeconds(1); // paused: the played time stands still
        share = manager.RunningTime() / manager.TotalGameTime();
        ASSERT_NEAR(manager.RunningTime(), GetParam().played + 0.2, 0.25);
        tips = manager.GetMoneyEarned();
        Tap("text:END SHIFT");
    } else {
        ASSERT_TRUE(driver.RunUntilSeconds([&] { return manager.Ended(); }, 130));
        ASSERT_TRUE(Until("text:COLLECT", 15));
        driver.RunSeconds(3);
        tips = manager.GetMoneyEarned();
        Tap("text:COLLECT");
    }
    ASSERT_TRUE(UntilDone());

    const bool early = share < 1;
    auto part = [&](int amount) { return static_cast<int>(std::nearbyint(amount * share)); };
    const int minutes = part(240);
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), Minute(1, 9, 10) + minutes);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100 + std::floor(tips) + part(20));
    auto stats = Stats();
    EXPECT_EQ(stats[StatType::Employability] - before[StatType::Employability],
              part(40) - (early ? 40 : 0));
    EXPECT_EQ(stats[StatType::Punctuality] - before[StatType::Punctuality],
              part(-10) - (early ? 60 : 0));
    EXPECT_EQ(stats[StatType::Comfort] - before[StatType::Comfort], part(-35));
    EXPECT_EQ(stats[StatType::Health] - before[StatType::Health], part(-10));
    EXPECT_EQ(TheWorld::HasState("LeftShiftEarly"), early);
    EXPECT_EQ(Window().Title->Text(), early ? "Left the shift early" : "Shift done");
    EXPECT_EQ(Window().Title->GetColor(),
              early ? ui::GameColors::CANCEL_RED : ui::GameColors::CONFIRM_GREEN);
}

INSTANTIATE_TEST_SUITE_P(Shifts, ShiftEndedEarly,
                         ::testing::Values(EarlyCase{"AtOnce", 0},
                                           EarlyCase{"AfterHalfAMinute", 30},
                                           EarlyCase{"ToTheWhistle", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShiftAtWork, EscapePausesTheShiftAndNeverOpensTheOptionsOverIt) {
    Arrive(Minute(1, 9, 10), true);
    auto* options = frontend::Options::GetLast();
    ASSERT_NE(options, nullptr);
    // From the tap on "Clock in" to the ready panel the shift is under way already: its flags
    // are set, its time and pay are not, and the options (and their save) stay shut.
    OpenTimeClock();
    Tap("text:Clock in");
    for (int frame = 0; frame < 240 && !Shows("Your shift starts!"); ++frame) {
        driver.PressKey(Key::Escape);
        ASSERT_FALSE(options->Visible()) << "frame " << frame;
    }
    ASSERT_TRUE(Shows("Your shift starts!"));
    driver.RunSeconds(0.5);
    auto& manager = *GameManager::instance();

    // Before the start, Escape closes the instructions and nothing else.
    Tap("text:HOW TO PLAY");
    driver.RunSeconds(0.5);
    driver.PressKey(Key::Escape);
    driver.RunSeconds(0.5);
    EXPECT_FALSE(manager.readyPanel->InstructionsShowing());
    EXPECT_TRUE(Shows("START"));
    EXPECT_FALSE(options->Visible());

    Tap(At("ReadyPanel/Card/Start"));
    driver.RunSeconds(2);
    driver.PressKey(Key::Escape);
    driver.RunSeconds(0.5);
    EXPECT_FALSE(options->Visible());
    EXPECT_TRUE(manager.GamePaused());
    EXPECT_TRUE(Shows("RESUME"));
    const float played = manager.RunningTime();
    driver.RunSeconds(12);
    EXPECT_FLOAT_EQ(manager.RunningTime(), played);
    EXPECT_EQ(TheWorld::Now().GetTotalMinutes(), Minute(1, 9, 10));

    // Escape again takes the pause panel away and the shift goes on.
    driver.PressKey(Key::Escape);
    driver.RunSeconds(1);
    EXPECT_FALSE(manager.GamePaused());
    EXPECT_FALSE(options->Visible());
    EXPECT_GT(manager.RunningTime(), played + 0.5f);

    // Once the shift is over and its result taken, Escape opens the options again.
    Tap(At("Hud/Pause"));
    ASSERT_TRUE(Until("text:END SHIFT", 2));
    Tap("text:END SHIFT");
    ASSERT_TRUE(UntilDone());
    Tap("text:Done");
    driver.RunSeconds(1.5);
    driver.PressKey(Key::Escape);
    driver.RunSeconds(1);
    EXPECT_TRUE(options->Visible());
}

TEST_F(ShiftAtWork, GoOutIsOutOfReachWhileTheShiftOpensAndPlays) {
    Arrive(Minute(1, 9, 10), true);
    OpenTimeClock();
    Tap("text:Clock in");
    // Every few frames until the shift is up, and on the running shift, a tap where GO OUT is.
    int tries = 0;
    while (!Shows("Your shift starts!") && tries < 120) {
        driver.Tap(GoOut);
        ++tries;
    }
    ASSERT_TRUE(Shows("Your shift starts!"));
    Tap(At("ReadyPanel/Card/Start"));
    driver.RunSeconds(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(driver.Tap(GoOut));
        driver.RunSeconds(0.3);
    }
    Tap(At("Hud/Pause"));
    ASSERT_TRUE(Until("text:END SHIFT", 2));
    Tap("text:END SHIFT");
    ASSERT_TRUE(UntilDone());
    Tap("text:Done");
    driver.RunSeconds(2);
    // No trip was waiting behind the shift; GO OUT works again now.
    EXPECT_FALSE(Window().Showing);
    Tap(GoOut);
    EXPECT_TRUE(driver.RunUntilSeconds([&] { return Window().Showing; }, 3));
}

struct OpenUpCase {
    const char* name;
    int minute;
    bool offered;
};

class HelpOpenUp : public ShiftAtWork, public ::testing::WithParamInterface<OpenUpCase> {};

// There are shifts from Monday to Friday only.
TEST_P(HelpOpenUp, IsOfferedBeforeAShiftOnAWorkdayOnly) {
    Arrive(GetParam().minute, false);
    OpenTimeClock();
    EXPECT_EQ(Shows("Help open up"), GetParam().offered);
    EXPECT_TRUE(Shows("Wait for a while"));
}

INSTANTIATE_TEST_SUITE_P(Days, HelpOpenUp,
                         ::testing::Values(OpenUpCase{"MondayMorning", Minute(1, 8, 0), true},
                                           OpenUpCase{"FridayAfternoon", Minute(5, 16, 10), true},
                                           OpenUpCase{"SaturdayMorning", Minute(6, 8, 0), false},
                                           OpenUpCase{"SundayAfternoon", Minute(0, 14, 0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace weekwise::scenes::testing
