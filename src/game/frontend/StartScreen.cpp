/*
 * Runs the start screen's panels, the scenario picker, the delayed scene button and the
 * preparation of a new week. The panels fade in coroutines while their flags change at once, so a
 * repeated click is dropped even before the fade ends. The picker's buttons call into Scenarios,
 * where the scene name chosen in Show waits for Load. LoadScenario sets up the world over many
 * frames and sets _loaded last; its click handler does nothing before that.
 */
#include "game/frontend/StartScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalMeter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/events/StandardEvents.h"
#include "game/frontend/Feedback.h"
#include "game/frontend/InGameTutorialScript.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/Options.h"
#include "game/frontend/TutorialSkipper.h"
#include "game/platform/ZentrioManager.h"
#include "game/sound/SoundThing.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::frontend {

using engine::Routine;
using world::TheWorld;
namespace eui = engine::ui;
namespace Wait = engine::Wait;

namespace {

// Uses the object's own button or adds one, so the components that call this also work on an
// object that has none.
void OnClickOf(engine::Component& owner, std::function<void()> fn) {
    auto* button = owner.gameObject().GetComponent<eui::Button>();
    if (!button)
        button = &owner.gameObject().AddComponent<eui::Button>();
    button->OnClick(std::move(fn));
}

// A linear fade from the widget's alpha to the goal; ends exactly at the goal.
Routine FadeTo(eui::Widget* widget, float goal, float seconds) {
    if (!widget)
        co_return;
    // Starting from the present alpha avoids a jump when an earlier fade was left partway: a
    // background at 0.3 sent to 0 passes 0.15 at half time.
    const float from = widget->Alpha();
    float p = 0;
    while (p < 1) {
        co_await Wait::EndOfFrame();
        p = std::min(1.0f, p + engine::Engine::Current().time().DeltaTime() / seconds);
        widget->SetAlpha(from + (goal - from) * p);
    }
    widget->SetAlpha(goal);
}

// The alpha is cleared as well as the object switched off, because FadeIn starts from the current
// alpha; a panel left at 1 would pop in without a fade.
void Hidden(eui::Widget* widget) {
    if (!widget)
        return;
    widget->SetAlpha(0);
    widget->gameObject().SetActive(false);
}

} // namespace

// --- the start screen ---

void StartGameManager::Awake() {
    StartRoutine(PlayMain());
    for (auto* w : {startGamePanelBackground, startGamePanel, continuePanel, resourcesPanel})
        Hidden(w);
}

void StartGameManager::Start() {
    // An empty message means there is nothing to report. Otherwise the continue panel opens by
    // itself, which has to come after Awake has hidden the panels or it would be switched off
    // again.
    const std::string problem = LoadGameButton::TakePendingMessage();
    if (problem.empty())
        return;
    if (continueMessage)
        continueMessage->SetText(problem);
    OnClick_Continue();
}

Routine StartGameManager::PlayMain() {
    // A frame later: loading the song would otherwise hold back the start screen's first frame.
    co_await Wait::NextFrame();
    sound::SoundThing::SetSound(sound::SoundThing::MusicTypes::Main);
}

// The flag is the caller's own member, passed by reference and set before the fade starts. A null
// panel leaves it untouched, so the panel is not reported as showing.
void StartGameManager::ShowPanel(eui::Widget* panel, eui::Widget* background, bool& flag) {
    if (flag || !panel)
        return;
    flag = true;
    StartRoutine(FadeIn(panel, background));
}

void StartGameManager::HidePanel(eui::Widget* panel, eui::Widget* background, bool& flag) {
    if (!flag || !panel)
        return;
    flag = false;
    StartRoutine(FadeOut(panel, background));
}

// The fades run one after the other: 0.15 s for the background up to Dim, then 0.15 s for the
// panel, 0.3 s in all. Without a background only the panel's part runs.
Routine StartGameManager::FadeIn(eui::Widget* panel, eui::Widget* background) {
    if (background) {
        background->gameObject().SetActive(true);
        co_await FadeTo(background, Dim, Fade);
    }
    panel->gameObject().SetActive(true);
    co_await FadeTo(panel, 1, Fade);
}

Routine StartGameManager::FadeOut(eui::Widget* panel, eui::Widget* background) {
    co_await FadeTo(panel, 0, Fade);
    // Switched off only after the awaited fade, as the panel has to stay active to be seen fading.
    panel->gameObject().SetActive(false);
    if (background) {
        co_await FadeTo(background, 0, Fade);
        background->gameObject().SetActive(false);
    }
}

void StartGameManager::OnClick_StartGame() {
    ShowPanel(startGamePanel, startGamePanelBackground, _startGamePanelShowing);
}

void StartGameManager::OnClick_Back() {
    HidePanel(startGamePanel, startGamePanelBackground, _startGamePanelShowing);
}

void StartGameManager::HideStartPanelDark() {
    // With no background passed, the panel goes and the dimming stays up.
    HidePanel(startGamePanel, nullptr, _startGamePanelShowing);
}

void StartGameManager::OnClick_Continue() {
    ShowPanel(continuePanel, startGamePanelBackground, _continuePanelShowing);
}

void StartGameManager::OnClick_ContinuePanelBack() {
    HidePanel(continuePanel, startGamePanelBackground, _continuePanelShowing);
}

void StartGameManager::OnClick_Resources() {
    ShowPanel(resourcesPanel, startGamePanelBackground, _resourcesPanelShowing);
}

void StartGameManager::OnClick_CloseResources() {
    HidePanel(resourcesPanel, startGamePanelBackground, _resourcesPanelShowing);
}

// --- the scenario picker ---

void Scenarios::Awake() {
    if (!_background)
        _background = gameObject().GetComponent<eui::Widget>();
    if (_background)
        _background->SetAlpha(0);
}

void Scenarios::Show() {
    // The comma joins both calls into one statement, so the null check covers the two of them.
    if (Page1)
        Page1->SetAlpha(1), Page1->gameObject().SetActive(true);
    if (Page2)
        Page2->SetAlpha(0), Page2->gameObject().SetActive(false);
    if (_background)
        FadeAlpha(*_background, 0, 1, Fade);
    _visible = true;
}

void Scenarios::Show(const std::string& scenario, const std::string& sceneToLoad) {
    if (Description)
        Description->SetText(scenario);
    // Kept for Load, which the play button triggers later without naming a scene.
    _loadingScene = sceneToLoad;
    if (Page1) {
        FadeAlpha(*Page1, 1, 0, Fade);
        Page1->gameObject().SetActive(false);
    }
    if (Page2) {
        Page2->gameObject().SetActive(true);
        FadeAlpha(*Page2, 0, 1, Fade);
    }
}

void Scenarios::Load() {
    // The options' help page comes before a scenario; its button loads the scenario. Without
    // an options screen play goes straight to the loading scene.
    Hide();
    // The scene name is tested only in the fallback: there an empty or unknown name loads nothing,
    // while the options screen gets the name as it is.
    if (auto* options = Options::GetLast())
        options->ShowHelpPlay(_loadingScene);
    else if (!_loadingScene.empty() && engine().HasScene(_loadingScene))
        engine().LoadScene(_loadingScene);
}

void Scenarios::Back() {
    if (Page2) {
        FadeAlpha(*Page2, 1, 0, Fade);
        Page2->gameObject().SetActive(false);
    }
    if (Page1) {
        Page1->gameObject().SetActive(true);
        FadeAlpha(*Page1, 0, 1, Fade);
    }
}

void Scenarios::Hide() {
    // Starts from the current alpha, so hiding during a fade-in does not flash to full first; when
    // already hidden no fade starts.
    if (_background && _visible)
        FadeAlpha(*_background, _background->Alpha(), 0, Fade);
    _visible = false;
}

void ScenariosButton::Awake() {
    OnClickOf(*this, [this] { OnClick(); });
}

void ScenariosButton::OnClick() {
    if (!MainThing)
        return;
    switch (Trigger) {
    case Triggers::Show:
        MainThing->Show();
        break;
    case Triggers::ShowScenario:
        MainThing->Show(Scenario, SceneToLoad);
        break;
    case Triggers::Play:
        MainThing->Load();
        break;
    case Triggers::Back:
        MainThing->Back();
        break;
    case Triggers::Hide:
        MainThing->Hide();
        break;
    }
}

// --- loading a scene ---

void LoadScene::Awake() {
    OnClickOf(*this, [this] { OnClick_LoadLevel(); });
}

void LoadScene::OnClick_LoadLevel() {
    // Tested before the play count, so a press that is ignored is not counted either.
    if (_waiting || Scene.empty())
        return;
    if (auto* client = platform::ZentrioManager::Instance())
        client->UpdateNumberOfPlays();
    StartRoutine(Load());
}

Routine LoadScene::Load() {
    _waiting = true;
    co_await Wait::Seconds(PressShows);
    engine().LoadScene(Scene);
    _waiting = false;
}

// --- a scenario's new week ---

void LoadScenario::Start() {
    StartRoutine(LoadWeek());
}

// Sets up the week in three stages: write the scenario's settings into a reset world, step the
// startup along behind the loading bar, then slide the page in and reveal the play button. The
// button stays off throughout.
Routine LoadScenario::LoadWeek() {
    if (PlayButton)
        PlayButton->SetInteractable(false);
    if (PlayButtonWidget)
        PlayButtonWidget->SetAlpha(0);
    TheWorld::Reset();
    TheWorld::ResetForNewGame();
    // The settings are written after both resets, so neither reset can overwrite them.
    world::ClockTime::SetGameTime(StartTime, Length);
    TheWorld::SetNow(world::ClockTime(StartTime));
    TheWorld::SetMoney(world::Wallet(100));
    TheWorld::SetState("HasCarPerm", world::StateValue(HasCar));
    TheWorld::SetState("HasInternetPerm", world::StateValue(HasInternet));
    if (loadPage && loadingSprite)
        loadingSprite->SetAlpha(1);
    auto startup = TheWorld::InitializeAll();
    float p = 0;
    for (;;) {
        // One startup step runs per frame, and the loop ends only when the steps are done and the
        // bar is full. At 60 frames a second, 10 steps still take the 3 seconds of MinimumLoad,
        // while 300 steps take 5, with the bar resting at full for the last 2.
        const bool more = startup.MoveNext();
        if (p >= 1 && !more)
            break;
        p = std::min(1.0f, p + engine().time().DeltaTime() / MinimumLoad);
        if (loadPage && loadingMeter)
            loadingMeter->SetValue(p);
        co_await Wait::NextFrame();
    }
    auto* own = gameObject().GetComponent<eui::Widget>();
    const auto from = own ? own->Position() : eui::Vec2{};
    p = 0;
    while (p < 1) {
        // Twice the frame time is added, so the reveal lasts half a second.
        p = std::min(1.0f, p + 2 * engine().time().DeltaTime());
        if (loadPage) {
            // Scaling the starting position by what is left moves the page to the origin: from x
            // 400 it is at 200 when p is 0.5.
            if (own)
                own->SetPosition(from * (1 - p));
            if (loadingSprite)
                loadingSprite->SetAlpha(1 - p);
        }
        if (PlayButtonWidget)
            PlayButtonWidget->SetAlpha(p);
        co_await Wait::NextFrame();
    }
    // Done whatever loadPage says, since the loop above leaves the sprite alone when it is false.
    if (loadingSprite)
        loadingSprite->SetAlpha(0);
    if (PlayButtonWidget)
        PlayButtonWidget->SetAlpha(1);
    if (loadPage && own)
        own->SetPosition({0, 0});
    // Enabled only now, together with _loaded, so the week cannot be started while the world is
    // still being initialized.
    if (PlayButton)
        PlayButton->SetInteractable(true);
    _loaded = true;
}

void LoadScenario::OnClick_Button() {
    if (!_loaded)
        return;
    TheWorld::SetLocation(world::Locations::Bedroom);
    SkipTutorial = TutorialSkipper::SkipTutorial();
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->BuildEvents();
    // Remembers only a successful creation: a second click then makes no second tutorial, while a
    // failed one can be tried again.
    if (!tutorialCreated && !SkipTutorial && InGameTutorialScript::Create())
        tutorialCreated = true;
}

} // namespace weekwise::frontend
