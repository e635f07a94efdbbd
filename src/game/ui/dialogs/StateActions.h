#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"

#include <memory>
#include <string>

namespace weekwise::ui {

class DialogWindow;
class IPhone;

// The routing of dialogs, actions and calls to the scene's dialog window or phone. It holds
// dialogs back while a call is on screen and calls back while a dialog is, remembers the offer
// a Yes or No answers, and forwards Done, Back and close requests. A window or phone that is
// missing or inactive drops the request.
//
// Its state lives in the game context. The phone's side of the routing (PhoneRouting: the
// phone window and call button, which register themselves, and the pending offer and call a
// Yes, a No or a missed call refer to) is kept by the phone module; this facade forwards to it.
// Install fills the content records' and the scheduler's hooks with these routes, the phone's
// hooks (Ring, the calendar), and the phone's view of the dialog window; registering a window
// installs them too.
class StateActions {
public:
    struct State {
        DialogWindow* _lastWindow = nullptr;
        IPhone* _lastPhone = nullptr; // a phone registered here (tests); else the phone window's
        bool installed = false;
    };
    static State& Current();
    static void Install();

    // Registration; a window or phone that goes away registers null (only if it is the one).
    static void SetWindow(DialogWindow* window);
    static void SetPhone(IPhone* phone);
    static void Unregister(DialogWindow* window);
    static void Unregister(IPhone* phone);
    static DialogWindow* Window() { return Current()._lastWindow; }
    static IPhone* Phone();

    static void ShowDialog(const content::DialogPtr& data);
    static void ShowCall(const content::DialogPtr& data);
    static void ShowAction(const content::ActionPtr& data);
    static void ShowMessageDialog();
    static void ShowYesOrNoChoice(const content::DialogPtr& data,
                                  const std::shared_ptr<content::PreActionScheduleEvent>& evnt);
    static void ShowYesOrNoChoicePhone(const std::shared_ptr<content::PhoneCallData>& data,
                                       const std::shared_ptr<content::PreActionScheduleEvent>& evnt);
    static void AddMessage();
    static void ShowResponse(const std::string& response);
    static void DoYes();
    static void DoNo();
    static void ClickDone();
    static void ClearDialog();
    static void ForceClose();
    static void GoBack();
    static void ShowPhone();
    static void ResetChoiceData();

    static bool WindowUsable();
    static bool PhoneUsable();
    static bool PhoneUp();
    static bool CallShowing();
    static bool DialogShowing();
    // Neither the registered phone nor the registered window is showing (a missing one is).
    static bool CheckIfDialogsAreClosed();
};

} // namespace weekwise::ui
