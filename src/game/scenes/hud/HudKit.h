#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

#include <string>

// Small makers shared by the top bar's templates: one object with one widget each.
namespace weekwise::scenes::hud {

// Depths of the top bar: above the place's push buttons (0 to 4), below the dialog window and
// the phone (15 and up), whose blockers so keep the bar from being pressed while they show.
// The catcher behind an open panel lies under the push buttons (which close the panels
// themselves) and over the place's picture, so it takes the taps on empty ground.
inline constexpr int CatcherDepth = -1;
inline constexpr int BarDepth = 5;
inline constexpr int ButtonDepth = 7;
inline constexpr int DropDownDepth = 9;

inline engine::ui::Sprite& Panel(const std::string& name, engine::GameObject& parent,
                                 engine::ui::Vec2 size, engine::ui::Vec2 at, engine::Color color,
                                 int depth, float radius = 0) {
    auto& sprite = engine::GameObject::Create(name, &parent).AddComponent<engine::ui::Sprite>();
    sprite.SetSize(size);
    sprite.SetPosition(at);
    sprite.SetColor(color);
    sprite.SetDepth(depth);
    sprite.SetCornerRadius(radius);
    return sprite;
}

inline engine::ui::Sprite& Picture(const std::string& name, engine::GameObject& parent,
                                   const std::string& picture, engine::ui::Vec2 size,
                                   engine::ui::Vec2 at, int depth,
                                   engine::Color color = engine::Color::White()) {
    auto& sprite = Panel(name, parent, size, at, color, depth);
    sprite.SetPicture(picture);
    return sprite;
}

inline engine::ui::Label& Text(const std::string& name, engine::GameObject& parent,
                               const std::string& text, engine::ui::Vec2 size, engine::ui::Vec2 at,
                               float fontSize, bool bold, int depth,
                               engine::ui::HAlign align = engine::ui::HAlign::Center,
                               engine::Color color = engine::Color::White()) {
    auto& label = engine::GameObject::Create(name, &parent).AddComponent<engine::ui::Label>(text);
    label.SetSize(size);
    label.SetPosition(at);
    label.SetFontSize(fontSize);
    label.SetMinFontSize(28);
    label.SetBold(bold);
    label.SetAlignment(align);
    label.SetWrap(false);
    label.SetDepth(depth);
    label.SetColor(color);
    return label;
}

inline engine::ui::Widget& Area(const std::string& name, engine::GameObject& parent,
                                engine::ui::Vec2 size, engine::ui::Vec2 at, int depth = 0) {
    auto& widget = engine::GameObject::Create(name, &parent).AddComponent<engine::ui::Widget>();
    widget.SetSize(size);
    widget.SetPosition(at);
    widget.SetDepth(depth);
    return widget;
}

} // namespace weekwise::scenes::hud
