#pragma once

#include "engine/core/Component.h"

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::ui {

// The game's progress bar, on the object of its back widget. The fill is a widget whose left
// edge sits BorderWidth units inside the back's left edge and whose right edge lies
// round(value x (back width - BorderWidth)) units from that same left edge; its top and bottom
// are the builder's. A value of exactly 0 hides the fill (alpha 0), anything else shows it.
// When the back's width changes, the stored value is applied again.
class HorizontalMeter : public engine::Component {
public:
    std::int32_t BorderWidth = 6;
    engine::ui::Widget* Fill = nullptr;

    // Clamped to [0, 1].
    void SetValue(float value);
    float Value() const { return _value; }
    engine::ui::Widget* Back() const { return _back; }
    // Takes a fill made after creation (a builder that adds the fill last).
    void SetFill(engine::ui::Widget* fill);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    engine::ui::Widget* _back = nullptr;
    float _value = 0;
    float _lastWidth = -1;
};

} // namespace weekwise::ui
