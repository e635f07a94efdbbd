// "UI/FeedbackScreenAd": the week-feedback screen's panel of local resources, with its
// sponsored places, and the button that opens it.
#include "engine/core/Engine.h"
#include "engine/ui/Texture.h"
#include "game/platform/BadgeController.h"
#include "game/scenes/Templates.h"
#include "game/scenes/platform/OverlayKit.h"
#include "game/ui/overlay/DynamicAd.h"
#include "game/ui/overlay/WebViewController.h"

namespace weekwise::scenes {

using namespace overlaykit;

namespace {

constexpr const char* DefaultPicture = "pictures/Zentrio/Sponsor_Default.svg";

// A plain pill (the feedback screen's texts are the game's own, not the platform's).
eui::Button& Push(const std::string& name, eui::Widget& parent, const std::string& caption,
                  Vec2 size, Vec2 at, Color color) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    Panel("Lip", root, size, {0, -6}, Color{0, 0, 0, 0.3f}, size.y / 2); // as the window's own
    auto& face = Panel("Face", root, size, {0, 0}, color, size.y / 2);
    Text("Caption", face, caption, 40, {size.x - 48, size.y - 16}, {0, 0}, Color::White(), true)
        .SetMinFontSize(28);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    return button;
}

engine::GameObject& BuildFeedbackAds(engine::GameObject* parent) {
    auto& root = Node("FeedbackScreenAds", parent, eui::CanvasSize);
    root.SetDepth(40);
    auto& controller = root.gameObject().AddComponent<overlay::FeedbackScreenAdController>();
    auto* c = &controller;

    // The third of the feedback window's bottom row, after PLAY AGAIN and REPLAY A DAY.
    Push("Resources", root, "LOCAL HELP", {400, 88}, {424, -420}, GameColors::OTHER_TASK_BLUE)
        .OnClick([c] { c->TurnOnPanel(); });

    auto& panel = Node("ResourcesPanel", &root.gameObject(), eui::CanvasSize);
    panel.SetDepth(60);
    auto& dark = Panel("Dark", panel, eui::CanvasSize, {0, 0}, Color{0, 0, 0, 0.5f});
    dark.gameObject().AddComponent<eui::Button>().SetColorsTarget(false);
    dark.gameObject().GetComponent<eui::Button>()->OnClick([c] { c->TurnOffPanel(); });
    const Vec2 size{1240, 840};
    Panel("Shadow", panel, size, {0, -24}, Color{0, 0, 0, 0.22f}, 32);
    auto& card = Panel("Card", panel, size, {0, -16}, Paper, 32);
    card.gameObject().AddComponent<eui::Button>().SetColorsTarget(false);
    Text("Title", card, "LOCAL HELP", 52, {1000, 72}, {0, 344}, GameColors::CONFIRM_GREEN, true);
    Text("Intro", card, "Places in town that help with work, money and health.", 34, {1080, 48},
         {0, 272}, SoftInk);

    // The sponsored place: its picture opens the sponsor's page, SEE MORE its zoom window.
    auto& holder = Node("FeedbackAd_A", &card.gameObject(), {720, 360}, {0, 16});
    Panel("Frame", holder, {736, 376}, {0, 0}, Track, 24);
    auto& picture = engine::GameObject::Create("Picture", &holder.gameObject()).AddComponent<eui::Texture>();
    picture.SetSize(720, 360);
    picture.SetDepth(holder.Depth() + 2);
    auto& ad = holder.gameObject().AddComponent<overlay::TextureDynamicAd>();
    ad.AdID = "FeedbackAd_A";
    ad.image = &picture;
    holder.gameObject().AddComponent<overlay::OpenURL>();
    auto& tap = picture.gameObject().AddComponent<eui::Button>();
    tap.SetColorsTarget(false);
    tap.OnClick([&ad] { ad.OnTap(); });
    auto& text = Text("Text", card, "", 36, {1080, 56}, {0, -224}, Ink, true);
    text.SetMinFontSize(28);
    ad.text = &text;
    if (auto bytes = engine::Engine::Current().resources().LoadText(DefaultPicture)) {
        auto p = std::make_shared<platform::BadgePicture>(platform::BadgePicture{DefaultPicture, *bytes});
        ad.defaultMainImage = p;
        ad.defaultSecondaryImage = p;
    }
    ad.defaultText = "Job centre: free help with applications";
    ad.SetToDefaults(); // the panel starts hidden, so the place would not start by itself

    // A place that only keeps its content (the sponsor of the week's line, for later use).
    auto& line = Node("FeedbackAd_B", &card.gameObject(), {10, 10}, {0, 0});
    line.gameObject().AddComponent<overlay::QuarrowDynamicAd>().AdID = "FeedbackAd_B";

    Push("SeeMore", card, "SEE MORE", {400, 104}, {-216, -336}, GameColors::OTHER_TASK_BLUE)
        .OnClick([&ad] { ad.OnInteract(); });
    Push("Close", card, "CLOSE", {400, 104}, {216, -336}, GameColors::CONFIRM_GREEN)
        .OnClick([c] { c->TurnOffPanel(); });
    controller.resourcesPanel = &panel;
    panel.SetAlpha(0);
    panel.gameObject().SetActive(false);
    return root.gameObject();
}

const RegisterTemplate feedbackAds("UI/FeedbackScreenAd", &BuildFeedbackAds);

} // namespace
} // namespace weekwise::scenes
