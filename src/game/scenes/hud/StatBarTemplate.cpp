/*
 * Assembles one statistic's bar under a given parent and returns its component. The label and the
 * track picture are made first, then three segments, each with a fill, a meter and a star whose
 * pointers go into the bar's arrays, and Init runs last on the finished tree. The root gets a size
 * and depth but no position, which is left to the caller.
 */
#include "game/scenes/hud/StatBarTemplate.h"

#include "engine/ui/Widget.h"
#include "game/scenes/hud/HudKit.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/palette/Constants.h"

namespace weekwise::scenes::hud {

using engine::ui::Edge;

ui::StatBar& BuildStatBar(engine::GameObject& parent, const std::string& name, int depth) {
    auto& root = engine::GameObject::Create(name, &parent);
    auto& box = root.AddComponent<engine::ui::Widget>();
    box.SetSize(384, 100);
    box.SetDepth(depth);
    // The label comes first: the bar finds it as its first child.
    Text("Label", root, "", {384, 44}, {0, 28}, 34, true, depth + 1, engine::ui::HAlign::Left);
    Picture("Back", root, "StatBar_Back", {384, 56}, {0, -22}, depth + 1);
    auto& bar = root.AddComponent<ui::StatBar>();
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -124, 0 and 124, so segments 120 wide leave gaps of 4 between them.
        const float x = -124.f + 124.f * static_cast<float>(i);
        auto& segment = Area("Segment" + std::to_string(i), root, {120, 40}, {x, -22}, depth + 2);
        auto& fill = Panel("Fill", segment.gameObject(), {0, 28}, {}, engine::Color::White(),
                           depth + 3, 8);
        // Insets of 6 at the bottom and top leave 40 - 12 = 28 units, the fill's own height.
        fill.SetAnchor(Edge::Bottom, &segment, 0, 6);
        fill.SetAnchor(Edge::Top, &segment, 1, -6);
        auto& meter = segment.gameObject().AddComponent<ui::HorizontalMeter>();
        meter.SetFill(&fill);
        meter.SetValue(0);
        bar.fills[static_cast<std::size_t>(i)] = &meter;
        bar.stars[static_cast<std::size_t>(i)] =
            &Picture("Star" + std::to_string(i), root, std::string(ui::Constants::EmptyStar),
                     {36, 36}, {x + 34, -22}, depth + 4);
    }
    bar.Init();
    return bar;
}

} // namespace weekwise::scenes::hud
