#include "game/scenes/hud/TopBarTemplate.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/scenes/hud/HudKit.h"
#include "game/scenes/Templates.h"
#include "game/scenes/hud/StatPanelTemplate.h"
#include "game/ui/hud/CalendarPanel.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/PlayerMeters.h"
#include "game/ui/hud/TopBarPanelBase.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/hud/WalletUI.h"
#include "game/ui/hud/WorldClock.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"

namespace weekwise::scenes::hud {

using engine::ui::Edge;
using ui::Constants;

namespace {

// The calendar's slot: the day and the time on a tile of the date blue, with its strip. The
// calendar's panel ("UI/CalendarPanel", when there is one) is made in the slot and takes the
// tile as its button.
ui::TopBarPanelBase* BuildCalendarSlot(engine::GameObject& content) {
    auto& slot = Area("Calendar", content, {435, 110}, {-742.5f, 0}, ButtonDepth);
    auto& tile = Panel("Button", slot.gameObject(), {411, 86}, {0, 4}, Constants::DateBlueColor,
                       ButtonDepth, 16);
    auto& clock = slot.gameObject().AddComponent<ui::WorldClock>();
    clock.DayLabel = &Text("Day", tile.gameObject(), "", {120, 56}, {-128, 0}, 44, true,
                           ButtonDepth + 1);
    clock.TimeLabel = &Text("Time", tile.gameObject(), "", {170, 56}, {24, 0}, 44, true,
                            ButtonDepth + 1, engine::ui::HAlign::Right);
    clock.DayHalfLabel = &Text("DayHalf", tile.gameObject(), "", {80, 56}, {156, 0}, 34, true,
                               ButtonDepth + 1, engine::ui::HAlign::Left);
    Panel("Strip", slot.gameObject(), {435, 8}, {0, -51}, Constants::DateBlueColor, ButtonDepth);
    auto& resources = engine::Engine::Current().resources();
    if (!resources.HasTemplate("UI/CalendarPanel"))
        return nullptr;
    engine::GameObject* calendar = resources.Instantiate("UI/CalendarPanel", &slot.gameObject());
    return calendar ? calendar->GetComponent<ui::CalendarPanel>() : nullptr;
}

void BuildWallet(engine::GameObject& content) {
    auto& wallet = Area("Wallet", content, {300, 110}, {750, 0}, ButtonDepth);
    Picture("Icon", wallet.gameObject(), "Wallet", {80, 80}, {-100, 2}, ButtonDepth + 1);
    auto& ui = wallet.gameObject().AddComponent<ui::WalletUI>();
    ui.MoneyLabel = &Text("Money", wallet.gameObject(), "", {200, 64}, {50, 2}, 44, true,
                          ButtonDepth + 1, engine::ui::HAlign::Left, Constants::MoneyGreenColor);
}

} // namespace

engine::GameObject& BuildTopBar(engine::GameObject* parent) {
    auto& root = engine::GameObject::Create("TopBar", parent);
    auto& bar = root.AddComponent<engine::ui::Widget>();
    bar.SetSize(1920, 110);
    bar.SetPosition(0, 540 - 55);
    bar.SetDepth(BarDepth);

    // TopBar_Back in plain panels, which the painter fills without blending a whole picture:
    // the bar with its lighter top line and darker lower line, and its shadow under it. Each
    // band runs from `from` to `to` units below the bar's top edge.
    const auto band = [&](const char* name, float from, float to, engine::Color color) {
        auto& w = Panel(name, root, {1920, to - from}, {}, color, BarDepth);
        w.SetAnchor(Edge::Left, &bar, 0);
        w.SetAnchor(Edge::Right, &bar, 1);
        w.SetAnchor(Edge::Top, &bar, 1, -from);
        w.SetAnchor(Edge::Bottom, &bar, 1, -to);
    };
    band("Back", 0, 110, Constants::GeneralPanelGreyColor);
    band("TopLine", 0, 4, Constants::StringToColor("#444444"));
    band("LowLine", 106, 110, Constants::StringToColor("#262626"));
    band("Shadow", 110, 118, engine::Color{0, 0, 0, 0.23f});
    band("ShadowEdge", 118, 126, engine::Color{0, 0, 0, 0.10f});

    auto& content = Area("Content", root, {1920, 110}, {}, BarDepth);
    content.SetAnchor(Edge::Left, &bar, 0);
    content.SetAnchor(Edge::Right, &bar, 1);
    content.SetAnchor(Edge::Bottom, &bar, 0);
    content.SetAnchor(Edge::Top, &bar, 0, 110);
    ui::TopBarPanelBase* calendar = BuildCalendarSlot(content.gameObject());
    BuildWallet(content.gameObject());

    auto& stats = Area("StatBars", content.gameObject(), {435, 110}, {-307.5f, 0}, ButtonDepth);
    auto& statBars = stats.gameObject().AddComponent<ui::CreateStatBars>();
    statBars.statPanelTemplate = [](engine::GameObject& at) { return BuildStatPanel(at); };

    // Behind an open panel, over everything else: a tap anywhere closes the panels.
    auto& catcher = Area("ClosePanels", root, {4000, 4000}, {}, CatcherDepth);
    auto& closeButton = catcher.gameObject().AddComponent<engine::ui::Button>();
    closeButton.SetColorsTarget(false);

    root.AddComponent<ui::PlayerMeters>();
    auto& controller = root.AddComponent<ui::TopBarUIController>();
    controller.statBarController = &statBars;
    controller.calendarPanel = calendar;
    controller.closePanels = &catcher.gameObject();
    // Under the bar at the right edge (its margins), clear of the wallet and of the dialog window.
    controller.SaveIconLoc = {960 - 32 - 95, 430 - 24 - 32};
    closeButton.OnClick([&controller] { controller.CloseAllPanels(); });
    catcher.gameObject().SetActive(false);
    return root;
}

namespace {
const RegisterTemplate topBar(std::string(TOP_BAR_LOCATION), &BuildTopBar);
}

} // namespace weekwise::scenes::hud
