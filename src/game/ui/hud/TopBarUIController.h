#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Geometry.h"

#include <vector>

namespace weekwise::engine {
class GameObject;
}
namespace weekwise::engine::ui {
class Widget;
}

namespace weekwise::ui {

class CreateStatBars;
class TopBarPanelBase;

// The top bar over every place: it makes the stat panels once the player statistics exist,
// keeps at most one drop-down open, and owns the bar's motions (pulled down when a scene
// starts, cleared when it ends). One per scene; a second one removes its own object.
class TopBarUIController : public engine::Component {
public:
    static TopBarUIController* instance();
    // There is a top bar and it has made its panels.
    static bool Exists();

    bool initialized = false;
    bool initializing = false;
    std::vector<TopBarPanelBase*> panels;
    CreateStatBars* statBarController = nullptr;
    // The calendar's panel (made by the calendar itself); null until there is one.
    TopBarPanelBase* calendarPanel = nullptr;
    engine::ui::Vec2 SaveIconLoc{};
    // The full-screen catcher behind an open panel; its widget is switched with it.
    engine::GameObject* closePanels = nullptr;

    // Waits for the player statistics, then makes the stat panels and readies every panel.
    void Init();
    void ShowPanel(TopBarPanelBase* shownPanel);
    void CloseAllPanels();
    engine::ui::Vec2 GetSavePosition() const { return SaveIconLoc; }
    // A panel placed in the bar after it was made (the calendar's).
    void AddPanel(TopBarPanelBase* panel);

    // The bar's motions, on the bar's own widget whose edges are anchored to `panel` (the
    // scene's canvas panel): offsets are of the bar's bottom edge from the panel's top.
    // Pull-down: from 0, after half a second shown and swung down to -110.
    engine::Routine PullDown(engine::ui::Widget* panel);
    // Clearing: swung up from -110 to 0; the top edge follows once the bottom edge is back at
    // its starting offset, so the bar leaves the screen whole.
    engine::Routine ClearBar(engine::ui::Widget* panel);

    // The offsets of the two motions at progress p (0..1), to the nearest whole unit.
    static float PullDownOffset(float p);
    static float ClearOffset(float p);

protected:
    void Awake() override;

private:
    engine::Routine WaitForPlayer();
    void SetCatcher(bool on);
};

} // namespace weekwise::ui
