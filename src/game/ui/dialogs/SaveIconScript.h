#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::ui {

// The auto-save icon: End() fades it out over 0.15 s and removes it.
class SaveIconScript : public engine::Component {
public:
    engine::ui::Widget* fader = nullptr;
    void End();

private:
    engine::Routine FadeOut();
};

} // namespace weekwise::ui
