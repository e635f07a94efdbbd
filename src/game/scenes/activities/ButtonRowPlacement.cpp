#include "game/scenes/activities/ButtonRowPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/ui/dialogs/ActionButton.h"

#include <algorithm>
#include <cmath>

namespace weekwise::scenes::activities {
namespace {

// A slot is shown by making its object active, so this hears of it in the same step.
class SlotWatch : public engine::Component {
public:
    ButtonRowPlacement* Row = nullptr;
    ui::ActionButton* Slot = nullptr;

protected:
    void OnEnable() override {
        if (Row && Slot)
            Row->SlotComingUp(*Slot);
    }
};

} // namespace

void ButtonRowPlacement::Watch(ui::ActionButton& slot) {
    Slots.push_back(&slot);
    auto& watch = slot.gameObject().AddComponent<SlotWatch>();
    watch.Row = this;
    watch.Slot = &slot;
}

void ButtonRowPlacement::SlotComingUp(const ui::ActionButton& slot) {
    for (const auto* other : Slots)
        if (other != &slot && other->Visible())
            return;
    Place();
}

void ButtonRowPlacement::Update() {
    int shown = 0, filled = 0;
    bool settled = true;
    for (const auto* slot : Slots) {
        if (slot->Data())
            ++filled;
        if (slot->Visible()) {
            ++shown;
            settled = settled && slot->Current();
        }
    }
    if (shown == 0) {
        Place();
        return;
    }
    // A dialog changed while the last one was still coming up (a quick tap) leaves its buttons
    // where the old row had them: once all of them show, they glide to the middle.
    auto* row = gameObject().GetComponent<engine::ui::Widget>();
    if (!row || !settled || shown != filled)
        return;
    const float x = Target(filled);
    const auto at = row->Position();
    if (at.x == x)
        return;
    const float step = std::min(1.f, engine().time().DeltaTime() * 24);
    float next = at.x + (x - at.x) * step;
    if (std::abs(next - x) < 1)
        next = x;
    row->SetPosition({next, at.y});
}

float ButtonRowPlacement::Target(int filled) const {
    return static_cast<float>(static_cast<int>(Slots.size()) - filled) * Pitch / 2;
}

void ButtonRowPlacement::Place() {
    auto* row = gameObject().GetComponent<engine::ui::Widget>();
    int filled = 0;
    for (const auto* slot : Slots)
        if (slot->Data())
            ++filled;
    if (!row || filled == 0)
        return;
    const float x = Target(filled);
    const auto at = row->Position();
    if (at.x != x)
        row->SetPosition({x, at.y});
}

} // namespace weekwise::scenes::activities
