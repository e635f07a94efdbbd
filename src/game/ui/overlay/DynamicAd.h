#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Sprite;
class Texture;
} // namespace weekwise::engine::ui

namespace weekwise::platform {
struct BadgePicture;
}

namespace weekwise::overlay {

class SimplePanel;
using AdPicture = std::shared_ptr<const platform::BadgePicture>; // encoded bytes, or none

// A place that shows sponsored content: its defaults from the scene, replaced per identifier
// by what the platform sends for the player's region.
class DynamicAd : public engine::Component {
public:
    std::string AdID;
    AdPicture defaultMainImage, defaultSecondaryImage;
    std::string defaultText, defaultSponsorURL;
    AdPicture loadedMainImage, loadedSecondaryImage;
    std::string loadedText, loadedSponsorURL;

    virtual void SetToDefaults();
    // The platform's data for this place: {"adid", "Text", "SponsorURL", "URL", "URL2"}.
    virtual void ProcessReturnData(const std::string& dataJson);
    virtual void SetMainTexture(AdPicture picture) { loadedMainImage = std::move(picture); }
    virtual void SetSecondaryTexture(AdPicture picture) { loadedSecondaryImage = std::move(picture); }
    virtual void OnInteract() {}

protected:
    void Start() override { SetToDefaults(); }
};

// A tray ad of the start screen: a panel that slides out from the left edge; its picture
// opens the sponsor's page in the browser.
class ZentrioLayerAd final : public DynamicAd {
public:
    SimplePanel* panel = nullptr;
    engine::ui::Texture* image = nullptr;
    engine::ui::Sprite* arrowImage = nullptr;

    void SetToDefaults() override;
    void SetMainTexture(AdPicture picture) override;
    void OpenAd();
    void CloseAd();
    void Toggle();
    void HideAd();
    void OnInteract() override;
    bool Open() const;

private:
    bool wantsOpen_ = false;
};

// The sponsored places and the platform's content for them. One instance lives with the
// overlay; the platform's answers and the sign-in reach it through the platform hooks.
class DynamicAdManager final : public engine::Component {
public:
    static constexpr double PictureWaitSeconds = 10;
    static DynamicAdManager* Instance();

    std::vector<ZentrioLayerAd*> mainMenuAds;
    std::vector<DynamicAd*> ads;
    std::vector<std::string> adIds;
    std::map<std::string, std::string> adData; // identifier -> the platform's data (JSON)
    bool useLocationServices = true;
    bool findingAds = false;

    void SearchForAds();
    void UpdateAdData(bool hardRefresh);
    void LogIn();
    void LogOut();
    void ProcessReturnData(const std::string& dataJson);
    void UpdateFromSavedData();
    // Downloads a picture (the client's answer cap applies) and hands it over once it came;
    // an address without "http" is ignored.
    void DownloadTexture(const std::string& url, std::function<void(AdPicture)> callback);
    void ShowMainMenuAds(float delay);
    void HideMainMenuAds();
    void delayAds(float delay);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Search();
    engine::Routine UpdateRoutine(bool hardRefresh);
    engine::Routine Download(std::string url, std::function<void(AdPicture)> callback);
    engine::Routine OpenLater(float delay);
    void Add(DynamicAd* ad);
    bool owner_ = false;
};

} // namespace weekwise::overlay
