/*
 * Runs a wardrobe in a scene and the dialog content that shows it. The content looks up the most
 * recently woken wardrobe at each call and drives it by animator triggers, while timed routines
 * space out the hiding, showing and closing. Opening starts a fresh, unpicked session; picking
 * stores the choice in the world state, and a later scene's wardrobe reads it back on start.
 * Reopening after a pick, or with a fixed outfit, shows that outfit being put on instead of
 * offering a choice.
 */
#include "game/activities/Wardrobe.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::activities {

using engine::Routine;
namespace Wait = engine::Wait;
using world::TheWorld;

ClothingSystem* ClothingSystem::_lastSystem = nullptr;

// A newest wardrobe that is inactive or disabled gives null; there is no falling back to an older
// one.
ClothingSystem* ClothingSystem::GetLast() {
    return _lastSystem && _lastSystem->IsActiveAndEnabled() ? _lastSystem : nullptr;
}

void ClothingSystem::Awake() {
    _lastSystem = this;
    _render = gameObject().GetComponent<engine::ui::View>();
    _cameraOn = false;
}

void ClothingSystem::Start() {
    // Both are needed: the flag says an outfit was picked, the number says which. The clamp keeps
    // a stored index usable when this scene has fewer outfits, so a stored 5 among 3 becomes 2.
    if (TheWorld::GetState<bool>("WearEnabled") && TheWorld::HasState("ClothingChoice") &&
        Count() > 0) {
        _currentOption =
            std::clamp(TheWorld::GetState<std::int32_t>("ClothingChoice"), 0, Count() - 1);
        _done = true;
    }
}

void ClothingSystem::OnDestroy() {
    // A newer wardrobe may already have registered itself, and its entry must survive this one's
    // end.
    if (_lastSystem == this)
        _lastSystem = nullptr;
}

std::string ClothingSystem::Caption(int index) const {
    if (index < 0 || index >= static_cast<int>(ClothingNames.size()))
        return "Missing";
    return ClothingNames[index];
}

bool ClothingSystem::Owned(int index) const {
    if (index < 0 || index >= static_cast<int>(ClothingOwned.size()) ||
        ClothingOwned[index].empty())
        return true;
    return TheWorld::GetState<bool>(ClothingOwned[index]);
}

int ClothingSystem::OwnedCount() const {
    int owned = 0;
    for (int i = 0; i < Count(); ++i)
        owned += Owned(i) ? 1 : 0;
    return owned;
}

int ClothingSystem::NextOwned(int from) const {
    // The last step comes back to `from` itself: with 4 outfits and from 2, it tries 3, 0, 1, 2.
    // With no outfits the loop never runs, so there is no modulo by zero.
    for (int step = 1; step <= Count(); ++step) {
        const int i = (from + step) % Count();
        if (Owned(i))
            return i;
    }
    return from;
}

std::string ClothingSystem::Open() {
    _done = false;
    _justPicked = false;
    _cameraOn = true;
    // A close or pick still waiting from the last session would otherwise switch the camera off or
    // hide the outfit shown below.
    StopRoutine(_closing);
    StopRoutine(_selecting);
    if (Cabinet)
        Cabinet->SetTrigger("Open");
    if (Count() == 0)
        return "Missing";
    // An outfit the player does not have is not put on show.
    if (!Owned(_currentOption))
        _currentOption = NextOwned(_currentOption);
    ClothingOptions[_currentOption]->SetTrigger("Show");
    return Caption(_currentOption);
}

std::string ClothingSystem::Next() {
    if (Count() == 0)
        return "Missing";
    // The caption belongs to the target at once, but `_currentOption` follows only when
    // ChangeOutfit has waited 0.25 s. A second call before that would start from the old outfit
    // and reach the same target.
    const int to = NextOwned(_currentOption);
    StartRoutine(ChangeOutfit(to));
    return Caption(to);
}

Routine ClothingSystem::ChangeOutfit(int to) {
    ClothingOptions[_currentOption]->SetTrigger("Hide");
    co_await Wait::Seconds(0.25);
    _currentOption = to;
    ClothingOptions[_currentOption]->SetTrigger("Show");
}

void ClothingSystem::Select() {
    TheWorld::SetState("ClothingChoice", static_cast<std::int32_t>(_currentOption));
    _done = true;
    // Stays set until the next Open, which is how ClothingRender::Show recognises the dressing
    // that follows a pick.
    _justPicked = true;
    _selecting = StartRoutine(SelectRoutine());
}

Routine ClothingSystem::SelectRoutine() {
    if (Cabinet)
        Cabinet->SetTrigger("Close");
    co_await Wait::Seconds(0.5);
    if (Count() > 0)
        ClothingOptions[_currentOption]->SetTrigger("Hide");
}

void ClothingSystem::Wear() {
    if (Count() > 0)
        ClothingOptions[_currentOption]->SetTrigger("Wear");
}

void ClothingSystem::PutOn(int index) {
    if (Count() == 0)
        return;
    index = std::clamp(index, 0, Count() - 1);
    if (index != _currentOption) {
        // Only an outfit that is visible needs hiding. The new one is not shown here; Open does
        // that.
        auto* shown = ClothingOptions[_currentOption]->gameObject().GetComponent<engine::ui::Widget>();
        if (shown && shown->Alpha() > 0)
            ClothingOptions[_currentOption]->SetTrigger("Hide");
        _currentOption = index;
    }
    TheWorld::SetState("ClothingChoice", static_cast<std::int32_t>(_currentOption));
}

void ClothingSystem::Close() {
    StopRoutine(_closing);
    _closing = StartRoutine(CloseRoutine());
}

Routine ClothingSystem::CloseRoutine() {
    // Without a pick, the outfit and the cabinet still have to be put away here. After a pick
    // SelectRoutine does both, which leaves only the camera to switch off.
    if (!_done) {
        if (Count() > 0)
            ClothingOptions[_currentOption]->SetTrigger("Hide");
        co_await Wait::Seconds(1);
        if (Cabinet)
            Cabinet->SetTrigger("Close");
        co_return;
    }
    co_await Wait::Seconds(2);
    _cameraOn = false;
}

// The content --------------------------------------------------------------------------------

Routine CaptionIn(engine::ui::Label* label, std::string text, bool white) {
    // The wait leaves time for a CaptionOut started together with this to finish, as it takes at
    // most half a second. The text is held by value, so it outlives the caller's string during the
    // wait.
    co_await Wait::Seconds(1);
    label->SetText(std::move(text));
    if (white)
        label->SetColor(engine::Color::White());
    float alpha = 0;
    label->SetAlpha(0);
    while (alpha < 1) {
        co_await Wait::NextFrame();
        // Two units of alpha a second make the fade last half a second; the min stops a long frame
        // from overshooting 1.
        alpha = std::min(1.f, alpha + 2 * label->engine().time().DeltaTime());
        label->SetAlpha(alpha);
    }
}

Routine CaptionOut(engine::ui::Label* label) {
    // Starts from the present alpha, so a caption caught at 0.5 is gone in a quarter of a second.
    float alpha = label->Alpha();
    while (alpha > 0) {
        co_await Wait::NextFrame();
        alpha = std::max(0.f, alpha - 2 * label->engine().time().DeltaTime());
        label->SetAlpha(alpha);
    }
}

void ClothingRender::Caption(std::string text) {
    StopRoutine(_caption);
    _caption = StartRoutine(CaptionIn(ClothingLabel, std::move(text)));
}

void ClothingRender::Show() {
    auto* system = ClothingSystem::GetLast();
    // Shown again while the outfit just picked is being put on (the dressing's content).
    const bool dressing = system && (system->JustPicked() || WearOption >= 0);
    // Must come before Open, which shows whichever outfit is current. `dressing` is likewise
    // worked out earlier because Open clears the picked mark.
    if (system && WearOption >= 0)
        system->PutOn(WearOption);
    const std::string caption = system ? system->Open() : "Missing";
    if (system && (system->Done() || dressing) && SelectArrow)
        SelectArrow->gameObject().SetActive(false);
    ClothingLabel->SetAlpha(0);
    Caption(caption);
    // Nothing to leaf to while dressing, or with a single outfit owned.
    if (NextArrow && (dressing || (system && system->OwnedCount() < 2)))
        NextArrow->gameObject().SetActive(false);
    if (dressing)
        StartRoutine(WearSoon(system));
}

// Once the outfit is out on its hanger.
Routine ClothingRender::WearSoon(ClothingSystem* system) {
    // The wardrobe may have been destroyed, disabled or replaced during the wait, so the pointer
    // is compared with the current one before it is used.
    co_await Wait::Seconds(0.4);
    if (system == ClothingSystem::GetLast())
        system->Wear();
}

void ClothingRender::Hide() {
    StopRoutine(_caption);
    _caption = StartRoutine(CaptionOut(ClothingLabel));
    if (auto* system = ClothingSystem::GetLast())
        system->Close();
}

content::ActionPtr ClothingRender::DoTask() {
    if (SelectArrow)
        SelectArrow->gameObject().SetActive(false);
    if (auto* system = ClothingSystem::GetLast()) {
        // The first task after opening picks the outfit and a further one wears it, since Select
        // marks the session done.
        if (system->Done()) {
            system->Wear();
        } else {
            system->Select();
            TheWorld::SetState("WearEnabled", true);
        }
    }
    return nullptr;
}

void ClothingRender::Next() {
    auto* system = ClothingSystem::GetLast();
    if (!system)
        return;
    const std::string caption = system->Next();
    // Stops a caption still waiting to appear, which would otherwise write its older text over the
    // new one.
    StopRoutine(_caption);
    // The old caption fades while the new one waits its second.
    StartRoutine(CaptionOut(ClothingLabel));
    _caption = StartRoutine(CaptionIn(ClothingLabel, caption));
}

void ClothingRender::Update() {
    auto* system = ClothingSystem::GetLast();
    if (Film)
        Film->gameObject().SetActive(system && system->CameraOn());
}

void ClothingNext::OnClick_Button() {
    if (!_clickable || !Render)
        return;
    Render->Next();
    StartRoutine(Pause());
}

Routine ClothingNext::Pause() {
    _clickable = false;
    // Longer than the 0.25 s outfit swap, so the next accepted click starts from the outfit that
    // has arrived.
    co_await Wait::Seconds(1);
    _clickable = true;
}

} // namespace weekwise::activities
