// Every window of the overlay as a player sees it, in English and in Spanish: each text is
// laid out at a phone-readable size and fits its box. With WEEKWISE_SHOTS=DIR set, each window
// is kept there as a screenshot.
#include "OverlayFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/platform/BadgeController.h"
#include "game/platform/OZTLocalization.h"
#include "game/platform/WebComms.h"
#include "game/scenes/GameSetup.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/OZTLocalizedText.h"
#include "game/ui/overlay/PictureShower.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/world/Locations.h"

#include <cstdlib>

namespace weekwise::overlay::testing {
namespace {

using platform::Language;

// Fixture that opens windows one after another and measures the text in them. A test picks a
// language, brings up a window and calls Look, which waits for it to come to rest first.
class OverlayLook : public OverlayTest {
protected:
    // Runs before SetUp, which creates the server from these options. Clearing the list there
    // would be too late, and the ad windows need content to have something to show.
    OverlayLook() { serverOptions.placesWithoutContent.clear(); }

    // Switches the game's language and keeps a short code beside it for failure traces and
    // screenshot names.
    void SetLanguage(Language language) {
        platform::OZTLocalizationManager::Instance()->SetGameLanguage(language);
        language_ = language == Language::SPANISH ? "es" : "en";
    }
    // Three waits in order: time for the window's movement, then the picture decoder's queue, then
    // two frames in which the decoded pictures and new texts can take their place.
    void Settle() {
        driver->RunSeconds(0.35);
        Pump([&] { return PictureWorker::Ensure().Decoder().Pending() == 0; });
        driver->RunFrames(2);
    }
    // Every text shown under `root` reads at 28 or more and fits its box; the window is kept
    // as a screenshot when asked for.
    void Look(const std::string& name, const std::string& rootPath) {
        SCOPED_TRACE(name + " (" + language_ + ")");
        Settle();
        // Finds the top object first, the part before the slash: "ZentrioContainer/SignInPanel"
        // gives "ZentrioContainer". A scene without the overlay then fails separately from an
        // overlay without the window.
        auto* root = context->Engine().Find(rootPath.substr(0, rootPath.find('/')));
        ASSERT_NE(root, nullptr) << rootPath;
        auto* window = driver->FindComponent<engine::ui::Widget>(rootPath);
        ASSERT_NE(window, nullptr) << rootPath;
        // A window that was not opened still has its labels, so without this check the test could
        // measure texts the player does not see.
        ASSERT_TRUE(window->gameObject().ActiveInHierarchy()) << rootPath;
        int texts = 0;
        for (auto* label : window->gameObject().GetComponentsInChildren<engine::ui::Label>()) {
            // Empty labels have nothing to read and are left out of the count as well.
            if (label->Text().empty())
                continue;
            ++texts;
            const auto& layout = label->Lines();
            EXPECT_GE(layout.fontSize, 28.0f) << label->gameObject().Name() << ": " << label->Text();
            // One unit of slack in each direction absorbs rounding in the layout: a box 300 wide
            // accepts text up to 301.
            EXPECT_LE(layout.textSize.x, label->Size().x + 1) << label->gameObject().Name() << ": " << label->Text();
            EXPECT_LE(layout.textSize.y, label->Size().y + 1) << label->gameObject().Name() << ": " << label->Text();
            // A word broken across lines can still fit its box, so the size checks alone would let
            // it pass.
            EXPECT_FALSE(layout.splitWord) << label->gameObject().Name() << ": " << label->Text();
            // A missing translation shows this text in place of the label's own, and it could be
            // short enough to pass the checks above.
            EXPECT_EQ(label->Text().find("Localized text not found"), std::string::npos)
                << label->gameObject().Name();
        }
        // Guards against passing on nothing, should the window have no filled labels at all.
        EXPECT_GT(texts, 0);
        if (const char* dir = std::getenv("WEEKWISE_SHOTS")) {
            // Frames are not painted by themselves under this fixture, so the window is drawn once
            // here. The file name joins window and language, as in "overlay-menu-es.png".
            driver->Ui().Draw();
            driver->Ui().GetRenderer()->SaveScreenshot(std::filesystem::path(dir) /
                                                       ("overlay-" + name + "-" + language_ + ".png"));
        }
    }
    // The web view is closed by its own button, and only if it is open, since CloseOverlay is not
    // relied on for it. The wait at the end keeps a closing window out of the next one's picture.
    void CloseAll() {
        M().CloseOverlay();
        if (!M().webViewController->closedWebview)
            M().webViewController->CloseWebButton_OnClick();
        Settle();
    }
    std::string language_ = "en";
};

TEST_F(OverlayLook, EveryWindowReadsInBothLanguages) {
    Boot();
    // The full-screen ad's content comes from the server, so the tour cannot begin until the
    // manager reports it ready.
    ASSERT_TRUE(Pump([&] { return DynamicAdManager::Instance()->FullScreenAdIsActive(); }));
    // Both languages run in one session without a restart, so each window has to be closed again
    // before the next is opened, or the second round would find it already up.
    for (Language language : {Language::ENGLISH, Language::SPANISH}) {
        SetLanguage(language);
        DynamicAdManager::Instance()->ShowFullScreenAd("FullScreenAd_A");
        Look("fullscreen-ad", "ZentrioContainer/FullScreenAd_A");
        CloseAll();
        M().messageBanner->ShowMessage("Hello", "SignIn?", false, true);
        Look("banner", "ZentrioContainer/MessageBanner");
        M().MainButton_OnTap();
        Look("sign-in", "ZentrioContainer/SignInPanel");
        // Shown directly instead of by sending the form, which keeps the waiting panel up for as
        // long as the check needs. It is hidden again before the error takes its turn.
        M().signInLoadingPanel->Show();
        Look("sign-in-waiting", "ZentrioContainer/SignInLoading");
        M().signInLoadingPanel->Hide();
        // A message with a code in it, as a failed request would give, to see that a longer text
        // still fits.
        M().signInErrorPanel->Show("Couldn't get Profile. (Error code: 503)");
        Look("sign-in-error", "ZentrioContainer/SignInError");
        CloseAll();
        M().mainOverlayLoadingPanel->Show();
        Look("waiting-pill", "ZentrioContainer/MainOverlayLoading");
        M().mainOverlayLoadingPanel->Hide();
        M().ShowSignInPrompt();
        Look("sign-in-prompt", "ZentrioContainer/SignInPrompt");
        CloseAll();
        M().ShowLockedWarningPrompt();
        Look("locked-warning", "ZentrioContainer/GameLockedWarning");
        CloseAll();
        M().ShowLocationPermissionWindow();
        Look("location-permission", "ZentrioContainer/LocationPermission");
        CloseAll();
        M().ShowLocationServicesOffWindow();
        Look("location-off", "ZentrioContainer/LocationServicesOff");
        CloseAll();
        M().ShowOfflineBronzeBadge();
        Look("badge", "ZentrioContainer/BadgePopup");
        CloseAll();
        // One ad is viewed in two ways: enlarged in the pop-up first, then as the opened tray
        // itself.
        auto& tray = *driver->FindComponent<ZentrioLayerAd>("ZentrioContainer/MainMenuAd_A");
        DynamicAdManager::Instance()->ShowAdWindow(tray);
        Look("zoom", "ZentrioContainer/AdPopup");
        CloseAll();
        tray.OpenAd();
        Look("tray", "ZentrioContainer/MainMenuAd_A");
        // The tray's tab is drawn in its own colour, not faded.
        EXPECT_FLOAT_EQ(driver->FindComponent<engine::ui::Sprite>("ZentrioContainer/MainMenuAd_A/Tab")->GetColor().a, 1);
        // The address goes to the fixture's recorder, so no real browser starts. CloseAll then
        // takes the branch that closes the web view.
        M().webViewController->OpenURL(server->BaseUrl() + "/site/games", "ZENTRIO GAMES");
        Look("web-panel", "ZentrioContainer/WebView");
        CloseAll();
    }
}

// Signed in: the welcome banner, the menu and the certificate windows.
TEST_F(OverlayLook, TheSignedInWindowsReadInBothLanguages) {
    // Here one place is left without content, so that the full-screen ad does not come up over the
    // sign-in. SetUp has already started a server with the old options, so it has to be replaced
    // for the change to count.
    serverOptions.placesWithoutContent = {"FullScreenAd_A"};
    server = std::make_unique<standin::Server>(serverOptions);
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    // The new server knows no accounts, so the one used below is added again. All this comes
    // before Boot, which copies the server's address into the game's configuration.
    server->AddAccount("ada@example.org", "right horse", "ada", "lovelace", "94110", "zid-ada");
    Boot();
    OpenSignIn();
    FillAndSend("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([&] { return platform::WebComms::LoggedIn() && M().mainMenuPanel->showing; }));
    // A badge seen, so the menu shows it.
    platform::BadgeController::AddNewBadge("Cash Crafter", "A shift worked.", "Artesano del dinero",
                                           "Un turno trabajado.", "pictures/badges/cashCrafter.svg");
    // The badge may take some frames to reach the queue, and only a queued one can be confirmed as
    // seen in the next step.
    ASSERT_TRUE(Pump([&] { return platform::BadgeController::CheckForQueuedBadges(); }));
    platform::BadgeController::ConfirmedViewedBadge(platform::BadgeController::GetLatestBadge());
    // Clears whatever the sign-in and the badge have brought up, so the banner is measured by
    // itself.
    M().CloseOverlay();
    Settle();
    for (Language language : {Language::ENGLISH, Language::SPANISH}) {
        SetLanguage(language);
        // With the last argument false the second text is shown as given, which suits a player's
        // name. The tour above passes true there, with a key to be translated.
        M().messageBanner->ShowMessage("Welcome", "Ada Lovelace", false, false);
        Look("banner-signed-in", "ZentrioContainer/MessageBanner");
        // The main button is tapped only when the menu is down, because it may already be up from
        // the sign-in.
        if (!M().mainMenuPanel->showing)
            M().MainButton_OnTap();
        Look("menu", "ZentrioContainer/MainMenuPanel");
        M().ShowEmailCertificateChickenbox();
        Look("certificate-question", "ZentrioContainer/EmailCertificate");
        // Success and failure share one window, so it is looked at twice with its text replaced in
        // between.
        M().EmailSentSuccessfully();
        Look("certificate-sent", "ZentrioContainer/EmailNotification");
        M().EmailFailed();
        Look("certificate-failed", "ZentrioContainer/EmailNotification");
        M().HideWindows();
        Settle();
    }
}

// A keyed label takes the size and place given for the language shown, a new key at once, and
// a suppressed one keeps the plain text put there.
TEST_F(OverlayLook, LabelsTakeTheSizeAndPlaceOfTheLanguageShown) {
    // Runs without services, as the texts come with the game.
    Boot(false);
    auto& main = *driver->FindComponent<engine::ui::Label>("ZentrioContainer/MessageBanner/Body/Face/Main");
    // This label's window is not opened in the test, so its change of size and text below shows
    // that hidden labels follow the language too.
    auto& caption = *driver->FindComponent<engine::ui::Label>(
        "ZentrioContainer/EmailCertificate/Body/AllGames/Face/Caption");
    EXPECT_FLOAT_EQ(main.FontSize(), 36);
    EXPECT_FLOAT_EQ(caption.FontSize(), 40);

    // A label made only for this test, so that its sizes and places can be chosen freely and
    // differ in both languages.
    auto& label = engine::GameObject::Create("Probe", context->Engine().Find("ZentrioContainer"))
                      .AddComponent<engine::ui::Label>("");
    auto& text = Localize(label, "Ok");
    // Position and size each have their own switch and a pair of values, one per language. SetText
    // then applies them, in English x 10 and size 44.
    text.isChangedPosition = true;
    text.englishPosition = {10, 20};
    text.spanishPosition = {-30, 40};
    text.isSized = true;
    text.englishSize = 44;
    text.spanishSize = 30;
    text.SetText();
    EXPECT_EQ(label.Text(), "OK");
    EXPECT_FLOAT_EQ(label.Position().x, 10);

    auto& sub = *driver->FindComponent<OZTLocalizedText>("ZentrioContainer/MessageBanner/Body/Face/Sub");
    // The name is plain text, so the keyed label beneath the title is suppressed. Without that,
    // the language change below would put a translation over it.
    M().messageBanner->ShowMessage("Welcome", "Ada Lovelace", false, false);
    SetLanguage(Language::SPANISH);
    EXPECT_FLOAT_EQ(main.FontSize(), 32);
    EXPECT_EQ(main.Text(), "Bienvenido");
    EXPECT_FLOAT_EQ(caption.FontSize(), 32);
    EXPECT_EQ(caption.Text(), "TODOS MIS JUEGOS");
    EXPECT_EQ(label.Text(), "ACEPTAR");
    EXPECT_FLOAT_EQ(label.Position().x, -30);
    EXPECT_FLOAT_EQ(label.Position().y, 40);
    EXPECT_FLOAT_EQ(label.FontSize(), 30);
    EXPECT_TRUE(sub.suppress);
    EXPECT_EQ(sub.gameObject().GetComponent<engine::ui::Label>()->Text(), "Ada Lovelace");
    // A new key takes effect at once in the language now shown: "Close" gives "CERRAR" without
    // another call to SetText.
    text.SetKey("Close");
    EXPECT_EQ(label.Text(), "CERRAR");

    SetLanguage(Language::ENGLISH);
    EXPECT_FLOAT_EQ(main.FontSize(), 36);
    EXPECT_FLOAT_EQ(caption.FontSize(), 40);
    // The key set while Spanish was shown is kept, so going back to English gives "CLOSE" and not
    // the first key's "OK".
    EXPECT_EQ(label.Text(), "CLOSE");
    EXPECT_FLOAT_EQ(label.Position().y, 20);
    EXPECT_FLOAT_EQ(label.FontSize(), 44);
}

// The feedback screen's resources panel and its place.
TEST_F(OverlayLook, TheFeedbackScreensResourcesPanelReads) {
    Boot();
    // The week is started before the scene is loaded, so that the feedback screen has a game in
    // progress to work from.
    scenes::StartNewWeek(world::Locations::Bedroom);
    context->Engine().LoadSceneNow("Feedback");
    driver->RunSeconds(2);
    Tap("FeedbackScreenAds/Resources/Face");
    // This panel hangs under its own top object and not under the overlay's container, which is
    // why Look takes the top object's name from the path.
    Look("feedback-resources", "FeedbackScreenAds/ResourcesPanel");
}

} // namespace
} // namespace weekwise::overlay::testing
