#include "game/scenes/activities/ButtonRowPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/DialogWindow.h"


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

int ButtonRowPlacement::Span() const {
    int span = 0;
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i]->Data())
            span = static_cast<int>(i) + 1;
    return span;
}

void ButtonRowPlacement::Place() {
    auto* row = gameObject().GetComponent<engine::ui::Widget>();
    const int span = Span();
    if (!row || span == 0)
        return;
    const int screen = Window ? Window->Screens() : 0;
    // The same dialog refreshed: its buttons stay put unless one more no longer fits the row.
    if (screen == placedScreen_ && span <= placedSpan_)
        return;
    placedScreen_ = screen;
    placedSpan_ = span;
    const float x = static_cast<float>(static_cast<int>(Slots.size()) - span) * Pitch / 2;
    const auto at = row->Position();
    if (at.x != x)
        row->SetPosition({x, at.y});
}

} // namespace weekwise::scenes::activities
