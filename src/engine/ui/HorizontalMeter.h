#pragma once

#include "engine/core/Component.h"

namespace weekwise::engine::ui {

class Widget;

// A bar that fills from the left: put it on the back widget's object. The fill is a child
// widget anchored inside the back, BorderWidth units in from its left, top and bottom; its
// right edge anchor follows the value, so the fill stays right when the back is resized.
// Without a fill given, Awake makes a plain panel child named "Fill".
class HorizontalMeter : public Component {
public:
    int BorderWidth = 6;

    float Value() const { return value_; }
    // Clamped to [0, 1].
    void SetValue(float value);

    Widget* Fill() const { return fill_; }
    void SetFill(Widget* fill);
    Widget* Back() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    Widget* fill_ = nullptr;
    float value_ = 0;
    int appliedBorder_ = -1;
};

} // namespace weekwise::engine::ui
