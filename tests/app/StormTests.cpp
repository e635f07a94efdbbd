// Seeded storms of taps and drags on every screen there is: each must end without a crash or
// a sanitizer report, with the pointer free and the screen still answering a plain tap.
#include "TestStorm.h"
#include "engine/ui/Label.h"
#include "game/context/GameContext.h"
#include "game/scenes/Gallery.h"
#include "game/save/GameSaveSystem.h"
#include "game/scenes/GameSetup.h"
#include "game/minigame/GameManager.h"
#include "game/scenes/PlaceTestSupport.h"
#include "game/ui/dialogs/PhoneSeam.h"
#include "game/frontend/Options.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"

#include <gtest/gtest.h>

namespace weekwise::testing {
namespace {

namespace eui = engine::ui;

std::string Joined(const std::vector<std::string>& log) {
    std::string out;
    for (const auto& line : log)
        out += line + "\n";
    return out;
}

class GalleryStorm : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(GalleryStorm, EndsWithThePointerFreeAndTheButtonsStillCounting) {
    const std::uint64_t seed = GetParam();
    ScopedGameContext context(seed);
    sound::ConfigureAudio(true);
    scenes::RegisterGallery(context->Engine());
    context->Engine().LoadSceneNow(scenes::GalleryScene);
    eui::TestDriver driver(context->Engine());
    driver.RunFrames(1);
    const auto log = Storm(driver, seed, 150);
    driver.RunSeconds(1);
    EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
    // Back on the first page (the storm may have opened the screen kit's).
    EXPECT_TRUE(driver.Tap("text:Widgets")) << driver.LastError();
    auto* taps = driver.FindComponent<eui::Label>("Gallery/Cards/Buttons/Taps");
    ASSERT_NE(taps, nullptr);
    const std::string before = taps->Text();
    EXPECT_TRUE(driver.Tap("Gallery/Cards/Buttons/Done")) << driver.LastError();
    EXPECT_NE(taps->Text(), before) << Joined(log);
    EXPECT_NE(taps->Text().find("DONE tapped"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GalleryStorm, ::testing::Values(1u, 2u, 3u));

// The screen kit's page, with text typed into whichever field a tap left focused.
TEST_P(GalleryStorm, TheScreenKitPageWeathersAStormWithTypingAndItsDoorStillOpens) {
    const std::uint64_t seed = GetParam();
    ScopedGameContext context(seed);
    sound::ConfigureAudio(true);
    scenes::RegisterGallery(context->Engine());
    context->Engine().LoadSceneNow(scenes::GalleryScene);
    eui::TestDriver driver(context->Engine());
    driver.Ui().SetDrawEveryFrame(false); // the storm paints what it needs to
    driver.RunFrames(1);
    ASSERT_TRUE(driver.Tap("Gallery/TopBar/Tabs/Kit")) << driver.LastError();
    std::vector<std::string> log;
    for (int round = 0; round < 5; ++round) {
        const auto part = Storm(driver, seed * 10 + round, 30);
        log.insert(log.end(), part.begin(), part.end());
        driver.TypeText("storm \xC3\xA9");
        driver.PressKey(engine::input::Key::Tab);
        driver.PressKey(engine::input::Key::Enter);
    }
    driver.RunSeconds(1);
    EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
    // The storm may have gone back to the first page.
    ASSERT_TRUE(driver.Tap("Gallery/TopBar/Tabs/Kit")) << driver.LastError();
    ASSERT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Close")) << driver.LastError();
    driver.RunSeconds(1);
    ASSERT_TRUE(driver.Tap("Gallery/Kit/Animator/Controls/Open")) << driver.LastError();
    driver.RunSeconds(1);
    auto* status = driver.FindComponent<eui::Label>("Gallery/Kit/Animator/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Text(), "Door open") << Joined(log);
}

// The game as the program installs it, with one of its scenes loaded.
class GameStorm : public ::testing::TestWithParam<std::uint64_t> {
protected:
    void Open(const char* scene, bool newWeek = false) {
        sound::ConfigureAudio(true);
        ASSERT_TRUE(scenes::InstallGame(*context));
        scenes::RegisterWorkShiftScene(context->Engine());
        scenes::RegisterFrontendScenes(context->Engine());
        if (newWeek)
            scenes::StartNewWeek(world::Locations::Bedroom);
        context->Engine().LoadSceneNow(scene);
        driver.Ui().SetDrawEveryFrame(false); // the storm paints what it needs to
        driver.RunFrames(1);
    }
    // A storm, `settle` seconds for what it set off, then the pointer is free and something on
    // screen still takes a tap.
    void StormThenStillPlayable(int steps, double settle) {
        const auto log = Storm(driver, GetParam(), steps);
        driver.Ui().SetDrawEveryFrame(false);
        driver.RunSeconds(settle);
        EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
        EXPECT_TRUE(SomethingToTap()) << context->Engine().ActiveScene() << "\n" << Joined(log);
    }
    // Something on screen still takes a tap.
    bool SomethingToTap() {
        for (const auto& item : driver.Screen())
            if (item.hittable && item.enabled)
                return true;
        return false;
    }
    // Taps the first of these captions that is shown, until none is; false when one stays.
    bool TapThrough(const std::vector<std::string>& captions, int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            bool tapped = false;
            for (const auto& caption : captions)
                if (driver.FindTarget("text:" + caption)) {
                    driver.Tap("text:" + caption);
                    driver.RunSeconds(0.5);
                    tapped = true;
                    break;
                }
            if (!tapped)
                return true;
        }
        return false;
    }

    ScopedGameContext context{GetParam()};
    eui::TestDriver driver{context->Engine()};
};

TEST_P(GameStorm, AWorkShiftWeathersAStormAndPlaysOn) {
    Open(scenes::WorkShiftScene);
    const auto log = Storm(driver, GetParam(), 120);
    driver.Ui().SetDrawEveryFrame(false);
    driver.RunSeconds(0.5);
    EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
    // Out of any pause or panel, a shift is playing and its clock runs.
    EXPECT_TRUE(TapThrough({"RESUME", "START", "COLLECT"})) << Joined(log);
    auto* shift = minigame::GameManager::instance();
    ASSERT_NE(shift, nullptr) << Joined(log);
    EXPECT_TRUE(shift->gameIsPlaying) << Joined(log);
    EXPECT_FALSE(shift->GamePaused()) << Joined(log);
    const float before = shift->RunningTime();
    driver.RunSeconds(1);
    EXPECT_GT(shift->RunningTime(), before) << Joined(log);
}

// The shipped week from its first scene: choices, dialogs, calls, the phone, trips and places.
TEST_P(GameStorm, ANewWeekWeathersAStormWhereverItLeadsAndStillTakesTaps) {
    Open("Bedroom", true);
    driver.RunSeconds(2.6);
    StormThenStillPlayable(150, 3);
}

TEST_P(GameStorm, TheWeeksFeedbackWeathersAStorm) {
    Open("Feedback", true);
    driver.RunSeconds(1);
    StormThenStillPlayable(80, 4); // long enough for a scenario's loading, where it may have led
}

// The start screen with a saved day to continue: panels, the picker, the day buttons and loads.
TEST_P(GameStorm, TheStartScreenWithASavedDayWeathersAStorm) {
    Open("Start", true);
    ASSERT_TRUE(save::GameSaveSystem::SaveGame("Mon.save"));
    ASSERT_TRUE(driver.Tap("text:CONTINUE"));
    driver.RunSeconds(0.5);
    StormThenStillPlayable(120, 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameStorm, ::testing::Values(1u, 2u));

// A place with its choices, dialog window, top bar and phone (the place fixture's Bedroom).
class PlaceStorm : public scenes::testing::PlaceTest,
                   public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // What a player does to get back to the place: waits out what is running, then taps Done
    // or the dialog's way out, and puts the phone down with its button.
    bool BackToThePlace(const std::vector<std::string>& log) {
        for (int round = 0; round < 40; ++round) {
            driver.RunSeconds(0.5);
            auto* phone = ui::StateActions::Phone();
            if (phone && phone->Showing()) {
                if (!driver.Tap("UI/PhoneWindow/PutDown"))
                    ADD_FAILURE() << "the phone cannot be put down: " << driver.LastError();
                continue;
            }
            // The options screen covers everything: Escape takes its panels down, as a player
            // would.
            if (auto* options = frontend::Options::GetLast(); options && options->Visible()) {
                driver.PressKey(engine::input::Key::Escape);
                continue;
            }
            // What the player sees: the window's panel on screen, or an action running in it.
            if (Dialog().Base()->Alpha() <= 0 && !Dialog().busyAction)
                return true;
            for (int i = static_cast<int>(Dialog().Buttons.size()) - 1; i >= 0; --i) {
                auto& slot = Slot(i);
                const auto type = slot.Data() ? slot.Data()->Type
                                              : content::ActionButtonData::ButtonType::Execute;
                if (slot.Visible() && slot.Enabled() &&
                    (type == content::ActionButtonData::ButtonType::Done ||
                     type == content::ActionButtonData::ButtonType::Cancel)) {
                    driver.Tap(SlotPath(i));
                    break;
                }
            }
        }
        std::string shown;
        for (const auto& item : driver.Screen())
            if (item.path.rfind("UI/", 0) == 0 && (item.hittable || !item.text.empty()))
                shown += "  " + item.path + " \"" + item.text + "\"" +
                         (item.hittable ? " hittable" : "") + (item.enabled ? "" : " disabled") + "\n";
        ADD_FAILURE() << "the dialog window stays up (busy: " << Dialog().busyAction
                      << ")\n" << shown << "after\n" << Joined(log);
        return false;
    }
};

TEST_P(PlaceStorm, APlaceWeathersAStormAndItsChoicesStillOpenTheirDialogs) {
    Enter();
    const auto log = Storm(driver, GetParam(), 150);
    driver.Ui().SetDrawEveryFrame(false);
    EXPECT_TRUE(PointerIsFree(driver)) << Joined(log);
    ASSERT_TRUE(BackToThePlace(log));
    // The place answers a choice as before, and closing its dialog lets the clock run again.
    if (context->Engine().ActiveScene() != "Bedroom")
        Enter();
    driver.RunSeconds(2.6);
    OpenChoice("Bed");
    EXPECT_EQ(TitleText(), "Bed") << Joined(log);
    ASSERT_TRUE(BackToThePlace(log));
    EXPECT_FALSE(Dialog().Showing) << Joined(log);
    EXPECT_FALSE(world::NonrelativistcTime::IsPaused()) << Joined(log);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlaceStorm, ::testing::Values(1u, 2u, 3u));

} // namespace
} // namespace weekwise::testing
