// The top bar in a place scene, with the dialog window of the same scene.
#include "../PlaceTestSupport.h"

#include "game/ui/hud/StatPanel.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/ui/hud/TopBarUIController.h"

namespace weekwise::scenes::testing {
namespace {

class TopBarInPlace : public PlaceTest {
protected:
    std::string CalendarTile() const {
        return ui::TopBarUIController::instance()->gameObject().Path() +
               "/Content/Calendar/Button";
    }
};

TEST_F(TopBarInPlace, OpensInTheRoomClosesOnBareGroundAndIsCoveredWhileADialogShows) {
    Enter();
    auto* bar = ui::TopBarUIController::instance();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(driver.Tap(CalendarTile())) << driver.LastError();
    EXPECT_TRUE(bar->calendarPanel->IsShown());
    driver.TapAt({-600, 300}); // bare wall: the catcher closes the panel
    EXPECT_FALSE(bar->calendarPanel->IsShown());
    ASSERT_TRUE(driver.Tap(CalendarTile()));
    // Opening a choice closes the panels; the dialog's blocker then covers the bar.
    OpenChoice("Bed");
    EXPECT_FALSE(bar->calendarPanel->IsShown());
    EXPECT_FALSE(driver.Tap(CalendarTile()));
    EXPECT_FALSE(bar->calendarPanel->IsShown());
}

} // namespace
} // namespace weekwise::scenes::testing
