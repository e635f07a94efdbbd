#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/Keyboard.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::frontend {

class InstructionsPanelManager;
class LoadGameButton;

// The options screen every scene carries: the options panel (save, load, help, credits, quit),
// the quit confirmation, the list of saved games, the credits, the paged instructions and the
// help page shown before a scenario. While it is up the game clock stands still.
//
// Escape opens it; with it up, Escape closes the topmost of its panels (instructions, credits,
// saved games, quit confirmation) and, from the options panel, the screen itself.
class Options : public engine::Component, public engine::input::KeyReceiver {
public:
    static constexpr float Fade = 0.5f;
    static constexpr const char* MainSave = "mainSave.save";
    static constexpr const char* StartScene = "Start";

    engine::ui::Widget* OptionsPanel = nullptr;
    engine::ui::Widget* ConfirmQuit = nullptr;
    engine::ui::Widget* CheckPoint = nullptr;
    engine::ui::Widget* Credits = nullptr;
    // The help page: what shows on the screen when neither panel does.
    engine::ui::Widget* HelpPage = nullptr;
    // Its play-mode parts (the skip box, "LET'S GO") and its plain "GOT IT".
    engine::ui::Widget* HelpPlayParts = nullptr;
    engine::ui::Widget* HelpDoneParts = nullptr;
    InstructionsPanelManager* Instructions = nullptr;
    engine::ui::Widget* _background = nullptr;
    // One line under the options' buttons: what the last save or load did.
    engine::ui::Label* Status = nullptr;
    // The list of saved games: the seven days and, last, the options' own save. Each loads as
    // the continue panel's days do.
    std::vector<LoadGameButton*> SavedGames;
    LoadGameButton* MainSaveButton = nullptr;

    // The last options screen made, while it is active and enabled; null otherwise.
    static Options* GetLast();

    void ShowOptions();
    void ShowHelpDone();
    void ShowHelpPlay(const std::string& sceneToLoad);
    void HelpButtonClicked();
    void Dismiss();
    void MaybeQuit();
    void ShowCredits();
    void HideCredits();
    void ShowCheckpoints();
    void HideCheckpoints();
    void SaveMain();
    void ReloadMain();
    // A saved game of the list was loaded: the list and the screen go, the clock runs.
    void CloseForLoad();
    void Quit();

    bool OnKey(engine::input::Key key) override;

    bool Visible() const { return _visible; }
    bool InOptionsMode() const { return _options; }
    bool InPlayMode() const { return _toPlay; }
    const std::string& SceneToLoad() const { return _sceneToLoad; }
    bool Reloading() const;
    // A fade's goal, or the alpha when none has run: the panel is showing or on its way.
    bool Showing(const engine::ui::Widget* widget) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FadeTo(engine::ui::Widget* widget, float goal);
    void SetAt(engine::ui::Widget* widget, bool on);
    void ShowHelp(bool playMode);
    void ShowOver(engine::ui::Widget* panel);
    void CloseSidePanels();
    void HideOver(engine::ui::Widget* panel);
    void LetTheClockRun();
    engine::Routine HideCheckpointsThenDismiss();

    struct Running {
        engine::ui::Widget* widget;
        float goal;
        engine::RoutineId id;
    };
    std::vector<Running> _fades;
    bool _visible = false;
    bool _options = true;
    bool _toPlay = false;
    std::string _sceneToLoad;
};

// A button of the options screen.
class OptionsTrigger : public engine::Component {
public:
    enum class Triggers : std::int32_t {
        Options = 0,
        HelpDone = 1,
        HelpPlay = 2,
        HelpButton = 3,
        Dismiss = 4,
        MaybeQuit = 5,
        Quit = 6,
        Reload = 7,
        Save = 8,
        LoadGame = 9,
        HideCheckpoints = 10,
        ShowHelp = 11,
        Credits = 12,
        CloseCredits = 13,
    };
    Triggers Trigger = Triggers::Options;

    void OnClick_Button();

protected:
    void Awake() override;
};

} // namespace weekwise::frontend
