// "UI/ZentrioOverlay": the platform's windows over the game, hosted by the start screen.
#include "engine/core/Engine.h"
#include "game/platform/OZTLocalization.h"
#include "game/scenes/Templates.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes {

using namespace overlaykit;

namespace {

engine::GameObject& BuildOverlay(engine::GameObject* parent) {
    auto& root = Node("ZentrioContainer", parent, eui::CanvasSize);
    root.SetBand(eui::Band::Overlay);
    // The texts first: every keyed label below fills itself from them as it is made.
    root.gameObject().AddComponent<platform::OZTLocalizationManager>();
    if (root.gameObject().IsDestroyed())
        return root.gameObject(); // the overlay of an earlier start screen lives on
    auto& m = root.gameObject().AddComponent<overlay::ZentrioUIManager>();
    if (root.gameObject().IsDestroyed())
        return root.gameObject();

    m.overlayFade = &Darkener("OverlayFade", root, 10, [&m] { m.Darkener_OnTap(); });
    overlayparts::BuildAdTray(m, root);
    overlayparts::BuildButtonAndBanner(m, root);
    overlayparts::BuildSignInWindows(m, root);
    overlayparts::BuildMenuWindows(m, root);
    m.windowFade = &Darkener("WindowFade", root, 200, [&m] { m.WindowDarkener_OnTap(); });
    overlayparts::BuildSponsorWindows(m, root);
    overlayparts::BuildPopupWindows(m, root);
    overlayparts::BuildWebViewPanel(m, root);
    return root.gameObject();
}

const RegisterTemplate overlayTemplate("UI/ZentrioOverlay", &BuildOverlay);

} // namespace
} // namespace weekwise::scenes
