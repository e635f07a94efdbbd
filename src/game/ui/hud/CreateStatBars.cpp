/*
 * Builds the two stat panels through a supplied template function and hands value changes to them.
 * Init must have succeeded first; until then the update calls do nothing.
 */
#include "game/ui/hud/CreateStatBars.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/ui/hud/StatPanel.h"

namespace weekwise::ui {

void CreateStatBars::Init() {
    // Without a template the flag stays false, so a later call can still build the panels.
    if (initialized || !statPanelTemplate)
        return;
    initialized = true;
    auto* own = gameObject().GetComponent<engine::ui::Widget>();
    const float scaleX = own ? own->Scale().x : 1.0f;
    StatPanel* professionalism = statPanelTemplate(gameObject());
    StatPanel* wellBeing = statPanelTemplate(gameObject());
    auto place = [](StatPanel* panel, float x) {
        if (auto* w = panel ? panel->gameObject().GetComponent<engine::ui::Widget>() : nullptr)
            w->SetPosition(x, 0);
    };
    place(professionalism, 0);
    // With an own x-scale of 0.5 the panel sits at 217.5.
    place(wellBeing, 435 * scaleX);
    if (professionalism) {
        professionalism->gameObject().SetName("Professionalism");
        professionalism->SetupBars(world::PrimaryStat::Professionalism);
    }
    if (wellBeing) {
        wellBeing->gameObject().SetName("WellBeing");
        wellBeing->SetupBars(world::PrimaryStat::WellBeing);
        // Only panels that exist are listed, so the loops over the list need no null check.
        _statPanels.push_back(wellBeing);
    }
    if (professionalism)
        _statPanels.push_back(professionalism);
}

void CreateStatBars::UpdateValues() {
    if (!initialized)
        return;
    for (StatPanel* panel : _statPanels)
        panel->UpdateValues();
}

void CreateStatBars::ChangeValue(float value, world::StatType t) {
    if (!initialized)
        return;
    // The first panel that has a bar for the statistic takes the value and ends the search.
    for (StatPanel* panel : _statPanels)
        if (panel->ChangeValue(value, t))
            return;
}

} // namespace weekwise::ui
