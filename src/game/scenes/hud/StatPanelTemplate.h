#pragma once

namespace weekwise::engine {
class GameObject;
}
namespace weekwise::ui {
class StatPanel;
}

namespace weekwise::scenes::hud {

// One stat panel of the top bar: a 435-unit slot with its bar button (icon and group meter),
// the strip and dividers under it, and the drop-down with a heading and three stat bars. Its
// colours, icon and texts are set by StatPanel::SetupBars.
ui::StatPanel* BuildStatPanel(engine::GameObject& parent);

} // namespace weekwise::scenes::hud
