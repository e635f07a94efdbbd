/*
 * Checks that a content set holds the records the game itself asks for, and returns a Fault for
 * each gap. MissingRequiredRecords walks the table of requirements: entries marked byName are
 * searched for among the scheduler's initial events, the others are looked up by path and then
 * tested for their kind. Faults are gathered rather than thrown, so one run can report several.
 */
#include "game/content/RequiredRecords.h"

#include "game/content/ActionData.h"
#include "game/content/ScheduledEvent.h"
#include "game/content/StandardEventsContent.h"

#include <algorithm>
#include <memory>
#include <string>

namespace weekwise::content {

namespace {

template <class T> bool Is(const Record& record) {
    // Also true for classes derived from T, which comparing Kind() strings would miss.
    return dynamic_cast<const T*>(&record) != nullptr;
}

struct KindTest {
    std::string_view kind;
    bool (*test)(const Record&);
};

// Kinds for which a derived record will do. A kind not listed here must match exactly.
constexpr KindTest KindTests[] = {
    {EventData::KindName, &Is<EventData>},
    {ScheduledEvent::KindName, &Is<ScheduledEvent>},
};

bool OfKind(const Record& record, std::string_view kind) {
    for (const auto& test : KindTests)
        if (test.kind == kind)
            return test.test(record);
    // StandardEventsContent, for one, is not in the table, so its record must report precisely
    // that kind.
    return record.Kind() == kind;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The event named `name` among the scheduler's events of the start: nothing when the scheduler's
// record is missing (its own entry reports that), else a fault when there is no such event.
std::vector<Fault> FindByName(const ContentStore::Map& records, const RequiredRecord& required) {
    auto it = records.find(StandardEventsContentPath);
    if (it == records.end())
        return {};
    // A record of another type ends the search quietly as well, since the scheduler's own entry in
    // the table reports the wrong kind.
    auto lists = std::dynamic_pointer_cast<StandardEventsContent>(it->second.record);
    if (!lists)
        return {};
    const auto& events = lists->initialScheduledEvents;
    auto named = std::find_if(events.begin(), events.end(), [&](const ScheduledEventPtr& e) {
        // Empty slots are skipped. Name() is the last segment of the path, so the folder an event
        // lies in does not matter, and required.path holds a bare name here.
        return e && e->Name() == required.path;
    });
    if (named != events.end())
        return {};
    // Points at the scheduler's record, where the event has to be listed, and not at a file of the
    // event's own.
    return {Fault{it->second.file, it->second.line, 0, std::string(StandardEventsContentPath),
                  "initialScheduledEvents",
                  "the scheduler finds " + std::string(required.why) + " by its asset name " +
                      Quoted(required.path) + " among these events, and none is named so"}};
}

} // namespace

const std::vector<RequiredRecord>& RequiredRecords() {
    // Built once and shared by later calls. The last entry ends in true, which marks it as byName:
    // "ConcertEvent" is an asset name and not a key of the record map.
    static const std::vector<RequiredRecord> required = {
        // The two holders (DataAccessors/ActionHolder, EventHolder) are named by path too; the
        // loader itself refuses a set without them, since it resolves the ids through them.
        {StandardEventsContentPath, "DataAccessors/StandardEvents.json",
         StandardEventsContent::KindName, "the week's scheduled events, offers and calls"},
        {"ConsequenceEvents/NoSleepEvent", "ConsequenceEvents/NoSleepEvent.json",
         EventData::KindName, "what happens after 31 hours without sleep"},
        {"ConsequenceEvents/NoEatEvent", "ConsequenceEvents/NoEatEvent.json", EventData::KindName,
         "what happens after 19 hours without food"},
        {"ConcertEvent", "DataAccessors/StandardEvents.json", ScheduledEvent::KindName,
         "the concert, which it puts on the calendar at once,", true},
    };
    return required;
}

std::vector<Fault> MissingRequiredRecords(const ContentStore::Map& records) {
    std::vector<Fault> faults;
    for (const auto& required : RequiredRecords()) {
        if (required.byName) {
            for (auto& fault : FindByName(records, required))
                faults.push_back(std::move(fault));
            // A name is not a path, so the lookup below would report it as missing even when the
            // event exists.
            continue;
        }
        auto it = records.find(required.path);
        if (it == records.end())
            faults.push_back(Fault{std::string(required.file),
                                   0,
                                   0,
                                   std::string(required.path),
                                   {},
                                   "the game loads " + Quoted(required.path) + " (" +
                                       std::string(required.why) +
                                       ") by path, and the set has no such record"});
        else if (!OfKind(*it->second.record, required.kind))
            faults.push_back(Fault{it->second.file,
                                   it->second.line,
                                   0,
                                   std::string(required.path),
                                   {},
                                   "the game loads " + Quoted(required.path) + " as " +
                                       std::string(required.kind) + ", and it is of kind " +
                                       std::string(it->second.record->Kind())});
    }
    return faults;
}

} // namespace weekwise::content
