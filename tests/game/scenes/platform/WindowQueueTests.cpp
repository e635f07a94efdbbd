// The platform's windows queue: one on screen at a time, the newest on top of what it covers,
// and only the top one takes a touch.
#include "OverlayFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Texture.h"
#include "game/ui/overlay/DynamicAd.h"

#include <cstdlib>

namespace weekwise::overlay::testing {
namespace {

// The highest depth of anything drawn in the window's tree.
int TopDepth(SimplePanel& window) {
    int top = window.gameObject().GetComponent<engine::ui::Widget>()->Depth();
    for (auto* w : window.gameObject().GetComponentsInChildren<engine::ui::Widget>(true))
        top = std::max(top, w->Depth());
    return top;
}

int BottomDepth(SimplePanel& window) {
    int bottom = window.gameObject().GetComponent<engine::ui::Widget>()->Depth();
    for (auto* w : window.gameObject().GetComponentsInChildren<engine::ui::Widget>(true))
        bottom = std::min(bottom, w->Depth());
    return bottom;
}

// With WEEKWISE_SHOTS=DIR set, the screen is kept as a picture to look at.
void Shot(engine::ui::TestDriver& driver, const std::string& name) {
    if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
        driver.Ui().Draw();
        driver.Ui().GetRenderer()->SaveScreenshot(std::filesystem::path(dir) / (name + ".png"));
    }
}

TEST_F(OverlayTest, ALocationWindowOverABadgeHidesItUntilTheWindowCloses) {
    Boot(false);
    M().ShowOfflineBronzeBadge();
    ASSERT_TRUE(Pump([&] { return Settled(M().badgePopup) && M().badgePopup->showing; }));
    M().ShowLocationPermissionWindow();
    ASSERT_TRUE(Pump([&] { return Settled(M().locationPermissionWindow) && Settled(M().badgePopup); }));

    // The badge waits out of sight, its picture too; the window is above all of it.
    EXPECT_TRUE(M().badgePopup->showing);
    EXPECT_TRUE(M().badgePopup->Covered());
    EXPECT_EQ(driver->FindTarget("ZentrioContainer/BadgePopup/Body/Picture"), nullptr);
    EXPECT_EQ(driver->FindTarget("ZentrioContainer/BadgePopup/Body/Continue/Face"), nullptr);
    EXPECT_GT(BottomDepth(*M().locationPermissionWindow), TopDepth(*M().badgePopup));
    EXPECT_EQ(SimplePanel::TopWindow(), M().locationPermissionWindow);
    Shot(*driver, "queue-location-over-badge");

    // Closing the window brings the badge back, and its button takes the touch again.
    Tap("text:NO THANKS");
    ASSERT_TRUE(Pump([&] { return Settled(M().badgePopup) && Settled(M().locationPermissionWindow); }));
    EXPECT_FALSE(M().locationPermissionWindow->showing);
    EXPECT_FALSE(M().badgePopup->Covered());
    EXPECT_TRUE(M().overlayFade->Dark());
    EXPECT_NE(driver->FindTarget("ZentrioContainer/BadgePopup/Body/Picture"), nullptr);
    Tap("ZentrioContainer/BadgePopup/Body/Continue/Face");
    EXPECT_FALSE(M().badgePopup->showing);
}

class FullScreenQueue : public OverlayTest {
protected:
    FullScreenQueue() { serverOptions.placesWithoutContent.clear(); }
    DynamicPopupAd& Popup() { return *driver->FindComponent<DynamicPopupAd>("ZentrioContainer/FullScreenAd_A"); }
};

// The sponsored pop-up is taller in the queue's depth than the sign-in panel: opened over it,
// the panel still comes on top and its e-mail field takes the typing.
TEST_F(FullScreenQueue, TheSignInPanelComesOverTheSponsoredPopup) {
    Boot();
    ASSERT_TRUE(Pump([&] { return Popup().Showing() && Settled(Popup().panel); }));
    // A prompt over it and gone again: the pop-up is back, on its dark layer.
    M().ShowSignInPrompt();
    EXPECT_TRUE(Popup().panel->Covered());
    M().HideSignInPrompt();
    EXPECT_TRUE(Popup().panel->OnScreen());
    EXPECT_TRUE(M().overlayFade->Dark());
    ASSERT_TRUE(Pump([&] { return M().zentrioButton->visible; }));
    driver->RunSeconds(0.4);
    Tap("ZentrioContainer/ZentrioButton/Face");
    ASSERT_TRUE(Pump([&] { return Settled(M().signInPanel) && Settled(Popup().panel); }));
    EXPECT_TRUE(M().signInPanel->showing);
    EXPECT_TRUE(Popup().panel->Covered());
    EXPECT_GT(BottomDepth(*M().signInPanel), TopDepth(*Popup().panel));
    ASSERT_TRUE(Tap("ZentrioContainer/SignInPanel/Body/Email"));
    driver->PressKey(engine::input::Key::SelectAll);
    driver->TypeText("ada@example.org");
    EXPECT_EQ(M().emailField->Text(), "ada@example.org");
    Shot(*driver, "queue-sign-in-over-sponsored-popup");

    // The waiting cover of a sign-in comes over the panel in its turn, and the menu follows it.
    driver->PressKey(engine::input::Key::Tab);
    driver->TypeText("right horse");
    driver->PressKey(engine::input::Key::Enter);
    EXPECT_EQ(SimplePanel::TopWindow(), M().signInLoadingPanel);
    ASSERT_TRUE(Pump([&] { return M().mainMenuPanel->showing && Settled(M().mainMenuPanel); }));
    EXPECT_EQ(SimplePanel::TopWindow(), M().mainMenuPanel);
    EXPECT_NE(driver->FindTarget("text:SIGN OUT"), nullptr);

    // Closing the overlay takes every queued window with it.
    Tap("ZentrioContainer/ZentrioButton/Face");
    ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && Settled(Popup().panel); }));
    EXPECT_FALSE(Popup().Showing());
    EXPECT_EQ(SimplePanel::TopWindow(), nullptr);
    EXPECT_FALSE(M().overlayFade->Dark());
}

} // namespace
} // namespace weekwise::overlay::testing
