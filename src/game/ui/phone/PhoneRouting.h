#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace weekwise::ui {

class PhoneWindow;
class PhoneCallButton;

using OfferPtr = std::shared_ptr<content::PreActionScheduleEvent>;
using CallPtr = std::shared_ptr<content::PhoneCallData>;

// The phone's side of the dialog routing: what the routing facade does for a scene whose only
// dialog surface is the phone. The dialog window reaches in through `Window` (empty: the scene
// has no dialog window, so nothing waits for it and dialogs for it are dropped).
//
// Kept in the game context; the phone window and the call button register themselves.
struct PhoneRouting {
    PhoneWindow* phone = nullptr;
    PhoneCallButton* callButton = nullptr;
    OfferPtr lastScheduleEvent;  // the offer a Yes or No refers to
    CallPtr lastPhoneCallData;   // the call last rung with an answer pending

    // The dialog window, when the scene has one.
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

// The routing calls the phone and its buttons make, named as the facade names them.
namespace routing {
bool PhoneUsable();
bool PhoneUp();
bool CallShowing();
bool DialogShowing();
void ShowDialog(const content::DialogPtr& data);
void ShowCall(const content::DialogPtr& data);
void ShowAction(const content::ActionPtr& data);
void ShowPhone();
void ShowResponse(const std::string& response);
void ShowYesOrNoChoice(const content::DialogPtr& data, const OfferPtr& evnt);
void ShowYesOrNoChoicePhone(const CallPtr& data, const OfferPtr& evnt);
void AddMessage();
void DoYes();
void DoNo();
void ClickDone();
void ClearDialog();
void ForceClose();
// Fills the content's and the scheduler's hooks that reach the phone and the calendar (the
// call button's Ring, the calendar's AddActivity and rebuild), and the dialog-routing hooks
// that nothing else has filled.
void Install();
} // namespace routing

} // namespace weekwise::ui
