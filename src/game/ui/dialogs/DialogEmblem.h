#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Widget.h"

#include <string>

namespace weekwise::engine::ui {
class Sprite;
}

namespace weekwise::ui {

class DialogWindow;

// The icon of the choice whose dialog the window shows, large on a round face, where the
// dialog has no content of its own: in the middle of the empty card, or beside the result
// display while an action of that dialog runs and waits for Done. Dialogs that no choice of
// the place opened (calls, the travel menu, missed calls) show none.
class DialogEmblem : public engine::Component {
public:
    DialogWindow* Window = nullptr;
    engine::ui::Sprite* Icon = nullptr;
    engine::ui::Vec2 Alone{}, BesideResult{};

protected:
    void Update() override;

private:
    std::string _shownIcon;
};

} // namespace weekwise::ui
