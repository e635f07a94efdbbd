#pragma once

#include <functional>
#include <string>
#include <vector>

namespace weekwise::platform {

// A plain pair; lists of text pairs carry the data of data events.
template <class T1, class T2> struct Pair {
    T1 One;
    T2 Two;
};

// One badge variable of the badge event.
struct EventVar {
    std::string jsonTitle;                    // tag + "Change"
    std::string jsonProp;                     // tag + "Completed"
    std::function<std::string()> getFunction; // "true" when zid + tag holds 1, else "false"
};

struct EventManagerBaseState {
    std::vector<EventVar> eventVars;
    bool UIManagerShouldShowBadges = false;
    bool waitingForBadgeData = true;
    bool beenInitilized = false;
    std::vector<std::string> given; // badge tags given in this run, in order (for the bot)
};

// Badge records on the device, the event messages WebComms sends, and the badges the
// platform awards in its answer. Fragments are JSON placed after "accessToken" and "game":
//   "events":[{"event":"cashCrafterChange","data": {"cashCrafterCompleted":true}},...]
//   "events":[{ "event": "sessionsUpdate", "data" : {"numSessions": 1}}]
class EventManagerBase {
public:
    static EventManagerBaseState& State();

    static void Init();
    static void GiveBronzeBadge();
    static void GiveSilverBadge();
    static void GiveGoldBadge();
    static void SendBadgeEvent();
    static void SendDataEvent(const std::string& eventName,
                              const std::vector<Pair<std::string, std::string>>& data);
    static void ParseEventReturnData(const std::string& json);
    static void BadgeEventFailed();
    static void ReadyToShowBadges();
    static bool GetShouldShowBadges();
    static bool WaitForBadgeData();

    // The fragments, as sent.
    static std::string BadgeEventFragment();
    static std::string DataEventFragment(const std::string& eventName,
                                         const std::vector<Pair<std::string, std::string>>& data);
};

} // namespace weekwise::platform
