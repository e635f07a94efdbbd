#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"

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

// The top bar over every place: it makes the stat panels once the player statistics exist and
// keeps at most one drop-down open. One per scene; a second one removes its own object. The
// scene's interface (CreateUIParts) pulls it down and clears it, and closes its panels through
// the hook this controller fills.
class TopBarUIController : public engine::Component {
public:
    static TopBarUIController* instance();
    // There is a top bar and it has made its panels.
    static bool Exists();

    bool initialized = false;
    bool initializing = false;
    std::vector<TopBarPanelBase*> panels;
    CreateStatBars* statBarController = nullptr;
    // The calendar's panel (made in the bar's calendar slot); null when there is none.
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

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine WaitForPlayer();
    void SetCatcher(bool on);
};

} // namespace weekwise::ui
