/*
 * Copies the player's current statistics into the meters every frame, so a changed statistic needs
 * no notification to be shown.
 */
#include "game/ui/hud/PlayerMeters.h"

#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/HorizontalMeter.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/world/ThePlayer.h"

namespace weekwise::ui {

void PlayerMeters::Update() {
    if (!world::ThePlayer::initialized())
        return;
    for (const StatMeter& entry : meters)
        if (entry.meter)
            entry.meter->SetValue(world::ThePlayer::SelectStat(entry.type).StatPercentage());
    // The bar controller itself ignores the call until its panels are built.
    if (auto* bar = TopBarUIController::instance(); bar && bar->statBarController)
        bar->statBarController->UpdateValues();
}

} // namespace weekwise::ui
