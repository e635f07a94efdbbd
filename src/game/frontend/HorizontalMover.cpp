/*
 * Each frame shifts the child widgets by the same step and wraps their x into the range from
 * -Period/2 up to, but not including, Period/2.
 */
#include "game/frontend/HorizontalMover.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace weekwise::frontend {

void HorizontalMover::Update() {
    if (Period <= 0)
        return;
    // The scenery moves against the vehicle's direction.
    const float step = -Speed * UnitScale * engine().time().DeltaTime();
    const float half = Period / 2;
    for (const auto& child : gameObject().Children()) {
        auto* w = child->GetComponent<engine::ui::Widget>();
        if (!w)
            continue;
        auto p = w->Position();
        p.x += step;
        // With Period 1920, a child at -970 returns at 950; looping also covers steps longer than
        // a period.
        while (p.x < -half)
            p.x += Period;
        while (p.x >= half)
            p.x -= Period;
        w->SetPosition(p);
    }
}

} // namespace weekwise::frontend
