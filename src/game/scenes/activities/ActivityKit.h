#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Texture.h"
#include "engine/ui/View.h"
#include "game/scenes/TemplateKit.h"
#include "game/ui/palette/GameColors.h"

#include <string>

// Shared pieces of the activities' dialog contents: the stage a scene keeps (filmed by a view,
// drawn only through the textures showing it), the framed film inside the content and round
// arrow buttons.
namespace weekwise::scenes::activities {

namespace eui = engine::ui;
using engine::Color;
using eui::Vec2;

// The dialog's content area; the stages are drawn at this size.
inline constexpr Vec2 ContentSize{562, 350};

// A stage of the current scene: a root object with a widget and an opaque view. It goes when
// the scene goes.
inline eui::Widget& Stage(const std::string& name, Color wall) {
    auto& stage = kit::Node(name, nullptr, ContentSize);
    stage.gameObject().AddComponent<eui::View>().Opaque = true;
    kit::Panel("Wall", stage, ContentSize, {}, wall);
    return stage;
}

// The film of a stage inside a content root: a frame with rounded corners and the texture.
// Without a stage (none in this scene) the frame stays empty and the film is null.
inline eui::Texture* Film(eui::Widget& root, eui::View* view) {
    auto& frame = kit::Panel("Frame", root, ContentSize, {}, kit::Track, 24);
    frame.Stretch(&root);
    if (!view)
        return nullptr;
    auto& film =
        engine::GameObject::Create("Film", &frame.gameObject()).AddComponent<eui::Texture>();
    film.SetDepth(frame.Depth() + 1);
    film.Stretch(&frame, 8);
    film.SetView(*view);
    return &film;
}

// A round tool button with a white arrow, pointing right (or left when `back`).
inline eui::Button& ArrowButton(const std::string& name, eui::Widget& parent, Vec2 pos,
                                bool back = false) {
    auto& face = kit::Panel(name, parent, {88, 88}, pos, ui::GameColors::TOOL_BUTTON, 44);
    kit::Picture("Arrow", face, back ? "Activities/Arrow_Back" : "Arrow", {56, 56},
                 {back ? -2.f : 2.f, 0});
    auto& b = face.gameObject().AddComponent<eui::Button>();
    const Color c = ui::GameColors::TOOL_BUTTON;
    b.SetColors(c, c, ui::GameColors::Darken(c), ui::Constants::ChoiceFrozenGrey);
    b.SetColorDuration(0.08f);
    return b;
}

// The caption's band comes and goes with its caption, so no empty band waits for a text.
class BandFollowsCaption : public engine::Component {
public:
    eui::Label* Caption = nullptr;

protected:
    void Update() override {
        auto* band = gameObject().GetComponent<eui::Widget>();
        if (band && Caption && band->Alpha() != Caption->Alpha())
            band->SetAlpha(Caption->Alpha());
    }
};

// The caption over the bottom of a film: a dark band and a white label on it (two lines when
// `lines` is 2).
inline eui::Label& CaptionBand(eui::Widget& root, float width = 360, int lines = 1) {
    const float height = lines > 1 ? 88 : 56;
    auto& band =
        kit::Panel("CaptionBand", root, {width, height}, {0, -ContentSize.y / 2 + 16 + height / 2},
                   kit::Ink.WithAlpha(0.72f), 28);
    band.AddDepthToTree(4);
    auto& label = kit::Text("Caption", band, "", lines > 1 ? 28 : 30, {width - 32, height - 8}, {},
                            Color::White(), true);
    label.SetMinFontSize(28);
    label.SetAlpha(0);
    band.SetAlpha(0);
    band.gameObject().AddComponent<BandFollowsCaption>().Caption = &label;
    return label;
}

// A scene's stage template: built with the place ("Stages/<Place>/<Piece>").
inline std::string StagePath(const char* place, const char* piece) {
    return std::string("Stages/") + place + "/" + piece;
}

} // namespace weekwise::scenes::activities
