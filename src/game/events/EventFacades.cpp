#include "game/events/EventFacades.h"

#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/context/GameContext.h"

namespace weekwise::events {

EventFacades& EventFacades::Current() {
    return GameContext::Current().Get<EventFacades>();
}

void ShowAction(const content::ActionPtr& action) {
    if (const auto& show = content::ContentHooks::Current().ShowAction)
        show(action);
    else
        engine::Log::Message("Action (no dialog window yet): " +
                             (action ? action->Path() : std::string("none")));
}

void ShowYesOrNoChoicePhone(const std::shared_ptr<content::PhoneCallData>& call,
                            const std::shared_ptr<content::PreActionScheduleEvent>& offer) {
    if (const auto& show = content::ContentHooks::Current().ShowYesOrNoChoicePhone)
        show(call, offer);
    else
        engine::Log::Message("Call (no phone yet): " + (call ? call->Path() : std::string("none")));
}

void Ring(const content::DialogPtr& call) {
    if (const auto& ring = EventFacades::Current().Ring)
        ring(call);
    else
        engine::Log::Message("Ring (no call button yet): " +
                             (call ? call->Path() : std::string("none")));
}

bool TopBarExists() {
    // An empty member is no top bar: the scheduler waits for the scene that has one.
    const auto& exists = EventFacades::Current().TopBarExists;
    return exists && exists();
}

bool SkipTutorial() {
    if (const auto& skip = EventFacades::Current().SkipTutorial)
        return skip();
    // The stored number is the inverse of the flag; without it the tutorial is not skipped.
    const auto& settings = GameContext::Current().Settings();
    return settings.Get("Skip").has_value() && settings.GetInt("Skip", 1) == 0;
}

} // namespace weekwise::events
