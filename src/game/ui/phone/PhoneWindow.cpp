/*
 * Opens, switches and closes the phone by driving its screens. The opening calls load the
 * conversation screen if need be and meet in Open, which records the wanted screen and leaves the
 * fade-in to a delayed routine; both ways of closing end in PutDown. The main screen's visibility
 * decides between switching and opening, while the showing flag is set earlier, before any fade.
 * Awake must have found the main screen before the phone is opened or put down.
 */
#include "game/ui/phone/PhoneWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/phone/PhoneAction.h"
#include "game/ui/phone/PhoneButtons.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/ui/phone/PhoneRouting.h"
#include "game/ui/phone/PhoneScreen.h"
#include "game/ui/phone/TextMessageSystem.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <cassert>

namespace weekwise::ui {

using world::NonrelativistcTime;

namespace {
// Above the window's own content.
constexpr int ListDepth = 25;
} // namespace

void PhoneWindow::Awake() {
    _mainScreen = gameObject().GetComponent<PhoneScreen>();
    assert(_mainScreen && "the phone's root object carries its main screen");
    PhoneRouting::Current().phone = this;
    StateActions::SetPhone(this);
    routing::Install();
}

void PhoneWindow::OnDestroy() {
    if (!GameContext::CurrentOrNull())
        return;
    StateActions::Unregister(this);
    // Another phone may have registered since; its registration must survive this one's
    // destruction.
    if (auto& routing = PhoneRouting::Current(); routing.phone == this)
        routing.phone = nullptr;
}

bool PhoneWindow::Visible() const {
    return _mainScreen && _mainScreen->Visible();
}

// --- opening ---

void PhoneWindow::ShowHome() {
    Open(HomeScreen, true);
}

void PhoneWindow::SetData(const content::DialogPtr& data) {
    if (DataScreen)
        DataScreen->SetDialog(data);
    Open(DataScreen, true);
}

void PhoneWindow::SetData(const content::ActionPtr& action) {
    // The action goes in before Open, so the screen holds its new content by the time it fades in.
    if (DataScreen)
        DataScreen->SetAction(action);
    Open(DataScreen, false);
}

// With the main screen up, the old screen fades out at once and the wanted one follows through
// ShowStep. With it down, the inner screens swap without a fade and ShowStep fades in the main
// screen around them.
void PhoneWindow::Open(PhoneScreen* wanted, bool pauseClock) {
    if (pauseClock)
        NonrelativistcTime::Pause();
    // Set ahead of the early returns and the delayed fade, so Showing() is already true while
    // Visible() is still false.
    _showing = true;
    if (!wanted)
        return;
    if (Visible()) {
        if (wanted == _upScreen)
            return;
        if (_upScreen)
            _upScreen->Hide();
        _upScreen = wanted;
        if (!wanted->Visible())
            StartRoutine(ShowStep(wanted));
        return;
    }
    // PutDown leaves _upScreen as it was, so reopening on the same screen needs no swap.
    if (wanted != _upScreen) {
        if (_upScreen)
            _upScreen->HideNow();
        _upScreen = wanted;
        wanted->ShowNow();
    }
    StartRoutine(ShowStep(_mainScreen));
}

engine::Routine PhoneWindow::ShowStep(PhoneScreen* screen) {
    if (const auto& close = PhoneRouting::Current().CloseTopBarPanels)
        close();
    else
        CreateUIParts::CloseTopBarPanels();
    if (auto* root = gameObject().GetComponent<engine::ui::Widget>())
        root->SetPosition(0, -50);
    co_await engine::Wait::Seconds(0.25);
    screen->Show();
}

// --- putting it down ---

void PhoneWindow::PutDown() {
    _mainScreen->Hide();
    UnlockPhoneButtons();
    NonrelativistcTime::Continue();
}

void PhoneWindow::Hide() {
    _showing = false;
    if (Visible())
        PutDown();
}

void PhoneWindow::ForceClose() {
    // A phone forced shut is not showing a call any more: dialogs must not wait for it.
    _showing = false;
    PutDown();
}

void PhoneWindow::ClearTexts() {
    if (DataScreen)
        DataScreen->ClearMessages();
    Answered();
}

// The first reply to a call strikes it from the missed calls: the content's calls end with a
// Cancel, not a Done, so waiting for Done kept answered calls listed.
void PhoneWindow::Answered() {
    // Cleared after the first reply, so later replies to the same call do nothing.
    if (!_dataShown)
        return;
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->RemoveMessage(_dataShown);
    _dataShown = nullptr;
}

// --- the rest of what the routing asks ---

void PhoneWindow::Back() {
    if (DataScreen)
        DataScreen->ReturnToLive();
}

void PhoneWindow::SetYourResponse(const std::string& response) {
    if (DataScreen)
        DataScreen->SetYourResponse(true, response);
}

void PhoneWindow::Ring(const content::DialogPtr& call) {
    PhoneCallButton::Ring(call);
}

void PhoneWindow::PopulateMessages(const save::MessageList& messages) {
    TextMessageSystem* list = TextMessageSystem::instance();
    // Made once under the content area; later calls find it through instance().
    if (!list) {
        // The list lives in the dialog window's content area, made the first time it opens.
        DialogWindow* window = StateActions::Window();
        if (!window || !window->ContentSpace)
            return;
        engine::GameObject* made = engine().resources().Instantiate(
            TextMessageSystem::MESSAGE_LIST, &window->ContentSpace->gameObject());
        list = made ? made->GetComponent<TextMessageSystem>() : nullptr;
        if (!list)
            return;
        // Shifts the whole tree by one amount so that its root lands ListDepth above the content
        // area: with the area at 10 and the root at 3, the shift is 10 + 25 - 3 = 32, giving 35.
        if (auto* w = made->GetComponent<engine::ui::Widget>())
            w->AddDepthToTree(window->ContentSpace->Depth() + ListDepth - w->Depth());
    }
    list->PopulateMessages(messages);
}

void PhoneWindow::HideMessages() {
    // With no list made yet there is nothing to hide, so none is created here.
    if (auto* list = TextMessageSystem::instance())
        list->HideMessages();
}

} // namespace weekwise::ui
