/*
 * Plays a result display as one coroutine that changes the player's statistics while it animates
 * them. Show replaces a running display with a new one; the routine reads the start values, sets
 * up the slots, then steps once a frame until progress reaches 1. The statistics move inside that
 * loop, so the changes are complete only when the routine has run to its end, which Running
 * reports.
 */
#include "game/ui/dialogs/StatChanges.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/ui/hud/CreateStatBars.h"
#include "game/ui/hud/StatBar.h"
#include "game/ui/hud/TopBarUIController.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ClockSpan.h"
#include "game/world/ThePlayer.h"
#include "game/world/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace weekwise::ui {

using engine::Routine;
namespace Wait = engine::Wait;
using world::StatType;

namespace {
bool IsProfessionalism(StatType type) {
    return type == StatType::Employability || type == StatType::Appearance ||
           type == StatType::Punctuality;
}
// nearbyint follows the current rounding mode, by default to nearest with ties to even: 12.5 gives
// 12 and 13.5 gives 14.
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

void ResultBar::SetUpBar(StatType type) {
    if (bar) {
        // A StatBar picks its own colour; it is copied so that the slot's value label can match
        // it.
        bar->SetUpBar(type);
        colour = bar->GetColor();
        return;
    }
    colour = IsProfessionalism(type) ? Constants::OrangeColor : Constants::PurpleColor;
    if (meter && meter->Fill())
        meter->Fill()->SetColor(colour);
    if (name)
        name->SetText(std::string(world::ToString(type)));
}

void ResultBar::AnimateFill(float from, float to, float seconds) {
    // The StatBar gets a single target and runs its own animation; a plain meter only takes its
    // start value here.
    if (bar)
        bar->AnimateBarFill(from, {to}, seconds);
    else
        SetFill(from);
}

void ResultBar::SetFill(float fraction) {
    if (meter)
        meter->SetValue(fraction);
}

void StatChanges::Awake() {
    if (!_base)
        _base = gameObject().GetComponent<engine::ui::Widget>();
    if (_base)
        _base->SetAlpha(0);
}

void StatChanges::Show(Data data) {
    if (running_)
        StopRoutine(running_);
    running_ = StartRoutine(show(std::move(data)));
}

void StatChanges::Hide() {
    if (_base)
        _base->SetAlpha(0);
}

bool StatChanges::Running() const {
    return running_ && IsRunning(running_);
}

// Data is taken by value so that it lives in the coroutine's frame across the waits; the reference
// to its changes relies on that.
Routine StatChanges::show(Data data) {
    // An earlier display may have used more slots, so all are switched off before the needed ones
    // come back.
    for (auto& bar : ShowBars)
        if (bar.root)
            bar.root->gameObject().SetActive(false);
    const auto& changes = data.StatChanges;
    // Every slot shows a change; only changes beyond the last slot change silently.
    const std::size_t barSlots = ShowBars.size();
    const std::size_t labelSlots = StatValues.size();
    std::vector<int> start(changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Read once before anything moves, because each frame writes start plus the rounded share,
        // so rounding errors never add up.
        start[i] = world::ThePlayer::GetStat(changes[i].Type);
        if (i < barSlots) {
            auto& bar = ShowBars[i];
            bar.SetUpBar(changes[i].Type);
            if (bar.root)
                bar.root->gameObject().SetActive(true);
            bar.AnimateFill(start[i] / 1000.0f, (start[i] + changes[i].Amount) / 1000.0f,
                            data.Duration);
            if (i < StatValues.size())
                StatValues[i]->SetColor(bar.colour);
        }
    }
    if (Arrange)
        Arrange(std::min(changes.size(), barSlots));
    // Whole dollars are shown, so a cost under a dollar is no cost to the player either.
    const bool noMoney = world::Transaction(data.Cost).Dollars() == 0;
    if (MoneyValue)
        MoneyValue->SetColor(data.GainMoney ? GainColour : LossColour);
    float progress = 0;
    while (true) {
        if (_base && _base->Alpha() < 1)
            _base->SetAlpha(std::min(1.0f, _base->Alpha() + 0.1f));
        progress = std::min(1.0f, progress + engine().time().DeltaTime() / data.Duration);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // For an Amount of -25 at progress 0.5, -12.5 rounds to -12: the statistic stands 12
            // below its start and the label reads "-12".
            const int a = RoundHalfEven(progress * changes[i].Amount);
            world::ThePlayer::SetStat(changes[i].Type, start[i] + a);
            // Slots with a StatBar are skipped since they animate themselves; the plain meter
            // takes the unrounded share and so moves smoothly.
            if (i < barSlots && !ShowBars[i].bar)
                ShowBars[i].SetFill((start[i] + progress * changes[i].Amount) / 1000.0f);
            if (i < labelSlots) {
                StatValues[i]->SetAlpha(1);
                StatValues[i]->SetText((a < 0 ? "-" : "+") + std::to_string(std::abs(a)));
            }
        }
        // Labels without a change are made transparent, as they may still hold text from a longer
        // list.
        for (std::size_t i = changes.size(); i < StatValues.size(); ++i)
            StatValues[i]->SetAlpha(0);
        if (auto* bar = TopBarUIController::instance(); bar && bar->statBarController)
            bar->statBarController->UpdateValues();
        if (TimeValue)
            TimeValue->SetText(
                world::ClockSpan(RoundHalfEven(progress * data.Minutes)).ShortestTimeWords());
        if (MoneyValue)
            MoneyValue->SetText(noMoney ? std::string()
                                        : std::string(data.GainMoney ? "+" : "-") +
                                              world::Transaction(progress * data.Cost)
                                                  .ShortMoneyWords());
        // The wait comes before the end test, so the final values stay up for a frame while
        // Running is still true.
        co_await Wait::NextFrame();
        if (progress >= 1)
            break;
    }
    running_ = 0;
}

} // namespace weekwise::ui
