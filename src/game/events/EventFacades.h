#pragma once

#include "game/content/ActionData.h"
#include "game/content/Dialogs.h"

#include <functional>
#include <memory>

namespace weekwise::events {

// The calls the scheduler and the random events make into the parts above them that are not
// reached through the records' own hooks (content::ContentHooks carries the dialog routing and
// the calendar: StateActions.ShowAction, ShowYesOrNoChoicePhone, the calendar's AddActivity).
// Each part fills its member when it starts; an empty member is a part that is not there.
// Kept in the game context.
struct EventFacades {
    // PhoneCallButton.Ring: ring a call's dialog on the scene's call button.
    std::function<void(content::DialogPtr)> Ring;
    // Whether the top bar exists. Empty: there is none (filled by the scenes' CreateUIParts).
    std::function<bool()> TopBarExists;
    // TutorialSkipper.SkipTutorial. Empty: the stored setting "Skip" decides (0 = skip).
    std::function<bool()> SkipTutorial;

    static EventFacades& Current();
};

// The facades with their fallbacks: a missing part logs the call and does nothing.
void ShowAction(const content::ActionPtr& action);
void ShowYesOrNoChoicePhone(const std::shared_ptr<content::PhoneCallData>& call,
                            const std::shared_ptr<content::PreActionScheduleEvent>& offer);
void Ring(const content::DialogPtr& call);
bool TopBarExists();
bool SkipTutorial();

} // namespace weekwise::events
