#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"

#include <functional>
#include <memory>

namespace weekwise::ui {

class PhoneWindow;
class PhoneCallButton;

using OfferPtr = std::shared_ptr<content::PreActionScheduleEvent>;
using CallPtr = std::shared_ptr<content::PhoneCallData>;

// The phone's side of the dialog routing, kept in the game context: the scene's phone window
// and call button (each registers itself), the offer a Yes or No refers to and the call last
// rung with an answer pending. The routing facade (StateActions) forwards its phone routes
// here and fills `Window`, the phone's view of the dialog window.
struct PhoneRouting {
    PhoneWindow* phone = nullptr;
    PhoneCallButton* callButton = nullptr;
    OfferPtr lastScheduleEvent;
    CallPtr lastPhoneCallData;

    // The dialog window, when the scene has one (empty members: it has none).
    struct WindowHooks {
        std::function<bool()> DialogShowing;
        std::function<void(content::DialogPtr)> ShowDialog;
        std::function<void(content::ActionPtr)> ShowAction;
        std::function<void()> ClickDone;
        std::function<void()> Close;
        std::function<void()> ForceClose;
    } Window;
    // Closes the top bar's panels before the phone shows (empty: no top bar).
    std::function<void()> CloseTopBarPanels;

    static PhoneRouting& Current();
};

namespace routing {
// Rings a call of the content with its offer pending. A call that comes while another rings
// waits its turn and keeps its own offer (PhoneCallButton).
void ShowYesOrNoChoicePhone(const CallPtr& data, const OfferPtr& evnt);
// Makes the call's offer the pending one (when the call starts ringing).
void SetPending(const CallPtr& data, const OfferPtr& evnt);
// The pending call, with its offer, into the scheduler's missed calls.
void AddMessage();
// The pending offer's event onto the schedule (and so onto the calendar).
void DoYes();
// Fills the hooks that reach the phone and the calendar: the call button's Ring, the
// content's ringing of a call with its offer, the calendar's AddActivity and its rebuild after
// a load. Called when the phone or a calendar is made, and by the routing facade.
void Install();
void InstallCalendar();
} // namespace routing

} // namespace weekwise::ui
