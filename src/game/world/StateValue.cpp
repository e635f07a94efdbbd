/*
 * Turns a boxed world state into text by visiting the variant with one overload per kind, so a
 * kind added to StateValue needs its own overload here.
 */
#include "game/world/StateValue.h"

namespace weekwise::world {

std::string ToText(const StateValue& value) {
    struct Text {
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(std::int32_t number) const { return std::to_string(number); }
        std::string operator()(const ClockTime& time) const { return time.ToString(); }
        std::string operator()(TravelType travel) const { return std::string(ToString(travel)); }
    };
    return std::visit(Text{}, value);
}

} // namespace weekwise::world
