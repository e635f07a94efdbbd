#pragma once

#include "engine/core/Component.h"

namespace weekwise::frontend {

// Slides its object's child widgets sideways at Speed scene units per second, each wrapping
// round once it has left its span, so a row of tiles `Period` wide scrolls without end.
class HorizontalMover : public engine::Component {
public:
    // Canvas units of one scene unit.
    static constexpr float UnitScale = 100.0f;
    float Speed = 0;
    float Period = 1920;

protected:
    void Update() override;
};

} // namespace weekwise::frontend
