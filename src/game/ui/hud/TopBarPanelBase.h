#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace weekwise::engine {
class GameObject;
}
namespace weekwise::engine::ui {
class Button;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

// A button on the top bar with a panel that drops down under it (the stat panels, the
// calendar). At most one panel of the bar is open; the controller keeps it so.
class TopBarPanelBase : public engine::Component {
public:
    engine::ui::Button* mainButton = nullptr;
    engine::ui::Widget* mainBar = nullptr;
    engine::ui::Widget* leftDivider = nullptr;
    engine::ui::Widget* rightDivider = nullptr;
    engine::Color mainColor = engine::Color::White();
    engine::Color pressedColor = engine::Color::White();
    engine::GameObject* panelObject = nullptr;

    // Panel hidden, the button and its strip in the main colour.
    virtual void Init();
    // Opens the panel (closing the others) or, when it is open, closes every panel.
    virtual void Button_OnClick();
    void HidePanel();
    bool IsShown() const { return _shown; }

private:
    engine::Routine PressAnimation();
    void SetButtonColors(engine::Color color);

    bool _shown = false;
    engine::RoutineId _press = 0;
};

} // namespace weekwise::ui
