// The game as the program sets it up, played through taps: a Sunday afternoon in the bedroom,
// Dana's calls, and the Monday shift on the calendar.
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentStore.h"
#include "game/content/ScheduledEvent.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/PlaceScene.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/hud/CalendarController.h"
#include "game/ui/hud/CalendarItems.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/ui/phone/PhoneWindow.h"
#include "game/ui/phone/TextMessageScript.h"
#include "game/world/TheWorld.h"

#include <gtest/gtest.h>

namespace weekwise::phone::testing {
namespace {

namespace eui = engine::ui;
using world::TheWorld;

class Afternoon : public ::testing::Test {
protected:
    Afternoon() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        installed = scenes::InstallGame(*context);
        driver.Ui().SetDrawEveryFrame(false);
    }
    // The first shown action button of the window or the phone with this caption.
    std::string Slot(const std::vector<ui::ActionButton*>& slots, const std::string& caption) {
        for (auto* b : slots)
            if (b->Visible() && b->Title->gameObject().ActiveSelf() && b->Title->Text() == caption)
                return b->gameObject().Path();
        for (auto* b : slots)
            if (b->Visible() && b->Done->gameObject().ActiveSelf() && caption == "DONE")
                return b->gameObject().Path();
        return {};
    }
    // Taps the caption once it shows (within `seconds`); false when it never does.
    bool TapWhenShown(const std::vector<ui::ActionButton*>& slots, const std::string& caption,
                      double seconds = 5) {
        std::string path;
        driver.RunUntil([&] { return !(path = Slot(slots, caption)).empty(); },
                        static_cast<int>(seconds * 60));
        if (path.empty())
            return false;
        driver.RunSeconds(0.3); // the rest of the slots' reveal
        return driver.Tap(path);
    }
    ui::DialogWindow& Window() { return *ui::StateActions::Window(); }
    ui::PhoneWindow& Phone() { return *dynamic_cast<ui::PhoneWindow*>(ui::StateActions::Phone()); }
    // An hour on the laptop, through the bedroom's choice and the window.
    void WatchVideos() {
        ASSERT_TRUE(driver.Tap("Place/Choice_Laptop/ChoiceButton_Laptop")) << driver.LastError();
        ASSERT_TRUE(TapWhenShown(Window().Buttons, "WATCH VIDEOS"));
        bool was = false;
        for (int i = 0; i < 240; ++i) {
            driver.RunFrames(1);
            bool now = ui::PhoneCallButton::_last()->ringing;
            if (now != was)
                std::printf("frame %d ringing %d at %s\n", i, now, TheWorld::Now().ToString().c_str());
            was = now;
        }
        ASSERT_TRUE(TapWhenShown(Window().Buttons, "DONE", 10));
        driver.RunSeconds(1);
    }
    bool Rings() {
        return driver.RunUntil([] { return ui::PhoneCallButton::_last()->ringing; }, 60 * 5);
    }

    ScopedGameContext context;
    eui::TestDriver driver;
    bool installed = false;
};

TEST_F(Afternoon, DanaCallsTwiceAndTheAcceptedShiftIsOnTheCalendar) {
    ASSERT_TRUE(installed);
    scenes::StartNewWeek(world::Locations::Bedroom);
    ASSERT_TRUE(scenes::LoadPlaceScene(context->Engine(), "Bedroom"));
    ASSERT_TRUE(driver.RunUntil([&] {
        auto* w = driver.FindWidget("Place/Choice_Laptop/ChoiceButton_Laptop");
        return w && w->Visible();
    }, 60 * 5));

    // After an hour the welcome call rings; it is answered and talked through.
    WatchVideos();
    ASSERT_TRUE(Rings()) << "Dana's welcome call rings after 1:15 PM; now "
                         << TheWorld::Now().ToString() << ", calls "
                         << events::StandardEvents::instance()->Calls().size() << " init "
                         << TheWorld::isInitialized() << " active "
                         << events::StandardEvents::instance()->IsActiveAndEnabled() << " button "
                         << (ui::PhoneCallButton::_last() != nullptr) << " messages "
                         << events::StandardEvents::instance()->GetMessages().size();
    ASSERT_TRUE(driver.Tap("UI/BottomButtons/CellPhoneCall/CallButton")) << driver.LastError();
    ASSERT_TRUE(TapWhenShown(Phone().DataScreen->Buttons, "CAN'T WAIT!"));
    driver.RunSeconds(2);
    ASSERT_EQ(Phone().DataScreen->Bubbles().size(), 3u);
    EXPECT_TRUE(Phone().DataScreen->Bubbles()[1]->yours);
    for (auto* b : Phone().DataScreen->Buttons)
        if (b->Visible())
            ASSERT_TRUE(driver.Tap(b->gameObject().Path()));
    driver.RunSeconds(1);
    EXPECT_FALSE(Phone().Showing());

    // At 3 PM the Monday shift is offered by a call.
    WatchVideos();
    ASSERT_TRUE(Rings()) << "the offer's call rings at 3:00 PM";
    ASSERT_TRUE(driver.Tap("UI/BottomButtons/CellPhoneCall/CallButton"));
    ASSERT_TRUE(TapWhenShown(Phone().DataScreen->Buttons, "I'LL BE THERE"));
    const auto shift = content::Store().Get<content::ScheduledEvent>("Schedule/Shifts/Mon");
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(TheWorld::calendarItems().count(shift->CalendarName), 1u);
    ASSERT_TRUE(TapWhenShown(Phone().DataScreen->Buttons, "DONE"));
    driver.RunSeconds(1);

    // The calendar shows it on Monday in the coming-day colour of its group.
    auto* tab = ui::TopBarUIController::instance()->calendarPanel;
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(driver.Tap(tab->mainButton->gameObject().Path()));
    driver.RunFrames(2);
    auto* monday = engine::Engine::Current()
                       .FindComponent<ui::CalendarController>(true)
                       ->Column(world::DayEnum::Mon);
    ASSERT_TRUE(monday->item1.filled);
    EXPECT_EQ(monday->item1.ActivityLabel->Text(), shift->CalendarName);
    EXPECT_EQ(monday->item1.TimeLabel->Text(), "9AM-1PM");
    EXPECT_EQ(monday->item1.Image->GetColor(),
              ui::Constants::NextDayColorActivityColor_Professionalism);
    if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
        driver.Ui().Draw();
        EXPECT_TRUE(driver.Screenshot(std::filesystem::path(dir) / "calendar_after_call.png"));
    }
}

} // namespace
} // namespace weekwise::phone::testing
