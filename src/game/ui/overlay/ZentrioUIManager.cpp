/*
 * Turns button taps and platform events into changes of the overlay's panels, banner, button and
 * dark layers. Awake claims the single instance and registers the hooks through which sign-in,
 * e-mail and location results arrive. Start then chooses between waiting for an automatic sign-in
 * and running the timed start-up routine. Update follows scene changes and looks for badges to
 * show. A sign-in that ends away from the main scene is stored in outcomeAway_ and awayError_, and
 * presented when the player comes back.
 */
#include "game/ui/overlay/ZentrioUIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Credentials.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "game/context/GameContext.h"
#include "game/platform/BadgeController.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/GameIdentifiers.h"
#include "game/platform/LocationService.h"
#include "game/platform/OZTLocalization.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/OZTLocalizedText.h"
#include "game/ui/overlay/OverlayWindows.h"
#include "game/ui/overlay/OverlayServices.h"
#include "game/ui/overlay/PictureShower.h"
#include "game/ui/overlay/WebViewController.h"

namespace weekwise::overlay {

using platform::BadgeController;
using platform::CurrentZentrant;
using platform::EventManagerBase;
using platform::PlatformHooks;
using platform::SignInFlow;
using platform::WebComms;

// Null both without an engine and without a manager, so callers have to check.
ZentrioUIManager* ZentrioUIManager::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<ZentrioUIManager>() : nullptr;
}

std::string ZentrioUIManager::createAccountWebLink() const {
    return platform::CurrentOnlineConfig().profileSiteUrl + "/signup/";
}
std::string ZentrioUIManager::changePasswordWebLink() const {
    return platform::CurrentOnlineConfig().profileSiteUrl + "/changepassword";
}
std::string ZentrioUIManager::profileWebLink() const {
    return platform::CurrentOnlineConfig().profileSiteUrl + "/profile/";
}
std::string ZentrioUIManager::badgeQueryString() const {
    return std::string("?browser=plugin&game=orvanegames.") + platform::GameIdentifiers::gameID;
}

// False until Start has recorded the main scene, whatever scene is active.
bool ZentrioUIManager::OnMainScene() const {
    return !mainScene_.empty() && engine().ActiveScene() == mainScene_;
}

// Accepts a null panel. A window covered by another still counts as showing here.
bool ZentrioUIManager::Showing(const SimplePanel* panel) const {
    return panel && panel->showing;
}

void ZentrioUIManager::Awake() {
    // A second manager does not become the owner, and its Start, Update and OnDestroy return at
    // once, which leaves the hooks with the first.
    owner_ = ClaimInstance<ZentrioUIManager>(true);
    if (!owner_)
        return;
    auto& hooks = PlatformHooks::Current();
    // The hooks capture this object, so they must not outlive it; OnDestroy empties the same
    // seven.
    hooks.signInFailed = [this](const std::string& m) { UnsuccessfulLogin(m); };
    hooks.signedIn = [this](bool automatic) {
        automatic ? OnSuccessfulAutoLogin() : OnSuccessfulLogin();
    };
    hooks.emailSentSuccessfully = [this] { EmailSentSuccessfully(); };
    hooks.emailFailed = [this] { EmailFailed(); };
    hooks.showOfflineBronzeBadge = [this] { ShowOfflineBronzeBadge(); };
    hooks.showLocationPermissionWindow = [this] { ShowLocationPermissionWindow(); };
    hooks.showLocationServicesOffWindow = [this] { ShowLocationServicesOffWindow(); };
}

void ZentrioUIManager::OnDestroy() {
    // Without this check the end of a duplicate would cut the live manager off from its events.
    if (!owner_)
        return;
    auto& hooks = PlatformHooks::Current();
    hooks.signInFailed = nullptr;
    hooks.signedIn = nullptr;
    hooks.emailSentSuccessfully = nullptr;
    hooks.emailFailed = nullptr;
    hooks.showOfflineBronzeBadge = nullptr;
    hooks.showLocationPermissionWindow = nullptr;
    hooks.showLocationServicesOffWindow = nullptr;
}

void ZentrioUIManager::Start() {
    if (!owner_)
        return;
    // The scene in which Start runs becomes the main scene. Setting both names alike keeps the
    // first Update from seeing a scene change.
    mainScene_ = lastScene_ = engine().ActiveScene();
    WebComms::Init();
    platform::GenerateUUID::Init();
    if (zentrioButton)
        zentrioButton->SetTouchable(false);
    if (inMainScene) {
        auto& store = platform::PlatformCredentials();
        // One token alone is not enough for an automatic sign-in to be tried.
        const bool stored = !store.Get("accessToken").empty() && !store.Get("refreshToken").empty();
        // The game's start-up may have begun the automatic sign-in already (or will in this
        // frame); otherwise it starts here.
        const bool pending = engine().Find("AutomaticSignInStarter") != nullptr;
        // The order matters: a new sign-in is started only if none is pending or running. When it
        // cannot start, the condition fails and the start-up routine shows the button instead of a
        // loading panel that nothing would end.
        if (stored && !WebComms::LoggedIn() &&
            (pending || WebComms::State().loggingIn || SignInFlow::StartAutomaticSignIn())) {
            if (mainOverlayLoadingPanel)
                mainOverlayLoadingPanel->Show();
        } else {
            // Also the way for a player who is already signed in; the routine picks the banner by
            // the sign-in state.
            StartInitialSceneLoad();
        }
    }
    if (emailField)
        emailField->SetText(GameContext::Current().Settings().GetString("ZT_Email"));
    // The note is there just while no platform service is configured.
    if (offlineNote)
        offlineNote->gameObject().SetActive(!platform::CurrentOnlineConfig().PlatformConfigured());
    BadgeController::CreateInstance();
    if (WebComms::LoggedIn())
        EventManagerBase::ReadyToShowBadges();
    OverlayServices::DelayAds(2);
}

void ZentrioUIManager::Update() {
    if (!owner_)
        return;
    const std::string& scene = engine().ActiveScene();
    if (scene != lastScene_) {
        lastScene_ = scene;
        auto* ads = DynamicAdManager::Instance();
        if (scene == mainScene_) {
            if (outcomeAway_) {
                // A sign-in ended elsewhere: the button and banner say how, and a failure's
                // message waits in its panel.
                outcomeAway_ = false;
                // Leaving the main scene set this flag through HideMainButton. If it stayed set,
                // the routine started next would show neither button nor banner.
                suppressMainButton = false;
                StartInitialSceneLoad();
                if (!awayError_.empty() && signInErrorPanel)
                    signInErrorPanel->Show(awayError_);
                // Emptied once handed over, so the next return does not bring the same message
                // again.
                awayError_.clear();
            } else {
                // No result is waiting, so the button comes back without the start-up delays and
                // the greeting.
                ShowMainButton();
            }
            // The start screen looks for its places and their content each time it starts:
            // a sign-out in between left them with their defaults.
            if (ads) {
                ads->ShowMainMenuAds(2);
                ads->SearchForAds();
                if (platform::CurrentOnlineConfig().PlatformConfigured())
                    ads->UpdateAdData(false);
            }
        } else {
            // The overlay belongs to the main scene, so everything open is closed on the way out.
            // HideMainButton also stops a start-up routine still in one of its waits.
            CloseOverlay();
            HideMainButton();
            if (ads)
                ads->HideMainMenuAds();
        }
    }
    // The menu shows the badge seen last, decoded once it changes.
    if (menuBadge && menuBadgePicture) {
        auto last = BadgeController::LastViewedBadge();
        // Compares the badge with the one shown last, so the picture is decoded on a change and
        // not in every frame.
        if (last != menuBadgeShown_) {
            menuBadgeShown_ = last;
            // A badge without a picture hides the whole entry, and the null picture passed next
            // clears the old one.
            menuBadge->gameObject().SetActive(last && last->image);
            ShowerOf(*menuBadgePicture).Show(last ? last->image : nullptr);
        }
    }
    // A signal to look is followed even while panels are open; the quieter check below is the one
    // that waits for a free screen.
    if (EventManagerBase::GetShouldShowBadges())
        CheckForBadges();
    // A badge earned during play is queued with no signal to look: it shows once nothing else
    // of the overlay's is on screen.
    else if (!checkingBadges_ && BadgeController::CheckForQueuedBadges() && badgePopup &&
             !badgePopup->showing && !Showing(signInPanel) && !Showing(mainMenuPanel) &&
             !(webViewController && !webViewController->closedWebview))
        CheckForBadges();
}

// --- the start-up routine and the button ---

void ZentrioUIManager::StartInitialSceneLoad() {
    // A routine still running is stopped first, or its later steps would hide the new one's banner
    // too soon.
    if (initialSceneLoad_)
        StopRoutine(initialSceneLoad_);
    initialSceneLoad_ = StartRoutine(InitialSceneLoad());
}

// The three waits add up: the button comes after the first, the banner after the first two, and
// the banner goes after all three. The suppress flag is read after each wait, not once at the
// start, because it can change in between.
engine::Routine ZentrioUIManager::InitialSceneLoad() {
    showingMainButtonRoutine = true;
    co_await engine::Wait::RealSeconds(delayBeforeShowingMainButton);
    // The loading panel of an automatic sign-in ends here, which is why both its success and its
    // failure start this routine.
    if (mainOverlayLoadingPanel)
        mainOverlayLoadingPanel->Hide();
    if (zentrioButton && !suppressMainButton)
        zentrioButton->PlayAppearAnimation();
    co_await engine::Wait::RealSeconds(delayBeforeShowingBanner);
    if (!suppressMainButton) {
        if (WebComms::LoggedIn())
            SignedInBanner();
        else
            SignedOutBanner();
    }
    co_await engine::Wait::RealSeconds(delayBeforeHidingBanner);
    // With the sign-in or the menu open the banner serves as their heading and stays.
    if (!Showing(signInPanel) && !Showing(mainMenuPanel) && messageBanner)
        messageBanner->Hide();
    showingMainButtonRoutine = false;
    // Has to be zero before HideMainButton below, which would otherwise stop the very routine that
    // is calling it.
    initialSceneLoad_ = 0;
    if (suppressMainButton) {
        HideMainButton();
        // HideMainButton sets the flag itself, so it can only be cleared afterwards.
        suppressMainButton = false;
    }
}

void ZentrioUIManager::SignedInBanner() {
    const auto& player = CurrentZentrant::State();
    // The name is passed as plain text, not as a key. Automatic hiding is off, so the banner stays
    // until somebody hides it.
    if (messageBanner)
        messageBanner->ShowMessage(welcomKey, player.firstName + " " + player.lastName, false, false);
    if (zentrioButton) {
        if (zentrioButton->initials)
            zentrioButton->initials->SetText(CurrentZentrant::GetInitials());
        zentrioButton->ShowInitials();
        // In the main scene the button's appearance is left to the callers and routines; elsewhere
        // it is brought up together with the greeting.
        if (!inMainScene)
            zentrioButton->PlayAppearAnimation();
    }
}

void ZentrioUIManager::SignedOutBanner() {
    if (!messageBanner)
        return;
    // Without a platform service the banner says the game plays offline.
    const bool online = platform::CurrentOnlineConfig().PlatformConfigured();
    // Both lines are keys here, unlike the signed-in banner with its literal name.
    messageBanner->ShowMessage(helloKey, online ? signInKey : offlineKey, false, true);
}

void ZentrioUIManager::ShowMainButton() {
    // Cleared first: the sign-in's end shows the button, and must not find it suppressed.
    suppressMainButton = false;
    // While a sign-in runs the button stays away, and the handler of its result brings it. The
    // loading panel is shown for the automatic kind only, as the manual one has its own.
    if (WebComms::State().loggingIn) {
        if (mainOverlayLoadingPanel && SignInFlow::State().autoLoginActive)
            mainOverlayLoadingPanel->Show();
        return;
    }
    if (buttonRoutine_)
        StopRoutine(buttonRoutine_);
    buttonRoutine_ = StartRoutine(ShowMainButtonRoutine());
    suppressMainButton = false;
}

engine::Routine ZentrioUIManager::ShowMainButtonRoutine() {
    if (zentrioButton)
        zentrioButton->PlayAppearAnimation();
    // The button's own animation takes 0.3 seconds, so the initials follow once it has fully
    // appeared. The sign-in state is read after the wait, in case it changed.
    co_await engine::Wait::RealSeconds(1);
    if (zentrioButton && WebComms::LoggedIn())
        zentrioButton->ShowInitials();
    buttonRoutine_ = 0;
}

void ZentrioUIManager::HideMainButton() {
    engine::Log::Message("HideMainButton()");
    // Stopping the routine means its closing lines never run, so its id and flag are reset here by
    // hand.
    if (initialSceneLoad_) {
        StopRoutine(initialSceneLoad_);
        initialSceneLoad_ = 0;
        showingMainButtonRoutine = false;
    }
    if (mainOverlayLoadingPanel)
        mainOverlayLoadingPanel->Hide();
    if (zentrioButton)
        zentrioButton->PlayDisappearAnimation();
    if (messageBanner)
        messageBanner->Hide();
    // Stays set until ShowMainButton or a return with a sign-in result clears it, so a routine
    // that wakes up meanwhile does not show the button again.
    suppressMainButton = true;
}

// --- sign-in ---

void ZentrioUIManager::LoginButton_OnTap() {
    // Without both fields there is nothing to send, so no loading panel is raised either.
    if (!emailField || !passwordField)
        return;
    if (signInLoadingPanel)
        signInLoadingPanel->Show();
    // An error from the previous attempt must not stay up beside the new one.
    if (signInErrorPanel)
        signInErrorPanel->Hide();
    // Copied out before the field is emptied below.
    std::string password = passwordField->Text();
    // The password leaves the screen as soon as it is sent.
    passwordField->SetText("");
    passwordField->Blur();
    emailField->Blur();
    SignInFlow::SignIn(emailField->Text(), password);
    password.assign(password.size(), '\0');
}

void ZentrioUIManager::UnsuccessfulLogin(const std::string& message) {
    // Hidden before the scene is checked, so the waiting panel ends even if the player has moved
    // on.
    if (signInLoadingPanel)
        signInLoadingPanel->Hide();
    // Away from the main scene the message is only stored; Update shows it on the return.
    if (!OnMainScene()) {
        outcomeAway_ = true;
        awayError_ = message;
        return;
    }
    if (signInErrorPanel)
        signInErrorPanel->Show(message);
    // Shows the button and the signed-out banner again, and takes down the overlay's loading panel
    // if an automatic attempt had raised it.
    StartInitialSceneLoad();
}

void ZentrioUIManager::OnSuccessfulLogin() {
    if (!OnMainScene()) {
        outcomeAway_ = true;
        // A success wipes the message of an earlier failure, which would otherwise be shown on the
        // return.
        awayError_.clear();
        return;
    }
    // The player closed the sign-in meanwhile: the button and the banner say it worked.
    if (!Showing(signInPanel) && !Showing(signInLoadingPanel)) {
        StartInitialSceneLoad();
        return;
    }
    // The player is still waiting at the sign-in, so the greeting and the menu come at once,
    // without the start-up routine's delays.
    SignedInBanner();
    if (zentrioButton)
        zentrioButton->PlayAppearAnimation();
    if (signInLoadingPanel)
        signInLoadingPanel->Hide();
    if (signInPanel)
        signInPanel->Hide();
    if (mainMenuPanel)
        mainMenuPanel->Show();
    if (mainOverlayLoadingPanel)
        mainOverlayLoadingPanel->Hide();
    // Asked for again although the sign-in panel usually darkened the screen already; a second
    // call only sets the same flag.
    if (overlayFade)
        overlayFade->Darken();
}

// Opens no menu, unlike the manual sign-in: the player did not ask for the overlay, so the button
// and the welcome banner are enough.
void ZentrioUIManager::OnSuccessfulAutoLogin() {
    if (!OnMainScene()) {
        outcomeAway_ = true;
        awayError_.clear();
        return;
    }
    StartInitialSceneLoad();
}

// Swaps the menu for the sign-in panel and leaves the dark layer as it is, so the overlay stays
// open through the change.
void ZentrioUIManager::SignOutButton_OnTap() {
    SignInFlow::SignOut();
    if (messageBanner)
        messageBanner->ShowMessage(helloKey, signInKey, false, true);
    if (zentrioButton)
        zentrioButton->HideInitials();
    if (mainMenuPanel)
        mainMenuPanel->Hide();
    if (signInPanel)
        signInPanel->Show();
}

void ZentrioUIManager::ErrorPanel_OkButton_OnTap() {
    if (signInErrorPanel)
        signInErrorPanel->Hide();
}

// --- the main button and its windows ---

void ZentrioUIManager::MainButton_OnTap() {
    // Taking the prompts down may lighten the screen when no other window is left; the Darken at
    // the end puts that right if a panel opens.
    HideSignInPrompt();
    HideLockedWarningPrompt();
    // Read once, so the panel toggled and the banner shown belong to the same state.
    const bool signedIn = WebComms::LoggedIn();
    if (auto* panel = signedIn ? mainMenuPanel : signInPanel)
        panel->Toggle();
    // Neither panel is showing after the toggle, so this tap closed one, and the banner, fade and
    // other windows go with it.
    if (!Showing(signInPanel) && !Showing(mainMenuPanel)) {
        CloseOverlay();
        return;
    }
    if (signedIn)
        SignedInBanner();
    else
        SignedOutBanner();
    if (overlayFade)
        overlayFade->Darken();
}

void ZentrioUIManager::ShowSignInPrompt() {
    // From here on a tap on the dark layer closes the overlay instead of leading to this prompt
    // again.
    shownBronzeBadge = false;
    if (overlayFade)
        overlayFade->Darken();
    if (signInPromptPopup)
        signInPromptPopup->Show();
}

void ZentrioUIManager::ShowLockedWarningPrompt() {
    shownBronzeBadge = false;
    if (overlayFade)
        overlayFade->Darken();
    if (gameLockedWarningPopup)
        gameLockedWarningPopup->Show();
}

void ZentrioUIManager::HideSignInPrompt() {
    // Must come before the test below, which would otherwise find the prompt itself still in the
    // queue and keep the screen dark.
    if (signInPromptPopup)
        signInPromptPopup->Hide();
    // A window it covered keeps the dark layer.
    if (overlayFade && !Showing(signInPanel) && !Showing(mainMenuPanel) && !Showing(badgePopup) &&
        !SimplePanel::TopWindow())
        overlayFade->Undarken();
}

void ZentrioUIManager::HideLockedWarningPrompt() {
    if (gameLockedWarningPopup)
        gameLockedWarningPopup->Hide();
    // A window it covered keeps the dark layer.
    if (overlayFade && !Showing(signInPanel) && !Showing(mainMenuPanel) && !Showing(badgePopup) &&
        !SimplePanel::TopWindow())
        overlayFade->Undarken();
}

void ZentrioUIManager::NagUserToSignUp() {
    // The flag is set here and not in ShowSignInPrompt, so prompts opened on other occasions do
    // not use up this one showing.
    if (!WebComms::LoggedIn() && !sawSignInPromptThisSession) {
        ShowSignInPrompt();
        sawSignInPromptThisSession = true;
    }
}

void ZentrioUIManager::SignInPrompt_SignInButton_OnTap() {
    // Both prompts go first because hiding them can lighten the screen; the Darken further down
    // then has the last word.
    HideSignInPrompt();
    HideLockedWarningPrompt();
    if (signInPanel)
        signInPanel->Show();
    if (overlayFade)
        overlayFade->Darken();
    if (zentrioButton)
        zentrioButton->PlayAppearAnimation();
    if (messageBanner)
        messageBanner->ShowMessage(helloKey, signInKey, false, true);
}

void ZentrioUIManager::SignInPrompt_CreateAccountButton_OnTap() {
    // The sign-in panel is put up as well, so the player finds it on coming back from the page
    // with the new account.
    OpenPage(createAccountWebLink(), "CREATE ACCOUNT");
    HideSignInPrompt();
    HideLockedWarningPrompt();
    if (signInPanel)
        signInPanel->Show();
    if (overlayFade)
        overlayFade->Darken();
    if (zentrioButton)
        zentrioButton->PlayAppearAnimation();
}

void ZentrioUIManager::SignInPanel_CreateAccountButton_OnTap() {
    OpenPage(createAccountWebLink(), "CREATE ACCOUNT");
}

void ZentrioUIManager::ForgotPasswordButton_OnTap() {
    OpenPage(changePasswordWebLink(), "FORGOT PASSWORD");
}

void ZentrioUIManager::ProfileButton_OnTap() {
    OpenPage(profileWebLink() + WebComms::State().accessToken + profileQueryString,
             "ZENTRIO PROFILE");
}

void ZentrioUIManager::BadgeButton_OnTap() {
    OpenPage(profileWebLink() + WebComms::State().accessToken + badgeQueryString(), "BADGES");
}

void ZentrioUIManager::ArcadeButton_OnTap() {
    OpenPage(platform::CurrentOnlineConfig().gamesPageUrl, "ZENTRIO GAMES");
}

// Without a web view controller the page buttons do nothing.
void ZentrioUIManager::OpenPage(const std::string& url, const std::string& title) {
    if (webViewController)
        webViewController->OpenURL(url, title);
}

void ZentrioUIManager::CloseOverlay() {
    HideSignInPrompt();
    HideLockedWarningPrompt();
    // The braces need a single pointer type, so panels of derived classes are cast to SimplePanel.
    // Entries may be null and are skipped.
    for (SimplePanel* panel :
         {static_cast<SimplePanel*>(badgePopup), signInPanel, mainMenuPanel,
          static_cast<SimplePanel*>(messageBanner), locationPermissionWindow,
          locationServicesOffWindow, emailCertificateChickenbox, emailCertificateNotification,
          // The sign-in panel's covers go with it: left up, they floated over the game.
          static_cast<SimplePanel*>(signInErrorPanel), static_cast<SimplePanel*>(signInLoadingPanel)})
        if (panel)
            panel->Hide();
    // In the main scene the button stays after closing, since it is the way back into the overlay.
    if (!inMainScene && zentrioButton)
        zentrioButton->PlayDisappearAnimation();
    OverlayServices::CloseFullscreenAds();
    // Unconditional, unlike in the Hide prompts above: with everything closed no panel is left
    // that needs a dark layer.
    if (overlayFade)
        overlayFade->Undarken();
    if (windowFade)
        windowFade->Undarken();
}

// The smaller form of CloseOverlay: the sign-in panel, the menu, the banner and overlayFade are
// left alone, so the player returns to the panel underneath.
void ZentrioUIManager::HideWindows() {
    HideSignInPrompt();
    HideLockedWarningPrompt();
    for (SimplePanel* panel :
         {static_cast<SimplePanel*>(badgePopup), emailCertificateChickenbox,
          emailCertificateNotification, locationPermissionWindow, locationServicesOffWindow})
        if (panel)
            panel->Hide();
    OverlayServices::CloseFullscreenAds();
    if (windowFade)
        windowFade->Undarken();
}

void ZentrioUIManager::WindowDarkener_OnTap() {
    HideWindows();
}

void ZentrioUIManager::Darkener_OnTap() {
    // After the offline badge a tap beside it leads on to the sign-in prompt, as Continue does for
    // a signed-out player with no more badges queued. In other cases the tap closes the overlay.
    if (shownBronzeBadge) {
        if (badgePopup)
            badgePopup->Hide();
        ShowSignInPrompt();
        shownBronzeBadge = false;
    } else {
        CloseOverlay();
    }
}

void ZentrioUIManager::ToggleLanguage() {
    auto* texts = platform::OZTLocalizationManager::Instance();
    if (!texts)
        return;
    // Switches between two languages: English becomes Spanish, and whatever else is set becomes
    // English.
    texts->SetGameLanguage(texts->GameLanguage() == platform::Language::ENGLISH
                               ? platform::Language::SPANISH
                               : platform::Language::ENGLISH);
}

// --- badges ---

void ZentrioUIManager::CheckForBadges() {
    engine::Log::Message("checking for badges");
    // Update can ask in each frame while a signal lasts, so a check already waiting for its data
    // absorbs the further calls.
    if (checkingBadges_)
        return;
    checkingBadges_ = true;
    StartRoutine(BadgeRoutine());
}

engine::Routine ZentrioUIManager::BadgeRoutine() {
    // Looks again each frame until the badges are loaded and no badge data is awaited; asking
    // sooner could miss the newest one.
    while (BadgeController::LoadingBadges() || EventManagerBase::WaitForBadgeData())
        co_await engine::Wait::NextFrame();
    // Cleared before the badge is shown, so that a check for the next one can start from the
    // pop-up's Continue button.
    checkingBadges_ = false;
    // With no badge to show nothing happens, and the screen is not darkened for it.
    if (auto badge = BadgeController::GetLatestBadge())
        ShowBadge(std::move(badge), false);
}

void ZentrioUIManager::ShowBadge(std::shared_ptr<platform::Badge> badge, bool offline) {
    if (overlayFade)
        overlayFade->Darken();
    if (badgePopup)
        badgePopup->ShowBadge(std::move(badge), offline);
}

// Builds the badge from the manager's own texts and picture resource, so it needs no data from the
// platform.
void ZentrioUIManager::ShowOfflineBronzeBadge() {
    auto badge = std::make_shared<platform::Badge>();
    badge->title = bronzeBadgeTitle;
    badge->desc = bronzeBadgeDesc;
    badge->title_sp = bronzeBadgeTitle_sp;
    badge->desc_sp = bronzeBadgeDesc_sp;
    // If the resource cannot be loaded the badge keeps a null picture and is shown with its texts
    // alone.
    if (auto bytes = engine().resources().LoadText(bronzeBadgeSprite))
        badge->image = std::make_shared<platform::BadgePicture>(
            platform::BadgePicture{bronzeBadgeSprite, std::move(*bytes)});
    // Marked as offline, which keeps the pop-up's Continue from confirming it as viewed.
    ShowBadge(std::move(badge), true);
    // Tells Darkener_OnTap that a tap beside this badge goes on to the sign-in prompt.
    shownBronzeBadge = true;
}

void ZentrioUIManager::BadgePopupContinueButton_OnTap() {
    // Hidden first, so the tests below see the overlay without this pop-up.
    if (badgePopup)
        badgePopup->Hide();
    // One step is taken, in this order: another queued badge, then the sign-in prompt for a
    // signed-out player, then lightening the screen. In the first two cases it stays dark, because
    // a window follows.
    if (BadgeController::CheckForQueuedBadges())
        CheckForBadges();
    else if (!WebComms::LoggedIn())
        ShowSignInPrompt();
    else if (!Showing(signInPanel) && !Showing(mainMenuPanel) && overlayFade)
        overlayFade->Undarken();
}

// --- the certificate e-mail ---

void ZentrioUIManager::ShowEmailCertificateChickenbox() {
    // Uses the window layer and not overlayFade, so HideWindows can clear it while the menu keeps
    // its own dark layer.
    if (windowFade)
        windowFade->Darken();
    if (emailCertificateChickenboxMessage)
        if (auto* text = emailCertificateChickenboxMessage->gameObject().GetComponent<OZTLocalizedText>())
            text->SetKey("Email1");
    if (emailCertificateChickenbox)
        emailCertificateChickenbox->Show();
}

void ZentrioUIManager::SendEmailCertificateButton_OnClick() {
    const auto& p = CurrentZentrant::State();
    // Does not wait for the result: the window closes at once, and the e-mail hooks set in Awake
    // open the notification later.
    WebComms::SendCertificateEmail(p.emailAddr, p.firstName, p.zid);
    if (emailCertificateChickenbox)
        emailCertificateChickenbox->Hide();
}

void ZentrioUIManager::SendEmailCertificateButtonAll_OnClick() {
    const auto& p = CurrentZentrant::State();
    WebComms::SendCertificateEmailAll(p.emailAddr, p.firstName, p.zid);
    if (emailCertificateChickenbox)
        emailCertificateChickenbox->Hide();
}

void ZentrioUIManager::EmailSentSuccessfully() {
    ShowEmailOutcome(true);
}

// A failure says so, whatever an earlier success left in the notification.
void ZentrioUIManager::EmailFailed() {
    ShowEmailOutcome(false);
}

// Sets both outcome objects each time, so exactly one is active and nothing remains from the
// previous result.
void ZentrioUIManager::ShowEmailOutcome(bool sent) {
    if (emailSuccessObject)
        emailSuccessObject->gameObject().SetActive(sent);
    if (emailFailObject)
        emailFailObject->gameObject().SetActive(!sent);
    if (emailCertificateNotificationMessage)
        if (auto* text = emailCertificateNotificationMessage->gameObject().GetComponent<OZTLocalizedText>())
            text->SetKey(sent ? "Email2" : "EmailFailed");
    if (windowFade)
        windowFade->Darken();
    if (emailCertificateNotification)
        emailCertificateNotification->Show();
    // Covers the case that the request window is still open, or open again, when the result
    // arrives. If both are queued it now lies under the notification, so removing it does not
    // disturb the one on screen.
    if (emailCertificateChickenbox)
        emailCertificateChickenbox->Hide();
}

// --- location windows ---

void ZentrioUIManager::ShowLocationPermissionWindow() {
    // The location windows use the overlay's dark layer, which CloseWindow lifts again through
    // CloseOverlay.
    if (overlayFade)
        overlayFade->Darken();
    if (locationPermissionWindow)
        locationPermissionWindow->Show();
}

void ZentrioUIManager::ShowLocationServicesOffWindow() {
    if (overlayFade)
        overlayFade->Darken();
    if (locationServicesOffWindow)
        locationServicesOffWindow->Show();
}

// Closing the last queued window goes through CloseOverlay, so the dark layer, the banner and any
// open panel outside the queue go with it.
void ZentrioUIManager::CloseWindow(SimplePanel* window) {
    if (window)
        window->Hide();
    // A window it covered comes back; with none left the overlay closes.
    if (!SimplePanel::TopWindow())
        CloseOverlay();
}

void ZentrioUIManager::LocationPermissionAllow_OnTap() {
    // Closed first: where the permission is answered at once, what it leads to (the
    // location-off window) must not be closed with it.
    CloseWindow(locationPermissionWindow);
    platform::LocationService::Ensure().RequestPermission();
}

void ZentrioUIManager::LocationPermissionDeny_OnTap() {
    // Closes the window without asking the device for anything.
    CloseWindow(locationPermissionWindow);
}

void ZentrioUIManager::HideLocationServicesOffWindow() {
    CloseWindow(locationServicesOffWindow);
}

void ZentrioUIManager::SendAppOpenedEvent() {
    EventManagerBase::SendDataEvent("appOpened", {{"opened", "true"}});
}

} // namespace weekwise::overlay
