#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::ui {

class ActionButton;
class IThing;
class StatChanges;

// The scene's one dialog window: a title over a coloured separator, a subtitle, a content area,
// a row of action-button slots and the result display. It shows choice dialogs, the
// in-progress and result screens of performed actions, and the missed-call screen. While it is
// up the game clock stands still and a full-screen blocker takes the touches outside it.
//
// Actions are queued and performed one at a time: queued -> taken (busyAction) -> in progress
// -> result -> Done pressed -> the next one, or the window closes after the last.
//
// The template "UI/DialogWindow" builds the widgets and hands them over in the public fields
// before the first frame; Awake registers the window with StateActions.
//
// Timings (frame time, fixed steps of h):
//   show from hidden    0.5 s wait, content shown, alpha 0 -> 1 at 2/s, then the slots in
//                       order with 0.1 s after each
//   show when up        the visible slots cleared from the last with 0.1 s after each (only
//                       a refresh of the open dialog leaves any: new data hides a slot at
//                       once), the content faded in (0.25 s wait, 4/s), then the slots shown
//                       as above
//   hide                alpha 1 -> 0 at 4/s, content destroyed, slots cleared, 0.25 s wait,
//                       every push button unlocked
// A show that starts while a hide fades stops it and fades in from where it stands; a close
// while a show fades in stops the show and fades out from there; a new show stops the last.
class DialogWindow : public engine::Component {
public:
    // --- the widgets (set by the template) ---
    engine::ui::Label* Title = nullptr;
    engine::ui::Sprite* Seperator = nullptr;
    engine::ui::Label* SubTitle = nullptr;
    engine::ui::Widget* ContentSpace = nullptr;
    std::vector<ActionButton*> Buttons;
    StatChanges* statChanges = nullptr; // the design's StatChanges field
    engine::ui::Widget* blocker = nullptr;
    // The template of the auto-save icon; built under the interface's root.
    std::string AutoSaveIcon = "UI/AutoSaveIcon";

    // --- state ---
    bool Showing = false;
    bool busyAction = false;
    int _bonusMoney = 0;
    // The part of the last shift played (1: to its end), set by the shift hand-off.
    float _shareWorked = 1;
    std::deque<content::ActionPtr> actionQueue;
    content::DialogPtr storedData;
    content::DialogPtr _currentChoice;
    content::DialogPtr _choiceStack;
    engine::ui::Widget* Base() const { return _base; }
    engine::ui::Widget* SpecialInstance() const { return _specialInstance; }
    bool QueueRunning() const { return showingActions != 0; }
    // Counts the screens shown (a dialog, an action's progress or result, the missed calls);
    // a refresh of the open dialog's buttons is no new screen.
    int Screens() const { return screens_; }
    // From the moment a work action is taken from the queue until its shift has gone: its
    // flags are set on the way, its time and pay only at the end.
    bool ShiftUnderWay() const { return shiftUnderWay_; }

    // --- operations ---
    void SetData(const content::DialogPtr& d);
    void ResetButtons();
    void SetData(const content::ActionPtr& a);
    void ShowMessageData();
    void ClickDone();
    void Close();
    void ForceClose();
    void InstantClose();
    // One level up to the dialog this one was opened from, without stacking this one.
    void Back();
    // Closes without returning to the dialog this one was opened from (a Cancel button).
    void CloseAll();
    void CloseTextMessageScreen();
    // The content set was taken again in place: the open dialog reads its texts and buttons
    // anew; one whose record left the set closes, with any dialog waiting behind it, and a
    // waiting dialog whose record left is dropped.
    // Action screens are left as they are: they read their (kept) records when they change.
    void ContentReloaded(const std::function<bool(const content::DialogPtr&)>& inSet);
    void setContent(const std::string& name);
    void transitionOutContent();

    // The routes of StateActions that wait for calls to end, run on this window's object.
    void RouteDialog(const content::DialogPtr& d);
    void RouteAction(const content::ActionPtr& a);

    // --- routines ---
    engine::Routine show();
    engine::Routine hide();
    engine::Routine forceHide();
    engine::Routine ShowDataInQueue();
    engine::Routine doAction(content::ActionPtr data);
    engine::Routine WaitUntilConversationFinished(content::ActionPtr data);
    engine::Routine ShowMinigame();
    engine::Routine ShowTextMessageScreen();
    engine::Routine ShowAutoSaveIcon();
    engine::Routine fadeFade();

    // The result screen's rule for a flag part of FinishedFlagToSet (public for the phone).
    static void ApplyFlagPart(const std::string& piece);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RouteDialogWhenNoCall(content::DialogPtr d);
    engine::Routine RouteActionWhenNoCall(content::ActionPtr a);
    engine::Routine ClearVisibleSlots();
    engine::Routine ShowSlots();
    void TitleColour(bool bad = false);
    void FillSlots(const content::DialogPtr& d);
    void RefillSlots(const content::DialogPtr& d);
    void ClearAllSlots();
    void DestroyContent();
    void SetContentAlpha(float alpha);
    void StartQueue();
    void StartShow();
    void StartHide(engine::Routine routine);

    engine::ui::Widget* _base = nullptr;
    engine::ui::Widget* _specialInstance = nullptr;
    engine::ui::Widget* _fadeInstance = nullptr;
    IThing* _specialThing = nullptr;
    engine::RoutineId showingActions = 0;
    engine::RoutineId fadeRoutine = 0;
    // A show and a hide never run against each other: each stops the other when it starts.
    engine::RoutineId showRoutine_ = 0;
    bool shiftUnderWay_ = false;
    engine::RoutineId hideRoutine_ = 0;
    int screens_ = 0;
    int choiceScreen_ = 0; // the screen count when the current choice dialog was shown
};

} // namespace weekwise::ui
