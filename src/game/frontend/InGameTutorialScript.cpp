/*
 * Leads the player through a list of steps, each run by a coroutine. Begin waits for the scene's
 * buttons, freezes them and runs Step, which waits for the named object, lights its button and
 * advances counter. A press on a lit button arrives through DarkenButton's shared callbacks and
 * makes MoveToNext start Step again, until the items run out and EndTutorial releases everything.
 * _routine holds the current step, so a press or a scene change can replace it. The button lists
 * hold plain pointers, which Forget removes when a button goes.
 */
#include "game/frontend/InGameTutorialScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/dialogs/PhoneSeam.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>

namespace weekwise::frontend {

namespace eui = engine::ui;
using engine::Routine;
using ui::DarkenButton;
namespace Wait = engine::Wait;

InGameTutorialScript* InGameTutorialScript::instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<InGameTutorialScript>() : nullptr;
}

InGameTutorialScript* InGameTutorialScript::Create() {
    auto& engine = engine::Engine::Current();
    auto* made = engine.resources().Instantiate(TEMPLATE, nullptr);
    if (!made)
        return nullptr;
    auto* tutorial = made->GetComponentInChildren<InGameTutorialScript>(true);
    // The new tutorial is returned only if it became the registered instance; when another holds
    // that place the caller gets null.
    return tutorial && tutorial == instance() ? tutorial : nullptr;
}

void InGameTutorialScript::Awake() {
    if (!ClaimInstance<InGameTutorialScript>(true))
        return;
    // The callbacks are shared by all buttons and look the instance up on each call instead of
    // capturing this, so they hold no pointer to a destroyed tutorial.
    auto& calls = DarkenButton::Tutorial();
    calls.LitPressed = [](DarkenButton& button) {
        (void)button;
        if (auto* t = instance())
            t->MoveToNext();
    };
    calls.Gone = [](DarkenButton& button) {
        if (auto* t = instance())
            t->Forget(&button);
    };
    // Before the first Collect a rescan is ignored, since Begin will gather the buttons itself.
    calls.Rescan = [] {
        if (auto* t = instance(); t && t->_collected)
            t->ReloadButtons();
    };
}

void InGameTutorialScript::OnDestroy() {
    // Only the registered instance clears the callbacks; a duplicate being destroyed would
    // otherwise cut off the running tutorial.
    if (!GameContext::CurrentOrNull() || instance() != this)
        return;
    auto& calls = DarkenButton::Tutorial();
    calls.LitPressed = nullptr;
    calls.Gone = nullptr;
    calls.Rescan = nullptr;
}

void InGameTutorialScript::Start() {
    if (instance() != this)
        return;
    _scene = engine().ActiveScene();
    if (world::TheWorld::State().tutorialShown) {
        EndTutorial(false);
        return;
    }
    ShowHint("");
    _routine = StartRoutine(Begin());
}

void InGameTutorialScript::Forget(DarkenButton* button) {
    std::erase(_sceneButtons, button);
    std::erase(_lit, button);
    if (_currentButton == button)
        _currentButton = nullptr;
}

void InGameTutorialScript::Collect() {
    _sceneButtons = engine().FindComponents<DarkenButton>(true);
    _collected = true;
}

void InGameTutorialScript::FreezeAll() {
    for (auto* b : _sceneButtons)
        b->DisableButtonFunctionality();
}

void InGameTutorialScript::UnfreezeAll() {
    for (auto* b : _sceneButtons)
        b->EnableButtonFunctionality();
}

void InGameTutorialScript::ReloadButtons() {
    // The old list is released before Collect replaces it, because a button missing from the new
    // list could no longer be unfrozen from here.
    UnfreezeAll();
    Collect();
    FreezeAll();
    // The lit ones stay lit.
    for (auto* b : _lit)
        b->EnableButtonFunctionality();
}

void InGameTutorialScript::Light(DarkenButton* button) {
    button->EnableButtonFunctionality();
    button->HighLightButton();
    // A button can be lit twice, as the call button stays in _lit between steps, so duplicates are
    // kept out.
    if (std::find(_lit.begin(), _lit.end(), button) == _lit.end())
        _lit.push_back(button);
}

void InGameTutorialScript::ShowHint(const std::string& text) {
    if (Hint)
        Hint->SetText(text);
    if (SideHint)
        SideHint->SetText(text);
    PlaceHint();
}

Routine InGameTutorialScript::Begin() {
    co_await Wait::Seconds(StepWait);
    Collect();
    const auto ready = [this] {
        return std::all_of(_sceneButtons.begin(), _sceneButtons.end(),
                           [](const DarkenButton* b) { return b->Initialized(); });
    };
    // Freezing waits until every button found reports itself initialized. An empty list passes at
    // once, so a scene without buttons does not hang here.
    co_await Wait::Until(ready);
    FreezeAll();
    co_await Step();
}

void InGameTutorialScript::RunStep() {
    // A step still waiting is stopped first; two running together would each advance counter.
    StopRoutine(_routine);
    _routine = StartRoutine(Step());
}

void InGameTutorialScript::MoveToNext() {
    if (_ended)
        return;
    // One press moves one step: the other lit replies are lit no more.
    for (auto* b : _lit)
        if (b->Highlighted())
            b->ForceEnd();
    RunStep();
}

Routine InGameTutorialScript::Step() {
    co_await Wait::Seconds(StepWait);
    if (counter >= static_cast<int>(items.size())) {
        EndTutorial(true);
        co_return;
    }
    const TutorialItem item = items[counter];
    if (item.reloadButtonsOnThis)
        ReloadButtons();
    const std::string name = item.buttonName;
    const auto exists = [this, name] { return engine().Find(name) != nullptr; };
    co_await Wait::Until(exists);
    const auto carries = [this, name] {
        auto* o = engine().Find(name);
        return o && o->GetComponent<DarkenButton>();
    };
    // The wait for the object has no limit, but the wait for its DarkenButton ends after
    // CarrierWait, 10 s of frame time. The object is then looked up afresh, as it may have changed
    // meanwhile.
    float waited = 0;
    while (!carries() && waited < CarrierWait) {
        co_await Wait::NextFrame();
        waited += engine().time().DeltaTime();
    }
    auto* object = engine().Find(name);
    DarkenButton* next = object ? object->GetComponent<DarkenButton>() : nullptr;
    // The buttons lit before (the last step's, or every reply of a free choice) are frozen
    // again, but the one lit next and the call button.
    const auto before = _lit;
    _lit.clear();
    for (auto* b : before) {
        if (b == next || b->gameObject().Name() == CallButtonName)
            _lit.push_back(b);
        else
            b->DisableButtonFunctionality();
    }
    ShowHint(item.hint);
    if (item.isFreeChoice) {
        for (const auto& phoneName : phoneButtonNames)
            if (auto* o = engine().Find(phoneName))
                if (auto* reply = o->GetComponent<DarkenButton>())
                    Light(reply);
        _currentButton = nullptr;
    } else if (next) {
        _currentButton = next;
        Light(next);
    } else {
        engine::Log::Warning("Tutorial step without a button: " + name);
    }
    // Advanced only once the step is in place, so counter names the next step: while items[0] is
    // lit it is already 1. A step stopped during its waits has not been counted.
    ++counter;
}

// A scene change took the buttons: the step waits for its object in the new scene.
Routine InGameTutorialScript::AfterSceneChange() {
    if (counter >= static_cast<int>(items.size())) {
        co_await Step();
        co_return;
    }
    // If items[0] was lit when the scene changed, counter is 1 and items[1] is awaited. If the
    // change interrupted a Step still waiting, that same step is taken up again.
    const TutorialItem item = items[counter];
    const std::string name = item.buttonName;
    const auto exists = [this, name] { return engine().Find(name) != nullptr; };
    co_await Wait::Until(exists);
    _lit.clear();
    _currentButton = nullptr;
    Collect();
    FreezeAll();
    ShowHint(item.hint);
    if (!item.isFreeChoice)
        if (auto* b = engine().Find(name)->GetComponent<DarkenButton>()) {
            _currentButton = b;
            Light(b);
        }
    ++counter;
}

void InGameTutorialScript::Update() {
    if (_ended || instance() != this)
        return;
    if (engine().ActiveScene() != _scene) {
        _scene = engine().ActiveScene();
        // Before the first Collect, Begin is still in its opening wait and will find the new
        // scene's buttons itself.
        if (_collected) {
            StopRoutine(_routine);
            _routine = StartRoutine(AfterSceneChange());
        }
    }
    PlaceHint();
    // The ring over the lit button, breathing so the eye finds it.
    if (!Halo)
        return;
    // A free choice has no one button to ring: the card says to pick any.
    const DarkenButton* lit = _currentButton;
    auto* target = lit ? lit->gameObject().GetComponent<eui::Widget>() : nullptr;
    const bool show = target && target->gameObject().ActiveInHierarchy();
    Halo->gameObject().SetActive(show);
    if (!show)
        return;
    // One breath lasts 1.2 s, and wrapping there keeps the sine continuous. The factor runs from
    // 1.02 to 1.14, so a target 200 wide gets a ring between 228 and 252.
    _pulse = std::fmod(_pulse + engine().time().DeltaTime(), 1.2f);
    const auto rect = target->WorldRect();
    const float grow = 1.08f + 0.06f * std::sin(_pulse / 1.2f * 6.2831853f);
    Halo->SetPosition(target->WorldCenter());
    Halo->SetSize(rect.Width() * grow + 24, rect.Height() * grow + 24);
}

// Across the top, or beside the phone while the phone is up (it fills the middle).
void InGameTutorialScript::PlaceHint() {
    const auto* phone = ui::StateActions::Phone();
    const bool beside = phone && phone->Visible() && SideCard;
    // Hint's text decides for both cards, so an empty hint hides them both. Without a SideCard the
    // top card stays in use even while the phone is up.
    const bool any = Hint && !Hint->Text().empty();
    if (HintCard)
        HintCard->gameObject().SetActive(any && !beside);
    if (SideCard)
        SideCard->gameObject().SetActive(any && beside);
}

void InGameTutorialScript::EndTutorial(bool shown) {
    if (_ended)
        return;
    // Set before the teardown, so a press reported during it cannot start another step through
    // MoveToNext.
    _ended = true;
    if (shown)
        world::TheWorld::State().tutorialShown = true;
    for (auto* b : _lit)
        b->ForceEnd();
    _lit.clear();
    UnfreezeAll();
    _sceneButtons.clear();
    _currentButton = nullptr;
    if (auto* mall = engine().Find(MallChoice))
        for (const auto& c : mall->Components())
            c->StopAllRoutines();
    StopAllRoutines();
    auto& calls = DarkenButton::Tutorial();
    calls.LitPressed = nullptr;
    calls.Gone = nullptr;
    calls.Rescan = nullptr;
    gameObject().Destroy();
}

} // namespace weekwise::frontend
