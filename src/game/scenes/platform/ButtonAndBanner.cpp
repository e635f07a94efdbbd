// The platform button at the top right, its initials, the banner beside it and the small
// loading pill under it.
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

void BuildButtonAndBanner(overlay::ZentrioUIManager& m, eui::Widget& root) {
    // The button: a white ring around the blue face, 128 across, 32 in from the corner.
    auto& holder = Node("ZentrioButton", &root.gameObject(), {128, 128}, {864, 444});
    holder.SetDepth(30);
    Panel("Shadow", holder, {128, 128}, {0, -8}, Color{0, 0, 0, 0.22f}, 64);
    Panel("Ring", holder, {128, 128}, {0, 0}, Color::White(), 64);
    auto& face = Panel("Face", holder, {112, 112}, {0, 0}, GameColors::TOOL_BUTTON, 56);
    Picture("Icon", face, "Zentrio/Zentrio_Person", {72, 72}, {0, 0});
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(GameColors::TOOL_BUTTON);
    button.OnClick([&m] { m.MainButton_OnTap(); });
    auto& badge = Node("Initials", &holder.gameObject(), {64, 64}, {-48, -44});
    badge.SetAlpha(0);
    Panel("Ring", badge, {64, 64}, {0, 0}, Color::White(), 32);
    auto& chip = Panel("Chip", badge, {56, 56}, {0, 0}, GameColors::CONFIRM_GREEN, 28);
    auto& initials = Text("Text", chip, "", 28, {52, 40}, {0, 0}, Color::White(), true);
    auto& zb = holder.gameObject().AddComponent<overlay::ZentrioButton>();
    zb.button = &button;
    zb.initials = &initials;
    zb.initialsBadge = &badge;
    m.zentrioButton = &zb;

    // The banner: one dark line across the top, clear of the logo, ending at the button.
    auto& banner = Node("MessageBanner", &root.gameObject(), {1040, 96}, {240, 468});
    banner.SetDepth(30);
    auto& body = Node("Body", &banner.gameObject(), {1040, 96});
    Panel("Shadow", body, {1040, 96}, {0, -8}, Color{0, 0, 0, 0.22f}, 48);
    auto& pill = Panel("Face", body, {1040, 96}, {0, 0}, GameColors::TOOL_BAR, 48);
    auto& main = Keyed("Main", pill, "Hello", 36, {216, 56}, {-372, 0}, Color::White(), true,
                       eui::HAlign::Left);
    SizedByLanguage(main, 36, 32); // "Bienvenido" is half again as long as "Welcome"
    auto& sub = Keyed("Sub", pill, "SignIn?", 30, {728, 56}, {104, 0}, GameColors::TIME_CAPSULE,
                      false, eui::HAlign::Left);
    auto& b = banner.gameObject().AddComponent<overlay::ZTMessageBanner>();
    b.mainText = main.gameObject().GetComponent<overlay::OZTLocalizedText>();
    b.subText = sub.gameObject().GetComponent<overlay::OZTLocalizedText>();
    m.messageBanner = &b;

    // Waiting for the automatic sign-in: a pill under the button.
    auto& wait = Node("MainOverlayLoading", &root.gameObject(), {400, 88}, {728, 330});
    wait.SetDepth(30);
    auto& waitBody = Node("Body", &wait.gameObject(), {400, 88});
    auto& waitPill = Panel("Face", waitBody, {400, 88}, {0, 0}, GameColors::TOOL_BAR, 44);
    auto& caption = Keyed("Caption", waitPill, "SigningIn", 30, {296, 40}, {-24, 0}, Color::White());
    auto& dots = Text("Dots", waitPill, ".", 30, {48, 40}, {148, 0}, Color::White(), true,
                      eui::HAlign::Left);
    auto& loading = wait.gameObject().AddComponent<overlay::LoadingPanel>();
    loading.dots = &dots;
    loading.caption = &caption;
    m.mainOverlayLoadingPanel = &loading;
}

} // namespace weekwise::scenes::overlayparts
