/*
 * Builds the widgets of the phone's screens: each helper creates a named child object under the
 * parent's object, gives it one component and returns that by reference for further setup. Depth
 * is added to the parent's depth as it stands at the call, so a parent's own depth must be set
 * before its children are built.
 */
#include "game/scenes/phone/PhoneKit.h"

#include "engine/core/GameObject.h"

namespace weekwise::scenes::phone {

using engine::GameObject;

eui::Widget& Node(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos, int depth) {
    auto& w = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Widget>(size);
    w.SetPosition(pos);
    w.SetDepth(parent.Depth() + depth);
    return w;
}

eui::Sprite& Panel(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos, Color color,
                   float radius, int depth) {
    auto& s = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Sprite>();
    s.SetSize(size);
    s.SetPosition(pos);
    s.SetColor(color);
    s.SetCornerRadius(radius);
    s.SetDepth(parent.Depth() + depth);
    return s;
}

eui::Sprite& Picture(const std::string& name, const std::string& picture, eui::Widget& parent,
                     Vec2 size, Vec2 pos, int depth) {
    // White leaves the picture's own colours untinted, and radius 0 keeps its corners square.
    auto& s = Panel(name, parent, size, pos, Color::White(), 0, depth);
    s.SetPicture(picture);
    return s;
}

eui::Label& Text(const std::string& name, eui::Widget& parent, const std::string& text, float size,
                 Vec2 box, Vec2 pos, Color color, eui::HAlign align, bool bold, int depth) {
    auto& l = GameObject::Create(name, &parent.gameObject()).AddComponent<eui::Label>(text);
    l.SetSize(box);
    l.SetPosition(pos);
    l.SetFontSize(size);
    // The floor is 28 whatever size is asked for, so a label of 28 has no room below it.
    l.SetMinFontSize(28);
    l.SetColor(color);
    l.SetAlignment(align, eui::VAlign::Middle);
    l.SetBold(bold);
    l.SetDepth(parent.Depth() + depth);
    return l;
}

} // namespace weekwise::scenes::phone
