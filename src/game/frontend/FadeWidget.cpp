/*
 * Interpolates alpha from its starting value, one step per frame, inside a coroutine.
 */
#include "game/frontend/FadeWidget.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace weekwise::frontend {

engine::Routine FadeWidget(const engine::Time& time, engine::ui::Widget* widget, float goal,
                           float seconds) {
    const float from = widget->Alpha();
    for (float p = 0; p < 1;) {
        co_await engine::Wait::NextFrame();
        // Clamping at 1 ends the loop on a long frame without overshooting the goal.
        p = std::min(1.0f, p + time.DeltaTime() / seconds);
        widget->SetAlpha(from + (goal - from) * p);
    }
    widget->SetAlpha(goal);
    if (goal <= 0)
        widget->gameObject().SetActive(false);
}

} // namespace weekwise::frontend
