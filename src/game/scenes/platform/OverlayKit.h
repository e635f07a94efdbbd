#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/scenes/TemplateKit.h"
#include "game/ui/overlay/OZTLocalizedText.h"
#include "game/ui/overlay/OverlayWindows.h"
#include "game/ui/palette/GameColors.h"

#include <functional>
#include <string>

// Pieces of the platform overlay's windows: cards, buttons and labels whose texts come from the
// platform text file by key.
namespace weekwise::scenes::overlaykit {

using namespace kit;
using ui::GameColors;

inline constexpr Color Grey = ui::Constants::StringToColor("#6f7480");

// A label whose text is the platform text of `key`.
inline eui::Label& Keyed(const std::string& name, eui::Widget& parent, const std::string& key,
                         float size, Vec2 box, Vec2 pos, Color color = Ink, bool bold = false,
                         eui::HAlign align = eui::HAlign::Center) {
    auto& l = Text(name, parent, "", size, box, pos, color, bold, align);
    l.SetMinFontSize(28);
    overlay::Localize(l, key);
    return l;
}

// A keyed label's font size in each language (Spanish runs longer).
inline eui::Label& SizedByLanguage(eui::Label& label, float english, float spanish) {
    auto* text = label.gameObject().GetComponent<overlay::OZTLocalizedText>();
    text->isSized = true;
    text->englishSize = english;
    text->spanishSize = spanish;
    text->SetText();
    return label;
}

// The caption of a pill made below.
inline eui::Label& CaptionOf(eui::Button& pill) {
    return *pill.gameObject().Find("Caption")->GetComponent<eui::Label>();
}

// A pill button with a lip and a keyed caption.
inline eui::Button& Pill(const std::string& name, eui::Widget& parent, const std::string& key,
                         Vec2 size, Vec2 at, Color color, std::function<void()> onClick) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    Panel("Lip", root, size, {0, -8}, GameColors::Darken(color), size.y / 2);
    auto& face = Panel("Face", root, size, {0, 0}, color, size.y / 2);
    Keyed("Caption", face, key, 40, {size.x - 48, size.y - 16}, {0, 0}, Color::White(), true);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    button.OnClick(std::move(onClick));
    return button;
}

// A text-only button (a link): the caption in the tool blue on paper.
inline eui::Button& Link(const std::string& name, eui::Widget& parent, const std::string& key,
                         Vec2 size, Vec2 at, std::function<void()> onClick) {
    auto& face = Panel(name, parent, size, at, Color{1, 1, 1, 0}, 16);
    Keyed("Caption", face, key, 32, size, {0, 0}, GameColors::TIME_TEXT, true);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColorsTarget(false);
    button.OnClick(std::move(onClick));
    return button;
}

// A round icon button (close, back): 88 across.
inline eui::Button& IconButton(const std::string& name, eui::Widget& parent, const std::string& icon,
                               Vec2 at, Color color, std::function<void()> onClick) {
    auto& face = Panel(name, parent, {88, 88}, at, color, 44);
    Picture("Icon", face, icon, {56, 56}, {0, 0});
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    button.OnClick(std::move(onClick));
    return button;
}

// A window: a paper card with its shadow, shown and hidden by a fade (`T`, a SimplePanel), in
// the queue of the platform's windows.
template <class T = overlay::SimplePanel>
T& Card(const std::string& name, eui::Widget& parent, Vec2 size, int depth, Vec2 at = {0, -16}) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    root.SetDepth(depth);
    auto& body = Node("Body", &root.gameObject(), size);
    Panel("Shadow", body, size, {0, -8}, Color{0, 0, 0, 0.22f}, 32);
    auto& face = Panel("Face", body, size, {0, 0}, Paper, 32);
    face.gameObject().AddComponent<eui::Button>().SetColorsTarget(false); // a touch stops here
    auto& window = root.gameObject().AddComponent<T>();
    window.isWindow = true;
    return window;
}

inline eui::Widget& BodyOf(overlay::SimplePanel& panel) {
    return *panel.gameObject().Find("Body")->GetComponent<eui::Widget>();
}

// A full-canvas dark layer that takes the touches under it.
inline overlay::OverlayFadeController& Darkener(const std::string& name, eui::Widget& parent,
                                                int depth, std::function<void()> onTap) {
    auto& layer = Panel(name, parent, eui::CanvasSize, {0, 0}, Color{0, 0, 0, 1});
    layer.SetDepth(depth);
    auto& button = layer.gameObject().AddComponent<eui::Button>();
    button.SetColorsTarget(false);
    button.OnClick(std::move(onTap));
    return layer.gameObject().AddComponent<overlay::OverlayFadeController>();
}

} // namespace weekwise::scenes::overlaykit
