#pragma once

#include "engine/core/Component.h"
#include "game/world/Stats.h"

#include <functional>
#include <vector>

namespace weekwise::engine {
class GameObject;
}

namespace weekwise::ui {

class StatPanel;

// Makes the two stat panels of the top bar once the player exists, and passes value changes
// on to them.
class CreateStatBars : public engine::Component {
public:
    // Builds one stat panel under the given parent.
    std::function<StatPanel*(engine::GameObject& parent)> statPanelTemplate;

    // Once: the Professionalism panel at local x 0, the Well-Being panel 435 units (times the
    // own x-scale) to its right. The list holds Well-Being first.
    void Init();
    bool Initialized() const { return initialized; }
    const std::vector<StatPanel*>& GetPanels() const { return _statPanels; }
    void UpdateValues();
    void ChangeValue(float value, world::StatType t);

private:
    bool initialized = false;
    std::vector<StatPanel*> _statPanels;
};

} // namespace weekwise::ui
