// The start screen's tray ad: a card at the left edge with the sponsor's picture, and a tab
// that slides it in and out.
#include "engine/ui/Texture.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

// Taps go straight to the ad's own component, and the ad manager added to the root learns of the
// ad through its list.
void BuildAdTray(overlay::ZentrioUIManager&, eui::Widget& root) {
    auto& manager = root.gameObject().AddComponent<overlay::DynamicAdManager>();
    auto& holder = Node("MainMenuAd_A", &root.gameObject(), {600, 336}, {-640, -8});
    holder.SetDepth(5); // under the dark layer, which covers it while a window shows
    auto& ad = holder.gameObject().AddComponent<overlay::ZentrioLayerAd>();
    ad.AdID = "MainMenuAd_A";

    // The tray spans -300 to 244 in the holder, flush with its left edge; the tab starts at 236,
    // so the two overlap by 8 and show no gap.
    auto& tray = Node("Tray", &holder.gameObject(), {544, 336}, {-28, 0});
    auto& body = Node("Body", &tray.gameObject(), {544, 336});
    Panel("Shadow", body, {544, 336}, {0, -8}, Color{0, 0, 0, 0.22f}, 24);
    Panel("Face", body, {544, 336}, {0, 0}, Paper, 24);
    auto& picture = engine::GameObject::Create("Picture", &body.gameObject()).AddComponent<eui::Texture>();
    picture.SetSize(512, 256);
    picture.SetPosition(0, 24);
    // Made without a kit helper, so its depth has to be set by hand to lie over the card.
    picture.SetDepth(body.Depth() + 2);
    picture.gameObject().AddComponent<eui::Button>().SetColorsTarget(false);
    picture.gameObject().GetComponent<eui::Button>()->OnClick([&ad] { ad.OnInteract(); });
    Keyed("Sponsored", body, "Sponsored", 28, {512, 40}, {0, -134}, SoftInk);
    ad.panel = &tray.gameObject().AddComponent<overlay::SimplePanel>();
    ad.image = &picture;

    // A child of the holder, not of the tray, so moving or hiding the tray does not take the tab
    // along.
    auto& tab = Panel("Tab", holder, {72, 144}, {272, 0}, GameColors::OTHER_TASK_BLUE, 24);
    auto& arrow = Picture("Arrow", tab, "Arrow", {48, 48}, {0, 0});
    arrow.SetFlipX(true);
    auto& toggle = tab.gameObject().AddComponent<eui::Button>();
    toggle.SetColor(GameColors::OTHER_TASK_BLUE);
    toggle.OnClick([&ad] { ad.Toggle(); });
    ad.arrowImage = &arrow;
    ad.tab = &toggle;
    // Added last, once the panel, picture, arrow and tab are set, so the list holds a fully wired
    // ad.
    manager.mainMenuAds.push_back(&ad);
}

} // namespace weekwise::scenes::overlayparts
