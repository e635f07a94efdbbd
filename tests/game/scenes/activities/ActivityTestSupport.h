/*
 * Opens a place's choice and steps through the activity its dialog shows. The constructor installs
 * the clock, events and activities before it initializes the world. A test then calls Enter, Open,
 * and TapButton or Tap as the activity needs, and finishes with Done, which leaves the window
 * closed so another choice can be opened. Dialog, Slot and the title helpers all read the one
 * window that StateActions holds, so it must exist before they are used.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/AlarmClock.h"
#include "game/activities/LaptopResearch.h"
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

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace weekwise::scenes::testing {

// A shipped place with the shipped content, where a test opens a choice whose dialog shows an
// activity and taps its way through it.
class ActivityTest : public ::testing::Test {
protected:
    // The prefix for widgets inside an activity; a test appends the rest of the path and can pass
    // it to Tap or LabelText.
    static constexpr const char* Content = "UI/DialogWindow/Panel/ContentSpace/";

    ActivityTest() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false);
        world::NonrelativistcTime::Install();
        events::RandomEvents::Install();
        activities::AlarmClock::Install();
        activities::LaptopResearch::Install();
        events::StandardEvents::Install();
        world::TheWorld::initialize();
    }

    void Enter(const char* place) {
        // On failure this returns from Enter alone and the test body continues, so later failures
        // may only follow from this one.
        ASSERT_TRUE(LoadPlaceScene(context->Engine(), place));
        driver.RunSeconds(2.6);
    }
    ui::DialogWindow& Dialog() { return *ui::StateActions::Window(); }
    ui::ActionButton& Slot(int i) { return *Dialog().Buttons.at(i); }
    std::string SlotPath(int i) { return "UI/DialogWindow/Panel/Buttons/Slot" + std::to_string(i); }
    // Taps the place's choice and waits until the dialog and its content are up.
    void Open(const std::string& choice) {
        ASSERT_TRUE(driver.Tap("Place/Choice_" + choice + "/ChoiceButton_" + choice))
            << driver.LastError();
        // Waits in two stages, first for the window at full opacity and then for a filled first
        // slot, because the slots can come later than the window.
        ASSERT_TRUE(driver.RunUntil(
            [&] { return Dialog().Showing && Dialog().Base()->Alpha() >= 1; }, 120));
        ASSERT_TRUE(driver.RunUntil([&] { return Slot(0).Visible() && Slot(0).Current(); }, 300));
        driver.RunSeconds(1.2); // the caption has come in
    }
    // Taps the dialog's button slot that shows this caption.
    bool TapButton(const std::string& caption) { return Tap("text:" + caption); }
    std::string Title() { return Dialog().Title->Text(); }
    std::string SubTitle() { return Dialog().SubTitle->Text(); }
    // Presses Done on a result and waits until the window has gone.
    void Done() {
        ASSERT_TRUE(UntilDone());
        Tap(SlotPath(0));
        // Waits for the fade-out as well as the flag, so the old window is no longer visible when
        // the next step begins.
        ASSERT_TRUE(driver.RunUntil(
            [&] { return !Dialog().Showing && Dialog().Base()->Alpha() <= 0; }, 300));
        driver.RunSeconds(0.5);
    }
    bool Tap(const std::string& path) {
        const bool hit = driver.Tap(path);
        // Records a miss with the driver's reason but lets the test go on; the caller can still
        // act on the returned value.
        EXPECT_TRUE(hit) << driver.LastError();
        return hit;
    }
    bool UntilDone(int frames = 900) {
        return driver.RunUntil(
            [&] {
                // The checks run left to right, so Data is known to be set before its type is
                // read. The type tells a result's button from the activity's own buttons in the
                // same slot.
                return Slot(0).Visible() && Slot(0).Enabled() && Slot(0).Data() &&
                       Slot(0).Data()->Type == content::ActionButtonData::ButtonType::Done;
            },
            frames);
    }
    std::string LabelText(const std::string& path) {
        auto* w = driver.FindWidget(path);
        auto* label = w ? w->gameObject().GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->Text() : "<none>";
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("WEEKWISE_SHOT_DIR");
        // The constructor turned off drawing on every frame, so the picture has to be drawn here
        // before it is saved.
        driver.Ui().Draw();
        EXPECT_TRUE(
            driver.Screenshot((dir ? std::filesystem::path(dir) : context.DataFolder()) / name));
    }

    // Declared ahead of the driver, whose construction needs this context's engine.
    ScopedGameContext context;
    engine::ui::TestDriver driver;
};

} // namespace weekwise::scenes::testing
