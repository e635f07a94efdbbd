/*
 * Answers which triggers are active through a callback kept in the current game context.
 */
#include "game/expr/ActiveTriggers.h"

#include "game/context/GameContext.h"

namespace weekwise::expr {

TriggerHooks& ActiveTriggers::Hooks() {
    return GameContext::Current().Get<TriggerHooks>();
}

std::vector<std::string> ActiveTriggers::GetAllAvailableTriggers() {
    const TriggerHooks& hooks = Hooks();
    // Calling an empty std::function would throw std::bad_function_call.
    if (!hooks.GetAllAvailableTriggers)
        return {};
    return hooks.GetAllAvailableTriggers();
}

} // namespace weekwise::expr
