#include "game/scenes/activities/ButtonRowPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/ui/dialogs/ActionButton.h"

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
    for (const auto* slot : Slots)
        if (slot->Visible())
            return;
    Place();
}

void ButtonRowPlacement::Place() {
    auto* row = gameObject().GetComponent<engine::ui::Widget>();
    int filled = 0;
    for (const auto* slot : Slots)
        if (slot->Data())
            ++filled;
    if (!row || filled == 0)
        return;
    const float x = static_cast<float>(static_cast<int>(Slots.size()) - filled) * Pitch / 2;
    const auto at = row->Position();
    if (at.x != x)
        row->SetPosition({x, at.y});
}

} // namespace weekwise::scenes::activities
