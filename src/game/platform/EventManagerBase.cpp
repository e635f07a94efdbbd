/*
 * Builds the JSON fragments for badge and data events, hands them to WebComms, and turns the
 * platform's answer into queued badges. Giving a badge only writes a stored setting; the next
 * badge event reads those settings and reports all three badges at once. The shared state also
 * carries two flags that callers poll: one says a badge answer is awaited, the other that badges
 * may be shown. Both fragment builders run Init on first use, so no explicit call has to come
 * before them.
 */
#include "game/platform/EventManagerBase.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"
#include "game/platform/BadgeController.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/GameIdentifiers.h"
#include "game/platform/WebComms.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace weekwise::platform {

using nlohmann::json;

namespace {

// Returns the text as a JSON string with its quotes and escapes. The replace handler substitutes
// invalid UTF-8 bytes, where the default handler would throw.
std::string Quoted(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The tag is copied into the closure, while the zid is read at each call. The same variables
// therefore report the right player after a sign-in or sign-out. Only a stored 1 yields "true".
EventVar MakeVar(const char* tag) {
    const std::string t = tag;
    return EventVar{t + "Change", t + "Completed", [t] {
                        const auto key = CurrentZentrant::GetZid() + t;
                        return GameContext::Current().Settings().GetInt(key, 0) == 1 ? "true"
                                                                                     : "false";
                    }};
}

// Before sign-in the zid is empty, so the record lands under the bare tag, where
// ClaimExistingProgress later finds it. Giving a badge twice leaves the setting at 1 but lists the
// tag twice in the given list.
void Give(const char* tag) {
    GameContext::Current().Settings().SetInt(CurrentZentrant::GetZid() + tag, 1);
    EventManagerBase::State().given.emplace_back(tag);
}

// A data value goes out unquoted in lower case, so it must be a JSON number or true/false;
// anything else is sent as a JSON string, which keeps the body valid.
std::string DataValue(const std::string& value) {
    std::string lower;
    for (char c : value)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "false")
        return lower;
    auto parsed = engine::ParseJson(lower, "An event value");
    // JSON parsers accept blanks around a number, so " 5" would parse; the blank check sends it
    // quoted instead. "1E3" goes out as 1e3, while "Easy" fails the number test and goes out as
    // "Easy" in quotes with its capital kept.
    if (parsed.is_number() && !lower.empty() && lower.find_first_of(" \t\n") == std::string::npos)
        return lower;
    return Quoted(value);
}

std::string Text(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

EventManagerBaseState& EventManagerBase::State() {
    return GameContext::Current().Get<EventManagerBaseState>();
}

// Replaces the variable list rather than appending to it, so a repeated call does not duplicate
// events. It also raises the waiting flag.
void EventManagerBase::Init() {
    auto& s = State();
    s.eventVars = {MakeVar(GameIdentifiers::bronzeBadgeCompletedTag),
                   MakeVar(GameIdentifiers::silverBadgeCompletedTag),
                   MakeVar(GameIdentifiers::goldBadgeCompletedTag)};
    s.beenInitilized = true;
    s.waitingForBadgeData = true;
}

void EventManagerBase::GiveBronzeBadge() {
    Give(GameIdentifiers::bronzeBadgeCompletedTag);
}
void EventManagerBase::GiveSilverBadge() {
    Give(GameIdentifiers::silverBadgeCompletedTag);
}
void EventManagerBase::GiveGoldBadge() {
    Give(GameIdentifiers::goldBadgeCompletedTag);
}

std::string EventManagerBase::BadgeEventFragment() {
    if (!State().beenInitilized)
        Init();
    std::string fragment = "\"events\":[";
    bool first = true;
    for (const auto& var : State().eventVars) {
        if (!first)
            fragment += ',';
        first = false;
        // The getter's result is inserted without quotes because it is the JSON literal true or
        // false.
        fragment += "{\"event\":" + Quoted(var.jsonTitle) + ",\"data\": {" + Quoted(var.jsonProp) +
                    ":" + var.getFunction() + "}}";
    }
    return fragment + "]";
}

// Pairs keep their given order, and an empty list yields an empty data object. The pair
// "numSessions" and "1" becomes "numSessions": 1, with the number unquoted.
std::string
EventManagerBase::DataEventFragment(const std::string& eventName,
                                    const std::vector<Pair<std::string, std::string>>& data) {
    if (!State().beenInitilized)
        Init();
    std::string fragment = "\"events\":[{ \"event\": " + Quoted(eventName) + ", \"data\" : {";
    bool first = true;
    for (const auto& pair : data) {
        if (!first)
            fragment += ',';
        first = false;
        fragment += Quoted(pair.One) + ": " + DataValue(pair.Two);
    }
    return fragment + "}}]";
}

void EventManagerBase::SendBadgeEvent() {
    const auto fragment = BadgeEventFragment();
    WebComms::SendBadgeEvent(fragment);
    State().waitingForBadgeData = true;
}

void EventManagerBase::SendDataEvent(const std::string& eventName,
                                     const std::vector<Pair<std::string, std::string>>& data) {
    WebComms::SendGameData(DataEventFragment(eventName, data));
}

void EventManagerBase::ParseEventReturnData(const std::string& text) {
    engine::Log::Message("Badge Data:" + text);
    // Lowered before any check, so an empty or malformed answer also ends the wait.
    State().waitingForBadgeData = false;
    if (text.empty())
        return;
    auto body = engine::ParseJson(text, "A badge-event answer");
    if (!body.is_object() || !body.contains("data"))
        return;
    const auto& data = body["data"];
    // Iterating a JSON object visits its values, so a list of entries and a keyed set of entries
    // take the same path below.
    if (!data.is_array() && !data.is_object())
        return;
    for (const auto& child : data) {
        // An entry without a badge object is skipped without stopping the rest. Missing texts
        // inside a badge arrive as empty strings.
        if (!child.is_object() || !child.contains("badge") || !child["badge"].is_object())
            continue;
        const auto& badge = child["badge"];
        BadgeController::AddNewBadge(Text(badge, "title"), Text(badge, "description"),
                                     Text(badge, "title_sp"), Text(badge, "description_sp"),
                                     Text(badge, "image"));
    }
}

void EventManagerBase::BadgeEventFailed() {
    State().waitingForBadgeData = false;
}
void EventManagerBase::ReadyToShowBadges() {
    State().UIManagerShouldShowBadges = true;
}

// Reading consumes the request: after one ReadyToShowBadges the first call returns true and the
// following ones false.
bool EventManagerBase::GetShouldShowBadges() {
    auto& s = State();
    const bool show = s.UIManagerShouldShowBadges;
    s.UIManagerShouldShowBadges = false;
    return show;
}

bool EventManagerBase::WaitForBadgeData() {
    return State().waitingForBadgeData;
}

} // namespace weekwise::platform
