#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace weekwise::engine::device {
class WebView;
}
namespace weekwise::engine::ui {
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::overlay {

class OZTLocalizedText;
class SimplePanel;

// The web view's panel of the platform overlay: a header with the page's title, back and close,
// and the page. Where the device's web view opens pages in the system browser, the panel says
// so and offers to open the page again. The music is silenced while the panel is open.
class WebViewController final : public engine::Component {
public:
    WebViewController();
    ~WebViewController() override;
    engine::ui::Label* pageTitle = nullptr;
    engine::ui::Label* pageAddress = nullptr; // the page's host, under the "opened" line
    OZTLocalizedText* status = nullptr;       // the "opened" line, or that no browser opened
    engine::ui::Widget* header = nullptr;
    engine::ui::Sprite* backButtonIcon = nullptr;
    SimplePanel* panel = nullptr;
    bool gameIsHorizontal = true;

    std::string startURL, currentURL;
    bool closedWebview = true;

    void OpenURL(const std::string& url, const std::string& title);
    void BackButton_OnClick();
    void CloseWebButton_OnClick();
    void OpenURLInBrowser();
    bool BackActive() const;
    engine::device::WebView* View() const { return webView.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void PlaceView();
    std::unique_ptr<engine::device::WebView> webView;
};

// A link on an object: opens its address in the overlay's web view (object "ZentrioContainer"),
// or straight in the browser when `raw`; with `zipCodeRedirect` the postal code and the access
// token are added for the platform's redirect service.
class OpenURL final : public engine::Component {
public:
    std::string URL;
    std::string pageTitle;
    bool raw = false;
    bool zipCodeRedirect = false;

    void Launch();
    // The address Launch opens.
    std::string Address() const;
};

} // namespace weekwise::overlay
