#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "game/frontend/Options.h"
#include "game/scenes/TemplateKit.h"
#include "game/ui/palette/GameColors.h"

#include <string>

// The pieces of the options screen, its panels, the instructions and the tutorial's card.
namespace weekwise::scenes::options {

using namespace kit;
using Trigger = frontend::OptionsTrigger::Triggers;

inline constexpr Color PanelGrey = ui::Constants::StringToColor("#2f2f2f");
inline constexpr Color CardGrey = ui::Constants::StringToColor("#3b3b3b");
inline constexpr Color Hint = ui::Constants::StringToColor("#c9ccd3");
inline const Color Green = ui::GameColors::CONFIRM_GREEN;
inline const Color Red = ui::GameColors::CANCEL_RED;
inline const Color Blue = ui::GameColors::OTHER_TASK_BLUE;
inline const Color Purple = ui::GameColors::STRESS;

// A dark card with its drop shadow, hidden until the screen shows it.
inline eui::Widget& Card(const std::string& name, eui::Widget& parent, Vec2 size, Vec2 at = {},
                         int depth = 2) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    root.SetDepth(parent.Depth() + depth);
    Panel("Shadow", root, size, {0, -8}, Color{0, 0, 0, 0.22f}, 32);
    auto& face = Panel("Face", root, size, {0, 0}, PanelGrey, 32);
    face.gameObject().AddComponent<eui::Collider>(); // a tap on the card stays on it
    return root;
}

// A pill button with its lip; the caption in upper case, 40 bold (shrinks to fit).
inline eui::Button& Pill(const std::string& name, eui::Widget& parent, const std::string& caption,
                         Vec2 size, Vec2 at, Color color) {
    auto& root = Node(name, &parent.gameObject(), size, at);
    root.SetDepth(parent.Depth() + 4);
    Panel("Lip", root, size, {0, -8}, Color{0, 0, 0, 0.3f}, size.y / 2);
    auto& face = Panel("Face", root, size, {0, 0}, color, size.y / 2);
    Text("Caption", face, caption, 40, {size.x - 48, size.y - 16}, {0, 0}, Color::White(), true)
        .SetMinFontSize(28);
    auto& button = face.gameObject().AddComponent<eui::Button>();
    button.SetColor(color);
    return button;
}

inline eui::Button& TriggerPill(const std::string& name, eui::Widget& parent,
                                const std::string& caption, Vec2 size, Vec2 at, Color color,
                                Trigger trigger) {
    auto& button = Pill(name, parent, caption, size, at, color);
    button.gameObject().AddComponent<frontend::OptionsTrigger>().Trigger = trigger;
    return button;
}

inline eui::Label& Heading(eui::Widget& card, const std::string& text, float y, float width) {
    return Text("Heading", card, text, 64, {width, 80}, {0, y}, Color::White(), true);
}

inline eui::Label& Body(const std::string& name, eui::Widget& card, const std::string& text,
                        Vec2 box, Vec2 at, float size = 34,
                        eui::HAlign align = eui::HAlign::Center) {
    auto& label = Text(name, card, text, size, box, at, Color::White(), false, align);
    label.SetWrap(true);
    label.SetMinFontSize(28);
    return label;
}

// The panels beside the options panel (OptionsPanels.cpp); each is a card under `screen`.
eui::Widget& BuildConfirmQuit(eui::Widget& screen);
eui::Widget& BuildCheckPoints(eui::Widget& screen, frontend::Options& options);
eui::Widget& BuildCredits(eui::Widget& screen);
eui::Widget& BuildHelpPage(eui::Widget& screen, frontend::Options& options);
// The paged instructions (InstructionsTemplate.cpp).
frontend::InstructionsPanelManager& BuildInstructions(eui::Widget& screen);

} // namespace weekwise::scenes::options
