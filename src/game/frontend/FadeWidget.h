#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Widget.h"

namespace weekwise::frontend {

// Fades `widget` from the alpha it has to `goal` over `seconds` of frame time; a widget faded
// out is switched off at the end (the caller switches it on before fading it in).
engine::Routine FadeWidget(const engine::Time& time, engine::ui::Widget* widget, float goal,
                           float seconds);

} // namespace weekwise::frontend
