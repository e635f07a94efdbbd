// Badge pop-ups after a milestone, and the platform's pages opened through the web view.
#include "OverlayFixture.h"
#include "game/ui/overlay/PictureShower.h"
#include "engine/core/Log.h"
#include "engine/ui/Texture.h"
#include "game/platform/BadgeController.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"
#include "game/sound/SoundThing.h"
#include "game/ui/overlay/WebViewController.h"

namespace weekwise::overlay::testing {
namespace {

using platform::WebComms;

// Fixture for tests that start from a signed-in player with the overlay's menu closed again.
class BadgeAndLinks : public OverlayTest {
protected:
    // Leaves a known state behind: signed in, no badge answer outstanding, menu shut. The account
    // is the one the base fixture adds to its server.
    void SignIn() {
        Boot();
        OpenSignIn();
        FillAndSend("ada@example.org", "right horse");
        // Waits for the menu and for the end of the login exchange together, because the panel
        // alone does not show that the state has stopped changing.
        ASSERT_TRUE(Pump([&] { return M().mainMenuPanel->showing && !WebComms::State().loggingIn; }));
        // The first badge event (the registration's) is answered before the milestone.
        ASSERT_TRUE(Pump([] { return !platform::EventManagerBase::WaitForBadgeData(); }));
        // Signing in opens the menu by itself. It is closed here so that a test can tell a panel
        // it opened from one left over.
        driver->TapAt({800, -200}); // the dark layer beside the menu
        ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && !M().mainMenuPanel->showing; }));
    }
};

// Follows a badge from the milestone to the pop-up, through CONTINUE, and on to the menu, where it
// stays as the latest one seen.
TEST_F(BadgeAndLinks, AMilestoneShowsItsBadgeWithItsPictureAndContinueConfirmsIt) {
    SignIn();
    platform::ZentrioManager::Instance()->SendBronzeBadge();
    ASSERT_TRUE(Pump([&] { return M().badgePopup->showing && Settled(M().badgePopup); }));
    EXPECT_EQ(TextOf("ZentrioContainer/BadgePopup/Body/Title"), "Cash Crafter");
    EXPECT_FALSE(M().badgePopup->Offline());
    ASSERT_NE(M().badgePopup->Shown(), nullptr);
    ASSERT_NE(M().badgePopup->Shown()->image, nullptr);
    // The picture arrives as SVG text, so its bytes can be searched for the opening tag before
    // anything is decoded.
    EXPECT_NE(M().badgePopup->Shown()->image->bytes.find("<svg"), std::string::npos);
    // Decoding goes on over several frames. Reading the pixel sooner could sample the screen
    // without the medal.
    ASSERT_TRUE(Pump([&] { return !ShowerOf(*M().badgePopup->image).Pending(); }));
    // The picture is drawn: the medal's rim colour is at the picture's edge.
    driver->Ui().Draw();
    const auto rim = driver->PixelAt({0, 112 - 60});
    // Red must exceed blue by more than 0.15 of full strength, a test of hue that does not depend
    // on the exact shade at the edge.
    EXPECT_GT(rim.r, rim.b + 0.15f) << "bronze, not the glow behind it";
    // Showing a badge does not take it off the queue; only CONTINUE does, as the same check after
    // the tap confirms.
    EXPECT_TRUE(platform::BadgeController::CheckForQueuedBadges());
    Tap("text:CONTINUE");
    ASSERT_TRUE(Pump([&] { return Settled(M().badgePopup) && !M().badgePopup->showing; }));
    EXPECT_FALSE(platform::BadgeController::CheckForQueuedBadges());
    EXPECT_FALSE(M().signInPromptPopup->showing); // signed in: no prompt

    // The menu shows the badge just seen, and it leads to the badges page.
    if (!M().mainMenuPanel->showing)
        Tap("ZentrioContainer/ZentrioButton/Face");
    // Panel and picture finish separately, so both are awaited before the picture's source is
    // compared.
    ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && !ShowerOf(*M().menuBadgePicture).Pending(); }));
    ASSERT_TRUE(M().menuBadge->gameObject().ActiveInHierarchy());
    EXPECT_EQ(ShowerOf(*M().menuBadgePicture).Shown(), platform::BadgeController::LastViewedBadge()->image->source);
    Tap("ZentrioContainer/MainMenuPanel/Body/LatestBadge");
    ASSERT_FALSE(Opened().empty());
    EXPECT_NE(Opened().back().find("game=orvanegames."), std::string::npos);
}

// Without services the same milestone still gives a badge, built from the manager's own title, and
// CONTINUE then asks the player to sign in.
TEST_F(BadgeAndLinks, OfflineTheBronzeBadgeShowsAndLeadsToTheSignInPrompt) {
    Boot(false);
    driver->RunSeconds(1);
    platform::ZentrioManager::Instance()->SendBronzeBadge();
    ASSERT_TRUE(Pump([&] { return M().badgePopup->showing && Settled(M().badgePopup); }));
    EXPECT_TRUE(M().badgePopup->Offline());
    EXPECT_EQ(TextOf("ZentrioContainer/BadgePopup/Body/Title"), M().bronzeBadgeTitle);
    ASSERT_NE(M().badgePopup->Shown()->image, nullptr);
    Tap("text:CONTINUE");
    ASSERT_TRUE(Pump([&] { return M().signInPromptPopup->showing && Settled(M().signInPromptPopup); }));
    Tap("ZentrioContainer/SignInPrompt/Body/SignIn/Face");
    ASSERT_TRUE(Pump([&] { return M().signInPanel->showing && Settled(M().signInPanel); }));
}

// Goes through the web panel's states in turn: first opening, the dead Back button, opening again,
// closing, the other pages, refused links, and a browser that does not start.
TEST_F(BadgeAndLinks, PagesOpenInTheBrowserBehindThePanelAndOtherLinksAreRefused) {
    SignIn();
    Tap("ZentrioContainer/ZentrioButton/Face");
    ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && M().mainMenuPanel->showing; }));
    // Remembered because the panel mutes the music while it is up. Closing must bring back this
    // value, whichever it was, not simply unmute.
    const bool mutedBefore = sound::SoundThing::MutedMusic();
    Tap("text:PROFILE");
    auto* web = M().webViewController;
    ASSERT_TRUE(Pump([&] { return web->panel->showing && Settled(web->panel); }));
    // Taken from the live session, since the expected profile addresses contain it.
    const std::string token = WebComms::State().accessToken;
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], server->BaseUrl() + "/site/profile/" + token + "?browser=plugin");
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Header/Title"), "ZENTRIO PROFILE");
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Opened"), "The page opened in your browser.");
    // Only host and port are shown to the player, so the token in the path does not appear on the
    // panel.
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Address"), "127.0.0.1:" + std::to_string(server->Port()));
    EXPECT_TRUE(sound::SoundThing::MutedMusic());
    EXPECT_FALSE(web->BackActive());
    // Back is inactive, so this tap must change nothing: the count of opened pages stays at one.
    Tap("ZentrioContainer/WebView/Body/Card/Header/Back");
    EXPECT_EQ(Opened().size(), 1u);
    // Sends the page to the browser a second time, which raises the count from one to two.
    Tap("text:OPEN AGAIN");
    EXPECT_EQ(Opened().size(), 2u);
    Tap("text:CLOSE");
    ASSERT_TRUE(Pump([&] { return Settled(web->panel) && !web->panel->showing; }));
    EXPECT_EQ(sound::SoundThing::MutedMusic(), mutedBefore);
    EXPECT_EQ(Opened().size(), 2u); // no neutral page is sent to the browser

    // Each of the menu's other pages, titled as the platform names them.
    const std::pair<const char*, std::string> pages[] = {
        {"text:BADGES", "/site/profile/" + token + "?browser=plugin&game=orvanegames.weekwise"},
        {"text:MORE GAMES", "/site/games"}};
    // The menu stays up behind the web panel, so the next button can be tapped as soon as the
    // panel has closed.
    for (const auto& [button, path] : pages) {
        Tap(button);
        ASSERT_TRUE(Pump([&] { return Settled(web->panel) && web->panel->showing; }));
        EXPECT_EQ(Opened().back(), server->BaseUrl() + path);
        Tap("ZentrioContainer/WebView/Body/Card/Header/Close");
        ASSERT_TRUE(Pump([&] { return Settled(web->panel) && !web->panel->showing; }));
    }

    // A link that is not http or https never reaches the browser, and says why in the log.
    engine::LogCapture log;
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.org/x",
                            "https://", "http://exa mple.org", "https://example.org/\n-x"}) {
        SCOPED_TRACE(bad);
        const auto before = Opened().size();
        web->OpenURL(bad, "BAD");
        EXPECT_EQ(Opened().size(), before + (std::string(bad).find(' ') != std::string::npos ? 1 : 0));
    }
    EXPECT_TRUE(log.Contains("Refused to open a link that is not an http or https address"));
    // Blanks are sent as %20, as every address the panel opens.
    EXPECT_EQ(Opened().back(), "http://exa%20mple.org");

    // No browser to be had: the panel says so instead of claiming the page opened, and says
    // it opened once the browser comes.
    bool browser = false;
    // The launcher reads `browser` by reference, so changing the variable later changes its
    // answer. The call returns the launcher it replaces, the fixture's recorder, and while this
    // one is in place Opened() does not grow.
    auto recorder = engine::device::SetBrowserLauncher([&](const std::string&) { return browser; });
    web->OpenURL(server->BaseUrl() + "/site/games", "ZENTRIO GAMES");
    // The text is right as soon as OpenURL returns; it does not wait for the panel to finish
    // opening.
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Opened"), "No browser could be opened for this page.");
    ASSERT_TRUE(Pump([&] { return Settled(web->panel) && web->panel->showing; }));
    browser = true;
    Tap("text:OPEN AGAIN");
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Opened"), "The page opened in your browser.");
    // Puts the recorder back before `browser` goes out of scope, as the launcher above refers to
    // that local variable.
    engine::device::SetBrowserLauncher(std::move(recorder));
}

// Both links of the form open the web panel over it. Closing the panel must bring the player back
// to the same sign-in form, from which the second link is then tapped.
TEST_F(BadgeAndLinks, CreatingAnAccountOpensTheSignUpPageAndTheFormStaysOpen) {
    Boot();
    OpenSignIn();
    Tap("text:Create account");
    auto* web = M().webViewController;
    ASSERT_TRUE(Pump([&] { return web->panel->showing && Settled(web->panel); }));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], server->BaseUrl() + "/site/signup/");
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Header/Title"), "CREATE ACCOUNT");
    Tap("text:CLOSE");
    // Only rest is awaited here; the check that follows is about the form beneath, not about the
    // web panel.
    ASSERT_TRUE(Pump([&] { return Settled(web->panel); }));
    EXPECT_TRUE(M().signInPanel->showing);
    Tap("text:Forgot password?");
    ASSERT_TRUE(Pump([&] { return web->panel->showing && Settled(web->panel); }));
    EXPECT_EQ(Opened().back(), server->BaseUrl() + "/site/changepassword");
    EXPECT_EQ(TextOf("ZentrioContainer/WebView/Body/Card/Header/Title"), "FORGOT PASSWORD");
}

} // namespace
} // namespace weekwise::overlay::testing
