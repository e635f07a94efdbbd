/*
 * Drives a single dialog window whose fades and waits are routines spread over frames. A choice
 * dialog fills the texts, slots and content first and then starts a show; closing runs a hide,
 * which brings a waiting dialog back instead of fading when there is one. Actions pass through a
 * queue whose routine holds each next entry until busyAction is cleared. The base widget's alpha
 * doubles as state: 0 means hidden, 1 fully up, and anything between means a fade was interrupted.
 * Showing, the stored routine ids and the screen counter tell these paths what is currently open.
 */
#include "game/ui/dialogs/DialogWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentHooks.h"
#include "game/content/Evaluate.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/PhoneSeam.h"
#include "game/ui/dialogs/StatChanges.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/dialogs/Things.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>

namespace weekwise::ui {

namespace eui = engine::ui;
using engine::Routine;
namespace Wait = engine::Wait;
using world::NonrelativistcTime;

namespace {
constexpr eui::Vec2 WindowPlace{0, -50};
// Width over height of a content picture: a content space 400 high gives a picture 642.8 wide.
constexpr float PictureRatio = 1.607f;
} // namespace

void DialogWindow::Awake() {
    StateActions::SetWindow(this);
    _base = gameObject().GetComponent<eui::Widget>();
    if (_base) {
        // Show and hide both read alpha 0 as "hidden", so the window has to start there for its
        // first show to take the fade-in path.
        _base->SetAlpha(0);
        _base->SetPosition(WindowPlace);
    }
}

// The blocker follows Showing frame by frame, so the closing methods need only clear the flag. It
// is therefore released as a fade-out begins, not when it ends.
void DialogWindow::Update() {
    if (blocker)
        blocker->SetEnabled(Showing);
}

void DialogWindow::OnDestroy() {
    StateActions::Unregister(this);
}

void DialogWindow::TitleColour(bool bad) {
    const auto colour = bad ? GameColors::CANCEL_RED : GameColors::CONFIRM_GREEN;
    if (Title)
        Title->SetColor(colour);
    if (Seperator)
        Seperator->SetColor(colour);
}

// --- choice dialogs ---

void DialogWindow::FillSlots(const content::DialogPtr& d) {
    // Fills from the first slot on. With 3 active buttons and 5 slots, slots 0 to 2 get data and 3
    // and 4 are emptied; active buttons beyond the last slot are not shown.
    const auto active = d->GetActiveButtons();
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (i < active.size())
            Buttons[i]->SetData(active[i]);
        else
            Buttons[i]->ClearData();
    }
}

void DialogWindow::SetData(const content::DialogPtr& d) {
    // Stored even when null, which makes a later ResetButtons do nothing.
    storedData = d;
    if (!d)
        return;
    // Opening the dialog it came from goes back to it: pushing would make the two return to
    // each other for ever once the player closes one.
    if (d == _choiceStack)
        _choiceStack = nullptr;
    else if (_currentChoice && _currentChoice != d)
        _choiceStack = _currentChoice;
    // Only one level is remembered: opening B from A leaves A waiting, and opening C from B
    // replaces A with B.
    _currentChoice = d;
    // Stamps this dialog with its screen number. Any later screen raises screens_ alone, and the
    // difference tells ContentReloaded that the dialog is no longer what the player sees.
    choiceScreen_ = ++screens_;
    TitleColour();
    // A missing text becomes an empty one, so the previous screen's title cannot stay behind.
    Title->SetText(d->TitleParsed().value_or(""));
    SubTitle->SetText(d->SubTitleParsed().value_or(""));
    FillSlots(d);
    setContent(d->SpecialContentName);
    statChanges->Hide();
    StartShow();
}

// The open dialog's buttons keep their slots: one still active stays where it is, one gone
// leaves its slot empty, and new ones take the free slots in order.
void DialogWindow::RefillSlots(const content::DialogPtr& d) {
    // Works in three passes: match the old buttons, place the new ones, then write the slots. With
    // slots A, B, C and active buttons A, C, D, A stays in slot 0, C stays in slot 2 and D takes
    // slot 1.
    const auto active = d->GetActiveButtons();
    std::vector<content::ButtonPtr> placed(Buttons.size());
    // Marks active entries already given a slot, so that a button listed twice is matched once per
    // entry and the second pass places only what is left.
    std::vector<bool> kept(active.size(), false);
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        const auto& had = Buttons[i]->Data();
        for (std::size_t j = 0; had && j < active.size(); ++j)
            if (!kept[j] && active[j] == had) {
                placed[i] = active[j];
                kept[j] = true;
                break;
            }
    }
    std::size_t free = 0;
    for (std::size_t j = 0; j < active.size(); ++j) {
        if (kept[j])
            continue;
        // The free index only moves forward, because slots before it are already taken.
        while (free < placed.size() && placed[free])
            ++free;
        // With no slot left, the remaining new buttons are dropped.
        if (free == placed.size())
            break;
        placed[free] = active[j];
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (placed[i])
            Buttons[i]->SetData(placed[i]);
        else
            Buttons[i]->ClearData();
    }
}

void DialogWindow::ResetButtons() {
    if (!storedData)
        return;
    // Keeping positions makes sense only while this dialog is the open choice; otherwise the slots
    // are filled afresh from the first.
    if (storedData == _currentChoice && Showing)
        RefillSlots(storedData);
    else
        FillSlots(storedData);
    StartShow();
}

void DialogWindow::StartShow() {
    // A show still bringing the last screen's slots up would show this screen's on its own
    // clock beside this one.
    if (showRoutine_) {
        StopRoutine(showRoutine_);
        showRoutine_ = 0;
    }
    const auto id = StartRoutine(show());
    // A routine may already have finished when StartRoutine returns, so only a running one is
    // remembered.
    showRoutine_ = IsRunning(id) ? id : 0;
}

// Takes the routine to run, so hide and forceHide share the step that stops a show in progress.
// The id is kept only while the routine runs, since both reset hideRoutine_ themselves when they
// end.
void DialogWindow::StartHide(Routine routine) {
    if (showRoutine_) {
        StopRoutine(showRoutine_);
        showRoutine_ = 0;
    }
    const auto id = StartRoutine(std::move(routine));
    if (IsRunning(id))
        hideRoutine_ = id;
}

// --- showing and hiding ---

Routine DialogWindow::ClearVisibleSlots() {
    // Goes from the last slot to the first. Hidden slots cost no time: three visible ones take 0.3
    // s, none takes no wait at all.
    for (auto it = Buttons.rbegin(); it != Buttons.rend(); ++it) {
        if (!(*it)->Visible())
            continue;
        (*it)->Clear();
        co_await Wait::Seconds(0.1);
    }
}

Routine DialogWindow::ShowSlots() {
    // Every slot gets its turn and its pause, with or without data, so the row takes 0.1 s times
    // the number of slots.
    for (auto* slot : Buttons) {
        slot->Show();
        co_await Wait::Seconds(0.1);
    }
}

void DialogWindow::SetContentAlpha(float alpha) {
    if (_specialInstance)
        _specialInstance->SetAlpha(alpha);
}

Routine DialogWindow::show() {
    // The id is zeroed along with the stop, so that a later show does not try to stop a routine
    // that is gone.
    if (hideRoutine_) {
        StopRoutine(hideRoutine_);
        hideRoutine_ = 0;
    }
    CreateUIParts::CloseTopBarPanels();
    _base->SetPosition(WindowPlace);
    NonrelativistcTime::Pause();
    Showing = true;
    if (_base->Alpha() < 1) { // hidden, or caught half way out by a hide this show stopped
        // The opening delay applies only from fully hidden. A window caught at alpha 0.4 starts
        // rising at once and needs 0.3 s to reach 1.
        if (_base->Alpha() <= 0)
            co_await Wait::Seconds(0.5);
        SetContentAlpha(1);
        if (_specialThing)
            _specialThing->Show();
        for (float a = _base->Alpha(); a < 1;) {
            // With a frame time of 0.1 s alpha rises by 0.2 a frame. The clamp makes it end at
            // exactly 1, which is what the next show tests to see that the window is up.
            a = std::min(1.0f, a + engine().time().DeltaTime() * 2);
            _base->SetAlpha(a);
            if (a < 1)
                co_await Wait::NextFrame();
        }
    } else {
        co_await ClearVisibleSlots();
        // New content arrives from setContent with alpha 0, so a value below 1 means it has yet to
        // be faded in; content already shown skips both the wait and the fade.
        if (_specialInstance && _specialInstance->Alpha() < 1) {
            co_await Wait::Seconds(0.25);
            // The content may have been moved out during the wait: the fade then has nothing
            // to show.
            for (float a = _specialInstance ? _specialInstance->Alpha() : 1.0f; a < 1;) {
                a = std::min(1.0f, a + engine().time().DeltaTime() * 4);
                // Goes through the null-checking helper because the content can also be moved out
                // between two frames of this fade.
                SetContentAlpha(a);
                if (a < 1)
                    co_await Wait::NextFrame();
            }
            if (_specialThing)
                _specialThing->Show();
        }
    }
    co_await ShowSlots();
}

void DialogWindow::ClearAllSlots() {
    for (auto* slot : Buttons) {
        slot->ClearData();
        slot->Clear();
    }
}

Routine DialogWindow::hide() {
    // A window already hidden returns before touching the clock or the slots.
    if (_base->Alpha() <= 0) {
        hideRoutine_ = 0;
        co_return;
    }
    if (_choiceStack) {
        hideRoutine_ = 0; // the show it starts must not stop this routine while it runs
        _currentChoice = nullptr;
        // A copy is needed: SetData takes its dialog by reference and clears _choiceStack on the
        // way, which would turn a reference to that field null in the middle of the call.
        auto stacked = _choiceStack;
        SetData(stacked);
        _choiceStack = nullptr;
        co_return;
    }
    NonrelativistcTime::Continue();
    _currentChoice = nullptr;
    if (_specialThing) {
        _specialThing->Hide();
        _specialThing = nullptr;
    }
    for (float a = _base->Alpha(); a > 0;) {
        a = std::max(0.0f, a - engine().time().DeltaTime() * 4);
        _base->SetAlpha(a);
        if (a > 0)
            co_await Wait::NextFrame();
    }
    // Content and slots go after the fade, so they disappear together with the window instead of
    // leaving it empty while still visible.
    DestroyContent();
    ClearAllSlots();
    co_await Wait::Seconds(0.25);
    FunButton::UnLockAll();
    hideRoutine_ = 0;
}

// Differs from hide in two ways: it never reopens a waiting dialog, and it restarts the clock with
// ForceContinue.
Routine DialogWindow::forceHide() {
    if (_base->Alpha() <= 0) {
        hideRoutine_ = 0;
        co_return;
    }
    NonrelativistcTime::ForceContinue();
    _currentChoice = nullptr;
    if (_specialThing) {
        _specialThing->Hide();
        _specialThing = nullptr;
    }
    for (float a = _base->Alpha(); a > 0;) {
        a = std::max(0.0f, a - engine().time().DeltaTime() * 4);
        _base->SetAlpha(a);
        if (a > 0)
            co_await Wait::NextFrame();
    }
    DestroyContent();
    ClearAllSlots();
    co_await Wait::Seconds(0.25);
    FunButton::UnLockAll();
    hideRoutine_ = 0;
}

void DialogWindow::Close() {
    // Cleared before the hide starts, because a hide that reopens the waiting dialog sets it to
    // true again through show.
    Showing = false;
    CloseTextMessageScreen();
    StartHide(hide());
}

void DialogWindow::ForceClose() {
    Showing = false;
    // A forced close ends what was open: the missed-call list and the dialog to return to
    // would otherwise come back over (or after) the next dialog.
    CloseTextMessageScreen();
    _choiceStack = nullptr;
    StartHide(forceHide());
}

// Does the work of a forced hide within one call, with no fade and no waits.
void DialogWindow::InstantClose() {
    Showing = false;
    NonrelativistcTime::ForceContinue();
    _currentChoice = nullptr;
    if (_specialThing) {
        _specialThing->Hide();
        _specialThing = nullptr;
    }
    // Both routines are stopped before alpha is set to 0; one left running would go on writing
    // alpha in later frames and could bring the window back. Looping over addresses lets the ids
    // be zeroed too.
    for (auto* id : {&showRoutine_, &hideRoutine_})
        if (*id) {
            StopRoutine(*id);
            *id = 0;
        }
    _base->SetAlpha(0);
    DestroyContent();
    ClearAllSlots();
    FunButton::UnLockAll();
}

void DialogWindow::Back() {
    if (!_choiceStack) {
        Close(); // nowhere to go back to: a Back button that did nothing would be a dead end
        return;
    }
    auto up = _choiceStack;
    _choiceStack = nullptr;
    // Without this, SetData would see the dialog being left as the current one and stack it, so
    // the next close would return to it.
    _currentChoice = nullptr;
    SetData(up);
}

void DialogWindow::ContentReloaded(const std::function<bool(const content::DialogPtr&)>& inSet) {
    // Checked before the early return below, so a waiting dialog is dropped even when another kind
    // of screen is up.
    if (_choiceStack && !inSet(_choiceStack))
        _choiceStack = nullptr;
    // Only the choice dialog itself: the missed calls and the action screens keep their own.
    if (!Showing || busyAction || !_currentChoice || _currentChoice != storedData ||
        screens_ != choiceScreen_)
        return;
    if (!inSet(_currentChoice)) {
        CloseAll();
        return;
    }
    Title->SetText(_currentChoice->TitleParsed().value_or(""));
    SubTitle->SetText(_currentChoice->SubTitleParsed().value_or(""));
    // The dialog is both stored and current here, so this takes the refill path and surviving
    // buttons keep their slots.
    ResetButtons();
}

void DialogWindow::CloseAll() {
    // Must come before Close, since hide reopens whatever is still waiting here.
    _choiceStack = nullptr;
    Close();
}

void DialogWindow::ClickDone() {
    CloseTextMessageScreen();
    // Releases the queue routine, which waits on this flag before taking the next entry. With
    // entries left the window stays up for them; with none the dialog is cleared.
    busyAction = false;
    if (actionQueue.empty())
        StateActions::ClearDialog();
}

void DialogWindow::CloseTextMessageScreen() {
    if (auto* phone = StateActions::Phone())
        phone->HideMessages();
}

// --- content ---

void DialogWindow::DestroyContent() {
    if (_specialInstance)
        _specialInstance->gameObject().Destroy();
    // The thing is a component of the destroyed object, so both pointers are dropped together.
    // Content already fading out is left to fadeFade.
    _specialInstance = nullptr;
    _specialThing = nullptr;
}

void DialogWindow::setContent(const std::string& name) {
    // Runs before the name is looked at, so an empty or unknown name still moves the old content
    // out and leaves the area blank.
    if (_specialInstance)
        transitionOutContent();
    if (name.empty())
        return;
    auto& resources = engine().resources();
    const std::string path = "Content/" + name;
    eui::Widget* content = nullptr;
    // A template takes precedence over a picture of the same name.
    if (resources.HasTemplate(path)) {
        auto* made = resources.Instantiate(path, &ContentSpace->gameObject());
        content = made ? made->GetComponent<eui::Widget>() : nullptr;
        if (!content) {
            engine::Log::Warning("The content template " + path + " has no root widget");
            if (made)
                made->Destroy();
            return;
        }
        content->SetScale(1);
        content->SetPosition(0, 0);
        content->Stretch(ContentSpace);
        // Looks at the components of the root object; if several are things, the last one is kept.
        for (const auto& c : made->Components())
            if (auto* thing = dynamic_cast<IThing*>(c.get()))
                _specialThing = thing;
    } else if (!resources.Locate("pictures/" + path + ".svg").empty() ||
               !resources.Locate("pictures/" + path + ".png").empty()) {
        auto& object = engine::GameObject::Create("SimpleTexture", &ContentSpace->gameObject());
        auto& picture = object.AddComponent<eui::Sprite>(path);
        const float h = ContentSpace->Height();
        picture.SetSize(h * PictureRatio, h);
        picture.SetDepth(ContentSpace->Depth());
        picture.SetAnchor(eui::Edge::Top, ContentSpace, 1);
        picture.SetAnchor(eui::Edge::Bottom, ContentSpace, 0);
        content = &picture;
    } else {
        engine::Log::Warning("No content template or picture named " + path);
        return;
    }
    _specialInstance = content;
    // Starts invisible and waits for show to raise it.
    content->SetAlpha(0);
    // Content is raised by 25 on entry and by another 25 when it leaves, so during a change the
    // outgoing content is 50 above its own depth and the incoming one 25.
    content->AddDepthToTree(25);
}

void DialogWindow::transitionOutContent() {
    engine().resources().ReleaseUnused();
    if (!_specialInstance)
        return;
    // Only one piece of content fades out at a time: an earlier one still fading is destroyed at
    // once to make room.
    if (_fadeInstance)
        _fadeInstance->gameObject().Destroy();
    _fadeInstance = _specialInstance;
    if (_specialThing)
        _specialThing->Hide();
    _specialThing = nullptr;
    _specialInstance = nullptr;
    _fadeInstance->AddDepthToTree(25);
    engine().resources().ReleaseUnused();
    if (fadeRoutine)
        StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(fadeFade());
}

Routine DialogWindow::fadeFade() {
    // p grows by 1 per second from 0, so with frames of 0.25 s alpha goes 0.75, 0.5, 0.25, 0 and
    // the object is then destroyed.
    for (float p = 0; _fadeInstance;) {
        p = std::min(1.0f, p + engine().time().DeltaTime());
        _fadeInstance->SetAlpha(1 - p);
        if (p >= 1) {
            _fadeInstance->gameObject().Destroy();
            _fadeInstance = nullptr;
            break;
        }
        co_await Wait::NextFrame();
    }
    // ShowTextMessageScreen polls this id to learn that the fade is over.
    fadeRoutine = 0;
}

// --- routing ---

Routine DialogWindow::RouteDialogWhenNoCall(content::DialogPtr d) {
    co_await Wait::While(&StateActions::CallShowing);
    // Tested after the wait, because the window's state may have changed while the call was
    // showing.
    if (StateActions::WindowUsable())
        SetData(d);
}

void DialogWindow::RouteDialog(const content::DialogPtr& d) {
    StartRoutine(RouteDialogWhenNoCall(d));
}

// The action a record stands for (an event's, a random pick's); it is reached too.
static content::ActionPtr ResolvedAction(const content::ActionPtr& a) {
    content::ActionPtr data = a->GetData();
    if (data != a)
        content::NoteReached(data);
    return data;
}

Routine DialogWindow::RouteActionWhenNoCall(content::ActionPtr a) {
    co_await Wait::While(&StateActions::CallShowing);
    if (!a)
        co_return;
    const auto kind = a->Kind();
    auto* phone = StateActions::Phone();
    // Calls and text messages go to the phone alone and are dropped when it is not usable. Other
    // actions go to the phone when it is up, otherwise to the window.
    if (kind == content::PhoneCallData::KindName || kind == content::TextMessageData::KindName) {
        if (StateActions::PhoneUsable())
            phone->SetData(ResolvedAction(a));
        co_return;
    }
    if (StateActions::PhoneUp())
        phone->SetData(ResolvedAction(a));
    else if (StateActions::WindowUsable())
        SetData(ResolvedAction(a));
}

void DialogWindow::RouteAction(const content::ActionPtr& a) {
    StartRoutine(RouteActionWhenNoCall(a));
}

// --- the action queue ---

void DialogWindow::SetData(const content::ActionPtr& a) {
    // Rejects an action still waiting in the queue. The one being performed has already been
    // removed, so it can be queued again.
    if (std::find(actionQueue.begin(), actionQueue.end(), a) != actionQueue.end())
        return;
    actionQueue.push_back(a);
    if (!showingActions)
        StartQueue();
}

void DialogWindow::StartQueue() {
    showingActions = 1; // running from here; the routine clears it when it ends
    const auto id = StartRoutine(ShowDataInQueue());
    // If the routine already ended it has set this to 0. Writing the id then would make the queue
    // look busy for good, and later actions would never start it.
    if (showingActions)
        showingActions = id;
}

Routine DialogWindow::ShowDataInQueue() {
    while (true) {
        if (actionQueue.empty()) {
            showingActions = 0;
            co_return;
        }
        // Holds the next action until the previous one's result has been dismissed or its entry
        // skipped.
        co_await Wait::While([this] { return busyAction; });
        busyAction = true;
        content::ActionPtr action = actionQueue.front();
        actionQueue.pop_front();
        // The action the button holds cools down, also when an activity or a random event
        // stands in for it with an action of its own.
        const content::ActionPtr tapped = action;
        // Asks the content still on screen, so this has to happen before setContent moves it out
        // below. The first task found decides, and the action it returns, if any, replaces the
        // queued one.
        if (_specialInstance)
            for (const auto& c : _specialInstance->gameObject().Components())
                if (auto* task = dynamic_cast<ITask*>(c.get())) {
                    if (auto done = task->DoTask())
                        action = done;
                    break;
                }
        // An entry that comes out as no action is skipped and frees the window, so the
        // actions behind it are not held back for ever.
        if (action)
            action = events::RandomEvents::ReplaceByRandomEvent(action);
        if (!action) {
            busyAction = false;
            if (actionQueue.empty())
                StateActions::ClearDialog();
            continue;
        }
        // Set before the first wait of this action, so ShiftUnderWay is already true while the
        // progress screen fades in.
        shiftUnderWay_ = action->isMinigameAction;
        for (auto* slot : Buttons)
            slot->ClearData();
        ++screens_;
        TitleColour();
        Title->SetText(action->InProgressTitleParsed().value_or(""));
        SubTitle->SetText(action->InProgressSubtitleParsed().value_or(""));
        if (!action->InProgressContentName.empty())
            setContent(action->InProgressContentName);
        else
            transitionOutContent();
        statChanges->Hide();
        action->lastUsedTime = world::TheWorld::Now();
        // The queued entry can be null when a task supplied the action, hence the check.
        if (tapped)
            tapped->lastUsedTime = action->lastUsedTime;
        // Awaited here instead of started on the side, so the action begins only after the last
        // slot has been shown.
        co_await show();
        co_await doAction(action);
    }
}

// --- the missed-call screen ---

void DialogWindow::ShowMessageData() {
    // Counting this as a new screen keeps ContentReloaded from writing the choice dialog's texts
    // and buttons over it.
    ++screens_;
    TitleColour();
    Title->SetText("CHECK MESSAGES");
    SubTitle->SetText("Tap a call to pick it, then VIEW MESSAGE to answer it. "
                      "Swipe for more calls.");
    auto cancel = std::make_shared<content::ActionButtonData>();
    cancel->Type = content::ActionButtonData::ButtonType::Cancel;
    cancel->Title = content::MakeExpr("CANCEL");
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (i == 0)
            Buttons[i]->SetData(cancel);
        else
            Buttons[i]->ClearData();
    }
    StartRoutine(ShowTextMessageScreen());
}

// Runs in strict order: old slots out, new slots in, old content faded away, and only then the
// message list filled, so the list does not overlap content that is still fading.
Routine DialogWindow::ShowTextMessageScreen() {
    co_await ClearVisibleSlots();
    co_await ShowSlots();
    if (_specialInstance) {
        if (_fadeInstance)
            _fadeInstance->gameObject().Destroy();
        _fadeInstance = _specialInstance;
        if (_specialThing)
            _specialThing->Hide();
        _specialThing = nullptr;
        _specialInstance = nullptr;
        _fadeInstance->AddDepthToTree(25);
        if (fadeRoutine)
            StopRoutine(fadeRoutine);
        fadeRoutine = StartRoutine(fadeFade());
        // fadeFade resets the id when it ends, about a second later.
        while (fadeRoutine)
            co_await Wait::NextFrame();
    }
    // Without a phone or a scheduler the screen stays up with its Cancel button and no list.
    if (auto* phone = StateActions::Phone())
        if (auto* scheduler = events::StandardEvents::instance())
            phone->PopulateMessages(scheduler->GetMessages());
}

} // namespace weekwise::ui
