#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/ui/Label.h"
#include "game/ui/palette/Constants.h"

#include <string>

namespace weekwise::engine {
class GameObject;
namespace ui {
class Button;
class Sprite;
class Widget;
} // namespace ui
} // namespace weekwise::engine

// The few builders the shift's templates share.
namespace weekwise::scenes::shift {

namespace eui = engine::ui;
using eui::Vec2;

inline constexpr engine::Color Ink = ui::Constants::StringToColor("#2f3540");
inline constexpr engine::Color Paper = ui::Constants::StringToColor("#fffdf7");
inline constexpr engine::Color Dim = ui::Constants::StringToColor("#1d2028");

// Drawing bands of the shift, bottom to top. The shift covers the interface that stays active
// beside it (the top bar's root, the hidden dialog window).
namespace Depth {
inline constexpr int Base = 2000;
inline constexpr int Room = Base;
inline constexpr int Tables = Base + 10;
inline constexpr int States = Base + 20;
inline constexpr int Counter = Base + 12;
inline constexpr int CounterItems = Base + 30;
inline constexpr int Hud = Base + 100;
inline constexpr int Inventory = Base + 110;
inline constexpr int Panels = Base + 1000;
} // namespace Depth

eui::Widget& Node(const std::string& name, engine::GameObject& parent, Vec2 size, Vec2 pos,
                  int depth);
eui::Sprite& Picture(const std::string& name, engine::GameObject& parent,
                     const std::string& picture, Vec2 size, Vec2 pos, int depth);
eui::Sprite& Plate(const std::string& name, engine::GameObject& parent, Vec2 size, Vec2 pos,
                   engine::Color color, float radius, int depth);
eui::Label& Text(const std::string& name, engine::GameObject& parent, const std::string& text,
                 float size, Vec2 box, Vec2 pos, int depth, engine::Color color = Ink,
                 eui::HAlign align = eui::HAlign::Center);
// A rounded button with a bold caption.
eui::Button& MakeButton(const std::string& name, engine::GameObject& parent,
                        const std::string& caption, engine::Color color, Vec2 size, Vec2 pos,
                        int depth);
// A table number on a dark round badge.
eui::Label& NumberBadge(engine::GameObject& parent, Vec2 pos, float size, int depth);
// A gentle pulse that says "this one wants you".
void Pulse(eui::Widget& widget, float amount = 0.08f);

} // namespace weekwise::scenes::shift
