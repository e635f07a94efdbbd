// The play loop through taps at fixed steps: a place's choices open their dialogs in the dialog
// window, action buttons perform their actions, and the result waits for Done.
#include "PlaceTestSupport.h"

#include "engine/core/Log.h"
#include "engine/device/WebView.h"
#include "engine/ui/Sprite.h"
#include "game/minigame/GameManager.h"
#include "game/save/GameSaveSystem.h"
#include "game/ui/dialogs/StatChanges.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ThePlayer.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace weekwise::scenes::testing {
namespace {

using world::StatType;
using world::TheWorld;
using world::ThePlayer;

class DialogFlow : public PlaceTest {
protected:
    void SetUp() override { Enter(); }
};

TEST_F(DialogFlow, AChoiceOpensItsDialogWithTheActiveButtonsInCapitals) {
    EXPECT_FALSE(Dialog().Showing);
    OpenChoice("Bed");
    EXPECT_EQ(TitleText(), "Bed");
    EXPECT_EQ(Text(Dialog().SubTitle), "Soft and warm");
    EXPECT_EQ(Text(Slot(0).Title), "SLEEP");
    EXPECT_EQ(Text(Slot(0).Cost), "8:00");
    EXPECT_EQ(Text(Slot(2).Title), "MORE");
    EXPECT_EQ(Text(Slot(3).Title), "CANCEL");
    EXPECT_EQ(Dialog().Title->GetColor(), ui::GameColors::CONFIRM_GREEN);
    EXPECT_TRUE(world::NonrelativistcTime::IsPaused());
    // The blocker takes touches outside the window: another choice cannot be pressed.
    EXPECT_FALSE(driver.Tap(ChoicePath("Desk")));
    EXPECT_EQ(TitleText(), "Bed");
    // Cancel closes the window and lets the clock run again.
    ASSERT_TRUE(driver.Tap(SlotPath(3))) << driver.LastError();
    EXPECT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
    EXPECT_FALSE(Dialog().Showing);
    EXPECT_FALSE(world::NonrelativistcTime::IsPaused());
}

TEST_F(DialogFlow, TheOpeningChoicesIconFillsItsDialogAndNoOther) {
    OpenChoice("Bed");
    auto* emblem = driver.FindWidget(std::string(Window) + "/Panel/Emblem");
    auto* icon = driver.FindComponent<engine::ui::Sprite>(std::string(Window) + "/Panel/Emblem/Face/Icon");
    ASSERT_NE(emblem, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(emblem->Alpha(), 1.0f);
    EXPECT_EQ(icon->Picture(), "Icon_Clock");
    // A dialog opened from the bed's dialog is no choice's own.
    ASSERT_TRUE(driver.Tap(SlotPath(2)));
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Stretches"; }, 60));
    driver.RunFrames(1);
    EXPECT_EQ(emblem->Alpha(), 0.0f);
}

TEST_F(DialogFlow, ExecuteCountsClockWalletAndMetersUpFrameByFrameAndWaitsForDone) {
    SetNow(0, 10);
    TheWorld::SetMoney(world::Wallet(20));
    ThePlayer::SetStat(StatType::Health, 980);
    ThePlayer::SetStat(StatType::Comfort, 500);
    OpenChoice("Bed");
    ASSERT_TRUE(driver.Tap(SlotPath(2))); // More: the stretches
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Stretches"; }, 60));
    ASSERT_TRUE(UntilSlotReady(0));
    ASSERT_TRUE(driver.Tap(SlotPath(0))) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Stretching"; }, 5));
    EXPECT_EQ(Text(Dialog().SubTitle), "Reach for the ceiling");
    EXPECT_TRUE(Dialog().busyAction);
    // The animation: 0.5 s of frames; clock, cash and statistics strictly between the ends.
    ASSERT_TRUE(driver.RunUntil([&] { return TheWorld::Now().GetTimeOfDay() > 600; }, 120));
    driver.RunFrames(14);
    const int minute = TheWorld::Now().GetTimeOfDay();
    EXPECT_GT(minute, 600);
    EXPECT_LT(minute, 660);
    EXPECT_GT(TheWorld::Money()->Cash(), 15.0f);
    EXPECT_LT(TheWorld::Money()->Cash(), 20.0f);
    EXPECT_LT(ThePlayer::GetStat(StatType::Comfort), 500);
    EXPECT_GT(ThePlayer::GetStat(StatType::Comfort), 480);
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TheWorld::Now().GetTimeOfDay(), 660);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 15.0f);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Health), 1000); // clamped, the label counts on
    EXPECT_EQ(ThePlayer::GetStat(StatType::Comfort), 480);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Appearance), 10);
    auto* display = Dialog().statChanges;
    EXPECT_EQ(Text(display->TimeValue), "1:00");
    EXPECT_EQ(Text(display->MoneyValue), "-$5");
    EXPECT_EQ(Text(display->StatValues[0]), "+30");
    EXPECT_EQ(Text(display->StatValues[1]), "-20");
    EXPECT_EQ(Text(display->StatValues[2]), "+10");
    EXPECT_EQ(TitleText(), "Limber");
    EXPECT_EQ(Text(Dialog().SubTitle), "You feel 1:00 younger");
    EXPECT_TRUE(TheWorld::GetState<bool>("Stretched"));
    EXPECT_EQ(TheWorld::GetState<std::int32_t>("Stretches"), 1);
    EXPECT_FALSE(TheWorld::HasState("has[Stretches:+]"));
    // The result stays until Done; Done frees the window, which goes back to the dialog the
    // stretches were opened from.
    driver.RunSeconds(3);
    EXPECT_TRUE(Dialog().busyAction);
    EXPECT_TRUE(Dialog().Showing);
    ASSERT_TRUE(driver.Tap(SlotPath(0))) << driver.LastError();
    EXPECT_FALSE(Dialog().busyAction);
    EXPECT_TRUE(driver.RunUntil([&] { return TitleText() == "Bed"; }, 60));
}

// Every change of a result has its bar and its label, six of them as well as three; the money
// label reads a loss in red, and nothing at all for an action that costs nothing.
TEST_F(DialogFlow, AResultShowsEveryChangeAndItsMoneyAsALossOrNothing) {
    struct Case {
        const char* action;
        std::vector<const char*> values;
        const char* money;
    };
    const Case cases[] = {
        {"Actions/Bedroom/Stretch", {"+30", "-20", "+10"}, "-$5"},
        {"Actions/Bedroom/Workout", {"+40", "-30", "-10", "+20", "+5", "-5"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        for (auto type : {StatType::Health, StatType::Comfort, StatType::Appearance,
                          StatType::Social, StatType::Employability, StatType::Punctuality})
            ThePlayer::SetStat(type, 500);
        ui::StateActions::ShowAction(content::Store().Get<content::ActionData>(c.action));
        ASSERT_TRUE(UntilDone());
        driver.RunSeconds(0.6);
        auto* display = Dialog().statChanges;
        ASSERT_GE(display->StatValues.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(Text(display->StatValues[i]), c.values[i]) << i;
            EXPECT_EQ(display->StatValues[i]->Alpha(), 1.0f) << i;
            EXPECT_TRUE(display->ShowBars[i].root->gameObject().ActiveInHierarchy()) << i;
        }
        for (std::size_t i = c.values.size(); i < display->ShowBars.size(); ++i)
            EXPECT_FALSE(display->ShowBars[i].root->gameObject().ActiveSelf()) << i;
        EXPECT_EQ(ThePlayer::GetStat(StatType::Punctuality),
                  std::string(c.action).ends_with("Workout") ? 495 : 500);
        EXPECT_EQ(Text(display->MoneyValue), c.money);
        if (*c.money)
            EXPECT_EQ(display->MoneyValue->GetColor(), ui::GameColors::CANCEL_RED);
        // No two shown rows overlap.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            for (std::size_t j = i + 1; j < c.values.size(); ++j) {
                const auto a = display->ShowBars[i].root->WorldRect();
                const auto b = display->ShowBars[j].root->WorldRect();
                EXPECT_FALSE(a.Overlaps(b)) << i << " and " << j;
            }
        ASSERT_TRUE(driver.Tap(SlotPath(0)));
        ASSERT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
    }
}

// From the tap on Execute in a dialog of four shown slots to the Done button enabled:
//   the tap: press, release (2 frames); on the release, in-progress title, and the four
//                           slots go at once (a button in sight takes taps)  0
//   the slots shown in order, 0.1 s after each (all empty now)               4 x 6 = 24
//   the animation: progress reaches 1 on the 30th frame of 1/60 s             30
//   the show routine of the result: the Done slot shows at once               0
TEST_F(DialogFlow, FromTapToDoneTakesTheFramesTheTimingsGive) {
    OpenChoice("Desk");
    ASSERT_TRUE(UntilSlotReady(3));
    const auto start = context->Engine().time().FrameCount();
    ASSERT_TRUE(driver.Tap(SlotPath(2))) << driver.LastError(); // Tidy
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(context->Engine().time().FrameCount() - start, 2 + 24 + 30);
    // A bad result is red.
    EXPECT_EQ(Dialog().Title->GetColor(), ui::GameColors::CANCEL_RED);
    EXPECT_EQ(Dialog().Seperator->GetColor(), ui::GameColors::CANCEL_RED);
}

TEST_F(DialogFlow, ACooldownButtonIsGreyAndDisabledUntilItsTimeHasPassed) {
    SetNow(0, 14);
    OpenChoice("Desk");
    ASSERT_TRUE(driver.Tap(SlotPath(0))); // Coffee
    ASSERT_TRUE(UntilDone());
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    driver.RunSeconds(1);
    // 15 minutes after it was made: still on its cooldown of 60.
    OpenChoice("Desk");
    EXPECT_EQ(Text(Slot(0).Title), "STILL HOT");
    EXPECT_FALSE(Slot(0).Enabled());
    EXPECT_EQ(Slot(0).gameObject().GetComponent<engine::ui::Sprite>()->GetColor(),
              ui::GameColors::ForUse(ui::GameColors::Uses::CooldownGrey));
    driver.Tap(SlotPath(0));
    driver.RunFrames(5);
    EXPECT_FALSE(Dialog().busyAction);
    ASSERT_TRUE(driver.Tap(SlotPath(3))); // cancel
    driver.RunSeconds(1);
    SetNow(0, 15);
    OpenChoice("Desk");
    EXPECT_EQ(Text(Slot(0).Title), "COFFEE");
    EXPECT_TRUE(Slot(0).Enabled());
}

TEST_F(DialogFlow, AnUnaffordableButtonIsRedAndDoesNothing) {
    OpenChoice("Desk");
    EXPECT_EQ(Text(Slot(1).Title), "SPLURGE");
    EXPECT_EQ(Text(Slot(1).MoneyCost), "$500");
    EXPECT_FALSE(Slot(1).Enabled());
    EXPECT_EQ(Slot(1).gameObject().GetComponent<engine::ui::Sprite>()->GetColor(),
              ui::GameColors::CANCEL_RED);
    driver.Tap(SlotPath(1));
    driver.RunSeconds(1);
    EXPECT_FALSE(Dialog().busyAction);
    EXPECT_EQ(TitleText(), "Desk");
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 100.0f);
}

TEST_F(DialogFlow, AStackedDialogReturnsToItsParentAndThenTheWindowCloses) {
    OpenChoice("Bed");
    ASSERT_TRUE(driver.Tap(SlotPath(2))); // More
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Stretches"; }, 60));
    ASSERT_TRUE(UntilSlotReady(1));
    ASSERT_TRUE(driver.Tap(SlotPath(1))); // its Back (a cancel)
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Bed"; }, 60));
    EXPECT_TRUE(Dialog().Showing);
    ASSERT_TRUE(UntilSlotReady(3));
    ASSERT_TRUE(driver.Tap(SlotPath(3)));
    EXPECT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
    EXPECT_FALSE(Dialog().Showing);
}

// Back goes one level up without stacking the level it leaves, and Cancel closes the window
// from any level: no path through the dialogs comes back round for ever.
TEST_F(DialogFlow, BackReturnsOneLevelAndCancelClosesFromAnyLevel) {
    struct Step {
        int slot;
        const char* title; // shown after the tap; empty: the window has closed
    };
    const std::vector<std::vector<Step>> paths = {
        {{1, "Work and study"}, {1, "Go out"}, {3, ""}},
        {{2, "Around town"}, {0, "More places"}, {1, "Around town"}, {1, "Go out"}, {3, ""}},
        {{2, "Around town"}, {0, "More places"}, {1, "Around town"}, {2, ""}},
    };
    for (std::size_t p = 0; p < paths.size(); ++p) {
        SCOPED_TRACE("path " + std::to_string(p));
        ASSERT_TRUE(driver.Tap("UI/BottomButtons/Travel")) << driver.LastError();
        ASSERT_TRUE(driver.RunUntil([&] { return WindowUp() && TitleText() == "Go out"; }, 120));
        for (const auto& step : paths[p]) {
            SCOPED_TRACE(step.title);
            ASSERT_TRUE(UntilSlotReady(step.slot));
            ASSERT_TRUE(driver.Tap(SlotPath(step.slot))) << driver.LastError();
            if (*step.title) {
                ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == step.title; }, 60));
                continue;
            }
            ASSERT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
            driver.RunSeconds(2);
            EXPECT_FALSE(Dialog().Showing) << "came back as " << TitleText();
            EXPECT_EQ(Dialog().Base()->Alpha(), 0.0f);
        }
        driver.RunSeconds(1.5); // the travel button springs back
    }
}

// A web link opens in the platform's web view, as the platform's own links do; here the view
// hands the page to the browser, whose launcher records it.
TEST_F(DialogFlow, AWebLinkOpensItsPageInThePlatformsWebView) {
    std::vector<std::string> opened;
    auto previous = engine::device::SetBrowserLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    context->Engine().resources().Instantiate("UI/ZentrioOverlay");
    driver.RunFrames(2);
    auto* container = context->Engine().Find("ZentrioContainer");
    ASSERT_NE(container, nullptr);
    auto* web = container->GetComponent<overlay::WebViewController>();
    ASSERT_NE(web, nullptr);
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Bedroom/MorePlaces"));
    ASSERT_TRUE(UntilSlotReady(0));
    EXPECT_EQ(Text(Slot(0).More), "Visit Website");
    ASSERT_TRUE(driver.Tap(SlotPath(0))) << driver.LastError();
    driver.RunFrames(2);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/town%20hall"});
    EXPECT_FALSE(web->closedWebview);
    EXPECT_EQ(web->startURL, "https://example.org/town%20hall");
    EXPECT_TRUE(Slot(0).Visible()); // the link stays to be opened again
    engine::device::SetBrowserLauncher(std::move(previous));
}

// The row of slots is centred on the buttons it holds (four, two, the Done alone), and a slot
// that stays up never moves while the row changes under it.
TEST_F(DialogFlow, TheButtonRowIsCentredOnItsButtonsAndNoShownButtonJumps) {
    const auto x = [&](int i) { return driver.FindWidget(SlotPath(i))->WorldCenter().x; };
    const int slots = static_cast<int>(Dialog().Buttons.size());
    std::vector<float> last(slots);
    std::vector<bool> wasUp(slots, false);
    std::vector<content::ButtonPtr> held(slots);
    // Frame by frame until the condition holds, noting every shown button that moved (a slot
    // may show another dialog's button from one frame to the next).
    const auto watchUntil = [&](const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames; ++f) {
            driver.RunFrames(1);
            for (int i = 0; i < slots; ++i) {
                const bool up = Slot(i).Visible();
                if (up && wasUp[i] && Slot(i).Data() == held[i])
                    EXPECT_NEAR(x(i), last[i], 0.01f) << "slot " << i << " under " << TitleText();
                wasUp[i] = up;
                last[i] = x(i);
                held[i] = Slot(i).Data();
            }
            if (done())
                return true;
        }
        return false;
    };
    const auto shown = [&](int n) {
        return [&, n] {
            for (int i = 0; i < slots; ++i)
                if (Slot(i).Visible() != (i < n) || (i < n && !Slot(i).Current()))
                    return false;
            return true;
        };
    };
    OpenChoice("Bed");
    watchUntil(shown(4), 60);
    EXPECT_NEAR(x(0), -x(3), 0.5f);
    EXPECT_LT(x(0), -400);
    ASSERT_TRUE(driver.Tap(SlotPath(2))); // More: two buttons
    ASSERT_TRUE(watchUntil([&] { return TitleText() == "Stretches" && shown(2)(); }, 120));
    EXPECT_NEAR(x(0), -x(1), 0.5f);
    EXPECT_LT(x(0), -100);
    ASSERT_TRUE(watchUntil([&] { return Slot(0).Enabled(); }, 60));
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    ASSERT_TRUE(watchUntil(
        [&] {
            return shown(1)() && Slot(0).Data()->Type ==
                                     content::ActionButtonData::ButtonType::Done;
        },
        600));
    EXPECT_NEAR(x(0), 0, 0.5f);
}

// Whatever button is in sight takes its tap: from one dialog to the next no slot shows a button
// that is not the current one, and the first of the new dialog acts on the frame it shows.
TEST_F(DialogFlow, EveryButtonInSightTakesItsTap) {
    const auto everyShownIsCurrent = [&] {
        for (auto* slot : Dialog().Buttons)
            if (slot->Visible() && !slot->Current())
                return false;
        return true;
    };
    ASSERT_TRUE(driver.Tap("UI/BottomButtons/Travel")) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Go out"; }, 120));
    ASSERT_TRUE(UntilSlotReady(3));
    const auto start = context->Engine().time().FrameCount();
    ASSERT_TRUE(driver.Tap(SlotPath(2))); // Around town
    int frames = 0;
    while (!(Slot(0).Visible() && Slot(0).Current() && TitleText() == "Around town") && frames < 120) {
        EXPECT_TRUE(everyShownIsCurrent()) << "frame " << frames << " under " << TitleText();
        driver.RunFrames(1);
        ++frames;
    }
    EXPECT_LE(context->Engine().time().FrameCount() - start, 3); // press, release, the route
    ASSERT_TRUE(driver.Tap(SlotPath(0))) << driver.LastError(); // More places, as soon as seen
    EXPECT_TRUE(driver.RunUntil([&] { return TitleText() == "More places"; }, 5));
    // A quick tap while the slots are still coming up: the next dialog's buttons come up in
    // their own places, none of them dead.
    ASSERT_TRUE(UntilSlotReady(1));
    ASSERT_TRUE(driver.Tap(SlotPath(1))); // Back, before the row is whole
    for (int f = 0; f < 60; ++f) {
        EXPECT_TRUE(everyShownIsCurrent()) << "frame " << f << " under " << TitleText();
        driver.RunFrames(1);
    }
    EXPECT_EQ(TitleText(), "Around town");
    const auto x = [&](int i) { return driver.FindWidget(SlotPath(i))->WorldCenter().x; };
    EXPECT_NEAR(x(0), -x(2), 0.5f);
}

// While a dialog stays open its buttons keep their slots: a refresh that leaves one out keeps
// the others where the player last saw them.
TEST_F(DialogFlow, ARefreshKeepsTheOpenDialogsButtonsInTheirPlaces) {
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Bedroom/Stall"));
    ASSERT_TRUE(UntilSlotReady(2));
    const auto x = [&](int i) { return driver.FindWidget(SlotPath(i))->WorldCenter().x; };
    const auto pear = Slot(1).Data();
    const auto leave = Slot(2).Data();
    const float pearAt = x(1), leaveAt = x(2);
    TheWorld::SetState("SoldApple", true);
    ui::StateActions::ResetChoiceData();
    ASSERT_TRUE(driver.RunUntil([&] { return Slot(2).Visible() && Slot(2).Current(); }, 120));
    driver.RunSeconds(0.5);
    EXPECT_FALSE(Slot(0).Visible());
    EXPECT_EQ(Slot(1).Data(), pear);
    EXPECT_EQ(Slot(2).Data(), leave);
    EXPECT_NEAR(x(1), pearAt, 0.01f);
    EXPECT_NEAR(x(2), leaveAt, 0.01f);
    // A dialog opened afresh is laid out on its own buttons again.
    ASSERT_TRUE(driver.Tap(SlotPath(2))); // Leave
    ASSERT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Bedroom/Stall"));
    ASSERT_TRUE(UntilSlotReady(1));
    EXPECT_EQ(Slot(0).Data(), pear);
    EXPECT_NEAR(x(0), -x(1), 0.5f);
}

TEST_F(DialogFlow, TheQueuePerformsTwoActionsInOrderEachAfterDone) {
    auto tidy = content::Store().Get<content::ActionData>("Actions/Bedroom/Tidy");
    auto coffee = content::Store().Get<content::ActionData>("Actions/Bedroom/Coffee");
    ui::StateActions::ShowAction(tidy);
    ui::StateActions::ShowAction(coffee);
    ui::StateActions::ShowAction(coffee); // queued once
    EXPECT_EQ(Dialog().actionQueue.size(), 1u);
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TitleText(), "Neat");
    EXPECT_FALSE(TheWorld::HasState("HadCoffee"));
    driver.RunSeconds(2); // the second waits for Done
    EXPECT_EQ(TitleText(), "Neat");
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    ASSERT_TRUE(driver.RunUntil([&] { return TitleText() == "Brewing"; }, 60));
    ASSERT_TRUE(UntilDone());
    EXPECT_EQ(TitleText(), "Awake");
    EXPECT_TRUE(TheWorld::GetState<bool>("HadCoffee"));
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    EXPECT_TRUE(driver.RunUntil([&] { return Dialog().Base()->Alpha() == 0; }, 60));
}

TEST_F(DialogFlow, ASleepSavesTheDayOnWhichThePlayerWakes) {
    SetNow(0, 23);
    TheWorld::SetState("AlarmClock.IsSet", true);
    OpenChoice("Bed");
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    ASSERT_TRUE(UntilDone());
    driver.RunSeconds(0.5); // the show routine ends, then the save
    EXPECT_EQ(TheWorld::Now().Day(), world::DayEnum::Mon);
    EXPECT_EQ(TitleText(), "Good morning");
    EXPECT_TRUE(TheWorld::GetState<bool>("Slept"));
    EXPECT_FALSE(TheWorld::HasState("AlarmClock.IsSet"));
    EXPECT_TRUE(std::filesystem::exists(save::GameSaveSystem::SavePath("Mon.save")));
    EXPECT_TRUE(std::filesystem::exists(save::GameSaveSystem::CheckPointPath("Mon.save")));
    EXPECT_TRUE(save::GameSaveSystem::GetDataDump("Mon.save").has_value());
    // The icon shows for three seconds, then fades.
    EXPECT_NE(driver.Find("AutoSaveIcon"), nullptr);
    driver.RunSeconds(3.3);
    EXPECT_EQ(driver.Find("AutoSaveIcon"), nullptr);
}

TEST_F(DialogFlow, ASleepOfTheMinimumIsTooShortButStillSaves) {
    SetNow(1, 14);
    OpenChoice("Bed");
    ASSERT_TRUE(driver.Tap(SlotPath(1))); // Nap, 180 minutes
    ASSERT_TRUE(UntilDone());
    driver.RunSeconds(0.5);
    EXPECT_EQ(TitleText(), "Didn't get a very long rest");
    EXPECT_EQ(Text(Dialog().SubTitle), "Should have slept for longer!");
    EXPECT_FALSE(TheWorld::HasState("Slept"));
    EXPECT_TRUE(std::filesystem::exists(save::GameSaveSystem::SavePath("Mon.save")));
}

TEST_F(DialogFlow, AChoiceButtonAppearsWithinASecondOfItsPredicateAndGoesAgain) {
    const auto curtains = ChoicePath("Curtains");
    EXPECT_EQ(driver.Find(curtains), nullptr);
    TheWorld::SetState("CurtainsOpen", true);
    ASSERT_TRUE(driver.RunUntil([&] { return driver.Find(curtains) != nullptr; }, 61));
    driver.RunSeconds(2.1); // bounced in
    EXPECT_TRUE(driver.Tap(curtains)) << driver.LastError();
    ASSERT_TRUE(driver.RunUntil([&] { return WindowUp(); }, 120));
    ASSERT_TRUE(UntilSlotReady(1));
    ASSERT_TRUE(driver.Tap(SlotPath(1)));
    driver.RunSeconds(1);
    TheWorld::RemoveState("CurtainsOpen");
    // Popped within a second (and a quarter for the pop itself): no longer active.
    EXPECT_TRUE(driver.RunUntil(
        [&] { auto* o = driver.Find(curtains); return !o || !o->ActiveInHierarchy(); }, 61 + 16));
}

TEST_F(DialogFlow, ContentThatIsNeitherATemplateNorAPictureWarnsOnceAndTheDialogWorks) {
    engine::LogCapture log;
    OpenChoice("Desk");
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning &&
            line.text.find("Content/NotAThing") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(Dialog().SpecialInstance(), nullptr);
    EXPECT_EQ(Text(Slot(0).Title), "COFFEE");
    ASSERT_TRUE(driver.Tap(SlotPath(0)));
    EXPECT_TRUE(UntilDone());
}

} // namespace
} // namespace weekwise::scenes::testing

namespace weekwise::scenes::testing {
namespace {

TEST_F(DialogFlow, AWorkActionHandsTheScreenToTheShiftAndPaysItsEarnings) {
    SetNow(1, 9);
    ui::StateActions::ShowAction(content::Store().Get<content::ActionData>("Actions/Kitchen/Shift"));
    ASSERT_TRUE(driver.RunUntil([] { return minigame::GameManager::instance() != nullptr; }, 240));
    auto* manager = minigame::GameManager::instance();
    EXPECT_TRUE(manager->gameIsPlaying);
    EXPECT_FALSE(driver.Find("Place")->ActiveSelf()); // the place is put away meanwhile
    driver.RunSeconds(1);
    // Played to the whistle with no tips, and the player leaves the end panel.
    manager->OnClick_ReadyPanel();
    ASSERT_TRUE(driver.RunUntil([&] { return manager->Ended(); }, 60 * 130));
    manager->OnClick_EndPanel();
    ASSERT_TRUE(UntilDone());
    EXPECT_TRUE(driver.Find("Place")->ActiveSelf());
    EXPECT_EQ(Dialog()._bonusMoney, 20);
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 120.0f);
    EXPECT_EQ(Text(Dialog().statChanges->MoneyValue), "+$20");
    EXPECT_EQ(TitleText(), "Shift done");
}

} // namespace
} // namespace weekwise::scenes::testing
