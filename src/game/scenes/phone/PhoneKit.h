#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/ui/palette/Constants.h"

#include <string>

namespace weekwise::scenes::phone {

namespace eui = engine::ui;
using engine::Color;
using eui::Vec2;

// The phone's look (docs/art.md): the chat's light ground, the panel grey for text on it.
inline constexpr Color ChatGround = ui::Constants::StringToColor("#e9eef5");
inline constexpr Color Ink = ui::Constants::StringToColor("#2f2f2f");
inline constexpr Color SoftInk = ui::Constants::StringToColor("#6f7480");
inline constexpr Color Shadow{0, 0, 0, 0.14f};

// The screen inside the phone's body, in the body's units.
inline constexpr Vec2 ScreenSize{540, 840};
inline constexpr Vec2 ScreenCenter{0, 20};

// A widget child at a depth above its parent.
eui::Widget& Node(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos, int depth = 1);
// A plain panel (radius 0: square) or, with a picture, that picture.
eui::Sprite& Panel(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 pos, Color color,
                   float radius = 0, int depth = 1);
eui::Sprite& Picture(const std::string& name, const std::string& picture, eui::Widget& parent,
                     Vec2 size, Vec2 pos, int depth = 1);
eui::Label& Text(const std::string& name, eui::Widget& parent, const std::string& text, float size,
                 Vec2 box, Vec2 pos, Color color = Ink, eui::HAlign align = eui::HAlign::Left,
                 bool bold = false, int depth = 2);

} // namespace weekwise::scenes::phone
