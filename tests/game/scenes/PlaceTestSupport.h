/*
 * Puts a place built from fixture files on stage and works its dialog window through taps. The
 * constructor prepares audio, content and world; a test then calls Enter to build a place,
 * OpenChoice to bring up a dialog, and UntilDone to wait for a result. The waiting helpers run
 * frames until their condition holds or a frame limit passes, and return which it was. Dialog and
 * the helpers built on it read the window from StateActions without a null check, so that window
 * must exist first.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/PlaceScene.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace weekwise::scenes::testing {

inline std::filesystem::path PlaceFixture() {
    return weekwise::testing::SourceDir() / "tests/game/scenes/fixture";
}

// A fresh context with the place fixture loaded, the world started on Sunday 1 PM with $100,
// and the Bedroom's scene built and settled (its choice buttons have bounced in).
class PlaceTest : public ::testing::Test {
protected:
    static constexpr const char* Window = "UI/DialogWindow";

    PlaceTest() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false); // a test that saves no picture paints none
        content::LoadOptions options;
        options.pictures = PlaceFixture() / "pictures";
        auto report = content::Store().LoadFolder(PlaceFixture() / "content", options);
        // ADD_FAILURE does not stop anything, so every content fault is listed in one run.
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        world::NonrelativistcTime::Install();
        events::RandomEvents::Install();
        events::StandardEvents::Install();
        world::TheWorld::initialize();
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
    // failure recorded.
    void Enter(const char* place = "Bedroom") {
        ASSERT_TRUE(LoadPlaceScene(context->Engine(), place));
        driver.RunSeconds(2.6); // every push button has bounced in (at most 1.5 s + 0.5 s)
    }

    ui::DialogWindow& Dialog() { return *ui::StateActions::Window(); }
    // Showing alone is not enough: the window must also have reached full opacity.
    bool WindowUp() { return Dialog().Showing && Dialog().Base()->Alpha() >= 1; }
    // Uses at, so an index beyond the window's slots throws instead of reading past the end.
    ui::ActionButton& Slot(int i) { return *Dialog().Buttons.at(i); }
    std::string SlotPath(int i) { return std::string(Window) + "/Panel/Buttons/Slot" + std::to_string(i); }
    std::string ChoicePath(const std::string& name) {
        // "Bed" gives "Place/Choice_Bed/ChoiceButton_Bed".
        return "Place/Choice_" + name + "/ChoiceButton_" + name;
    }
    std::string Text(const engine::ui::Label* label) { return label ? label->Text() : "<none>"; }
    std::string TitleText() { return Text(Dialog().Title); }

    // Taps and waits until the slot shows and can be pressed.
    bool TapAndSettle(const std::string& path) {
        const bool hit = driver.Tap(path);
        EXPECT_TRUE(hit) << driver.LastError();
        return hit;
    }
    bool UntilSlotReady(int i, int frames = 300) {
        return driver.RunUntil(
            [&] { return Slot(i).Visible() && Slot(i).Current() && Slot(i).Enabled(); }, frames);
    }
    void OpenChoice(const std::string& name) {
        TapAndSettle(ChoicePath(name));
        ASSERT_TRUE(driver.RunUntil([&] { return WindowUp(); }, 120));
        // The window can be up before its buttons are, so the first slot is awaited separately.
        ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
        driver.RunSeconds(0.5); // every slot shown
    }
    bool UntilDone(int frames = 600) {
        return driver.RunUntil(
            [&] {
                // Slot 0 also holds ordinary choices, so the Done type is what marks a result.
                // Data is tested for null before its type is read.
                return Slot(0).Visible() && Slot(0).Enabled() && Slot(0).Data() &&
                       Slot(0).Data()->Type == content::ActionButtonData::ButtonType::Done;
            },
            frames);
    }
    static void SetNow(int day, int hour, int minute = 0) {
        // Day 0 is Sunday: SetNow(0, 13) gives 780 minutes, Sunday 1:00 PM.
        world::TheWorld::SetNow(world::ClockTime(day * 1440 + hour * 60 + minute));
    }

    // Must stay above the driver, which is constructed from this context's engine.
    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

} // namespace weekwise::scenes::testing
