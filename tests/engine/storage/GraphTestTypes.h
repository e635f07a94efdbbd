/*
 * Provides the sample records that the graph and save file tests write, read back and damage. Each
 * struct has a to_graph and a from_graph, which state the record version first and then pass the
 * same fields under the same names in the same order. Root gathers the other types in lists, maps,
 * an optional and shared pointers, and MakeRoot fills one with predictable values. A field added
 * to one function of a pair must be added to the other, or the round trip loses it or fails.
 */
#pragma once

// Small saved types that exercise every kind of value the graph serialiser handles.

#include "engine/storage/Graph.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphtest {

using weekwise::engine::GraphReader;
using weekwise::engine::GraphWriter;

enum class Colour : std::int32_t { Red, Green, Blue };
// Gives the number of valid values, so 0 to 2 are accepted and 3 is rejected on reading. It must
// grow with the enumeration.
constexpr int GraphEnumCount(Colour) {
    return 3;
}

struct Day {
    Colour colour = Colour::Red;
    std::int32_t start = 0;
    bool done = false;
    bool operator==(const Day&) const = default;
};
inline void to_graph(GraphWriter& w, const Day& d) {
    w.Version(1);
    w.Field("colour", d.colour);
    w.Field("start", d.start);
    w.Field("done", d.done);
}
inline void from_graph(GraphReader& r, Day& d) {
    r.Version(1);
    r.Field("colour", d.colour);
    r.Field("start", d.start);
    r.Field("done", d.done);
}

using DayList = std::vector<Day>;

struct Entry {
    std::string name;
    // Shared so that several entries can hold one list. It may be null, and a null must come back
    // as null.
    std::shared_ptr<DayList> days;
    float amount = 0;
};
inline void to_graph(GraphWriter& w, const Entry& e) {
    w.Version(1);
    w.Field("name", e.name);
    w.Field("days", e.days);
    w.Field("amount", e.amount);
}
inline void from_graph(GraphReader& r, Entry& e) {
    r.Version(1);
    r.Field("name", e.name);
    r.Field("days", e.days);
    r.Field("amount", e.amount);
}

struct Node {
    std::int32_t value = 0;
    // Nodes can form a cycle, which then keeps itself alive until one link is reset.
    std::shared_ptr<Node> next;
};
inline void to_graph(GraphWriter& w, const Node& n) {
    w.Version(1);
    w.Field("value", n.value);
    w.Field("next", n.next);
}
inline void from_graph(GraphReader& r, Node& n) {
    r.Version(1);
    r.Field("value", n.value);
    r.Field("next", n.next);
}

struct Root {
    std::int32_t generation = 0;
    std::vector<Entry> entries;
    std::map<std::string, Entry> byName;
    std::map<float, Day> changes;
    std::map<Colour, std::shared_ptr<Node>> nodes;
    std::optional<std::string> note;
    double precise = 0;
    std::vector<std::int32_t> hours;
};
// The order of these calls is the order in the file, and the dump test checks part of it.
inline void to_graph(GraphWriter& w, const Root& x) {
    w.Version(1);
    w.Field("generation", x.generation);
    w.Field("entries", x.entries);
    w.Field("byName", x.byName);
    w.Field("changes", x.changes);
    w.Field("nodes", x.nodes);
    w.Field("note", x.note);
    w.Field("precise", x.precise);
    w.Field("hours", x.hours);
}
inline void from_graph(GraphReader& r, Root& x) {
    r.Version(1);
    r.Field("generation", x.generation);
    r.Field("entries", x.entries);
    r.Field("byName", x.byName);
    r.Field("changes", x.changes);
    r.Field("nodes", x.nodes);
    r.Field("note", x.note);
    r.Field("precise", x.precise);
    r.Field("hours", x.hours);
}

// A root of some size: `entries` entries sharing their day lists in pairs.
inline Root MakeRoot(int entries, std::int32_t generation = 7) {
    Root root;
    root.generation = generation;
    std::shared_ptr<DayList> shared;
    for (int i = 0; i < entries; ++i) {
        // An even index makes a new list and the odd one after it reuses that list: entries 0 and
        // 1 share, then 2 and 3. With an odd count the last list has no second entry.
        if (i % 2 == 0) {
            shared = std::make_shared<DayList>();
            for (int d = 0; d < 5; ++d)
                shared->push_back({static_cast<Colour>(d % 3), 60 * d + i, d % 2 == 1});
        }
        // Steps of a quarter are exact in binary: entry 0 gets -3.5 and entry 14 gets 0.
        Entry e{"entry " + std::to_string(i), shared, 0.25f * static_cast<float>(i) - 3.5f};
        root.entries.push_back(e);
        // The copy in the map holds the same day list as the one in the vector, so a pair of
        // entries makes four pointers to one list.
        root.byName.emplace(e.name, e);
        // Keys such as 100000 / 3 have no exact float value, so looking them up after reading
        // works only if every bit survived.
        root.changes.emplace(100000.0f / static_cast<float>(i + 1), Day{Colour::Blue, i, true});
    }
    root.nodes[Colour::Green] = std::make_shared<Node>(Node{42, nullptr});
    root.note = "a note with \"quotes\" and unicode \xc3\xa9";
    root.precise = 0.1;
    // Covers both ends of the 32-bit range. The lowest is written as a subtraction because
    // 2147483648 does not fit an int.
    root.hours = {19, 20, -3, 2147483647, -2147483647 - 1};
    return root;
}

} // namespace graphtest
