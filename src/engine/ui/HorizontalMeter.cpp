/*
 * Shows a value by anchoring a fill widget inside the back widget. Awake, the setters and a border
 * change noticed in Update all end in Apply, which sets the four anchors again.
 */
#include "engine/ui/HorizontalMeter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace weekwise::engine::ui {

Widget* HorizontalMeter::Back() const {
    return gameObject().GetComponent<Widget>();
}

void HorizontalMeter::Awake() {
    if (!fill_) {
        auto& o = GameObject::Create("Fill", &gameObject());
        fill_ = &o.AddComponent<Sprite>();
        // One above the back, so the fill is not hidden behind it.
        if (Widget* back = Back())
            fill_->SetDepth(back->Depth() + 1);
    }
    Apply();
}

void HorizontalMeter::SetFill(Widget* fill) {
    fill_ = fill;
    Apply();
}

void HorizontalMeter::SetValue(float value) {
    value_ = std::clamp(value, 0.f, 1.f);
    Apply();
}

void HorizontalMeter::Update() {
    // BorderWidth is a public field with no setter, so a change is found by comparison.
    if (appliedBorder_ != BorderWidth)
        Apply();
}

void HorizontalMeter::Apply() {
    Widget* back = Back();
    if (!fill_ || !back)
        return;
    // Inside the border the fill spans value x (width - 2 border):
    // right = left + B + v (W - 2B) = left + v W + B (1 - 2v).
    const float b = static_cast<float>(BorderWidth);
    fill_->SetAnchor(Edge::Left, back, 0, b);
    fill_->SetAnchor(Edge::Bottom, back, 0, b);
    fill_->SetAnchor(Edge::Top, back, 1, -b);
    // With W = 100, B = 6 and v = 0.25 the offset is 3, so the edge lies at 28 = 6 + 0.25 x 88.
    fill_->SetAnchor(Edge::Right, back, value_, b * (1 - 2 * value_));
    appliedBorder_ = BorderWidth;
}

} // namespace weekwise::engine::ui
