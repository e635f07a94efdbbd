#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"
#include "game/save/SaveRecords.h"

#include <string>

namespace weekwise::engine {
class Component;
}

namespace weekwise::ui {

// What the dialog routing (StateActions) asks of the scene's phone: the phone window, its call
// button and its missed-call list. The phone implements it and registers itself with
// StateActions::SetPhone when it is made (and SetPhone(nullptr) when it goes); with none
// registered there is no phone in the scene, and calls and phone routes are skipped.
//
// Terms the routing uses: the phone is usable when Usable() (its object active and enabled),
// up when also Visible(), and a call is showing when also Showing().
class IPhone {
public:
    virtual ~IPhone() = default;

    // The component on whose object the routing runs its waiting routines (they end with it).
    virtual engine::Component& RoutineOwner() = 0;
    virtual bool Usable() const = 0;
    // PhoneWindow.Visible: the phone is on screen.
    virtual bool Visible() const = 0;
    // PhoneWindow.Showing: a call or conversation is on screen.
    virtual bool Showing() const = 0;

    // PhoneWindow.SetData(dialog): show a dialog (a conversation) on the phone.
    virtual void SetData(const content::DialogPtr& dialog) = 0;
    // PhoneWindow.SetShownData(dialog): remember it as the dialog shown.
    virtual void SetShownData(const content::DialogPtr& dialog) = 0;
    // PhoneWindow.SetData(action): perform an action on the phone.
    virtual void SetData(const content::ActionPtr& action) = 0;
    // PhoneWindow.Hide, ForceClose, Back, ShowHome, ClearTexts.
    virtual void Hide() = 0;
    virtual void ForceClose() = 0;
    virtual void Back() = 0;
    virtual void ShowHome() = 0;
    virtual void ClearTexts() = 0;
    // The player answered the conversation on screen: a missed call it came from is done.
    virtual void Answered() {}
    // PhoneAction.SetYourResponse: the player's line on the conversation screen.
    virtual void SetYourResponse(const std::string& response) = 0;
    // PhoneCallButton.Ring: ring a call's dialog on the scene's call button.
    virtual void Ring(const content::DialogPtr& call) = 0;
    // TextMessageSystem.PopulateMessages and HideMessages: the missed-call list that the dialog
    // window's "CHECK MESSAGES" screen opens and closes.
    virtual void PopulateMessages(const save::MessageList& messages) = 0;
    virtual void HideMessages() = 0;
};

} // namespace weekwise::ui
