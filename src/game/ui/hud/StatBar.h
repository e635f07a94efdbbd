#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/Stats.h"

#include <array>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class HorizontalMeter;

// One statistic as three segments with a star each: a segment per star level (330, 660 and
// 990 points), full segments carry a filled white star, the rest an empty star in the bar's
// colour. Used in the top bar's panels and, alone, by the action result view.
class StatBar : public engine::Component {
public:
    std::array<HorizontalMeter*, 3> fills{};
    std::array<engine::ui::Sprite*, 3> stars{};
    world::StatType type = world::StatType::Employability;

    // Finds the background picture (the child "Back") and the first child's label.
    void Init();
    // Init, all segments empty, the type, its name as the label and its group's colour.
    void SetUpBar(world::StatType t);
    void SetColor(engine::Color color);
    engine::Color GetColor() const { return _color; }
    void SetLabel(const std::string& label);
    // Moves the bar to where `anchor` is on the canvas.
    void SetAnchor(const engine::ui::Widget& anchor);
    // A value from 0 to 1 as segments and stars.
    void ChangeValue(float value);
    // For each target in turn, tickTime seconds of ChangeValue along the line from fromValue
    // to it; a running animation is stopped first.
    void AnimateBarFill(float fromValue, std::vector<float> toValues, float tickTime);
    bool Animating() const;

private:
    engine::Routine BarFill(float fromValue, std::vector<float> toValues, float tickTime);

    engine::ui::Sprite* _main = nullptr;
    engine::ui::Label* _label = nullptr;
    engine::Color _color = engine::Color::White();
    engine::RoutineId _barFillAnim = 0;
};

} // namespace weekwise::ui
