#include "game/scenes/activities/ContentPlacement.h"

#include "engine/core/Engine.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StatChanges.h"
#include "game/ui/phone/TextMessageSystem.h"

#include <algorithm>
#include <cmath>

namespace weekwise::scenes::activities {

void ContentPlacement::Update() {
    auto* widget = gameObject().GetComponent<engine::ui::Widget>();
    if (!widget)
        return;
    const auto* result = Results ? Results->_base : nullptr;
    // The missed calls' list keeps the left, where its screen tells the player to look.
    const auto* messages = ui::TextMessageSystem::instance();
    // An action under way makes room for its results before they come in.
    const bool busy = Window && Window->busyAction;
    const bool left = busy || (result && result->Alpha() > 0) || (messages && messages->Showing());
    const engine::ui::Vec2 target = left ? BesideResult : Alone;
    const engine::ui::Vec2 at = widget->Position();
    if (at == target)
        return;
    // About a sixth of a second to settle; the last unit is a snap.
    const float step = std::min(1.f, engine().time().DeltaTime() * 24);
    engine::ui::Vec2 next = at + (target - at) * step;
    if (std::abs(next.x - target.x) < 1 && std::abs(next.y - target.y) < 1)
        next = target;
    widget->SetPosition(next);
}

} // namespace weekwise::scenes::activities
