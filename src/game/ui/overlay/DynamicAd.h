#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Button;
class Label;
class Sprite;
class Texture;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::platform {
struct BadgePicture;
}

namespace weekwise::overlay {

class OpenURL;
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
    // A place in a hidden part of its scene may take content before it starts: that content
    // stays.
    void Start() override {
        if (!tookContent_)
            SetToDefaults();
    }
    void OnDestroy() override;
    bool tookContent_ = false;

private:
    // Reads empty once the place is gone: a download outlives the screen it was asked for.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// A tray ad of the start screen: a panel that slides out from the left edge; its picture
// opens the sponsor's page in the browser.
class ZentrioLayerAd final : public DynamicAd {
public:
    SimplePanel* panel = nullptr;
    engine::ui::Texture* image = nullptr;
    engine::ui::Sprite* arrowImage = nullptr;
    engine::ui::Button* tab = nullptr; // the tray's toggle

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

// A full-screen pop-up of sponsored content, shown and hidden as the SimplePanel `panel` on
// its object; its visit button opens the sponsor's page in the web view titled with the text.
class DynamicPopupAd final : public DynamicAd {
public:
    SimplePanel* panel = nullptr;
    engine::ui::Texture* image = nullptr;
    engine::ui::Label* text = nullptr;    // may be absent
    OpenURL* openUrl = nullptr;
    engine::ui::Widget* windowCloser = nullptr; // an extra close, over the badge pop-up

    void SetToDefaults() override;
    void SetMainTexture(AdPicture picture) override;
    void Show();
    void HideAd();
    void Visit();
    bool Showing() const;

protected:
    void Update() override;
};

// A picture of sponsored content in a scene, on a user-interface texture. Tapped with a
// sponsor's link it opens that page (titled with the text); without one it opens the zoom
// window, as its zoom button does.
class TextureDynamicAd final : public DynamicAd {
public:
    engine::ui::Texture* image = nullptr;
    engine::ui::Label* text = nullptr; // may be absent

    void SetToDefaults() override;
    void SetMainTexture(AdPicture picture) override;
    void OnTap();
    void OnInteract() override;
};

// A place that only keeps its content, for whatever the scene does with it.
class QuarrowDynamicAd final : public DynamicAd {
public:
    void OnInteract() override;
};

// The overlay's zoom window: a place's second picture and text, and a visit button.
class ZTAdPopup final : public engine::Component {
public:
    SimplePanel* popupPanel = nullptr;
    engine::ui::Texture* zoomImage = nullptr;
    engine::ui::Label* descLabel = nullptr; // may be absent
    OpenURL* openURL = nullptr;

    void Show(const DynamicAd& ad);
    void Hide();
    void Visit();
    bool Showing() const;
};

// The week-feedback screen's panel of local resources and sponsors: faded out at creation,
// it collects the screen's places and asks for their content when the screen starts.
class FeedbackScreenAdController final : public engine::Component {
public:
    static constexpr float FadeSeconds = 0.25f;
    engine::ui::Widget* resourcesPanel = nullptr;

    void TurnOnPanel();
    void TurnOffPanel();
    bool PanelOn() const { return target_ > 0; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float target_ = 0;
};

// The sponsored places and the platform's content for them. One instance lives with the
// overlay; the platform's answers and the sign-in reach it through the platform hooks.
class DynamicAdManager final : public engine::Component {
public:
    static constexpr double PictureWaitSeconds = 10;
    static DynamicAdManager* Instance();

    static constexpr const char* FullScreenAdOfTheStartScreen = "FullScreenAd_A";
    // How long the start screen waits for its full-screen content before it gives up.
    static constexpr double FullScreenWaitSeconds = 20;

    std::vector<ZentrioLayerAd*> mainMenuAds;
    std::vector<DynamicPopupAd*> fullscreenWindows;
    ZTAdPopup* adWindow = nullptr;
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
    void ShowAdWindow(const DynamicAd& ad);
    void ShowFullScreenAd(const std::string& adId);
    void CloseFullscreenAds();
    bool FullScreenAdIsActive() const;
    // The start screen's request, once a run: the full-screen place shows when its content
    // and picture came and nothing else of the overlay is on screen.
    void ShowFullScreenAdOncePerGame();
    // A place going away is forgotten (it may belong to a scene being unloaded).
    void Forget(const DynamicAd* ad);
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
    engine::Routine FullScreenWhenReady();
    void Add(DynamicAd* ad);
    bool owner_ = false;
    bool askedForFullScreen_ = false;
};

} // namespace weekwise::overlay
