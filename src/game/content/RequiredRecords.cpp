#include "game/content/RequiredRecords.h"

#include "game/content/ActionData.h"
#include "game/content/ScheduledEvent.h"

#include <memory>
#include <string>

namespace weekwise::content {

namespace {

template <class T> bool Is(const Record& record) {
    return dynamic_cast<const T*>(&record) != nullptr;
}

struct KindTest {
    std::string_view kind;
    bool (*test)(const Record&);
};

constexpr KindTest KindTests[] = {
    {EventData::KindName, &Is<EventData>},
    {ScheduledEvent::KindName, &Is<ScheduledEvent>},
};

bool OfKind(const Record& record, std::string_view kind) {
    for (const auto& test : KindTests)
        if (test.kind == kind)
            return test.test(record);
    return record.Kind() == kind;
}

} // namespace

const std::vector<RequiredRecord>& RequiredRecords() {
    static const std::vector<RequiredRecord> required = {
        // The two holders (DataAccessors/ActionHolder, EventHolder) are named by path too; the
        // loader itself refuses a set without them, since it resolves the ids through them.
        {"ConsequenceEvents/NoSleepEvent", "ConsequenceEvents/NoSleepEvent.json",
         EventData::KindName, "what happens after 31 hours without sleep"},
        {"ConsequenceEvents/NoEatEvent", "ConsequenceEvents/NoEatEvent.json", EventData::KindName,
         "what happens after 19 hours without food"},
        // The scheduler recognises the concert by its asset name among the events scheduled
        // from the start, and puts it on the calendar at once.
        {"Schedule/Start/ConcertEvent", "Schedule/Start.json", ScheduledEvent::KindName,
         "the concert on Saturday, on the calendar from the start"},
    };
    return required;
}

std::vector<Fault> MissingRequiredRecords(const ContentStore::Map& records) {
    std::vector<Fault> faults;
    for (const auto& required : RequiredRecords()) {
        const std::string path(required.path);
        auto it = records.find(required.path);
        if (it == records.end()) {
            faults.push_back(Fault{std::string(required.file),
                                   0,
                                   0,
                                   path,
                                   {},
                                   "the game loads \"" + path + "\" (" + std::string(required.why) +
                                       ") by path, and the set has no such record"});
        } else if (!OfKind(*it->second.record, required.kind)) {
            faults.push_back(Fault{it->second.file,
                                   it->second.line,
                                   0,
                                   path,
                                   {},
                                   "the game loads \"" + path + "\" as " +
                                       std::string(required.kind) + ", and it is of kind " +
                                       std::string(it->second.record->Kind())});
        }
    }
    return faults;
}

} // namespace weekwise::content
