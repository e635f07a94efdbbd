// Sponsored content's windows in the overlay: the start screen's full-screen pop-up and the
// zoom window that shows a place's second picture.
#include "engine/ui/Texture.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

namespace {

// Makes an empty texture of the given size, two depth steps above its parent; the picture is set
// later by whoever holds the returned reference.
eui::Texture& PictureBox(const std::string& name, eui::Widget& parent, Vec2 box, Vec2 at) {
    auto& t = engine::GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Texture>();
    t.SetSize(box);
    t.SetPosition(at);
    t.SetDepth(parent.Depth() + 2);
    return t;
}

} // namespace

// Builds the pop-up and the zoom window in full, whether or not there is an ad manager, and
// registers them with it at the end.
void BuildSponsorWindows(overlay::ZentrioUIManager& m, eui::Widget& root) {
    auto* manager = overlay::DynamicAdManager::Instance();

    // The full-screen pop-up: under the badge pop-up, which may come over it.
    auto& popup = Card("FullScreenAd_A", root, {1320, 880}, 115);
    auto& body = BodyOf(popup);
    // The ad component sits on the card's own object beside the panel. The buttons below keep it
    // by reference, including the extra close button, which hangs outside the card.
    auto& ad = popup.gameObject().AddComponent<overlay::DynamicPopupAd>();
    ad.AdID = "FullScreenAd_A";
    ad.panel = &popup;
    Keyed("Sponsored", body, "Sponsored", 28, {400, 40}, {-428, 396}, SoftInk, false,
          eui::HAlign::Left);
    // The frame is 16 larger than the picture both ways, so a border of 8 shows on each side.
    Panel("Frame", body, {1056, 536}, {0, 72}, Track, 24);
    ad.image = &PictureBox("Picture", body, {1040, 520}, {0, 72});
    // A tap on the picture does the same as the Visit button.
    ad.image->gameObject().AddComponent<eui::Button>().OnClick([&ad] { ad.Visit(); });
    ad.image->gameObject().GetComponent<eui::Button>()->SetColorsTarget(false);
    auto& text = Text("Text", body, "", 40, {1120, 64}, {0, -240}, Ink, true);
    text.SetMinFontSize(28);
    ad.text = &text;
    ad.openUrl = &popup.gameObject().AddComponent<overlay::OpenURL>();
    Pill("Visit", body, "Visit", {400, 104}, {0, -356}, GameColors::CONFIRM_GREEN, [&ad] { ad.Visit(); });
    IconButton("Close", body, "Zentrio/Zentrio_Close", {588, 372}, Grey, [&ad] { ad.HideAd(); });
    // The extra close, over the badge pop-up, for when both show.
    auto& closer = Node("FullScreenAdCloser", &root.gameObject(), {88, 88}, {588, 356});
    // The depth of 130 lies above the badge pop-up at 120. Its y of 356 is the 372 of the card's
    // own close button less the 16 by which Card lowers a window, so the two buttons cover each
    // other exactly.
    closer.SetDepth(130);
    IconButton("Close", closer, "Zentrio/Zentrio_Close", {0, 0}, Grey, [&ad] { ad.HideAd(); });
    ad.windowCloser = &closer;
    // Hidden from the start; the ad holds the pointer with which it can be shown.
    closer.gameObject().SetActive(false);

    // The zoom window.
    auto& zoom = Card("AdPopup", root, {960, 880}, 125);
    auto& zoomBody = BodyOf(zoom);
    // At depth 125 this window stands over the pop-up (115) and the badge (120), but under the
    // extra close button (130).
    auto& window = zoom.gameObject().AddComponent<overlay::ZTAdPopup>();
    window.popupPanel = &zoom;
    Keyed("Sponsored", zoomBody, "Sponsored", 28, {400, 40}, {-248, 380}, SoftInk, false,
          eui::HAlign::Left);
    Panel("Frame", zoomBody, {496, 496}, {0, 76}, Track, 24);
    window.zoomImage = &PictureBox("Picture", zoomBody, {480, 480}, {0, 76});
    auto& desc = Text("Text", zoomBody, "", 36, {840, 56}, {0, -220}, Ink, true);
    desc.SetMinFontSize(28);
    window.descLabel = &desc;
    window.openURL = &zoom.gameObject().AddComponent<overlay::OpenURL>();
    Pill("Visit", zoomBody, "Visit", {400, 104}, {-216, -352}, GameColors::CONFIRM_GREEN,
         [&window] { window.Visit(); });
    // Closing goes through the manager, while Visit goes to the window's own component.
    Pill("Close", zoomBody, "Close", {400, 104}, {216, -352}, Grey, [&m] { m.CloseOverlay(); });

    // Without a manager both windows exist but are not registered. The pop-up is appended to a
    // list, whereas the zoom window fills a single slot and replaces what was there. Both are kept
    // as plain pointers.
    if (manager) {
        manager->fullscreenWindows.push_back(&ad);
        manager->adWindow = &window;
    }
}

} // namespace weekwise::scenes::overlayparts
