#include "game/ui/hud/PlayerMeters.h"

#include "engine/ui/HorizontalMeter.h"
#include "game/context/GameContext.h"
#include "game/world/ThePlayer.h"

namespace weekwise::ui {

HudHooks& HudHooks::Get() {
    return GameContext::Current().Get<HudHooks>();
}

void PlayerMeters::Update() {
    if (!world::ThePlayer::initialized())
        return;
    for (const StatMeter& entry : meters)
        if (entry.meter)
            entry.meter->SetValue(world::ThePlayer::SelectStat(entry.type).StatPercentage());
    if (auto& refresh = HudHooks::Get().RefreshStatBars)
        refresh();
}

} // namespace weekwise::ui
