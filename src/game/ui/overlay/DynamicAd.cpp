#include "game/ui/overlay/DynamicAd.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/WebView.h"
#include "engine/net/Http.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/platform/BadgeController.h"
#include "game/platform/LocationService.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"
#include "game/ui/overlay/OverlayServices.h"
#include "game/ui/overlay/OverlayWindows.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace weekwise::overlay {

using engine::Log;
using json = nlohmann::json;

namespace {

std::string Member(const json& data, const char* name) {
    auto it = data.find(name);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Blank(const std::string& text) {
    return text.empty() || text == " ";
}

} // namespace

// --- DynamicAd ---

void DynamicAd::SetToDefaults() {
    loadedMainImage = defaultMainImage;
    loadedSecondaryImage = defaultSecondaryImage;
    loadedText = defaultText;
    loadedSponsorURL = defaultSponsorURL;
}

void DynamicAd::ProcessReturnData(const std::string& dataJson) {
    Log::Message("processing: " + AdID);
    const auto data = json::parse(dataJson, nullptr, false);
    if (!data.is_object())
        return;
    const auto text = Member(data, "Text"), sponsor = Member(data, "SponsorURL");
    loadedText = Blank(text) ? defaultText : text;
    loadedSponsorURL = Blank(sponsor) ? defaultSponsorURL : sponsor;
    auto* manager = DynamicAdManager::Instance();
    const auto main = Member(data, "URL"), second = Member(data, "URL2");
    if (Blank(main))
        SetMainTexture(defaultMainImage);
    else if (manager)
        manager->DownloadTexture(main, [this](AdPicture p) { SetMainTexture(std::move(p)); });
    if (Blank(second))
        SetSecondaryTexture(defaultSecondaryImage);
    else if (manager)
        manager->DownloadTexture(second, [this](AdPicture p) { SetSecondaryTexture(std::move(p)); });
}

// --- ZentrioLayerAd ---

void ZentrioLayerAd::SetToDefaults() {
    DynamicAd::SetToDefaults();
    SetMainTexture(defaultMainImage);
    if (!defaultMainImage)
        HideAd();
}

void ZentrioLayerAd::SetMainTexture(AdPicture picture) {
    DynamicAd::SetMainTexture(picture);
    if (!image)
        return;
    if (picture && !picture->bytes.empty())
        image->SetImage(picture->source, picture->bytes);
    else
        image->Clear(); // a failed download shows nothing rather than the default
    // A tray asked to open before its picture came opens once it is there.
    if (picture && wantsOpen_ && !Open())
        OpenAd();
}

bool ZentrioLayerAd::Open() const {
    return panel && panel->showing;
}

void ZentrioLayerAd::OpenAd() {
    wantsOpen_ = true;
    if (!loadedMainImage)
        return;
    gameObject().SetActive(true);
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
    wantsOpen_ = false;
    if (panel)
        panel->Hide();
    gameObject().SetActive(false);
}

void ZentrioLayerAd::OnInteract() {
    if (!loadedSponsorURL.empty())
        engine::device::OpenInBrowser(loadedSponsorURL);
}

// --- DynamicAdManager ---

DynamicAdManager* DynamicAdManager::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<DynamicAdManager>() : nullptr;
}

void DynamicAdManager::Awake() {
    owner_ = ClaimInstance<DynamicAdManager>(true);
    if (!owner_)
        return;
    auto& hooks = platform::PlatformHooks::Current();
    hooks.adsLogIn = [this] { LogIn(); };
    hooks.adsLogOut = [this] { LogOut(); };
    hooks.adsProcessReturnData = [this](const std::string& data) { ProcessReturnData(data); };
    auto& services = OverlayServices::Current();
    services.delayAds = [this](float delay) { delayAds(delay); };
}

void DynamicAdManager::OnDestroy() {
    if (!owner_)
        return;
    auto& hooks = platform::PlatformHooks::Current();
    hooks.adsLogIn = nullptr;
    hooks.adsLogOut = nullptr;
    hooks.adsProcessReturnData = nullptr;
    OverlayServices::Current().delayAds = nullptr;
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
    if (online && !platform::WebComms::State().loggingIn)
        UpdateAdData(false);
}

void DynamicAdManager::Add(DynamicAd* ad) {
    if (std::find(ads.begin(), ads.end(), ad) == ads.end())
        ads.push_back(ad);
    if (std::find(adIds.begin(), adIds.end(), ad->AdID) == adIds.end())
        adIds.push_back(ad->AdID);
}

void DynamicAdManager::SearchForAds() {
    ads.assign(mainMenuAds.begin(), mainMenuAds.end());
    findingAds = true;
    StartRoutine(Search());
}

engine::Routine DynamicAdManager::Search() {
    co_await engine::Wait::Seconds(0.5);
    for (auto* ad : engine().FindComponents<DynamicAd>())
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
    adData.clear();
    for (auto* ad : ads)
        ad->SetToDefaults();
}

void DynamicAdManager::ProcessReturnData(const std::string& dataJson) {
    const auto data = json::parse(dataJson, nullptr, false);
    if (!data.is_object())
        return;
    const std::string id = Member(data, "adid");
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
    if (url.find("http") == std::string::npos)
        return;
    StartRoutine(Download(url, std::move(callback)));
}

engine::Routine DynamicAdManager::Download(std::string url, std::function<void(AdPicture)> callback) {
    auto exchange = platform::PlatformHttp().DownloadPicture(url);
    double waited = 0;
    while (!exchange->Done() && waited <= PictureWaitSeconds) {
        co_await engine::Wait::NextFrame();
        waited += engine().time().UnscaledDeltaTime();
    }
    std::string error = exchange->Error();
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
    for (auto* ad : mainMenuAds)
        ad->OpenAd();
}

} // namespace weekwise::overlay
