#pragma once

#include <functional>
#include <string>
#include <vector>

namespace weekwise::expr {

// Where trigger[...] learns which scheduled events are active: the event scheduler installs
// its GetAllAvailableTriggers here when it starts. Until then the list is empty. Kept in the
// game context, so each test starts with an empty list.
struct TriggerHooks {
    std::function<std::vector<std::string>()> GetAllAvailableTriggers;
};

class ActiveTriggers {
public:
    static TriggerHooks& Hooks();
    // The TriggerNames of the scheduled events active now.
    static std::vector<std::string> GetAllAvailableTriggers();
};

} // namespace weekwise::expr
