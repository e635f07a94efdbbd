// The dialog window's performing of an action: doAction and its helpers, the conversation that
// follows an action, the work-shift hand-off and the auto-save icon.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/events/StandardEvents.h"
#include "game/expr/Expression.h"
#include "game/platform/ZentrioManager.h"
#include "game/save/GameSaveSystem.h"
#include "game/sound/SoundThing.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/SaveIconScript.h"
#include "game/ui/dialogs/ShiftSeam.h"
#include "game/ui/dialogs/StatChanges.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace weekwise::ui {

namespace eui = engine::ui;
using engine::Routine;
namespace Wait = engine::Wait;
using world::TheWorld;

namespace {

// Strips only the ends, so blanks inside a flag stay; text made up of blanks alone gives an empty
// string.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The pieces of FinishedFlagToSet between the "&"s, untrimmed.
std::vector<std::string> Pieces(const std::string& flags) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = flags.find('&', start);
        // On the last piece no separator is found and the oversized length makes substr run to the
        // end. "A & B" gives "A " and " B", and text without a separator comes back whole.
        pieces.push_back(flags.substr(start, at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return pieces;
}

// Treats the text as an expression and lets it store its own value. True means it was dealt with;
// callers set a plain state flag only on false.
bool OfferToSetter(const std::string& part) {
    return content::MakeExpr(part)->SetValueFlag();
}

void ResetCooldowns() {
    if (auto* scheduler = events::StandardEvents::instance()) {
        scheduler->ResetEatCooldown();
        scheduler->ResetSleepCooldown();
    }
}

platform::ZentrioManager* Zentrio() {
    return platform::ZentrioManager::Instance();
}

// Paid in full when no shift can be played, otherwise in proportion to the share worked.
constexpr int ShiftBasePay = 20;

// Rounds to the nearest whole number, with halves going to the even one in the default rounding
// mode: 5 at a share of 0.5 gives 2, and 7 gives 4.
int Scaled(int value, float share) {
    return static_cast<int>(std::nearbyint(static_cast<float>(value) * share));
}

// A shift ended early counts for the part of it played: its time, its own statistic changes
// (and its base pay, in the hand-off); the content adds what leaving early costs.
void LeaveShiftEarly(const content::ActionData& data, float share, int& minutes,
                     std::vector<world::StatChangeData>& changes) {
    // Both arguments are doAction's own copies, so the content data keeps its full values. With a
    // share of 0.25, 480 minutes become 120 and a change of 8 becomes 2.
    minutes = Scaled(minutes, share);
    for (auto& change : changes)
        change.Amount = Scaled(change.Amount, share);
    // Added after the scaling, so the cost of leaving counts in full: an extra of -5 on that 2
    // gives -3. A type the shift did not change is appended as a new entry.
    for (const auto& extra : data.LeftEarlyStatChanges) {
        auto same = std::find_if(changes.begin(), changes.end(),
                                 [&](const auto& c) { return c.Type == extra.Type; });
        if (same != changes.end())
            same->Amount += extra.Amount;
        else
            changes.push_back(extra);
    }
    TheWorld::SetState(LeftShiftEarlyFlag, true);
    engine::Log::Message("Left the shift early after " + std::to_string(minutes) + " minutes");
}

} // namespace

void DialogWindow::ApplyFlagPart(const std::string& piece) {
    const std::string part = Trim(piece);
    if (OfferToSetter(part))
        return;
    TheWorld::SetState(part, true);
    engine::Log::Message("Flag set: " + piece);
}

Routine DialogWindow::doAction(content::ActionPtr data) {
    // A conversation that follows waits in WaitUntilConversationFinished until this mark drops.
    busyAction = true;
    bool slept = false;
    const bool minigame = data->isMinigameAction;
    if (!data->FinishedFlagToSet.empty()) {
        for (const auto& piece : Pieces(data->FinishedFlagToSet)) {
            const std::string part = Trim(piece);
            // With a conversation to come, only the two concert flags are looked at now. For "A &
            // Concert", A is skipped here and Concert is handled at once; afterwards
            // WaitUntilConversationFinished applies both pieces.
            if (data->triggersConversation) {
                if (part != "Concert" && part != "DidntGoToConcert")
                    continue; // set once the conversation is over
                ResetCooldowns();
                if (part == "Concert" && Zentrio())
                    Zentrio()->SendSilverBadge();
                if (!OfferToSetter(part) && part == "Concert") {
                    TheWorld::SetState("Concert", true);
                    engine::Log::Message("Flag set: Concert");
                }
            } else if (part == "Slept") {
                slept = true;
                // Sleep is recorded with its length instead of as a plain flag, and the local mark
                // later decides the short-rest message and the save.
                TheWorld::SetSleptState(data->DurationParsed().TotalMinutes());
            } else {
                ApplyFlagPart(piece);
            }
        }
    }
    int minutes = data->DurationParsed().TotalMinutes();
    const float cost = data->CostParsed().TotalTransaction();
    const float lifeTime = 0.5f;
    // A copy, because leaving a shift early rescales the amounts.
    std::vector<world::StatChangeData> changes = data->StatChanges;

    if (minigame) {
        co_await hide();
        // Must finish before anything below reads _shareWorked or _bonusMoney, since the shift
        // sets both.
        co_await ShowMinigame();
        shiftUnderWay_ = false;
        // Cleared after each shift and set again only by LeaveShiftEarly, so the flag describes
        // the latest shift alone.
        TheWorld::RemoveState(LeftShiftEarlyFlag);
        if (_shareWorked < 1)
            LeaveShiftEarly(*data, _shareWorked, minutes, changes);
    }
    sound::SoundThing::PlayTick();
    StatChanges::Data shown;
    shown.DoTeaser = data->DoTeaser;
    shown.Minutes = minutes;
    // A shift shows its earnings as a positive amount marked as a gain. For other actions a
    // negative cost is the gain.
    shown.Cost = minigame ? static_cast<float>(_bonusMoney) : cost;
    shown.Duration = lifeTime;
    shown.StatChanges = changes;
    shown.TeaserStatChanges = data->TeaserStatChanges;
    shown.GainMoney = minigame || cost < 0;
    statChanges->Show(shown);
    for (const auto& entry : changes)
        world::ThePlayer::AddToStat(entry.Type, entry);

    // Each frame computes clock and money from these starting values instead of adding to the last
    // ones, so rounding does not build up. A 90-minute action stands at start plus 45 when
    // progress is 0.5, a quarter of a second in.
    const world::ClockTime start = TheWorld::Now();
    const world::Wallet startMoney = *TheWorld::Money();
    float progress = 0;
    do {
        progress = std::min(1.0f, progress + engine().time().DeltaTime() / lifeTime);
        TheWorld::SetNow(start + static_cast<std::int32_t>(std::nearbyint(progress * minutes)));
        TheWorld::SetMoney(minigame ? startMoney + progress * static_cast<float>(_bonusMoney)
                                    : startMoney - progress * cost);
        co_await Wait::NextFrame();
    } while (progress < 1);
    // A frame has passed since the last pass, so the end time is set once more to exactly start
    // plus the duration.
    TheWorld::SetNow(start + minutes);

    for (auto* slot : Buttons)
        slot->ClearData();
    if (!Buttons.empty())
        Buttons.front()->SetDone();
    ++screens_;
    // Walking out of a shift reads as the bad result it is.
    const bool badResult = data->BadResult || (minigame && _shareWorked < 1);
    TitleColour(badResult);
    if (badResult)
        sound::SoundThing::BadResult();
    Title->SetText(data->FinishedTitleParsed().value_or(""));
    if (Title->Text() == "False")
        Title->SetText("Dressed");
    // A sleep of exactly the minimum still counts as too short. The title set just above is
    // replaced, so this check has to follow it.
    if (slept && minutes <= TheWorld::State().SleepMinimum) {
        sound::SoundThing::BadResult();
        Title->SetText("Didn't get a very long rest");
        SubTitle->SetText("Should have slept for longer!");
    } else {
        SubTitle->SetText(data->FinishedSubtitleParsed().value_or(""));
    }
    if (!data->FinishedContentName.empty())
        setContent(data->FinishedContentName);
    co_await show();

    if (data->triggersConversation)
        co_await WaitUntilConversationFinished(data);
    if (slept) {
        // The clock has already moved on, so the file name carries the day on which the sleep
        // ended. The icon's routine is started without waiting, and its three seconds do not hold
        // up this one.
        save::GameSaveSystem::SaveGame(save::SaveFileName(TheWorld::Now().Day()));
        StartRoutine(ShowAutoSaveIcon());
        TheWorld::RemoveState("AlarmClock.IsSet");
    }
    if (minigame && TheWorld::Now().Day() == world::DayEnum::Mon && Zentrio())
        Zentrio()->SendBronzeBadge();
}

Routine DialogWindow::WaitUntilConversationFinished(content::ActionPtr data) {
    // Waits twice: first for the action to be over, then for the call to close. Only then are the
    // flags set, so anything that depends on them stays unchanged while the conversation is
    // showing. doAction awaits this and ends after it.
    co_await Wait::While([this] { return busyAction; });
    StateActions::ShowCall(data->ConversationToTrigger);
    co_await Wait::While(&StateActions::CallShowing);
    if (!data->FinishedFlagToSet.empty())
        for (const auto& piece : Pieces(data->FinishedFlagToSet))
            ApplyFlagPart(piece);
}

// --- the work shift ---

Routine DialogWindow::ShowMinigame() {
    // Hands the screen to the shift and reports back through _bonusMoney and _shareWorked; each
    // path sets both and shows the window again before returning.
    auto& resources = engine().resources();
    // Builders are made in memory: the template is "loaded" as soon as it is registered.
    if (!resources.HasTemplate(SHIFT_TEMPLATE)) {
        engine::Log::Warning(std::string("No shift template ") + SHIFT_TEMPLATE +
                             "; the work action pays its base wage");
        _bonusMoney = ShiftBasePay;
        // A full share keeps doAction from treating the missing shift as one left early.
        _shareWorked = 1;
        co_await show();
        co_return;
    }
    // Only the interface root, this window and the sound player stay active during the shift.
    std::vector<engine::GameObject*> collected;
    const engine::GameObject* uiRoot = &gameObject();
    while (uiRoot->Parent())
        uiRoot = uiRoot->Parent();
    for (const auto& root : engine().Roots()) {
        // Objects that survive scene loads (the clock, the scheduler, the sound player) are
        // not of the scene.
        if (root.get() == uiRoot || root->SurvivesSceneLoads())
            continue;
        // Only objects that were active are remembered, so those already switched off stay off
        // when the scene is restored.
        if (root->ActiveSelf()) {
            collected.push_back(root.get());
            root->SetActive(false);
        }
    }
    co_await hide();
    // Made after the scene's roots were switched off, so the shift is not among the objects put to
    // sleep.
    engine::GameObject* shift = resources.Instantiate(SHIFT_TEMPLATE, nullptr);
    IShiftManager* manager = nullptr;
    _shareWorked = 1;
    // The manager is known only by its interface, so every component of the shift is tried and the
    // first that implements it is used.
    if (shift)
        for (auto* c : shift->GetComponentsInChildren<engine::Component>())
            if ((manager = dynamic_cast<IShiftManager*>(c)))
                break;
    if (manager) {
        // A percentage of 0 gives a multiplier of 1, so the player's statistics add to the plain
        // rate.
        manager->SetMultipliers(world::ThePlayer::wellBeingStats().Percentage() + 1,
                                world::ThePlayer::professionalismStats().Percentage() + 1);
        manager->SetGameTime();
        sound::SoundThing::MinigameMusic(true);
        manager->SetPlaying(true);
        co_await Wait::While([manager] { return manager->GameIsPlaying(); });
        // Read before the shift is destroyed below, because the manager belongs to it. The clamp
        // keeps the scaled time, statistics and base pay between nothing and their full amounts.
        _shareWorked = std::clamp(manager->ShareWorked(), 0.0f, 1.0f);
        // Earnings are rounded down and the base pay is scaled: 37.8 earned at a share of 0.5
        // gives 37 + 10 = 47.
        _bonusMoney = static_cast<int>(std::floor(manager->GetMoneyEarned())) +
                      Scaled(ShiftBasePay, _shareWorked);
    } else {
        engine::Log::Warning(std::string(SHIFT_TEMPLATE) + " has no shift manager");
        _bonusMoney = ShiftBasePay;
    }
    if (Zentrio())
        Zentrio()->UpdateWorkGame(_bonusMoney);
    if (shift)
        shift->Destroy();
    // Follows the destruction of the shift, so that what only the shift used can be released.
    resources.ReleaseUnused();
    for (auto* object : collected)
        object->SetActive(true);
    sound::SoundThing::ResetSoundAfterMinigame();
    FunButton::UnPressAll();
    co_await show();
}

// --- the auto-save icon ---

Routine DialogWindow::ShowAutoSaveIcon() {
    // Climbs to the top of the interface so that the icon hangs there and not under the dialog
    // window.
    engine::GameObject* root = &gameObject();
    while (root->Parent())
        root = root->Parent();
    auto* icon = engine().resources().Instantiate(AutoSaveIcon, root);
    // Without an icon only the display is skipped; doAction has already saved the game.
    if (!icon)
        co_return;
    if (auto* w = icon->GetComponent<eui::Widget>())
        w->SetPosition(CreateUIParts::SaveMarker());
    auto* script = icon->GetComponent<SaveIconScript>();
    co_await Wait::Seconds(3);
    if (script)
        script->End();
}

} // namespace weekwise::ui
