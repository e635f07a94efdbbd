/*
 * Opens links in a web view under a header panel, or in the system browser. OpenURL::Launch finds
 * the controller and gives it the address and title; the controller prepares its labels and panel,
 * then loads the page. The view is shown when the loaded callback arrives, not when the link is
 * opened. `closedWebview` links the callbacks, Update and the close button, so a view the player
 * closed stays hidden.
 */
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/overlay/OZTLocalizedText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/WebView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/WebComms.h"
#include "game/sound/VideoMute.h"
#include "game/ui/overlay/OverlayWindows.h"

namespace weekwise::overlay {

namespace {

std::string Host(const std::string& url) {
    const auto scheme = url.find("://");
    const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    // Cuts at the first slash, question mark or hash after the scheme, so a port stays in. With
    // none of them the count is huge and substr stops at the end of the text.
    return url.substr(from, url.find_first_of("/?#", from) - from);
}

std::string Formatted(const char* pattern, const std::string& value) {
    std::string text = pattern;
    // The pattern must contain {0}: without it find gives npos and replace throws. The first one
    // is replaced.
    text.replace(text.find("{0}"), 3, value);
    return text;
}

} // namespace

WebViewController::WebViewController() = default;
WebViewController::~WebViewController() = default;

void WebViewController::Awake() {
    engine::device::WebViewCallbacks callbacks;
    callbacks.onMessage = [](const std::string& m) {
        engine::Log::Message(Formatted("CallFromJS[{0}]", m));
    };
    callbacks.onError = [this](const std::string& e) {
        engine::Log::Message(Formatted("CallOnError[{0}]", e));
        if (status)
            status->SetKey("BrowserFailed");
    };
    callbacks.onLoaded = [this](const std::string& url) {
        engine::Log::Message(Formatted("CallOnLoaded[{0}]", Host(url)));
        // A page that finishes after the close, such as the neutral one, must not bring the view
        // back.
        if (!webView->Visible() && !closedWebview)
            webView->Show();
        currentURL = url;
    };
    webView = engine::device::CreateWebView(std::move(callbacks));
    PlaceView();
}

void WebViewController::PlaceView() {
    // The page starts under the header; the canvas has no unsafe band on the desktop.
    const int top = header ? static_cast<int>(header->Height()) : 0;
    webView->SetMargins(0, top, 0, 0);
}

void WebViewController::OpenURL(const std::string& url, const std::string& title) {
    // Paired with UnMute in the close handler.
    sound::VideoMute::Mute();
    if (pageTitle)
        pageTitle->SetText(title);
    std::string address;
    // Spaces are the one character escaped here; the rest of the address passes unchanged.
    for (char c : url)
        address += c == ' ' ? std::string("%20") : std::string(1, c);
    // Both start out equal, so the back button is inactive until another address has loaded.
    startURL = currentURL = address;
    // Must be false before the load, or the loaded callback would not show the view and Update
    // would hide it.
    closedWebview = false;
    if (pageAddress)
        pageAddress->SetText(Host(address));
    if (panel)
        panel->Show();
    if (status)
        status->SetKey("OpenedInBrowser");
    webView->LoadURL(address);
    // Margins are set again on each opening, from the header's height at that time.
    PlaceView();
}

bool WebViewController::BackActive() const {
    // The view's history may reach back past this link, so going back also ends at the address it
    // was opened with.
    return webView->CanGoBack() && currentURL != startURL;
}

void WebViewController::BackButton_OnClick() {
    if (BackActive())
        webView->GoBack();
}

void WebViewController::CloseWebButton_OnClick() {
    sound::VideoMute::UnMute();
    // A page in the system browser is the player's to close; an embedded one is stopped by
    // loading the neutral page.
    const auto& neutral = platform::CurrentOnlineConfig().webViewCloseUrl;
    // With an empty neutral address the view is just hidden.
    if (webView->Embedded() && !neutral.empty())
        webView->LoadURL(neutral);
    webView->Hide();
    if (panel)
        panel->Hide();
    closedWebview = true;
    // With no current address, OpenURLInBrowser does nothing.
    currentURL.clear();
}

void WebViewController::OpenURLInBrowser() {
    if (currentURL.empty())
        return;
    // Opens the page reached by now, which may differ from the one first asked for; the status
    // then tells whether the browser took it.
    const bool opened = engine::device::OpenInBrowser(currentURL);
    if (status)
        status->SetKey(opened ? "OpenedInBrowser" : "BrowserFailed");
}

void WebViewController::Update() {
    if (backButtonIcon)
        backButtonIcon->SetAlpha(BackActive() ? 1.0f : 0.35f);
    // Catches a view that became visible by another way after the close.
    if (webView->Visible() && closedWebview)
        webView->Hide();
}

std::string OpenURL::Address() const {
    std::string address = URL;
    if (zipCodeRedirect) {
        const std::string zip = platform::CurrentZentrant::GetZipCode();
        if (zip.size() > 4)
            address += "?threeDigitZip=" + zip;
        address += "?zentrantToken=" + platform::WebComms::State().accessToken;
    }
    return address;
}

void OpenURL::Launch() {
    // A raw link goes to the system browser with URL as it stands, past Address and the
    // controller. Other links need an object named "ZentrioContainer" that carries a
    // WebViewController; without it the call logs a warning and opens nothing.
    if (raw) {
        engine::device::OpenInBrowser(URL);
        return;
    }
    auto* container = engine().Find("ZentrioContainer");
    auto* controller = container ? container->GetComponent<WebViewController>() : nullptr;
    if (!controller) {
        engine::Log::Warning("No web view to open a link in");
        return;
    }
    controller->OpenURL(Address(), pageTitle);
}

} // namespace weekwise::overlay
