/*
 * Runs the screen laid over a scene for saving, loading, help and quitting. Escape and the
 * OptionsTrigger buttons drive the Options methods, which move panels with SetAt (at once) or
 * FadeTo (over time). Both keep _fades up to date, and Showing reads it so that decisions follow
 * where a panel is heading. _visible tells whether the screen is up, _options whether the options
 * panel is its base page; together they decide whether ShowOptions and ShowHelp reset the panels
 * or cross-fade them. ShowOptions pauses the game clock, and LetTheClockRun releases it.
 */
#include "game/frontend/Options.h"

#include "game/frontend/FadeWidget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/frontend/InGameTutorialScript.h"
#include "game/frontend/InstructionsPanelManager.h"
#include "game/frontend/LoadGameButton.h"
#include "game/save/GameSaveSystem.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>
#include <cmath>

namespace weekwise::frontend {

namespace eui = engine::ui;
using engine::Routine;
using world::NonrelativistcTime;
namespace Wait = engine::Wait;

namespace {
struct Last {
    Options* options = nullptr;
};
// The slot hangs on the current game context, so GetLast and OnDestroy test CurrentOrNull before
// coming here; Awake takes a context as given.
Last& LastOptions() {
    return GameContext::Current().Get<Last>();
}
} // namespace

Options* Options::GetLast() {
    if (!GameContext::CurrentOrNull())
        return nullptr;
    auto* last = LastOptions().options;
    return last && last->IsActiveAndEnabled() ? last : nullptr;
}

void Options::Awake() {
    LastOptions().options = this;
}

void Options::Start() {
    if (!_background)
        _background = gameObject().GetComponent<eui::Widget>();
    SetAt(_background, false);
    SetAt(OptionsPanel, true);
    SetAt(ConfirmQuit, false);
    SetAt(CheckPoint, false);
    SetAt(Credits, false);
    SetAt(HelpPage, false);
    _visible = false;
    // The input system now holds a pointer to this object, which OnDestroy must take back.
    if (auto* ui = eui::UiSystem::Of(engine()))
        ui->Input().Focus(this, this);
}

void Options::OnDestroy() {
    if (!GameContext::CurrentOrNull())
        return;
    if (auto* ui = eui::UiSystem::Of(engine()))
        ui->Input().Unfocus(this);
    // Another options screen may have woken since and taken the slot; clearing it without this
    // test would make GetLast lose that one.
    if (LastOptions().options == this)
        LastOptions().options = nullptr;
}

// --- fades ---

bool Options::Showing(const eui::Widget* widget) const {
    if (!widget)
        return false;
    // A running fade counts by its goal: a panel at alpha 0.7 on its way to 0 is already not
    // showing, and one at 0 on its way to 1 already is. Entries of finished fades stay in the list
    // until their widget is next moved, so IsRunning is asked before a goal is believed.
    for (const auto& f : _fades)
        if (f.widget == widget && IsRunning(f.id))
            return f.goal > 0;
    return widget->gameObject().ActiveSelf() && widget->Alpha() > 0;
}

void Options::SetAt(eui::Widget* widget, bool on) {
    if (!widget)
        return;
    // A fade left running would write its own alpha over the one set below.
    for (auto& f : _fades)
        if (f.widget == widget)
            StopRoutine(f.id);
    std::erase_if(_fades, [widget](const Running& f) { return f.widget == widget; });
    widget->SetAlpha(on ? 1 : 0);
    // A hidden panel must not catch touches: off, not only transparent.
    widget->gameObject().SetActive(on);
}

void Options::FadeTo(eui::Widget* widget, float goal) {
    if (!widget)
        return;
    // One fade per widget: two at once would both write its alpha, and Showing would answer with
    // the goal of the older entry, which it meets first.
    for (auto& f : _fades)
        if (f.widget == widget)
            StopRoutine(f.id);
    std::erase_if(_fades, [widget](const Running& f) { return f.widget == widget; });
    if (goal > 0)
        widget->gameObject().SetActive(true);
    const auto id = StartRoutine(FadeWidget(engine().time(), widget, goal, Fade));
    // Only a fade still under way is listed; for one that is already over, Showing goes by the
    // widget's alpha.
    if (IsRunning(id))
        _fades.push_back({widget, goal, id});
}

// --- the screen ---

// The screen comes up fresh: nothing left open from the last time it went down.
void Options::CloseSidePanels() {
    SetAt(CheckPoint, false);
    SetAt(Credits, false);
    if (Instructions)
        Instructions->HideAtOnce();
}

// Opens the screen, or returns to the options panel from the quit confirmation or the help page.
// With the screen down the panels are set at once and only the background fades in; with it up the
// panels cross-fade. If the options panel is already the base page, no panel moves and just the
// status line is cleared.
void Options::ShowOptions() {
    // Not while a work shift opens or runs: a save then would keep a shift never worked.
    if (auto* window = ui::StateActions::Window(); !_visible && window && window->ShiftUnderWay())
        return;
    NonrelativistcTime::Pause();
    if (_visible) {
        if (!_options) {
            if (Showing(ConfirmQuit))
                FadeTo(ConfirmQuit, 0);
            if (Showing(HelpPage))
                FadeTo(HelpPage, 0);
            FadeTo(OptionsPanel, 1);
        }
    } else {
        ui::CreateUIParts::CloseTopBarPanels();
        CloseSidePanels();
        SetAt(ConfirmQuit, false);
        SetAt(HelpPage, false);
        SetAt(OptionsPanel, true);
        FadeTo(_background, 1);
    }
    if (Status)
        Status->SetText("");
    _visible = true;
    _options = true;
}

void Options::ShowHelp(bool playMode) {
    if (HelpPlayParts)
        HelpPlayParts->gameObject().SetActive(playMode);
    if (HelpDoneParts)
        HelpDoneParts->gameObject().SetActive(!playMode);
    if (!_visible) {
        CloseSidePanels();
        SetAt(OptionsPanel, false);
        SetAt(ConfirmQuit, false);
        SetAt(HelpPage, true);
        FadeTo(_background, 1);
    } else {
        if (_options) {
            if (Showing(OptionsPanel))
                FadeTo(OptionsPanel, 0);
            if (Showing(ConfirmQuit))
                FadeTo(ConfirmQuit, 0);
        }
        FadeTo(HelpPage, 1);
    }
    _visible = true;
    // While this is off, HideOver does not bring the options panel up beneath the help page, and
    // ShowOptions knows it has a page to fade away.
    _options = false;
    _toPlay = playMode;
}

void Options::ShowHelpDone() {
    ShowHelp(false);
}

void Options::ShowHelpPlay(const std::string& sceneToLoad) {
    // The list of saved games stays off: the help page would cover it, and its button goes
    // on to the scenario.
    _sceneToLoad = sceneToLoad;
    ShowHelp(true);
}

// Plain help just closes the screen. In play mode the scene named earlier by ShowHelpPlay is
// loaded; an empty or unknown name ends in a warning instead of a load.
void Options::HelpButtonClicked() {
    if (!_toPlay) {
        Dismiss();
        return;
    }
    LetTheClockRun();
    if (!_sceneToLoad.empty() && engine().HasScene(_sceneToLoad))
        engine().LoadScene(_sceneToLoad);
    else
        engine::Log::Warning("No scene to play: " + _sceneToLoad);
}

void Options::LetTheClockRun() {
    // An open dialog or call holds the clock too: the options must not let it go under them.
    if (!ui::StateActions::DialogShowing() && !ui::StateActions::CallShowing())
        NonrelativistcTime::Continue();
}

// The clock may run again while the background is still fading out. The panels and _options stay
// as they are, because the next ShowOptions or ShowHelp finds _visible off and sets each panel
// afresh.
void Options::Dismiss() {
    LetTheClockRun();
    FadeTo(_background, 0);
    _visible = false;
}

void Options::MaybeQuit() {
    // ShowOptions relies on this to take the branch that swaps the confirmation back for the
    // options panel.
    _options = false;
    if (Showing(OptionsPanel))
        FadeTo(OptionsPanel, 0);
    FadeTo(ConfirmQuit, 1);
}

// A panel opened from the options panel takes its place while it shows.
void Options::ShowOver(eui::Widget* panel) {
    if (!panel)
        return;
    if (Showing(OptionsPanel))
        FadeTo(OptionsPanel, 0);
    FadeTo(panel, 1);
}

void Options::HideOver(eui::Widget* panel) {
    if (!panel)
        return;
    FadeTo(panel, 0);
    // ShowOver leaves _options on, which is how the way back is known here. If the screen was
    // dismissed or moved on to help or the quit confirmation meanwhile, the options panel stays
    // away.
    if (_visible && _options)
        FadeTo(OptionsPanel, 1);
}

void Options::ShowCredits() {
    ShowOver(Credits);
}

void Options::HideCredits() {
    HideOver(Credits);
}

void Options::ShowCheckpoints() {
    // A save written since the list was last shown (SAVE GAME a moment ago) is found again.
    for (auto* saved : SavedGames)
        saved->Recheck();
    ShowOver(CheckPoint);
}

void Options::HideCheckpoints() {
    StartRoutine(HideCheckpointsThenDismiss());
}

Routine Options::HideCheckpointsThenDismiss() {
    FadeTo(CheckPoint, 0);
    co_await Wait::Until([this] { return !Showing(CheckPoint); });
    Dismiss();
}

// --- saving, loading, quitting ---

void Options::SaveMain() {
    const bool saved = save::GameSaveSystem::SaveGame(MainSave);
    if (Status)
        Status->SetText(saved ? "Game saved." : "The game could not be saved.");
}

bool Options::Reloading() const {
    return LoadGameButton::AnyLoading();
}

void Options::CloseForLoad() {
    // At once rather than faded, which also stops a fade of the list that is still running.
    SetAt(CheckPoint, false);
    Dismiss();
}

void Options::ReloadMain() {
    // Goes through the list's own button, so a reload obeys the same rule as the days: no second
    // load while one is under way.
    if (MainSaveButton)
        MainSaveButton->LoadButton_OnClick();
}

void Options::Quit() {
    LetTheClockRun();
    // The tutorial belongs to the week left behind.
    if (auto* tutorial = InGameTutorialScript::instance())
        tutorial->EndTutorial(false);
    engine().LoadScene(StartScene);
}

// --- keys ---

bool Options::OnKey(engine::input::Key key) {
    if (key != engine::input::Key::Escape)
        return false;
    if (!_visible) {
        // Escape counts as handled even when ShowOptions declines because of a work shift.
        ShowOptions();
        return true;
    }
    // The order is that of the layers: instructions, credits and saved games can lie over the
    // options panel, so they are asked first and one press closes one of them.
    if (Instructions && Instructions->Showing()) {
        Instructions->OnClick_Exit();
    } else if (Showing(Credits)) {
        HideCredits();
    } else if (Showing(CheckPoint)) {
        // Back to the options panel, unlike HideCheckpoints, which leaves the whole screen.
        HideOver(CheckPoint);
    } else if (Showing(ConfirmQuit) || (Showing(HelpPage) && !_toPlay)) {
        ShowOptions();
    } else {
        // The options panel, or the help page before a scenario (back to the picker).
        Dismiss();
    }
    return true;
}

// --- buttons ---

void OptionsTrigger::Awake() {
    auto* button = gameObject().GetComponent<eui::Button>();
    if (!button)
        button = &gameObject().AddComponent<eui::Button>();
    button->OnClick([this] { OnClick_Button(); });
}

void OptionsTrigger::OnClick_Button() {
    // Looked up at each press instead of being stored, so a trigger may wake before the options
    // screen does; with no active screen the press does nothing.
    auto* options = Options::GetLast();
    if (!options)
        return;
    switch (Trigger) {
    case Triggers::Options:
        options->ShowOptions();
        break;
    case Triggers::HelpDone:
        options->ShowHelpDone();
        break;
    case Triggers::HelpPlay:
        options->ShowHelpPlay(Options::StartScene);
        break;
    case Triggers::HelpButton:
        options->HelpButtonClicked();
        break;
    case Triggers::Dismiss:
        options->Dismiss();
        break;
    case Triggers::MaybeQuit:
        options->MaybeQuit();
        break;
    case Triggers::Quit:
        options->Quit();
        break;
    case Triggers::Reload:
        options->ReloadMain();
        break;
    case Triggers::Save:
        options->SaveMain();
        break;
    case Triggers::LoadGame:
        options->ShowCheckpoints();
        break;
    case Triggers::HideCheckpoints:
        options->HideCheckpoints();
        break;
    case Triggers::ShowHelp:
        if (options->Instructions)
            options->Instructions->ShowInstructions();
        break;
    case Triggers::Credits:
        options->ShowCredits();
        break;
    case Triggers::CloseCredits:
        options->HideCredits();
        break;
    }
}

} // namespace weekwise::frontend
