#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widget.h"

namespace weekwise::ui {
class DialogWindow;
class StatChanges;
}

// Where the dialog's content sits: in the middle of the card while it is alone, and on the left
// beside the result display once the results show (and for the missed calls' list), gliding
// between the two.
namespace weekwise::scenes::activities {

class ContentPlacement : public engine::Component {
public:
    ui::DialogWindow* Window = nullptr;
    ui::StatChanges* Results = nullptr;
    engine::ui::Vec2 Alone{}, BesideResult{};

protected:
    void Update() override;
};

} // namespace weekwise::scenes::activities
