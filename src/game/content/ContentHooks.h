#pragma once

#include "game/content/Record.h"
#include "game/content/ScheduledEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace weekwise::content {

struct ActionButtonData;
class ChoiceDialogData;

// The calls the records make into parts built above them: the dialog routing (StateActions),
// the calendar of the top bar and the mall. Each part fills its member when it starts; an
// empty member logs the call and does nothing. Kept in the game context.
struct ContentHooks {
    // StateActions.ShowAction: perform an action (the routing asks it for GetData).
    std::function<void(ActionPtr)> ShowAction;
    // StateActions.ShowYesOrNoChoicePhone: ring a call; the offer (may be null) is pending.
    std::function<void(std::shared_ptr<PhoneCallData>, std::shared_ptr<PreActionScheduleEvent>)>
        ShowYesOrNoChoicePhone;
    // StateActions.ShowYesOrNoChoice: open a dialog with the offer pending.
    std::function<void(std::shared_ptr<ChoiceDialogData>, std::shared_ptr<PreActionScheduleEvent>)>
        ShowYesOrNoChoice;
    // The calendar's AddActivity.
    std::function<void(const std::string& name, std::shared_ptr<ScheduleDayList> days,
                       world::PrimaryStat type)>
        AddToCalendar;
    // The current item button of the last mall system; null when there is none.
    std::function<std::shared_ptr<ActionButtonData>()> CurrentMallItemButton;
    // Told of every record the week reaches (a dialog shown, an action or event performed, a
    // call rung, a message sent): the autoplay's hit counts. Usually empty.
    std::function<void(const Record&)> Reached;

    static ContentHooks& Current();
};

// Tells the Reached hook, when there is one, of a record (null: nothing).
void NoteReached(const Record* record);
template <class R> void NoteReached(const std::shared_ptr<R>& record) {
    NoteReached(static_cast<const Record*>(record.get()));
}

} // namespace weekwise::content
