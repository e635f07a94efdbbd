#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widget.h"

#include <memory>
#include <string>

namespace weekwise::engine::ui {
class Label;
class TextField;
class Sprite;
class Texture;
} // namespace weekwise::engine::ui

namespace weekwise::platform {
struct Badge;
}

namespace weekwise::overlay {

class ErrorPanel;
class LoadingPanel;
class OverlayFadeController;
class SimplePanel;
class WebViewController;
class ZentrioButton;
class ZTBadgePopup;
class ZTMessageBanner;

// The platform's windows over the game: the platform button, the banner, the sign-in panel,
// the main menu, the prompts, the badge pop-up, the certificate and the location windows. One
// instance survives scene loads with its overlay; a later copy removes its own. It runs the
// windows' side of the sign-in flow (SignInFlow runs the requests) and is what the platform
// hooks reach: sign-in outcomes, e-mail results, the offline bronze badge.
class ZentrioUIManager final : public engine::Component {
public:
    static ZentrioUIManager* Instance();

    // --- windows (set by the overlay's template) ---
    OverlayFadeController* overlayFade = nullptr;
    OverlayFadeController* windowFade = nullptr;
    LoadingPanel* mainOverlayLoadingPanel = nullptr;
    LoadingPanel* signInLoadingPanel = nullptr;
    ErrorPanel* signInErrorPanel = nullptr;
    ZentrioButton* zentrioButton = nullptr;
    ZTMessageBanner* messageBanner = nullptr;
    SimplePanel* signInPanel = nullptr;
    SimplePanel* mainMenuPanel = nullptr;
    SimplePanel* signInPromptPopup = nullptr;
    SimplePanel* gameLockedWarningPopup = nullptr;
    SimplePanel* emailCertificateChickenbox = nullptr;
    SimplePanel* emailCertificateNotification = nullptr;
    SimplePanel* locationPermissionWindow = nullptr;
    SimplePanel* locationServicesOffWindow = nullptr;
    ZTBadgePopup* badgePopup = nullptr;
    engine::ui::TextField* emailField = nullptr;
    engine::ui::TextField* passwordField = nullptr;
    engine::ui::Widget* emailSuccessObject = nullptr;
    engine::ui::Widget* emailFailObject = nullptr;
    engine::ui::Label* emailCertificateChickenboxMessage = nullptr;
    engine::ui::Label* emailCertificateNotificationMessage = nullptr;
    engine::ui::Widget* offlineNote = nullptr; // shown in the sign-in panel when offline
    engine::ui::Widget* menuBadge = nullptr;   // the menu's latest badge: its holder ...
    engine::ui::Texture* menuBadgePicture = nullptr; // ... and its picture
    WebViewController* webViewController = nullptr;

    // --- scene settings ---
    bool inMainScene = true;
    float delayBeforeShowingMainButton = 0.5f;
    float delayBeforeShowingBanner = 0.4f;
    float delayBeforeHidingBanner = 5.0f;
    std::string bronzeBadgeTitle = "Cash Crafter";
    std::string bronzeBadgeDesc = "You worked your first shift. Sign in to keep this badge.";
    std::string bronzeBadgeTitle_sp = "Artesano del dinero";
    std::string bronzeBadgeDesc_sp = "Trabajaste tu primer turno. Inicia sesión para guardar esta insignia.";
    std::string bronzeBadgeSprite = "pictures/badges/cashCrafter.svg";

    static constexpr const char* profileQueryString = "?browser=plugin";
    static constexpr const char* welcomKey = "Welcome";
    static constexpr const char* helloKey = "Hello";
    static constexpr const char* signInKey = "SignIn?";
    static constexpr const char* offlineKey = "Offline";
    std::string createAccountWebLink() const;
    std::string changePasswordWebLink() const;
    std::string profileWebLink() const;
    std::string badgeQueryString() const;

    // --- state ---
    bool sawSignInPromptThisSession = false;
    bool showingMainButtonRoutine = false;
    bool suppressMainButton = false;
    bool shownBronzeBadge = false;

    // The start screen that made the overlay is the scene shown now.
    bool OnMainScene() const;

    // --- called by other parts of the game ---
    void ShowMainButton();
    void HideMainButton();
    void ShowOfflineBronzeBadge();
    void CheckForBadges();
    void ShowBadge(std::shared_ptr<platform::Badge> badge, bool offline);
    void ShowLocationPermissionWindow();
    void ShowLocationServicesOffWindow();
    void EmailSentSuccessfully();
    void EmailFailed();
    void NagUserToSignUp();
    void ShowSignInPrompt();
    void ShowLockedWarningPrompt();
    void HideSignInPrompt();
    void HideLockedWarningPrompt();
    void SendAppOpenedEvent();
    void CloseOverlay();
    void HideWindows();
    // Closes one window: the one it covered, if any, shows again.
    void CloseWindow(SimplePanel* window);

    // --- the windows' buttons ---
    void MainButton_OnTap();
    void LoginButton_OnTap();
    void SignOutButton_OnTap();
    void SignInPrompt_SignInButton_OnTap();
    void SignInPrompt_CreateAccountButton_OnTap();
    void SignInPanel_CreateAccountButton_OnTap();
    void ForgotPasswordButton_OnTap();
    void ProfileButton_OnTap();
    void BadgeButton_OnTap();
    void ArcadeButton_OnTap();
    void BadgePopupContinueButton_OnTap();
    void ShowEmailCertificateChickenbox();
    void SendEmailCertificateButton_OnClick();
    void SendEmailCertificateButtonAll_OnClick();
    void LocationPermissionAllow_OnTap();
    void LocationPermissionDeny_OnTap();
    void HideLocationServicesOffWindow();
    void Darkener_OnTap();
    void WindowDarkener_OnTap();
    void ErrorPanel_OkButton_OnTap();
    void ToggleLanguage();

    // The windows' side of the sign-in outcomes (through the platform hooks).
    void UnsuccessfulLogin(const std::string& message);
    void OnSuccessfulLogin();
    void OnSuccessfulAutoLogin();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowEmailOutcome(bool sent);
    void StartInitialSceneLoad();
    engine::Routine InitialSceneLoad();
    engine::Routine ShowMainButtonRoutine();
    engine::Routine BadgeRoutine();
    void SignedInBanner();
    void SignedOutBanner();
    void OpenPage(const std::string& url, const std::string& title);
    bool Showing(const SimplePanel* panel) const;

    bool owner_ = false;
    std::string mainScene_;
    std::string lastScene_;
    engine::RoutineId initialSceneLoad_ = 0;
    engine::RoutineId buttonRoutine_ = 0;
    bool checkingBadges_ = false;
    bool outcomeAway_ = false; // a sign-in ended while the start screen was not shown
    std::string awayError_;     // ... and failed with this message
    std::shared_ptr<platform::Badge> menuBadgeShown_;
};

} // namespace weekwise::overlay
