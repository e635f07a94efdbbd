// The web view's panel: a header with the page's title, back and close; on the desktop the
// page itself opens in the system browser, and the panel says so.
#include "game/scenes/platform/OverlayKit.h"
#include "game/scenes/platform/OverlayParts.h"
#include "game/ui/overlay/WebViewController.h"
#include "game/ui/overlay/ZentrioUIManager.h"

namespace weekwise::scenes::overlayparts {

using namespace overlaykit;

// Puts the controller on the overlay's root and the SimplePanel on the window, so the controller
// is not part of what the panel shows and hides.
void BuildWebViewPanel(overlay::ZentrioUIManager& m, eui::Widget& root) {
    auto& controller = root.gameObject().AddComponent<overlay::WebViewController>();
    // The callbacks copy this pointer, so they stay valid after the function returns for as long
    // as the component on the root lives.
    auto* c = &controller;
    // Card makes no dark layer, so the window is put together by hand in Card's layout: the depth
    // on the root, the content under a child named "Body", and the panel component on the root.
    auto& panel = Node("WebView", &root.gameObject(), eui::CanvasSize);
    panel.SetDepth(300);
    auto& body = Node("Body", &panel.gameObject(), eui::CanvasSize);
    auto& dark = Panel("Dark", body, eui::CanvasSize, {0, 0}, Color{0, 0, 0, 0.5f});
    // The button has no handler: a tap beside the card is taken here and does not close the
    // window.
    dark.gameObject().AddComponent<eui::Button>().SetColorsTarget(false);
    const Vec2 size{1440, 840};
    Panel("Shadow", body, size, {0, -24}, Color{0, 0, 0, 0.22f}, 32);
    auto& card = Panel("Card", body, size, {0, -16}, Paper, 32);
    card.gameObject().AddComponent<eui::Button>().SetColorsTarget(false);
    // With a height of 128 at 356 the header's upper edge is at 420, half the card's 840, so it
    // lies flush with the top.
    auto& header = Panel("Header", card, {1440, 128}, {0, 356}, GameColors::OTHER_TASK_BLUE, 32);
    // The strip covers -64 to -32 of the header, its lowest 32, which is just the height of the
    // rounded corners.
    Panel("HeaderFoot", header, {1440, 32}, {0, -48}, GameColors::OTHER_TASK_BLUE); // square lower corners
    // The title's box ends at 520 on either side and the round buttons begin at 596, so a long
    // title cannot run under them.
    auto& title = Text("Title", header, "", 44, {1040, 64}, {0, 0}, Color::White(), true);
    title.SetMinFontSize(28);
    auto& back = IconButton("Back", header, "Zentrio/Zentrio_Back", {-640, 0},
                            GameColors::Darken(GameColors::OTHER_TASK_BLUE), [c] { c->BackButton_OnClick(); });
    IconButton("Close", header, "Zentrio/Zentrio_Close", {640, 0},
               GameColors::Darken(GameColors::OTHER_TASK_BLUE), [c] { c->CloseWebButton_OnClick(); });

    Picture("Browser", card, "Zentrio/Zentrio_Browser", {200, 200}, {0, 140}, GameColors::OTHER_TASK_BLUE);
    auto& opened = Keyed("Opened", card, "OpenedInBrowser", 44, {1200, 64}, {0, -20}, Ink, true);
    auto& address = Text("Address", card, "", 34, {1200, 48}, {0, -84}, SoftInk);
    // "ABRIR DE NUEVO" fits at 34; both captions of the row take that size.
    SizedByLanguage(CaptionOf(Pill("OpenAgain", card, "OpenAgain", {400, 104}, {-220, -268},
                                   GameColors::OTHER_TASK_BLUE, [c] { c->OpenURLInBrowser(); })),
                    40, 34);
    // Does the same as the close button in the header.
    SizedByLanguage(CaptionOf(Pill("Done", card, "Close", {400, 104}, {220, -268},
                                   GameColors::CONFIRM_GREEN, [c] { c->CloseWebButton_OnClick(); })),
                    40, 34);

    auto& simple = panel.gameObject().AddComponent<overlay::SimplePanel>();
    controller.pageTitle = &title;
    controller.pageAddress = &address;
    // The controller gets the localized text component and not the label; the lookup works because
    // Keyed made the label. The address label above starts empty and has no key.
    controller.status = opened.gameObject().GetComponent<overlay::OZTLocalizedText>();
    controller.header = &header;
    controller.backButtonIcon = back.gameObject().GetComponent<eui::Sprite>();
    controller.panel = &simple;
    m.webViewController = &controller;
}

} // namespace weekwise::scenes::overlayparts
