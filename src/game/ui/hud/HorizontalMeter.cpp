#include "game/ui/hud/HorizontalMeter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace weekwise::ui {

using engine::ui::Edge;

void HorizontalMeter::Awake() {
    _back = gameObject().GetComponent<engine::ui::Widget>();
    if (Fill)
        SetFill(Fill);
}

void HorizontalMeter::SetFill(engine::ui::Widget* fill) {
    Fill = fill;
    if (!Fill || !_back)
        return;
    Fill->SetAnchor(Edge::Left, _back, 0, static_cast<float>(BorderWidth));
    Apply();
}

void HorizontalMeter::SetValue(float value) {
    if (Fill)
        Fill->SetAlpha(value != 0 ? 1.f : 0.f);
    BorderWidth = 6;
    _value = std::clamp(value, 0.f, 1.f);
    Apply();
}

void HorizontalMeter::Update() {
    if (_back && _back->Width() != _lastWidth)
        Apply();
}

void HorizontalMeter::Apply() {
    if (!_back || !Fill)
        return;
    _lastWidth = _back->Width();
    const float border = static_cast<float>(BorderWidth);
    // Below the border the rule would put the right edge left of the left one; the fill then
    // has no width rather than a negative one.
    const float right = std::max(border, std::round(_value * (_lastWidth - border)));
    Fill->SetAnchor(Edge::Left, _back, 0, border);
    Fill->SetAnchor(Edge::Right, _back, 0, right);
}

} // namespace weekwise::ui
