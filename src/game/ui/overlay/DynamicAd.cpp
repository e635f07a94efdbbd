/*
 * Fills the sponsored places of the scenes with the platform's content and shows them as trays,
 * pop-ups or pictures. The manager gathers the places and their identifiers, asks the platform
 * about identifiers it has no answer for, keeps the raw answers and passes each to the places that
 * carry its identifier. A place takes text and link from an answer at once, and its pictures
 * later, when the manager's download hands them over. Scene defaults stand in for blank values and
 * return at sign-out. Searches, requests and downloads run as routines across frames, so flags
 * such as findingAds keep them in order.
 */
#include "game/ui/overlay/DynamicAd.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/WebView.h"
#include "engine/net/Http.h"
#include "engine/storage/JsonInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/platform/BadgeController.h"
#include "game/platform/LocationService.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"
#include "game/ui/overlay/OverlayServices.h"
#include "game/ui/overlay/OverlayWindows.h"
#include "game/ui/overlay/PictureShower.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/overlay/ZentrioUIManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace weekwise::overlay {

using engine::Log;
using json = nlohmann::json;

namespace {

// A missing member, a null and a number all read as empty text; a plain get<std::string>() would
// throw on the wrong type.
std::string Member(const json& data, const char* name) {
    auto it = data.find(name);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A single space counts as blank, like empty text, but two spaces are content. A "Text" of one
// space therefore gives the default text.
bool Blank(const std::string& text) {
    return text.empty() || text == " ";
}

} // namespace

// --- DynamicAd ---

void DynamicAd::SetToDefaults() {
    // Only the fields are written here; the overrides that draw something call SetMainTexture
    // afterwards to put the picture on screen.
    loadedMainImage = defaultMainImage;
    loadedSecondaryImage = defaultSecondaryImage;
    loadedText = defaultText;
    loadedSponsorURL = defaultSponsorURL;
}

void DynamicAd::ProcessReturnData(const std::string& dataJson) {
    Log::Message("processing: " + AdID);
    const auto data = engine::ParseJson(dataJson, "A sponsored-content answer");
    if (!data.is_object())
        return;
    // Set only after the answer has parsed as an object, so a broken answer still lets Start apply
    // the defaults.
    tookContent_ = true;
    const auto text = Member(data, "Text"), sponsor = Member(data, "SponsorURL");
    // Text and link come before the pictures because some SetMainTexture overrides copy loadedText
    // to their label. With a blank "URL" that happens within this call; with a download the label
    // changes only when the picture, or the null of a failure, arrives.
    loadedText = Blank(text) ? defaultText : text;
    loadedSponsorURL = Blank(sponsor) ? defaultSponsorURL : sponsor;
    auto* manager = DynamicAdManager::Instance();
    const auto main = Member(data, "URL"), second = Member(data, "URL2");
    // The callbacks hold a raw this, so each also carries this weak pointer and checks it first. A
    // shared pointer would keep the marker alive for the whole download and the check would never
    // fail.
    const std::weak_ptr<char> alive = alive_;
    if (Blank(main))
        SetMainTexture(defaultMainImage);
    else if (manager)
        manager->DownloadTexture(main, [this, alive](AdPicture p) {
            if (!alive.expired())
                SetMainTexture(std::move(p));
        });
    if (Blank(second))
        SetSecondaryTexture(defaultSecondaryImage);
    else if (manager)
        manager->DownloadTexture(second, [this, alive](AdPicture p) {
            if (!alive.expired())
                SetSecondaryTexture(std::move(p));
        });
}

void DynamicAd::OnDestroy() {
    // Expires the weak pointers of downloads still under way. Forget then takes the raw pointer
    // out of the lists the manager loops over.
    alive_.reset();
    if (auto* manager = DynamicAdManager::Instance())
        manager->Forget(this);
}

// --- ZentrioLayerAd ---

void ZentrioLayerAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    SetMainTexture(defaultMainImage);
    // Without a default picture there is nothing to slide out, so the object stays off until
    // OpenAd finds a loaded picture that is shown.
    if (!defaultMainImage)
        HideAd();
}

void ZentrioLayerAd::SetMainTexture(AdPicture picture) {
    DynamicAd::SetMainTexture(picture);
    if (!image)
        return;
    // A failed download shows nothing rather than the default. A tray asked to open before
    // its picture came opens once it is decoded and shown.
    ShowerOf(*image).Show(picture, [this](bool shown) {
        // The Open() test keeps a new picture on a tray that is already out from running OpenAd
        // again.
        if (shown && wantsOpen_ && !Open())
            OpenAd();
    });
}

bool ZentrioLayerAd::Open() const {
    return panel && panel->showing;
}

void ZentrioLayerAd::OpenAd() {
    // Set before the guard, so a call that returns early still leaves the wish for the picture
    // callback in SetMainTexture.
    wantsOpen_ = true;
    if (!loadedMainImage || !image || ShowerOf(*image).Shown().empty())
        return;
    // HideAd may have switched the object off, so it is switched on before the panel is shown.
    gameObject().SetActive(true);
    // The tab may have started while the tray was hidden, which left it in its disabled colour.
    if (tab)
        tab->SetColor(tab->NormalColor());
    if (arrowImage)
        arrowImage->SetFlipX(false);
    if (panel)
        panel->Show();
}

void ZentrioLayerAd::CloseAd() {
    if (arrowImage)
        arrowImage->SetFlipX(true);
    if (panel)
        panel->Hide();
}

void ZentrioLayerAd::Toggle() {
    Open() ? CloseAd() : OpenAd();
}

void ZentrioLayerAd::HideAd() {
    // CloseAd leaves the object active, while this takes the whole tray away. Dropping the wish
    // keeps a picture decoded later from opening it again.
    wantsOpen_ = false;
    if (panel)
        panel->Hide();
    gameObject().SetActive(false);
}

void ZentrioLayerAd::OnInteract() {
    if (!loadedSponsorURL.empty())
        engine::device::OpenInBrowser(loadedSponsorURL);
}

// --- DynamicPopupAd ---

void DynamicPopupAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    SetMainTexture(defaultMainImage);
}

void DynamicPopupAd::SetMainTexture(AdPicture picture) {
    DynamicAd::SetMainTexture(picture);
    if (image)
        ShowerOf(*image).Show(picture);
    if (text)
        text->SetText(loadedText);
}

bool DynamicPopupAd::Showing() const {
    return panel && panel->showing;
}

void DynamicPopupAd::Show() {
    if (text)
        text->SetText(loadedText);
    if (panel)
        panel->Show();
}

void DynamicPopupAd::HideAd() {
    if (panel)
        panel->Hide();
    // The fade is shared with the other overlay windows, so it is lifted only when the badge
    // pop-up, the main menu, the sign-in panel and any top window are all gone.
    auto* m = ZentrioUIManager::Instance();
    const auto showing = [](const SimplePanel* p) { return p && p->showing; };
    if (m && m->overlayFade && !showing(m->badgePopup) && !showing(m->mainMenuPanel) &&
        !showing(m->signInPanel) && !SimplePanel::TopWindow())
        m->overlayFade->Undarken();
    if (windowCloser)
        windowCloser->gameObject().SetActive(false);
}

void DynamicPopupAd::Visit() {
    if (loadedSponsorURL.empty())
        return;
    if (openUrl) {
        openUrl->URL = loadedSponsorURL;
        openUrl->pageTitle = loadedText;
        openUrl->Launch();
    }
}

void DynamicPopupAd::Update() {
    if (!windowCloser)
        return;
    auto* m = ZentrioUIManager::Instance();
    // Only switches the extra close on, when both this panel and the badge pop-up are on screen.
    // It stays on if the badge pop-up goes first; HideAd switches it off.
    const bool both = panel && panel->OnScreen() && m && m->badgePopup && m->badgePopup->OnScreen();
    if (both && !windowCloser->gameObject().ActiveSelf())
        windowCloser->gameObject().SetActive(true);
}

// --- TextureDynamicAd ---

void TextureDynamicAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    SetMainTexture(defaultMainImage);
}

void TextureDynamicAd::SetMainTexture(AdPicture picture) {
    DynamicAd::SetMainTexture(picture);
    if (image)
        ShowerOf(*image).Show(picture);
    if (text)
        text->SetText(loadedText);
}

void TextureDynamicAd::OnTap() {
    // The page needs both an OpenURL on the object and a sponsor's link; lacking either, the tap
    // goes on to OnInteract.
    auto* link = gameObject().GetComponent<OpenURL>();
    if (link && !loadedSponsorURL.empty()) {
        link->URL = loadedSponsorURL;
        link->pageTitle = loadedText;
        link->Launch();
        return;
    }
    OnInteract();
}

void TextureDynamicAd::OnInteract() {
    if (auto* manager = DynamicAdManager::Instance())
        manager->ShowAdWindow(*this);
}

void QuarrowDynamicAd::OnInteract() {
    if (auto* manager = DynamicAdManager::Instance())
        manager->ShowAdWindow(*this);
}

// --- ZTAdPopup ---

void ZTAdPopup::Show(const DynamicAd& ad) {
    if (zoomImage)
        ShowerOf(*zoomImage).Show(ad.loadedSecondaryImage);
    if (descLabel)
        descLabel->SetText(ad.loadedText);
    if (openURL) {
        // Written even when the link is empty, so the link of the place shown before does not
        // remain; Visit then does nothing.
        openURL->URL = ad.loadedSponsorURL;
        openURL->pageTitle = ad.loadedText;
    }
    if (popupPanel)
        popupPanel->Show();
    if (auto* m = ZentrioUIManager::Instance(); m && m->overlayFade)
        m->overlayFade->Darken();
}

void ZTAdPopup::Hide() {
    if (popupPanel)
        popupPanel->Hide();
}

bool ZTAdPopup::Showing() const {
    return popupPanel && popupPanel->showing;
}

void ZTAdPopup::Visit() {
    if (openURL && !openURL->URL.empty())
        openURL->Launch();
}

// --- FeedbackScreenAdController ---

void FeedbackScreenAdController::Awake() {
    target_ = 0;
    if (resourcesPanel) {
        resourcesPanel->SetAlpha(0);
        resourcesPanel->gameObject().SetActive(false);
    }
}

// A target still at 0 means nobody called TurnOnPanel since Awake; a panel already turned on is
// left as it is.
void FeedbackScreenAdController::Start() {
    // The panel may have been set after Awake.
    if (resourcesPanel && target_ == 0) {
        resourcesPanel->SetAlpha(0);
        resourcesPanel->gameObject().SetActive(false);
    }
    if (auto* manager = DynamicAdManager::Instance()) {
        // The search raises findingAds before this call returns, so the update started below waits
        // for it and also asks for the places found on this screen.
        manager->SearchForAds();
        if (platform::CurrentOnlineConfig().PlatformConfigured())
            manager->UpdateAdData(false);
    }
}

void FeedbackScreenAdController::TurnOnPanel() {
    target_ = 1;
    if (resourcesPanel)
        resourcesPanel->gameObject().SetActive(true);
}

void FeedbackScreenAdController::TurnOffPanel() {
    // Only sets the goal: Update fades the panel down and switches its object off once alpha
    // reaches 0.
    target_ = 0;
}

void FeedbackScreenAdController::Update() {
    if (!resourcesPanel)
        return;
    const float alpha = resourcesPanel->Alpha();
    if (alpha == target_) {
        if (target_ == 0 && resourcesPanel->gameObject().ActiveSelf())
            resourcesPanel->gameObject().SetActive(false);
        return;
    }
    // A full fade takes FadeSeconds: a frame of 0.05 s gives a step of 0.05 / 0.25 = 0.2, so about
    // five such frames go from 0 to 1.
    const float step = static_cast<float>(engine().time().UnscaledDeltaTime()) / FadeSeconds;
    // The clamp lands exactly on the target, which the equality test above needs in order to end
    // the fade.
    resourcesPanel->SetAlpha(target_ > alpha ? std::min(target_, alpha + step)
                                             : std::max(target_, alpha - step));
}

// --- DynamicAdManager ---

DynamicAdManager* DynamicAdManager::Instance() {
    // Null when there is no engine or no manager, so callers test the result before use.
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<DynamicAdManager>() : nullptr;
}

void DynamicAdManager::Awake() {
    // Only the instance that wins the claim fills the hooks. The later methods check owner_ so
    // that a second instance does no work of its own.
    owner_ = ClaimInstance<DynamicAdManager>(true);
    if (!owner_)
        return;
    auto& hooks = platform::PlatformHooks::Current();
    hooks.adsLogIn = [this] { LogIn(); };
    hooks.adsLogOut = [this] { LogOut(); };
    hooks.adsProcessReturnData = [this](const std::string& data) { ProcessReturnData(data); };
    auto& services = OverlayServices::Current();
    services.delayAds = [this](float delay) { delayAds(delay); };
    services.closeFullscreenAds = [this] { CloseFullscreenAds(); };
}

void DynamicAdManager::OnDestroy() {
    // The hooks capture the owner's this, so the owner must clear them; a second instance going
    // away must leave them in place.
    if (!owner_)
        return;
    auto& hooks = platform::PlatformHooks::Current();
    hooks.adsLogIn = nullptr;
    hooks.adsLogOut = nullptr;
    hooks.adsProcessReturnData = nullptr;
    OverlayServices::Current().delayAds = nullptr;
    OverlayServices::Current().closeFullscreenAds = nullptr;
}

void DynamicAdManager::Start() {
    if (!owner_)
        return;
    // Without a platform there is nothing to ask for, so the position is not asked for either.
    const bool online = platform::CurrentOnlineConfig().PlatformConfigured();
    if (useLocationServices && online)
        platform::LocationService::Ensure().StartLocationServices();
    for (auto* ad : mainMenuAds)
        Add(ad);
    for (auto* ad : fullscreenWindows)
        Add(ad);
    // While a sign-in is under way the request is left to LogIn, which drops the saved answers and
    // asks for all identifiers anew.
    if (online && !platform::WebComms::State().loggingIn)
        UpdateAdData(false);
    if (online)
        ShowFullScreenAdOncePerGame();
}

// The two lists are checked separately, since places may share an identifier. Two places with the
// same AdID give two entries in ads but one in adIds, hence one request whose answer reaches both.
void DynamicAdManager::Add(DynamicAd* ad) {
    if (!ad)
        return;
    if (std::find(ads.begin(), ads.end(), ad) == ads.end())
        ads.push_back(ad);
    if (std::find(adIds.begin(), adIds.end(), ad->AdID) == adIds.end())
        adIds.push_back(ad->AdID);
}

void DynamicAdManager::SearchForAds() {
    // Starts the list of places afresh, but adIds is kept, so identifiers met earlier are still
    // asked for while they have no answer.
    ads.assign(mainMenuAds.begin(), mainMenuAds.end());
    for (auto* ad : fullscreenWindows)
        Add(ad);
    // Raised before the routine starts, so an UpdateAdData called straight after already sees the
    // search as running.
    findingAds = true;
    StartRoutine(Search());
}

engine::Routine DynamicAdManager::Search() {
    co_await engine::Wait::RealSeconds(0.5);
    for (auto* ad : engine().FindComponents<DynamicAd>(true))
        Add(ad);
    co_await engine::Wait::NextFrame();
    findingAds = false;
}

void DynamicAdManager::UpdateAdData(bool hardRefresh) {
    StartRoutine(UpdateRoutine(hardRefresh));
}

engine::Routine DynamicAdManager::UpdateRoutine(bool hardRefresh) {
    while (findingAds)
        co_await engine::Wait::NextFrame();
    if (hardRefresh)
        adData.clear();
    // With identifiers A and B and a saved answer for A, a soft refresh asks only for B and
    // replays A below. A hard refresh has emptied adData and asks for both.
    for (const auto& id : adIds)
        if (!adData.count(id))
            platform::WebComms::SendGetAdRequest(id);
    UpdateFromSavedData();
}

void DynamicAdManager::LogIn() {
    Log::Warning("User Logged In");
    UpdateAdData(true);
}

void DynamicAdManager::LogOut() {
    Log::Warning("User Logged Out");
    // Cleared so that a later UpdateFromSavedData cannot put the signed-out player's content back
    // over the defaults.
    adData.clear();
    for (auto* ad : ads)
        ad->SetToDefaults();
}

void DynamicAdManager::ProcessReturnData(const std::string& dataJson) {
    const auto data = engine::ParseJson(dataJson, "A sponsored-content answer");
    if (!data.is_object())
        return;
    const std::string id = Member(data, "adid");
    // The raw text is kept, replacing any earlier answer, so that places registered later can be
    // given it by UpdateFromSavedData.
    adData[id] = dataJson;
    for (auto* ad : ads)
        if (ad->AdID == id)
            ad->ProcessReturnData(dataJson);
}

void DynamicAdManager::UpdateFromSavedData() {
    for (auto* ad : ads)
        if (auto it = adData.find(ad->AdID); it != adData.end())
            ad->ProcessReturnData(it->second);
}

void DynamicAdManager::DownloadTexture(const std::string& url,
                                       std::function<void(AdPicture)> callback) {
    // Here the callback is not run at all, so the place keeps the picture it had; a failed
    // download does run it, with null.
    if (url.find("http") == std::string::npos)
        return;
    StartRoutine(Download(url, std::move(callback)));
}

// The address is taken by value because the routine outlives the call; a reference could dangle
// after the first wait.
engine::Routine DynamicAdManager::Download(std::string url, std::function<void(AdPicture)> callback) {
    auto exchange = platform::PlatformHttp().DownloadPicture(url);
    double waited = 0;
    // Polls once a frame and gives up when the summed frame times pass PictureWaitSeconds.
    while (!exchange->Done() && waited <= PictureWaitSeconds) {
        co_await engine::Wait::NextFrame();
        waited += engine().time().UnscaledDeltaTime();
    }
    std::string error = exchange->Error();
    // An unfinished exchange is reported as such whatever its error says; the status counts only
    // for one that finished without an error, and anything but 200 is a failure.
    if (!exchange->Done())
        error = "no answer";
    else if (error.empty() && exchange->Status() != 200)
        error = "status " + std::to_string(exchange->Status());
    if (!error.empty()) {
        Log::Message("Problem downloading image: " + error);
        callback(nullptr);
        co_return;
    }
    callback(std::make_shared<platform::BadgePicture>(platform::BadgePicture{url, exchange->Body()}));
}

// Takes the place out of all three lists that hold raw pointers. Its identifier and saved answer
// stay, so a place with the same AdID can reuse them.
void DynamicAdManager::Forget(const DynamicAd* ad) {
    ads.erase(std::remove(ads.begin(), ads.end(), ad), ads.end());
    fullscreenWindows.erase(std::remove(fullscreenWindows.begin(), fullscreenWindows.end(), ad),
                            fullscreenWindows.end());
    mainMenuAds.erase(std::remove(mainMenuAds.begin(), mainMenuAds.end(), ad), mainMenuAds.end());
}

void DynamicAdManager::ShowAdWindow(const DynamicAd& ad) {
    if (adWindow)
        adWindow->Show(ad);
}

void DynamicAdManager::ShowFullScreenAd(const std::string& adId) {
    for (auto* window : fullscreenWindows) {
        if (window->AdID != adId)
            continue;
        if (auto* m = ZentrioUIManager::Instance(); m && m->overlayFade)
            m->overlayFade->Darken();
        window->Show();
        return;
    }
    Log::Warning("No full-screen ad found for: " + adId);
}

void DynamicAdManager::CloseFullscreenAds() {
    for (auto* window : fullscreenWindows)
        window->HideAd();
    if (adWindow)
        adWindow->Hide();
}

// Counts the full-screen windows only; the zoom window in adWindow is not included.
bool DynamicAdManager::FullScreenAdIsActive() const {
    for (const auto* window : fullscreenWindows)
        if (window->Showing())
            return true;
    return false;
}

void DynamicAdManager::ShowFullScreenAdOncePerGame() {
    if (askedForFullScreen_)
        return;
    // Set before the wait, so a request that times out or finds the start screen left also uses up
    // the run's one attempt.
    askedForFullScreen_ = true;
    StartRoutine(FullScreenWhenReady());
}

engine::Routine DynamicAdManager::FullScreenWhenReady() {
    DynamicPopupAd* window = nullptr;
    for (auto* w : fullscreenWindows)
        if (w->AdID == FullScreenAdOfTheStartScreen)
            window = w;
    if (!window) {
        ShowFullScreenAd(FullScreenAdOfTheStartScreen); // says there is none
        co_return;
    }
    const auto busy = [] {
        auto* m = ZentrioUIManager::Instance();
        if (!m)
            return false;
        const auto showing = [](const SimplePanel* p) { return p && p->showing; };
        return (m->overlayFade && m->overlayFade->Dark()) || showing(m->signInPanel) ||
               showing(m->signInErrorPanel) || showing(m->signInLoadingPanel) ||
               showing(m->mainMenuPanel) || showing(m->badgePopup) ||
               (m->webViewController && !m->webViewController->closedWebview);
    };
    double waited = 0;
    // Content of its own, with its picture decoded, and a quiet screen.
    while (waited < FullScreenWaitSeconds) {
        // The saved answer is required so that the default picture alone does not count. After a
        // failed download loadedMainImage is null, so this stays false and, unless a new picture
        // comes, the wait runs out.
        const bool ready = adData.count(window->AdID) && window->loadedMainImage && window->image &&
                           !ShowerOf(*window->image).Pending() &&
                           !ShowerOf(*window->image).Shown().empty();
        if (ready && !busy())
            break;
        co_await engine::Wait::NextFrame();
        waited += engine().time().UnscaledDeltaTime();
    }
    // Tells the two ways out of the loop apart: a break for readiness leaves waited below the
    // limit.
    if (waited >= FullScreenWaitSeconds)
        co_return;
    // Left the start screen meanwhile: not now.
    if (auto* m = ZentrioUIManager::Instance(); m && !m->OnMainScene())
        co_return;
    ShowFullScreenAd(window->AdID);
}

void DynamicAdManager::ShowMainMenuAds(float delay) {
    delayAds(delay);
}

void DynamicAdManager::HideMainMenuAds() {
    for (auto* ad : mainMenuAds)
        ad->HideAd();
}

void DynamicAdManager::delayAds(float delay) {
    StartRoutine(OpenLater(delay));
}

engine::Routine DynamicAdManager::OpenLater(float delay) {
    co_await engine::Wait::RealSeconds(delay);
    // The start screen may have been left meanwhile: its trays belong to it alone.
    if (auto* m = ZentrioUIManager::Instance(); m && !m->OnMainScene())
        co_return;
    // A tray whose picture is not shown yet only notes the wish and opens when the picture has
    // been decoded.
    for (auto* ad : mainMenuAds)
        ad->OpenAd();
}

} // namespace weekwise::overlay
