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
    // A choice of the bedroom and one of its actions, through taps, up to the result's Done.
    void Perform(const std::string& choice, const std::string& caption) {
        ASSERT_TRUE(driver.Tap("Place/Choice_" + choice + "/ChoiceButton_" + choice))
            << driver.LastError();
        ASSERT_TRUE(TapWhenShown(Window().Buttons, caption));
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

TEST_F(Afternoon, DanasOfferIsAnsweredAndTheAcceptedShiftIsOnTheCalendar) {
    ASSERT_TRUE(installed);
    scenes::StartNewWeek(world::Locations::Bedroom);
    ASSERT_TRUE(scenes::LoadPlaceScene(context->Engine(), "Bedroom"));
    ASSERT_TRUE(driver.RunUntil([&] {
        auto* w = driver.FindWidget("Place/Choice_Bed/ChoiceButton_Bed");
        return w && w->Visible();
    }, 60 * 5));

    // Dana's welcome rings during the nap, and the nap's ninety minutes leave it missed.
    Perform("Bed", "TAKE A NAP");
    EXPECT_EQ(events::StandardEvents::instance()->GetMessages().size(), 1u);
    // After the career book the first shift is offered by a call.
    Perform("Bookshelf", "READ THE CAREER BOOK");
    ASSERT_TRUE(Rings()) << "the offer's call rings; now " << TheWorld::Now().ToString();
    ASSERT_TRUE(driver.Tap("UI/BottomButtons/CellPhoneCall/CallButton")) << driver.LastError();
    ASSERT_TRUE(TapWhenShown(Phone().DataScreen->Buttons, "I'LL BE THERE"));
    const auto shift = content::Store().Get<content::ScheduledEvent>("Schedule/Shifts/Mon");
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(TheWorld::calendarItems().count(shift->CalendarName), 1u);
    ASSERT_TRUE(TapWhenShown(Phone().DataScreen->Buttons, "WILL DO!"));
    driver.RunSeconds(2);
    // The caller's line, the player's and the caller's answer, in that order.
    const auto& bubbles = Phone().DataScreen->Bubbles();
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_FALSE(bubbles[0]->yours);
    EXPECT_TRUE(bubbles[1]->yours);
    EXPECT_FALSE(bubbles[2]->yours);
    EXPECT_FALSE(Phone().Showing()) << "the last answer puts the phone down";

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
