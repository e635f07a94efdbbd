/*
 * Splits one value from 0 to 1 over three segments and their stars, at once or as an animation.
 * SetUpBar or Init has to run first, since they find the label and picture that the colour and
 * text go to. ChangeValue does the drawing, and the animation only calls it with a new value each
 * frame.
 */
#include "game/ui/hud/StatBar.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/palette/Constants.h"

#include <cmath>

namespace weekwise::ui {

using world::StatType;

void StatBar::Init() {
    if (auto* back = gameObject().Find("Back"))
        _main = back->GetComponent<engine::ui::Sprite>();
    const auto& children = gameObject().Children();
    _label = children.empty() ? nullptr : children.front()->GetComponent<engine::ui::Label>();
}

void StatBar::SetUpBar(StatType t) {
    Init();
    for (HorizontalMeter* fill : fills)
        if (fill)
            fill->SetValue(0);
    type = t;
    SetLabel(std::string(world::ToString(t)));
    const bool wellBeing = t == StatType::Social || t == StatType::Comfort || t == StatType::Health;
    SetColor(wellBeing ? Constants::PurpleColor : Constants::OrangeColor);
}

// The stars are not recoloured here: the empty ones take the stored colour at the next
// ChangeValue, so set the colour before the value.
void StatBar::SetColor(engine::Color color) {
    _color = color;
    if (_main)
        _main->SetColor(color);
    if (_label)
        _label->SetColor(color);
    for (HorizontalMeter* fill : fills)
        if (fill && fill->Fill)
            fill->Fill->SetColor(color);
}

void StatBar::SetLabel(const std::string& label) {
    if (_label)
        _label->SetText(label);
}

void StatBar::SetAnchor(const engine::ui::Widget& anchor) {
    auto* own = gameObject().GetComponent<engine::ui::Widget>();
    if (!own)
        return;
    const engine::ui::Widget* parent = own->ParentWidget();
    // A widget's position is relative to its parent, so the anchor's world centre is converted
    // into the parent's space; without a parent it is used as it is.
    own->SetPosition(parent ? parent->WorldToLocal(anchor.WorldCenter()) : anchor.WorldCenter());
}

void StatBar::ChangeValue(float value) {
    // Whole percent, so that 330, 660 and 990 points (0.33, 0.66, 0.99) are exactly the star
    // levels; a tiny allowance absorbs the float error of value x 100.
    const int a = static_cast<int>(std::floor(value * 100.0f + 1e-3f));
    const int n = std::max(0, a / 33);
    // For 0.5, a is 50, n is 1 and f is 1.65 - 1 = 0.65: one full segment with its star, the
    // second at 0.65, the third empty. Just below a star level f can pass 1 (0.32 gives 1.056),
    // which the meter clamps.
    const float f = 3.3f * value - static_cast<float>(n);
    auto segment = [&](int i, float v) {
        if (fills[static_cast<std::size_t>(i)])
            fills[static_cast<std::size_t>(i)]->SetValue(v);
    };
    if (a <= 32) {
        segment(0, f);
    } else {
        for (int i = 0; i < n && i < 3; ++i) {
            segment(i, 1);
            if (auto* star = stars[static_cast<std::size_t>(i)]) {
                star->SetPicture(std::string(Constants::FilledStar));
                star->SetColor(engine::Color::White());
            }
        }
        // From 99 percent on n is at least 3, and there is no fourth segment to fill.
        if (a < 99)
            segment(n, f);
    }
    // Segments above the partly full one are emptied, so a value that falls shows no stale fill.
    for (int i = std::max(n, 0) + 1; i < 3; ++i)
        segment(i, 0);
    for (int i = std::max(n, 0); i < 3; ++i)
        if (auto* star = stars[static_cast<std::size_t>(i)]) {
            star->SetPicture(std::string(Constants::EmptyStar));
            star->SetColor(_color);
        }
}

void StatBar::AnimateBarFill(float fromValue, std::vector<float> toValues, float tickTime) {
    // Two routines running at once would both write the segments in the same frame.
    if (_barFillAnim)
        StopRoutine(_barFillAnim);
    _barFillAnim = StartRoutine(BarFill(fromValue, std::move(toValues), tickTime));
}

bool StatBar::Animating() const {
    // The id is not cleared when the routine ends, so a nonzero id alone does not mean it is
    // running.
    return _barFillAnim && IsRunning(_barFillAnim);
}

engine::Routine StatBar::BarFill(float fromValue, std::vector<float> toValues, float tickTime) {
    for (const float target : toValues) {
        for (double passed = 0; passed < tickTime; passed += engine().time().DeltaTime()) {
            ChangeValue(fromValue +
                        (target - fromValue) * static_cast<float>(passed / tickTime));
            co_await engine::Wait::NextFrame();
        }
    }
    // The last frame lands on the target exactly.
    if (!toValues.empty())
        ChangeValue(toValues.back());
}

} // namespace weekwise::ui
