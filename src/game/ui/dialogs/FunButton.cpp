/*
 * Animates a push button's scale and tint with routines and keeps a per-context list of such
 * buttons. Touches, Pop, HideButton, ShowButton and Appear hand a motion to Run, which replaces
 * the one in progress, so a single motion writes the scale at a time. Awake enters the button in
 * the list and OnDestroy takes it out, while the static walks go over copies because the list can
 * change under them. A release does nothing while the button's own lock or the shared one is set,
 * so a chosen button stays pressed until it is unlocked.
 */
#include "game/ui/dialogs/FunButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundThing.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/CreateUIParts.h"

#include <algorithm>

namespace weekwise::ui {

namespace eui = engine::ui;
using engine::Color;
using engine::Routine;
namespace Wait = engine::Wait;
using eui::Vec2;

namespace {
// Shared by the buttons of one GameContext. The pointers don't own the buttons: each button
// removes itself when destroyed.
struct Registry {
    std::vector<FunButton*> buttons;
    bool locked = false;
};
Registry& Reg() {
    return GameContext::Current().Get<Registry>();
}
Color LerpColour(Color a, Color b, float t) {
    return {eui::Lerp(a.r, b.r, t), eui::Lerp(a.g, b.g, t), eui::Lerp(a.b, b.b, t),
            eui::Lerp(a.a, b.a, t)};
}
} // namespace

std::vector<FunButton*>& FunButton::All() {
    return Reg().buttons;
}
bool& FunButton::buttonsLocked() {
    return Reg().locked;
}

void FunButton::Awake() {
    All().push_back(this);
    _button = gameObject().GetComponent<eui::Button>();
    if (!_button)
        _button = &gameObject().AddComponent<eui::Button>();
    _button->SetColorsTarget(false); // the motions colour the sprites themselves
    // With no sprites assigned, the object's own is tinted. This has to come before ChangeUse,
    // which colours the list at once.
    if (ColoredSprites.empty())
        if (auto* own = gameObject().GetComponent<eui::Sprite>())
            ColoredSprites.push_back(own);
    ChangeUse(UseColor);
    _button->OnPress([this] { OnPressed(); });
    _button->OnRelease([this] { OnReleased(); });
}

void FunButton::Start() {
    Appear();
}

void FunButton::OnDestroy() {
    auto& all = All();
    // Does nothing if the button is no longer listed, as after PopAll has emptied the list.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Dereferences _button, so it can be called only once Awake has set it.
void FunButton::ChangeUse(GameColors::Uses use) {
    UseColor = use;
    _defaultColor = GameColors::ForUse(use);
    _button->SetColors(_defaultColor, _defaultColor, GameColors::Darken(_defaultColor),
                       Color::Clear());
    SetColour(_defaultColor);
}

eui::Widget* FunButton::Transform() const {
    return gameObject().GetComponent<eui::Widget>();
}

void FunButton::SetColour(Color c) {
    for (auto* sprite : ColoredSprites)
        sprite->SetColor(c);
}

void FunButton::SetScale(Vec2 s) {
    if (auto* w = Transform())
        w->SetScale(s);
}

void FunButton::Run(Motion motion, Routine routine) {
    // Two live motions would both write the scale each frame, so the old one is stopped first. It
    // never reaches its closing lines, which is why the motion is overwritten here.
    if (_currentAnimation)
        StopRoutine(_currentAnimation);
    _currentMotion = motion;
    _currentAnimation = StartRoutine(std::move(routine));
}

// --- the motions ---

Routine FunButton::BounceAppear() {
    SetColour(_defaultColor);
    SetScale({0, 0});
    // The random part makes buttons that start together spring up at different moments; until then
    // they stay at scale 0.
    co_await Wait::Seconds(1 + engine().random().Value());
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / 0.5f);
        // The curve meets the flat part at p = 0.3 (2.166 - 0.411 - 1.65 = 0.105), overshoots to
        // about 1.2 near p = 0.79 and comes back to 1.
        const float x = p < 0.3f ? 0.1f : 7.22f * p - 4.57f * p * p - 1.65f;
        const float y = p < 0.6f ? 6.06f * p - 7.33f * p * p : 1.0f;
        SetScale(p >= 1 ? Vec2{1, 1} : Vec2{x, y});
        co_await Wait::NextFrame();
    }
    // Back to None, so the next press gets the full press curve instead of the straight move.
    _currentMotion = Motion::None;
    _currentAnimation = 0;
}

Routine FunButton::PressMotion() {
    const Color dark = GameColors::Darken(_defaultColor);
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / 0.25f);
        // Dips to about 0.78 near p = 0.46, then rises to 0.906 at p = 0.8, where the constant 0.9
        // takes over.
        const float x = p < 0.8f ? 1.04f * p * p - 0.95f * p + 1 : 0.9f;
        const float y = p < 0.4f ? 1.0f : 1.67f * p * p - 2.49f * p + 1.73f;
        SetScale(p >= 1 ? Vec2{0.9f, 0.91f} : Vec2{x, y});
        SetColour(LerpColour(_defaultColor, dark, p));
        co_await Wait::NextFrame();
    }
    _currentMotion = Motion::None;
    _currentAnimation = 0;
}

Routine FunButton::ReleaseMotion() {
    // The pause lets a lock set in the same frame as the release take effect: the check below then
    // leaves the button in its pressed pose.
    co_await Wait::NextFrame();
    if (_locked || buttonsLocked())
        co_return;
    const Color dark = GameColors::Darken(_defaultColor);
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / 0.25f);
        const float x = p < 0.5f ? 7.33f * p * p - 3.46f * p + 0.9f : 1.0f;
        const float y = p < 0.4f ? 0.9f : 4.58f * p * p - 6.25f * p + 2.66f;
        SetScale(p >= 1 ? Vec2{1, 0.99f} : Vec2{x, y});
        SetColour(LerpColour(dark, _defaultColor, p));
        co_await Wait::NextFrame();
    }
    _pushed = false;
    _currentMotion = Motion::None;
    _currentAnimation = 0;
}

// Sets the colour at once and moves only the scale, linearly from its present value, so it can
// take over from a half-finished motion without a jump.
Routine FunButton::StraightTo(Vec2 scale, Color colour, float seconds) {
    SetColour(colour);
    auto* w = Transform();
    const Vec2 from = w ? w->Scale() : Vec2{1, 1};
    for (float p = 0; p < 1;) {
        p = std::min(1.0f, p + engine().time().DeltaTime() / seconds);
        SetScale(eui::Lerp(from, scale, p));
        co_await Wait::NextFrame();
    }
    _button->SetNormalColor(colour);
    _button->SetHoverColor(colour);
}

Routine FunButton::PopMotion(bool deactivate) {
    co_await StraightTo({1.2f, 1.2f}, GameColors::TOOL_BAR, 0.125f);
    co_await StraightTo({0, 0}, GameColors::TOOL_BAR, 0.125f);
    // Cleared before the deactivation, so a button that is activated again later starts out idle.
    _currentMotion = Motion::None;
    _currentAnimation = 0;
    if (deactivate)
        gameObject().SetActive(false);
}

// --- touches ---

void FunButton::OnPressed() {
    CreateUIParts::CloseTopBarPanels();
    sound::SoundThing::Click();
    _pushed = true;
    // The press curve starts at scale 1 and would jump if the button were, say, at 0.3 halfway
    // through appearing. The straight move starts from wherever the scale is.
    if (_currentMotion != Motion::None && _currentMotion != Motion::Press)
        Run(Motion::Straight,
            StraightTo({0.9f, 0.9f}, GameColors::Darken(_defaultColor), 0.125f));
    else
        Run(Motion::Press, PressMotion());
}

void FunButton::OnReleased() {
    if (_locked || buttonsLocked())
        return;
    if (_currentMotion == Motion::Press || _currentMotion == Motion::None)
        Run(Motion::Release, ReleaseMotion());
    else
        Run(Motion::Straight, StraightTo({1, 1}, _defaultColor, 0.125f));
}

// --- operations ---

void FunButton::Unlock() {
    // Must be cleared before the motion runs, since ReleaseMotion gives up when it finds the lock
    // still set.
    _locked = false;
    Run(Motion::Release, ReleaseMotion());
}

void FunButton::ForceUnlock() {
    _locked = false;
    _pushed = false;
    Appear();
}

void FunButton::Pop() {
    // Locked first, so that letting go of the button can't replace the pop with a release motion.
    // An inactive button is only locked.
    _locked = true;
    if (gameObject().ActiveInHierarchy())
        Run(Motion::Pop, PopMotion(true));
}

void FunButton::HideButton() {
    Run(Motion::Hide, PopMotion(false));
}

void FunButton::ShowButton() {
    Run(Motion::Straight, StraightTo({1, 1}, _defaultColor, 0.125f));
}

void FunButton::Appear() {
    if (gameObject().ActiveInHierarchy())
        Run(Motion::Appear, BounceAppear());
}

void FunButton::UnLockAll() {
    // A copy: UpdateButtonStatus may pop (never destroy during the walk; destruction is deferred).
    const auto all = All();
    for (auto* b : all) {
        if (!b->gameObject().ActiveInHierarchy())
            continue;
        // Unlocked before the status update, so a pop started by UpdateButtonStatus replaces the
        // release motion and not the other way round.
        b->Unlock();
        if (auto* choice = b->gameObject().GetComponent<ChoiceButton>())
            choice->UpdateButtonStatus();
    }
}

void FunButton::UnPressAll() {
    const auto all = All();
    // Inactive buttons are included: their flags are cleared although Appear starts no motion for
    // them.
    for (auto* b : all)
        b->ForceUnlock();
}

Routine FunButton::PopAll() {
    auto& engine = engine::Engine::Current();
    // Holds for the whole walk, so releases are ignored on buttons still waiting their turn. It is
    // lifted only at the end, so the routine must be left to finish.
    buttonsLocked() = true;
    const auto all = All();
    for (auto* b : all) {
        auto& list = All();
        // Looks the address up in the live list before using it, as the copy may hold a button
        // destroyed since.
        if (std::find(list.begin(), list.end(), b) == list.end())
            continue; // went away during the pauses
        if (b->gameObject().ActiveInHierarchy())
            b->Pop();
        co_await Wait::Seconds(engine.random().Value() * 0.5);
    }
    buttonsLocked() = false;
    // Buttons join the list only in Awake, so later walks don't reach the ones popped here.
    All().clear();
}

} // namespace weekwise::ui
