#pragma once
// What scene tests against the local stand-in service share: frames with a little real time
// for the exchanges, and the platform events the stand-in received.
#include "Standin.h"
#include "engine/ui/TestDriver.h"

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace weekwise::testing {

// Runs frames, with a little real time between them, until `done` holds or `seconds` of
// frames have passed; whether it holds.
inline bool PumpFrames(engine::ui::TestDriver& driver, const std::function<bool()>& done,
                       double seconds = 10) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (done())
            return true;
        driver.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

// The platform events the stand-in received so far: each event's name and its data.
inline std::vector<std::pair<std::string, nlohmann::json>> PlatformEventsOf(
    const standin::Server& server) {
    std::vector<std::pair<std::string, nlohmann::json>> events;
    for (const auto& r : server.Requests()) {
        if (r.path != "/zentrants/event")
            continue;
        const auto body = nlohmann::json::parse(r.body, nullptr, false);
        if (body.is_object() && body.contains("events"))
            for (const auto& e : body["events"])
                events.emplace_back(e.value("event", ""), e.value("data", nlohmann::json{}));
    }
    return events;
}

} // namespace weekwise::testing
