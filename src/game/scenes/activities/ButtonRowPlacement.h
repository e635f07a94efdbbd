#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace weekwise::ui {
class ActionButton;
class DialogWindow;
} // namespace weekwise::ui

// The dialog window's row of button slots sits centred under the card on the slots that hold a
// button, so two or three buttons do not huddle at the left with a hole at the right. The row
// moves only while none of its slots shows, or at the moment the first one comes up (before it
// is drawn), so no button ever moves under the player's eyes or finger; and while one dialog
// stays open its buttons keep their places, also when a refresh leaves fewer of them.
namespace weekwise::scenes::activities {

class ButtonRowPlacement : public engine::Component {
public:
    std::vector<ui::ActionButton*> Slots;
    float Pitch = 0; // from one slot's centre to the next
    const ui::DialogWindow* Window = nullptr;

    // Watches the slot come up: the first one of a row places the row.
    void Watch(ui::ActionButton& slot);
    void SlotComingUp(const ui::ActionButton& slot);

protected:
    void Update() override;

private:
    void Place();
    int Span() const; // the slots up to the last one that holds a button

    int placedScreen_ = -1;
    int placedSpan_ = 0;
};

} // namespace weekwise::scenes::activities
