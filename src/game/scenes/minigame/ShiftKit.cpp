/*
 * Creates the small interface pieces from which the shift's screens are put together. Node,
 * Picture and Text each make a named child object, add one component and set its layout; Plate
 * builds on Picture, and buttons and badges combine a Plate with a Text one depth higher. The
 * results are references to components on the new objects, so callers can go on adjusting them.
 * Pulse differs: it adds an animation to a widget that already exists.
 */
#include "game/scenes/minigame/ShiftKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::shift {

using engine::GameObject;

eui::Widget& Node(const std::string& name, GameObject& parent, Vec2 size, Vec2 pos, int depth) {
    auto& w = GameObject::Create(name, &parent).AddComponent<eui::Widget>(size);
    w.SetPosition(pos);
    w.SetDepth(depth);
    return w;
}

eui::Sprite& Picture(const std::string& name, GameObject& parent, const std::string& picture,
                     Vec2 size, Vec2 pos, int depth) {
    auto& s = GameObject::Create(name, &parent).AddComponent<eui::Sprite>(picture);
    s.SetSize(size);
    s.SetPosition(pos);
    s.SetDepth(depth);
    return s;
}

eui::Sprite& Plate(const std::string& name, GameObject& parent, Vec2 size, Vec2 pos,
                   engine::Color color, float radius, int depth) {
    auto& s = Picture(name, parent, "", size, pos, depth);
    s.SetColor(color);
    s.SetCornerRadius(radius);
    return s;
}

eui::Label& Text(const std::string& name, GameObject& parent, const std::string& text, float size,
                 Vec2 box, Vec2 pos, int depth, engine::Color color, eui::HAlign align) {
    auto& l = GameObject::Create(name, &parent).AddComponent<eui::Label>(text);
    l.SetSize(box);
    l.SetPosition(pos);
    l.SetFontSize(size);
    // Labels here share a lower limit of 28 for their font size; a caller that wants another limit
    // can set it on the returned label.
    l.SetMinFontSize(28);
    l.SetColor(color);
    l.SetAlignment(align, eui::VAlign::Middle);
    l.SetDepth(depth);
    return l;
}

eui::Button& MakeButton(const std::string& name, GameObject& parent, const std::string& caption,
                        engine::Color color, Vec2 size, Vec2 pos, int depth) {
    // Half the height as radius gives round ends, for example 55 on a button 110 high.
    auto& face = Plate(name, parent, size, pos, color, size.y / 2, depth);
    // Leaves 16 units free at each side and 6 above and below: a 400 x 110 button gets a 368 x 98
    // caption box.
    auto& label = Text("Caption", face.gameObject(), caption, 40, size - Vec2{32, 12}, {},
                       depth + 1, engine::Color::White());
    label.SetBold(true);
    label.SetWrap(false); // one line, shrunk to fit
    auto& b = face.gameObject().AddComponent<eui::Button>();
    // The lighter and darker shades derive from the one colour passed in, so callers need not
    // supply them.
    b.SetColors(color, ui::GameColors::Lighten(color), ui::GameColors::Darken(color),
                ui::Constants::ChoiceFrozenGrey);
    b.SetColorDuration(0.08f);
    return b;
}

eui::Label& NumberBadge(GameObject& parent, Vec2 pos, float size, int depth) {
    auto& badge = Plate("Badge", parent, {size, size}, pos, Ink, size / 2, depth);
    // A badge of 48 gives a font size of 29.76. Below a size of about 45 the result would drop
    // under the minimum of 28 set in Text.
    auto& label = Text("Number", badge.gameObject(), "", size * 0.62f, {size, size}, {}, depth + 1,
                       engine::Color::White());
    label.SetBold(true);
    return label;
}

void Pulse(eui::Widget& widget, float amount) {
    // Adds a new tween at each call, so call it once per widget. The default amount swings the
    // scale between 1 and 1.08, taking 0.55 each way.
    auto& tween = widget.gameObject().AddComponent<eui::TweenScale>(
        Vec2{1, 1}, Vec2{1 + amount, 1 + amount}, 0.55f);
    tween.Mode = eui::Tween::Style::PingPong;
    tween.Curve = eui::Ease::EaseInOut;
    tween.PlayForward();
}

} // namespace weekwise::scenes::shift
