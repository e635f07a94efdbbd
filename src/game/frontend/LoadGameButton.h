#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/save/GameSaveSystem.h"
#include "game/world/DayEnum.h"

#include <functional>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Button;
class HorizontalMeter;
class Label;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::frontend {

// The screen shown while a saved day loads: a panel faded in over everything, with a bar.
class LoadingScreen : public engine::Component {
public:
    static constexpr float Fade = 0.2f;

    engine::ui::Widget* loadingPanel = nullptr;
    engine::ui::HorizontalMeter* loadingBar = nullptr;
    engine::ui::Label* caption = nullptr;

    // Fades the panel from `start` to `end`; at once when it already stands at `end` or above.
    engine::Routine ShowPanel(float start, float end);
    engine::Routine Show() { return ShowPanel(0, 1); }
    // Takes the panel away at once (a load that failed).
    void HideNow();
    void UpdateProgressBar(float progress);
};

// One day of the continue panel: that morning's cash and the two groups' meters, and a press
// that loads the day. A worker reads the day's save and check point at creation; a day with no
// save that can be loaded is disabled. The options' own save is loaded by one of these too.
class LoadGameButton : public engine::Component {
public:
    // While any day is loading, no other press starts a second load.
    static bool AnyLoading();
    // What a load that failed away from the start screen has to tell there; read once.
    static std::string TakePendingMessage();

    world::DayEnum day = world::DayEnum::Sun;
    // Another save than the day's ("mainSave.save"), with the name the player reads for it.
    std::string otherSave;
    std::string otherTitle;
    // In a week (the options): a load that fails calls this instead of telling the panel, with
    // the text kept for the start screen (TakePendingMessage), where the player is sent.
    std::function<void()> onFailed;
    // Called when the save has been applied, just before the change to its place.
    std::function<void()> onApplied;
    engine::ui::Button* _btn = nullptr;
    engine::ui::Label* mainText = nullptr;
    engine::ui::Label* moneyText = nullptr;
    engine::ui::HorizontalMeter* professionalism = nullptr;
    engine::ui::HorizontalMeter* wellbeing = nullptr;
    LoadingScreen* loadingScreen = nullptr;
    // Where a load that did not happen is explained to the player.
    engine::ui::Label* message = nullptr;
    // Pictures of the button, faded while the day cannot be loaded.
    std::vector<engine::ui::Widget*> icons;
    // Over the figures of a day whose save is there but cannot be loaded: why, in a word.
    engine::ui::Widget* faultPanel = nullptr;
    engine::ui::Label* faultText = nullptr;
    engine::Color disabledColor = engine::Color::White();
    engine::Color enabledColor = engine::Color::White();

    void Disable();
    void Enable();
    void LoadButton_OnClick();
    // Checks the save again (it may have been written since); a check under way goes on.
    void Recheck();

    const std::string& SaveFile() const { return _saveFile; }
    bool Checked() const { return _checked; }
    bool Exists() const { return _probe.Exists(); }
    bool Loading() const { return _loading; }
    // Why the checked save cannot be loaded (None while unchecked or loadable).
    save::DayFault Fault() const;
    // A save that is there and cannot be loaded, in a sentence naming it and in a word.
    static std::string FaultText(const std::string& save, save::DayFault fault);
    static std::string FaultWord(save::DayFault fault);
    // What the player reads when the day's save could not be applied.
    static std::string ProblemText(world::DayEnum day, save::LoadProblem problem);
    static std::string ProblemText(const std::string& save, save::LoadProblem problem);
    // "Monday's save", or the other save's name.
    std::string SaveTitle() const;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine WaitForCheck();
    engine::Routine LoadRoutine();
    engine::Routine Loader();
    void Failed(save::LoadProblem problem);

    std::string _saveFile;
    save::CheckPointProbe _probe;
    bool _checked = false;
    bool _loading = false;
    bool _applied = false;
};

// The seven day buttons together: each time every day has been checked, the panel names the
// saves that are there but cannot be loaded and why, or, when no day has a save, says how a day
// gets saved. A message of a load that failed stays.
class DayPanel : public engine::Component {
public:
    static constexpr const char* NoDaysText =
        "No saved days yet. A day is saved each night when you go to sleep.";

    std::vector<LoadGameButton*> days;
    engine::ui::Label* message = nullptr;

    // The panel's line for these days as they were found.
    std::string Summary() const;

protected:
    void Update() override;

private:
    bool _told = false;
    std::string _said;
};

} // namespace weekwise::frontend
