/*
 * Turns a carousel of purchasable items one place at a time and shows it with a caption, a film
 * and two arrows. A click goes from the arrow to the panel, which asks the latest live system for
 * the change and fades in the caption it returns, while the system's own routine moves the items.
 * Items, actions, buttons and captions sit in four lists that share one index, so removing an item
 * means removing that index from each. Start builds the buttons from the actions, so it has to run
 * before a button is asked for.
 */
#include "game/activities/MallItems.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/activities/Wardrobe.h"
#include "game/content/ContentHooks.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::activities {

using engine::Routine;
namespace Wait = engine::Wait;
using content::ActionButtonData;
using world::TheWorld;

MallItemSystem* MallItemSystem::_lastSystem = nullptr;

MallItemSystem* MallItemSystem::GetLast() {
    return _lastSystem && _lastSystem->IsActiveAndEnabled() ? _lastSystem : nullptr;
}

void MallItemSystem::Awake() {
    _lastSystem = this;
    _render = gameObject().GetComponent<engine::ui::View>();
    _cameraOn = false;
    // The hook looks the system up at each call instead of holding this, so it answers null once
    // the system is disabled or destroyed.
    content::ContentHooks::Current().CurrentMallItemButton = [] {
        auto* system = GetLast();
        return system ? system->GetCurrentActionButton() : nullptr;
    };
}

void MallItemSystem::Start() {
    for (auto* item : MallItemOptions)
        Freeze(item, 0);
    for (auto& caption : MallItemStrings)
        std::replace(caption.begin(), caption.end(), '|', '\n');
    MallItemActionButtons.clear();
    for (const auto& action : MallItemActions) {
        // A null action still gets a button, left at its defaults apart from its type, so button i
        // keeps matching item i.
        auto button = std::make_shared<ActionButtonData>();
        button->Type = ActionButtonData::ButtonType::Execute;
        if (action) {
            button->Title = action->CooldownTitle;
            button->MinuteCost = action->Duration;
            button->MoneyCost = action->Cost;
            button->Action = action;
        }
        MallItemActionButtons.push_back(std::move(button));
    }
    // A choice stored earlier marks the carousel as done: Open then gives no caption and
    // MallItemRender hides the arrows.
    if (TheWorld::HasState("MallItemChoice")) {
        _currentOption = TheWorld::GetState<std::int32_t>("MallItemChoice");
        _done = true;
    }
}

void MallItemSystem::OnDestroy() {
    if (_lastSystem == this)
        _lastSystem = nullptr;
}

// Brings any index into 0..n-1. The remainder of a negative number is not positive in C++, hence
// the added n: with 3 items, -1 becomes 2 and 3 becomes 0. An empty carousel gives 0, which is not
// a usable index, so callers check Count first.
int MallItemSystem::Wrapped(int index) const {
    const int n = Count();
    return n == 0 ? 0 : ((index % n) + n) % n;
}

std::string MallItemSystem::Caption(int index) const {
    if (index < 0 || index >= static_cast<int>(MallItemStrings.size()) ||
        MallItemStrings[index].empty())
        return "Missing";
    return MallItemStrings[index];
}

// Holds an item still at a given second of "Anim". Play takes a fraction of the whole, so the
// middle is 0.85 / 1.67, about 0.51.
void MallItemSystem::Freeze(engine::ui::Animator* item, float at) {
    item->Play("Anim", at / totalAnimationTime);
    item->Speed = 0;
}

std::string MallItemSystem::Open() {
    _cameraOn = true;
    if (_done)
        return "";
    if (Count() == 0)
        return "Missing";
    _currentOption = Wrapped(_currentOption);
    Freeze(MallItemOptions[_currentOption], halfAnimationTime);
    return Caption(_currentOption);
}

std::string MallItemSystem::Next() {
    if (Count() == 0)
        return "Missing";
    // Worked out now because _currentOption still names the old item until Change has carried it
    // out, while the caller needs the coming item's caption at once.
    const int arriving = Wrapped(_currentOption + 1);
    StopRoutine(_currentRoutine);
    _currentRoutine = StartRoutine(Change(true));
    return Caption(arriving);
}

std::string MallItemSystem::Prev() {
    if (Count() == 0)
        return "Missing";
    const int arriving = Wrapped(_currentOption - 1);
    StopRoutine(_currentRoutine);
    _currentRoutine = StartRoutine(Change(false));
    return Caption(arriving);
}

// Moves one place in two halves, the old item out and then the new one in. _currentOption changes
// between them, after the arriving item is looked up again, since Update can shift or erase
// entries during the wait. If that item is gone, the index stays and the second half is skipped.
Routine MallItemSystem::Change(bool forward) {
    _animating = true;
    storedStart = Wrapped(_currentOption);
    storedFinish = Wrapped(forward ? storedStart + 1 : storedStart - 1);
    // Pointers, not indices: a bought item may leave the lists while the items move.
    auto* leaving = MallItemOptions[storedStart];
    auto* arriving = MallItemOptions[storedFinish];
    if (forward) {
        co_await PlayUntil(leaving, halfAnimationTime, totalAnimationTime);
    } else {
        co_await PlayUntilReverse(leaving, halfAnimationTime, totalAnimationTime);
    }
    const auto at = std::find(MallItemOptions.begin(), MallItemOptions.end(), arriving);
    if (at != MallItemOptions.end()) {
        _currentOption = static_cast<int>(at - MallItemOptions.begin());
        ui::StateActions::ResetChoiceData();
        if (forward) {
            co_await PlayUntil(arriving, 0, halfAnimationTime);
        } else {
            co_await PlayUntilReverse(arriving, totalAnimationTime, halfAnimationTime);
        }
    }
    _animating = inChangeRoutine = false;
    _currentRoutine = 0;
}

// Plays a stretch forwards and waits for its length at the current speed: 0 to 0.85 at speed 2
// takes 0.425 seconds.
Routine MallItemSystem::PlayUntil(engine::ui::Animator* item, float a, float b) {
    startEnd = a;
    finishEnd = b;
    item->Speed = speedModifier;
    item->SetFloat("Direction", 1);
    item->Play("Anim", a / totalAnimationTime);
    co_await Wait::Seconds((b - a) / speedModifier);
    // The last frame may overshoot by a step: the item stops exactly where it was sent.
    Freeze(item, b);
}

// Plays backwards from a. An arriving item goes from 1.67 down to 0.85 and stops there. A leaving
// item comes with a = 0.85 and b = 1.67; b then sets the waiting time, 0.82 / 2 = 0.41 seconds,
// and the item ends at 0.
Routine MallItemSystem::PlayUntilReverse(engine::ui::Animator* item, float a, float b) {
    startEnd = a;
    finishEnd = b;
    item->Speed = speedModifier;
    item->SetFloat("Direction", -1);
    item->Play("Anim", a / totalAnimationTime);
    co_await Wait::Seconds(std::abs(b - a) / speedModifier);
    // Sent backwards from the middle, it leaves the way it came, and waits at its start.
    Freeze(item, a > b ? b : 0);
}

// Wraps by the number of buttons, not of items, and stores the result, so asking for the button
// can itself move _currentOption back into range.
std::shared_ptr<ActionButtonData> MallItemSystem::GetCurrentActionButton() {
    if (MallItemActionButtons.empty())
        return nullptr;
    const int n = static_cast<int>(MallItemActionButtons.size());
    _currentOption = ((_currentOption % n) + n) % n;
    return MallItemActionButtons[static_cast<std::size_t>(_currentOption)];
}

void MallItemSystem::Select() {
    TheWorld::SetState("MallItemChoice", static_cast<std::int32_t>(_currentOption));
}

void MallItemSystem::Close() {
    if (_done)
        StartRoutine(CameraOffLater());
}

Routine MallItemSystem::CameraOffLater() {
    co_await Wait::Seconds(2);
    _cameraOn = false;
}

// Takes out items whose state, named after the item plus "Perm", is set. Going from the last index
// down means an erase never shifts an item still to be visited. The other lists may be shorter
// than the item list, so each is checked before the same index is erased.
void MallItemSystem::Update() {
    for (int i = Count() - 1; i >= 0; --i) {
        auto* item = MallItemOptions[i];
        if (!TheWorld::GetState<bool>(item->gameObject().Name() + "Perm"))
            continue;
        Freeze(item, 0);
        MallItemOptions.erase(MallItemOptions.begin() + i);
        if (i < static_cast<int>(MallItemActions.size()))
            MallItemActions.erase(MallItemActions.begin() + i);
        if (i < static_cast<int>(MallItemActionButtons.size()))
            MallItemActionButtons.erase(MallItemActionButtons.begin() + i);
        if (i < static_cast<int>(MallItemStrings.size()))
            MallItemStrings.erase(MallItemStrings.begin() + i);
    }
}

void CarouselSlide::Apply(float eased) {
    auto* w = Target();
    if (!w)
        return;
    const auto mix = [](engine::ui::Vec2 a, engine::ui::Vec2 b, float t) {
        return engine::ui::Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    if (eased <= half) {
        const float t = half > 0 ? eased / half : 1;
        w->SetPosition(mix(In, Middle, 1 - (1 - t) * (1 - t)));
    } else {
        const float t = half < 1 ? (eased - half) / (1 - half) : 1;
        w->SetPosition(mix(Middle, Out, t * t));
    }
}

// --- the content ---

void MallItemRender::Arrows(bool on) {
    for (auto* arrow : {ForwardArrow, PrevArrow})
        if (arrow)
            arrow->gameObject().SetActive(on);
}

void MallItemRender::Caption(std::string text) {
    StopRoutine(labelShow);
    labelShow = StartRoutine(CaptionIn(MallItemLabel, std::move(text), true));
}

void MallItemRender::Show() {
    auto* system = MallItemSystem::GetLast();
    if (!system || system->Done())
        Arrows(false);
    const std::string caption = system ? system->Open() : "Missing";
    MallItemLabel->SetAlpha(0);
    Caption(caption);
}

void MallItemRender::Hide() {
    StopRoutine(labelShow);
    StopRoutine(labelHide);
    labelHide = StartRoutine(CaptionOut(MallItemLabel));
    if (auto* system = MallItemSystem::GetLast())
        system->Close();
}

void MallItemRender::Next() {
    auto* system = MallItemSystem::GetLast();
    if (!system)
        return;
    const std::string caption = system->Next();
    system->inChangeRoutine = true;
    StopRoutine(labelShow);
    StopRoutine(labelHide);
    labelHide = StartRoutine(CaptionOut(MallItemLabel));
    Caption(caption);
}

void MallItemRender::Prev() {
    auto* system = MallItemSystem::GetLast();
    if (!system)
        return;
    const std::string caption = system->Prev();
    system->inChangeRoutine = true;
    StopRoutine(labelShow);
    StopRoutine(labelHide);
    labelHide = StartRoutine(CaptionOut(MallItemLabel));
    Caption(caption);
}

content::ActionPtr MallItemRender::DoTask() {
    MallItemLabel->SetColor(engine::Color::White());
    Arrows(false);
    return nullptr;
}

void MallItemRender::Update() {
    auto* system = MallItemSystem::GetLast();
    if (Film)
        Film->gameObject().SetActive(system && system->CameraOn());
}

void MallItemNext::OnClick_Button() {
    if (!_clickable || !Render)
        return;
    if (next)
        Render->Next();
    else
        Render->Prev();
    // A Pause stopped midway leaves _clickable false, so a fresh one follows each stop and raises
    // the flag after its own second.
    StopRoutine(btnRoutine);
    btnRoutine = StartRoutine(Pause());
    if (otherButton) {
        otherButton->StopRoutine(otherButton->btnRoutine);
        otherButton->btnRoutine = otherButton->StartRoutine(otherButton->Pause());
    }
}

void MallItemNext::SetClickable(bool clickable) {
    _clickable = clickable;
}

Routine MallItemNext::Pause() {
    _clickable = false;
    co_await Wait::Seconds(1);
    _clickable = true;
}

} // namespace weekwise::activities
