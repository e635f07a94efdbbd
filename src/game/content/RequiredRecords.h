#pragma once

#include "game/content/ContentStore.h"

#include <string_view>
#include <vector>

namespace weekwise::content {

// The records the game loads by path or by asset name rather than through a reference from
// another record. A set without any of them loads, but cannot play a week (nothing scheduled, no
// sleep or hunger consequences, no concert to end it), so the game's start and weekwise-lint
// refuse it. This list is the one place that names them.
struct RequiredRecord {
    // A resource path; or, with `byName`, the asset name of an event the scheduler finds among
    // its events of the start (the initialScheduledEvents of StandardEventsContentPath).
    std::string_view path;
    std::string_view file; // where content writes it, for the report
    std::string_view kind; // the kind it must be (or derive from)
    std::string_view why;
    bool byName = false;
};

const std::vector<RequiredRecord>& RequiredRecords();

// A fault for every required record that `records` lacks or holds as a record of another kind,
// in the order of the list.
std::vector<Fault> MissingRequiredRecords(const ContentStore::Map& records);

} // namespace weekwise::content
