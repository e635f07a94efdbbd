/*
 * Connects taps on the small buttons around the phone to the dialog routing, the phone window or
 * the conversation screen. Each component takes the button of its own object in Awake, adding one
 * if there is none, and sets its click handler there. The two buttons that open the phone also
 * enter themselves in a list kept in the game context, which UnlockPhoneButtons later empties. The
 * back arrow and the missed-calls badge have no such lock: they work out in each Update whether
 * they can be tapped.
 */
#include "game/ui/phone/PhoneButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneWindow.h"

#include <algorithm>
#include <vector>

namespace weekwise::ui {

namespace {

// The buttons that lock themselves when they open the phone, in the game context.
struct LockedButtons {
    // Plain pointers that own nothing; a locking component takes its button out in OnDestroy, so
    // the unlock loop does not reach a destroyed one.
    std::vector<engine::ui::Button*> buttons;
};

engine::ui::Button& TakeButton(engine::Component& owner) {
    auto* b = owner.gameObject().GetComponent<engine::ui::Button>();
    return b ? *b : owner.gameObject().AddComponent<engine::ui::Button>();
}

void Lock(engine::ui::Button* button) {
    button->SetInteractable(false);
    GameContext::Current().Get<LockedButtons>().buttons.push_back(button);
}

// A context without a list has nothing to forget. std::erase drops every matching entry, so a
// button locked twice is removed completely.
void Forget(engine::ui::Button* button) {
    if (auto* locked = GameContext::Current().Find<LockedButtons>())
        std::erase(locked->buttons, button);
}

} // namespace

void UnlockPhoneButtons() {
    FunButton::UnLockAll();
    auto& locked = GameContext::Current().Get<LockedButtons>().buttons;
    for (engine::ui::Button* b : locked)
        b->SetInteractable(true);
    locked.clear();
}

void LaunchPhoneButton::Awake() {
    _button = &TakeButton(*this);
    _button->OnClick([this] { OnClick(); });
}

void LaunchPhoneButton::OnDestroy() {
    Forget(_button);
}

// The lock comes first, so an unlock that happens while the phone opens would already find this
// button in the list.
void LaunchPhoneButton::OnClick() {
    Lock(_button);
    StateActions::ShowPhone();
}

void CellPhoneDialogButton::Awake() {
    _button = &TakeButton(*this);
    _button->OnClick([this] { OnClick_Button(); });
}

void CellPhoneDialogButton::OnDestroy() {
    Forget(_button);
}

void CellPhoneDialogButton::OnClick_Button() {
    // Leaves before locking: with no dialog to open, the button would stay locked until some later
    // unlock.
    if (!FallbackDialog)
        return;
    Lock(_button);
    StateActions::ShowDialog(FallbackDialog);
}

void PutDownPhone::Awake() {
    TakeButton(*this).OnClick([this] { OnClick(); });
}

void PutDownPhone::OnClick() {
    if (Phone)
        Phone->Hide();
}

void PhoneBackButton::Awake() {
    TakeButton(*this).OnClick([this] { OnClick(); });
}

void PhoneBackButton::Update() {
    // With two stacked dialogs the arrow shows at depths 0 and 1, and goes at depth 2, where
    // nothing earlier is left.
    const bool back = Screen && Screen->HasBack();
    if (auto* w = gameObject().GetComponent<engine::ui::Widget>())
        w->SetAlpha(back ? 1 : 0);
    TakeButton(*this).SetInteractable(back);
}

void PhoneBackButton::OnClick() {
    if (Screen && Screen->HasBack())
        Screen->Pop();
}

void MissedCallsButton::Awake() {
    _button = &TakeButton(*this);
    _button->OnClick([this] { OnClick(); });
    if (auto* w = gameObject().GetComponent<engine::ui::Widget>())
        w->SetAlpha(0);
}

void MissedCallsButton::Update() {
    if (auto* events = events::StandardEvents::instance(); events && Count) {
        const std::size_t left = events->GetMessages().size();
        // Nine calls show as "9", ten as "9+".
        Count->SetText(left > 9 ? "9+" : std::to_string(left));
    }
    const auto* w = gameObject().GetComponent<engine::ui::Widget>();
    const bool shown = w && w->Alpha() > 0;
    // Colliders are touched only when visibility changes. _shown starts true while Awake sets
    // alpha to 0, so the first Update still counts as a change and switches them off.
    if (shown == _shown)
        return;
    _shown = shown;
    for (auto* c : gameObject().GetComponentsInChildren<engine::ui::Collider>(true))
        c->SetEnabled(shown);
}

content::DialogPtr MissedCallsButton::MissedCallsDialog() {
    using Type = content::ActionButtonData::ButtonType;
    auto dialog = std::make_shared<content::ChoiceDialogData>();
    dialog->Title = content::MakeExpr("Missed calls");
    dialog->SubTitle =
        content::MakeExpr("Calls you did not pick up wait here. CHECK MESSAGES lists them.");
    auto check = std::make_shared<content::ActionButtonData>();
    check->Type = Type::ShowMessages;
    auto later = std::make_shared<content::ActionButtonData>();
    later->Type = Type::Cancel;
    later->Title = content::MakeExpr("Not now");
    dialog->Buttons = {check, later};
    return dialog;
}

void MissedCallsButton::OnClick() {
    auto* events = events::StandardEvents::instance();
    // The empty check also protects the front() calls below.
    if (!_shown || !events || events->GetMessages().empty())
        return;
    const save::MessageList& messages = events->GetMessages();
    if (messages.size() > 1) {
        StateActions::ShowDialog(MissedCallsDialog());
        return;
    }
    // The only missed call: straight to it, as VIEW MESSAGE opens it from the list.
    const std::shared_ptr<content::PhoneCallData> call = messages.front().data.Restore();
    // A record that restores to nothing, or to a call without a dialog, falls back to the dialog
    // used for several calls.
    if (!call || !call->PhoneCall) {
        StateActions::ShowDialog(MissedCallsDialog());
        return;
    }
    // The saved offer is optional; without one the call opens with a null offer.
    const auto& saved = messages.front().preActionSaver;
    StateActions::ShowYesOrNoChoice(call->PhoneCall, saved ? saved->Restore() : nullptr);
}

} // namespace weekwise::ui
