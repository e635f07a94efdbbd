#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/Stats.h"

#include <functional>

#include <vector>

namespace weekwise::engine::ui {
class HorizontalMeter;
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class StatBar;

// One bar slot of the result display: the top bar's StatBar (segments and stars) when the
// template gives one, else a plain meter in the statistic's group colour.
struct ResultBar {
    engine::ui::Widget* root = nullptr; // active while it shows a change
    StatBar* bar = nullptr;
    engine::ui::HorizontalMeter* meter = nullptr;
    engine::ui::Label* name = nullptr;
    engine::Color colour;

    // StatBar.SetUpBar: the statistic's name and group colour.
    void SetUpBar(world::StatType type);
    // StatBar.AnimateBarFill over `seconds`; a plain meter is stepped by the display instead.
    void AnimateFill(float from, float to, float seconds);
    void SetFill(float fraction);
};

// The result display of the dialog window: counts time, money and each statistic's change up
// over Duration seconds of frame time and moves the statistics with it. Every frame of the
// display (progress p, capped at 1; a the change's Amount x p rounded half to even):
//   alpha + 0.1 until 1; each statistic = its start value + a (clamped); label i "+a" / "-|a|";
//   the bars fill from start / 1000 to (start + Amount) / 1000; the top bar's meters refresh;
//   time label the shortest time words of Minutes x p, money label "+" or "-" and the dollars.
// Each change gets a bar slot and a label while slots last; the rest change silently. The
// money label reads nothing for a cost of no whole dollar, and is coloured as a gain or a loss.
class StatChanges : public engine::Component {
public:
    struct Data {
        bool DoTeaser = false;
        int Minutes = 0;
        float Cost = 0;
        float Duration = 0.5f;
        std::vector<world::StatChangeData> StatChanges;
        std::vector<world::StatChangeData> TeaserStatChanges;
        bool GainMoney = false;
    };

    engine::ui::Label* TimeValue = nullptr;
    engine::ui::Label* MoneyValue = nullptr;
    std::vector<ResultBar> ShowBars;
    std::vector<engine::ui::Label*> StatValues;
    engine::ui::Widget* _base = nullptr;
    engine::Color GainColour = Constants::InteractionGreenColor;
    engine::Color LossColour = GameColors::CANCEL_RED;
    // Lays the rows out for the number of bars about to show (the template's own spacing).
    std::function<void(std::size_t)> Arrange;

    void Show(Data data);
    void Hide();
    bool Running() const;

protected:
    void Awake() override;

private:
    engine::Routine show(Data data);
    engine::RoutineId running_ = 0;
};

} // namespace weekwise::ui
