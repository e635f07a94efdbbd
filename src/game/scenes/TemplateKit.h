/*
 * Each builder creates an object under its parent, adds one UI component and returns a reference
 * to it; callers reach the object through gameObject() to add behaviour. Drawing order is built
 * from the parent's depth d: Node stays at d, Panel and Picture go to d + 1, and Text to d + 2,
 * above its sibling panels. That depth is read once, when the child is made, so settle a parent's
 * depth before adding children.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/ui/palette/Constants.h"

#include <string>

// Small builders the interface templates compose: a plain widget, a flat panel, a picture and a
// label, each a child of a widget and drawn just above it.
namespace weekwise::scenes::kit {

namespace eui = engine::ui;
using engine::Color;
using eui::Vec2;

inline constexpr Color Ink = ui::Constants::StringToColor("#2f2f2f");
inline constexpr Color SoftInk = ui::Constants::StringToColor("#6f7480");
inline constexpr Color Paper = ui::Constants::StringToColor("#fbfaf7");
inline constexpr Color Track = ui::Constants::StringToColor("#e6e3dc");

// The parent may be null, which makes a root object. Then, or when the parent has no Widget, the
// depth is left as the new widget came.
inline eui::Widget& Node(const std::string& name, engine::GameObject* parent, Vec2 size,
                         Vec2 pos = {}) {
    auto& w = engine::GameObject::Create(name, parent).AddComponent<eui::Widget>(size);
    w.SetPosition(pos);
    if (parent)
        if (auto* up = parent->GetComponent<eui::Widget>())
            w.SetDepth(up->Depth());
    return w;
}

inline eui::Sprite& Panel(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos,
                          Color color, float radius = 0) {
    auto& s = engine::GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Sprite>();
    s.SetSize(size);
    s.SetPosition(pos);
    s.SetColor(color);
    s.SetCornerRadius(radius);
    s.SetDepth(parent.Depth() + 1);
    return s;
}

inline eui::Sprite& Picture(const std::string& name, eui::Widget& parent, const std::string& file,
                            Vec2 size, Vec2 pos, Color tint = Color::White()) {
    auto& s = Panel(name, parent, size, pos, tint);
    s.SetPicture(file);
    return s;
}

// `size` is the font size and `box` the label's area, unlike the other builders, where `size` is
// the area.
inline eui::Label& Text(const std::string& name, eui::Widget& parent, const std::string& text,
                        float size, Vec2 box, Vec2 pos, Color color = Ink, bool bold = false,
                        eui::HAlign align = eui::HAlign::Center) {
    auto& l = engine::GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Label>(text);
    l.SetSize(box);
    l.SetPosition(pos);
    l.SetFontSize(size);
    l.SetColor(color);
    l.SetBold(bold);
    l.SetAlignment(align, eui::VAlign::Middle);
    // A floor for every label; a caller that needs a higher one sets it again on the returned
    // label.
    l.SetMinFontSize(20);
    l.SetDepth(parent.Depth() + 2);
    return l;
}

// A rounded push button of the front screens: a coloured face on a dark lip, white caption.
inline eui::Button& PushButton(const std::string& name, eui::Widget& parent,
                               const std::string& caption, Vec2 size, Vec2 at, Color color) {
    // The returned button sits on the face, a child of this root, so moving or hiding the button's
    // own object leaves the lip behind.
    auto& root = Node(name, &parent.gameObject(), size, at);
    Panel("Lip", root, size, {0, -6}, Color{0, 0, 0, 0.3f}, size.y / 2);
    auto& face = Panel("Face", root, size, {0, 0}, color, size.y / 2);
    // The box keeps 24 units free at each side and 8 above and below: a 300 x 80 button gives its
    // caption 252 x 64.
    Text("Caption", face, caption, 40, {size.x - 48, size.y - 16}, {0, 0}, Color::White(), true);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    return button;
}

} // namespace weekwise::scenes::kit
