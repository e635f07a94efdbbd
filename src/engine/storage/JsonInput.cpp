#include "engine/storage/JsonInput.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>
#include <string>

namespace weekwise::engine {

nlohmann::json ParseJson(std::string_view text, bool& tooDeep) {
    tooDeep = false;
    using Event = nlohmann::json::parse_event_t;
    // The depth given is that of the container being opened's parent; false drops the value
    // without building it, so the rest of the text is only scanned.
    const auto cap = [&tooDeep](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= JsonMaxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, cap, false);
    if (tooDeep)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed;
}

nlohmann::json ParseJson(std::string_view text, std::string_view what) {
    bool tooDeep = false;
    nlohmann::json parsed = ParseJson(text, tooDeep);
    if (tooDeep)
        Log::Warning(std::string(what) + " is nested deeper than " +
                     std::to_string(JsonMaxDepth) + " levels and is refused");
    return parsed;
}

} // namespace weekwise::engine
