#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/ClockTime.h"

#include <cstdint>
#include <string>

namespace weekwise::engine::ui {
class Button;
class HorizontalMeter;
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::frontend {

// The start screen's panels: each shows over a dimmed background and hides again; a panel
// already in the state asked for is left alone.
class StartGameManager : public engine::Component {
public:
    static constexpr float Fade = 0.15f;
    static constexpr float Dim = 0.6f;

    engine::ui::Widget* startGamePanelBackground = nullptr;
    engine::ui::Widget* startGamePanel = nullptr;
    engine::ui::Widget* continuePanel = nullptr;
    engine::ui::Widget* resourcesPanel = nullptr;
    // The continue panel's line for what went wrong: a load that failed in a week tells it here.
    engine::ui::Label* continueMessage = nullptr;

    void OnClick_StartGame();
    void OnClick_Back();
    void HideStartPanelDark();
    void OnClick_Continue();
    void OnClick_ContinuePanelBack();
    void OnClick_Resources();
    void OnClick_CloseResources();
    bool StartPanelShowing() const { return _startGamePanelShowing; }
    bool ContinuePanelShowing() const { return _continuePanelShowing; }
    bool ResourcesPanelShowing() const { return _resourcesPanelShowing; }

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPanel(engine::ui::Widget* panel, engine::ui::Widget* background, bool& flag);
    void HidePanel(engine::ui::Widget* panel, engine::ui::Widget* background, bool& flag);
    engine::Routine FadeIn(engine::ui::Widget* panel, engine::ui::Widget* background);
    engine::Routine FadeOut(engine::ui::Widget* panel, engine::ui::Widget* background);
    engine::Routine PlayMain();

    bool _startGamePanelShowing = false;
    bool _continuePanelShowing = false;
    bool _resourcesPanelShowing = false;
};

// The scenario picker: the list (page 1), the chosen scenario (page 2) and its play button.
class Scenarios : public engine::Component {
public:
    static constexpr float Fade = 0.5f;

    engine::ui::Widget* Page1 = nullptr;
    engine::ui::Widget* Page2 = nullptr;
    engine::ui::Label* Description = nullptr;
    engine::ui::Widget* _background = nullptr;
    bool _visible = false;
    std::string _loadingScene;

    void Show();
    void Show(const std::string& scenario, const std::string& sceneToLoad);
    void Load();
    void Back();
    void Hide();

protected:
    void Awake() override;
};

// A button of the picker.
class ScenariosButton : public engine::Component {
public:
    enum class Triggers : std::int32_t { Show = 0, ShowScenario = 1, Play = 2, Back = 3, Hide = 4 };
    Triggers Trigger = Triggers::Show;
    Scenarios* MainThing = nullptr;
    std::string Scenario;
    std::string SceneToLoad;

    void OnClick();

protected:
    void Awake() override;
};

// A button that loads a scene, after a moment for its press to show; a second press while it
// waits is ignored.
class LoadScene : public engine::Component {
public:
    static constexpr float PressShows = 0.05f;
    std::string Scene;

    void OnClick_LoadLevel();
    bool Waiting() const { return _waiting; }

protected:
    void Awake() override;

private:
    engine::Routine Load();
    bool _waiting = false;
};

// The loading scene of a scenario: a new week with the scenario's settings brought up behind a
// loading bar, then the play button that starts it.
class LoadScenario : public engine::Component {
public:
    static constexpr float MinimumLoad = 3.0f;
    static constexpr float Reveal = 0.5f;

    engine::ui::Button* PlayButton = nullptr;
    engine::ui::Widget* PlayButtonWidget = nullptr;
    std::int32_t StartTime = 780; // the world's start time, Sunday 1:00 PM
    std::int32_t Length = 780;      // refused by the clock: its play period stays
    bool HasCar = true;
    bool HasInternet = true;
    bool SkipTutorial = false;
    bool tutorialCreated = false;
    bool loadPage = false;
    engine::ui::HorizontalMeter* loadingMeter = nullptr;
    engine::ui::Widget* loadingSprite = nullptr;
    // The first scene of the week, loaded by the play button's scene loader.
    std::string FirstScene = "Bedroom";

    void OnClick_Button();
    bool Loaded() const { return _loaded; }

protected:
    void Start() override;

private:
    engine::Routine LoadWeek();
    bool _loaded = false;
};

} // namespace weekwise::frontend
