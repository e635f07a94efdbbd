/*
 * Runs the loading screen, the cards that each start a week from a save, and the line of text
 * summing the cards up. A card starts a probe of its file, stays greyed out until the probe
 * answers, then shows either the day's figures or a word for what is wrong. A press empties the
 * world and starts two routines side by side: one reads and applies the save, the other moves the
 * bar and changes the scene once that is done. They share _loading and _applied, while _checked
 * tells whether the probe's answer may be used. A failed load ends in a fresh world with a
 * message, on this screen or handed to another through a pending text.
 */
#include "game/frontend/LoadGameButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/frontend/InGameTutorialScript.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace weekwise::frontend {

using engine::Routine;
using save::GameSaveSystem;
using save::LoadProblem;
using world::TheWorld;
namespace eui = engine::ui;
namespace Wait = engine::Wait;

// --- the loading screen ---

Routine LoadingScreen::ShowPanel(float start, float end) {
    if (!loadingPanel)
        co_return;
    loadingPanel->gameObject().SetActive(true);
    // A panel already at the goal or above finishes at once, so showing it twice does not drop it
    // back to `start` and flash.
    if (loadingPanel->Alpha() >= end) {
        loadingPanel->SetAlpha(end);
        co_return;
    }
    for (float p = 0; p < 1;) {
        // Capping p at 1 makes the last step land on `end` even after a long frame: from p = 0.9,
        // a frame lasting a fifth of Fade gives 1, not 1.1.
        p = std::min(1.0f, p + engine().time().DeltaTime() / Fade);
        loadingPanel->SetAlpha(start + (end - start) * p);
        co_await Wait::NextFrame();
    }
}

void LoadingScreen::HideNow() {
    if (!loadingPanel)
        return;
    // The alpha goes to 0 as well as the object off, because ShowPanel skips its fade when it
    // finds the alpha already at the goal.
    loadingPanel->SetAlpha(0);
    loadingPanel->gameObject().SetActive(false);
}

void LoadingScreen::UpdateProgressBar(float progress) {
    if (loadingBar)
        loadingBar->SetValue(progress);
}

// --- a day button ---

bool LoadGameButton::AnyLoading() {
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine)
        return false;
    for (auto* button : engine->FindComponents<LoadGameButton>())
        if (button->Loading())
            return true;
    return false;
}

namespace {

std::string DayName(world::DayEnum day) {
    static constexpr const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // The remainder lets day values run on past the first week: 8 % 7 = 1 gives "Monday". The
    // value must not be negative.
    return names[static_cast<int>(day) % 7];
}

} // namespace

std::string LoadGameButton::ProblemText(world::DayEnum day, LoadProblem problem) {
    return ProblemText(DayName(day) + "'s save", problem);
}

std::string LoadGameButton::ProblemText(const std::string& save, LoadProblem problem) {
    switch (problem) {
    case LoadProblem::Missing:
        return save + " is gone. Pick another day or start a new week.";
    case LoadProblem::Damaged:
        return save + " is damaged and cannot be loaded.";
    case LoadProblem::OtherContent:
        return save + " was made by another version of the game and cannot be loaded here.";
    case LoadProblem::StillLoading:
    case LoadProblem::None:
        break;
    }
    return save + " could not be loaded.";
}

namespace {
// Kept outside the buttons so that the text outlives the card whose load failed.
std::string pendingMessage;
} // namespace

std::string LoadGameButton::TakePendingMessage() {
    // Hands the text over once; a second call returns an empty string until another load fails.
    return std::exchange(pendingMessage, std::string());
}

save::DayFault LoadGameButton::Fault() const {
    // Before the check is done this reads None, so a card still waiting shows no fault word.
    return _checked ? _probe.Day().fault : save::DayFault::None;
}

std::string LoadGameButton::FaultText(const std::string& save, save::DayFault fault) {
    using save::DayFault;
    switch (fault) {
    case DayFault::Damaged:
        return save + " is damaged and cannot be loaded.";
    case DayFault::Unreadable:
        return save + " could not be read from the disk.";
    case DayFault::TooLarge:
        return save + " is far larger than a save can be, so it was not read.";
    case DayFault::NotAFile:
        return save + " is not a file (a folder, a device or a pipe is in its place).";
    case DayFault::OtherContent:
        return save + " was made by another version of the game and cannot be loaded here.";
    case DayFault::None:
    case DayFault::Missing:
        break;
    }
    return "";
}

// Has to name the same faults as FaultText: DayPanel::Summary picks the faulty cards by this word
// and then prints the other function's sentence.
std::string LoadGameButton::FaultWord(save::DayFault fault) {
    using save::DayFault;
    switch (fault) {
    case DayFault::Damaged:
        return "Damaged";
    case DayFault::Unreadable:
        return "Unreadable";
    case DayFault::TooLarge:
        return "Too large";
    case DayFault::NotAFile:
        return "Not a file";
    case DayFault::OtherContent:
        return "Other version";
    case DayFault::None:
    case DayFault::Missing:
        break;
    }
    return "";
}

std::string LoadGameButton::SaveTitle() const {
    return otherSave.empty() ? DayName(day) + "'s save" : otherTitle;
}

void LoadGameButton::Awake() {
    _saveFile = save::SaveFileName(day);
    if (!_btn)
        _btn = gameObject().GetComponent<eui::Button>();
    if (_btn)
        _btn->OnClick([this] { LoadButton_OnClick(); });
}

void LoadGameButton::Start() {
    // The day is set by the scene after creation: the name and file follow it here.
    _saveFile = otherSave.empty() ? save::SaveFileName(day) : otherSave;
    if (mainText && otherSave.empty()) {
        std::string caption(world::ToString(day));
        // The lambda takes an unsigned char because toupper is undefined for negative values,
        // which a plain char may hold.
        std::transform(caption.begin(), caption.end(), caption.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        mainText->SetText(caption);
    }
    Disable();
    _probe.Start(GameContext::Current().DataFolder(), _saveFile);
    StartRoutine(WaitForCheck());
}

Routine LoadGameButton::WaitForCheck() {
    while (_probe.Waiting())
        co_await Wait::NextFrame();
    // Set before Enable or Disable, since Disable asks Fault(), which ignores the probe while this
    // is false.
    _checked = true;
    if (_probe.Exists())
        Enable();
    else
        Disable();
}

void LoadGameButton::Disable() {
    if (mainText)
        mainText->SetColor(disabledColor);
    for (auto* icon : icons)
        icon->SetAlpha(0.35f);
    if (_btn)
        _btn->SetInteractable(false);
    if (moneyText)
        moneyText->SetText("-");
    if (professionalism)
        professionalism->SetValue(0);
    if (wellbeing)
        wellbeing->SetValue(0);
    // An empty word, for no fault or a missing file, also switches the fault panel off, so an
    // empty day is merely greyed out.
    const std::string why = FaultWord(Fault());
    if (faultText)
        faultText->SetText(why);
    if (faultPanel)
        faultPanel->gameObject().SetActive(!why.empty());
}

void LoadGameButton::Enable() {
    if (!_probe.Exists()) {
        Disable();
        return;
    }
    const auto& figures = _probe.Day().figures;
    if (mainText)
        mainText->SetColor(engine::Color::White());
    for (auto* icon : icons)
        icon->SetAlpha(1);
    if (_btn)
        _btn->SetInteractable(true);
    if (faultPanel)
        faultPanel->gameObject().SetActive(false);
    if (moneyText) {
        // The digits before the point.
        const double cash = std::trunc(static_cast<double>(figures[0]));
        // Truncation drops the fraction toward zero: 12.75 shows as "12" and -3.5 as "-3".
        moneyText->SetText(std::to_string(static_cast<long long>(cash)));
    }
    if (professionalism)
        professionalism->SetValue(figures[1] / 1000.0f);
    if (wellbeing)
        wellbeing->SetValue(figures[2] / 1000.0f);
}

void LoadGameButton::LoadButton_OnClick() {
    // Refuses the press while any card is loading, not just this one, because the loads share one
    // world and one save system. It also waits for the probe's answer.
    if (_loading || AnyLoading() || !_checked)
        return;
    if (message)
        message->SetText("");
    // A running tutorial belongs to the week being left, as on quitting.
    if (auto* tutorial = InGameTutorialScript::instance())
        tutorial->EndTutorial(false);
    // From an emptied world: the closing flag of a week that has just ended (a replay from the
    // feedback) would send the start-up straight back to the feedback.
    TheWorld::Reset();
    TheWorld::ResetForNewGame();
    // Has to be set before LoadRoutine starts: its bar loop runs on this flag, and AnyLoading uses
    // it to turn away further presses.
    _loading = true;
    StartRoutine(LoadRoutine());
}

Routine LoadGameButton::LoadRoutine() {
    if (loadingScreen) {
        loadingScreen->UpdateProgressBar(0);
        if (loadingScreen->caption)
            loadingScreen->caption->SetText(otherSave.empty() ? "Loading " + DayName(day) + "..."
                                                              : "Loading your save...");
        co_await loadingScreen->Show();
    }
    // Started only after the screen has finished showing, and run alongside this routine so the
    // bar keeps moving; Loader ends the loop below by clearing _loading.
    StartRoutine(Loader());
    // The bar loops from empty to full every three seconds for as long as loading takes.
    float progress = 0;
    while (_loading) {
        progress += engine().time().DeltaTime() / 3.0f;
        if (progress > 1)
            progress = 0;
        if (loadingScreen)
            loadingScreen->UpdateProgressBar(progress);
        co_await Wait::NextFrame();
    }
    // On failure Loader has already called Failed by the time the loop ends, so nothing is left to
    // do and the scene stays.
    if (!_applied)
        co_return;
    if (onApplied)
        onApplied();
    TheWorld::ChangeToLocation();
}

Routine LoadGameButton::Loader() {
    _applied = false;
    GameSaveSystem::LoadGame(_saveFile);
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->BuildEvents();
    auto startup = TheWorld::InitializeAll();
    for (;;) {
        // Advances the start-up one step a frame. The loop ends only when the start-up has no more
        // steps and the save system has finished loading, whichever comes last.
        const bool more = startup.MoveNext();
        if (!more && !GameSaveSystem::IsLoading())
            break;
        co_await Wait::NextFrame();
    }
    // The save's data goes in after the start-up, onto an initialised world.
    _applied = GameSaveSystem::LoadSaveData();
    // Cleared before Failed, whose Recheck returns without doing anything while _loading is set.
    _loading = false;
    if (!_applied)
        Failed(GameSaveSystem::LastLoadProblem());
}

void LoadGameButton::Failed(LoadProblem problem) {
    // The player stays on this screen, told why, in a fresh world: nothing of the week that was
    // there before the press is left to play on.
    engine::Log::Warning("The day " + _saveFile + " was not loaded");
    TheWorld::Reset();
    TheWorld::ResetForNewGame();
    TheWorld::calendarItems().clear();
    // With onFailed set, the text is stored before the call so the next screen can take it;
    // otherwise it is shown here and the file is probed again.
    if (onFailed) {
        // The place behind is of the week just emptied: the start screen says what happened.
        pendingMessage = ProblemText(SaveTitle(), problem);
        onFailed();
        return;
    }
    if (loadingScreen)
        loadingScreen->HideNow();
    if (message)
        message->SetText(ProblemText(SaveTitle(), problem));
    // Recheck also returns early on an unchecked card, so this makes sure the new probe starts.
    _checked = true;
    Recheck();
}

void LoadGameButton::Recheck() {
    if (!_checked || _loading)
        return;
    _probe.Start(GameContext::Current().DataFolder(), _saveFile);
    // Cleared before Disable so that the old fault word disappears while the file is looked at
    // again.
    _checked = false;
    Disable();
    StartRoutine(WaitForCheck());
}

// --- the panel ---

std::string DayPanel::Summary() const {
    std::vector<const LoadGameButton*> faulty;
    bool any = false;
    for (const auto* d : days) {
        // Stays false only when each card's file is simply missing, or there are no cards; a
        // damaged save still counts as something found.
        any = any || d->Exists() || d->Fault() != save::DayFault::Missing;
        if (!LoadGameButton::FaultWord(d->Fault()).empty())
            faulty.push_back(d);
    }
    if (!any)
        return NoDaysText;
    // Two sentences fit the line; more would not, and each card says its own why.
    if (faulty.size() > 2) {
        std::string names;
        for (std::size_t i = 0; i < faulty.size(); ++i) {
            std::string name = faulty[i]->SaveTitle();
            // The suffix "'s save" is 7 characters long, so "Monday's save" becomes "Monday".
            if (name.ends_with("'s save"))
                name.resize(name.size() - 7);
            else if (!name.empty()) // "The saved game" inside a sentence
                name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            // Three names join as "Monday, Tuesday and Friday": nothing before the first, " and "
            // before the last, a comma before the others.
            names += (i == 0 ? "" : i + 1 == faulty.size() ? " and " : ", ") + name;
        }
        return "The saves of " + names + " cannot be loaded; each card says why.";
    }
    std::string text;
    for (const auto* d : faulty)
        text += (text.empty() ? "" : " ") + LoadGameButton::FaultText(d->SaveTitle(), d->Fault());
    return text;
}

void DayPanel::Update() {
    if (!message)
        return;
    bool checked = true;
    for (const auto* d : days)
        checked = checked && d->Checked();
    if (!checked) {
        // A card being probed again reopens the question, so the summary is made afresh once all
        // the cards have answered.
        _told = false;
        return;
    }
    if (_told)
        return;
    // Set even when the message below is left alone, so the decision is made once per round of
    // checks rather than each frame.
    _told = true;
    // What a failed load said stays; what this panel said before is brought up to date.
    if (!message->Text().empty() && message->Text() != _said)
        return;
    // Remembered so the next round can tell this panel's own words from a message written by
    // others. With no faults the summary is empty, which clears an outdated one.
    _said = Summary();
    message->SetText(_said);
}

} // namespace weekwise::frontend
