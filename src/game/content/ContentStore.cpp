/*
 * Reads JSON documents into typed records and keeps the set the game plays. A load runs in passes
 * over one Load: fields are read while references and ids are queued, then references are
 * resolved, ids become positions in the holders, and required records and pictures are checked. If
 * the report is not ok, the new records are unlinked and the store keeps what it had. A reload
 * reads a second set the same way, then copies its fields into the existing objects, so pointers
 * to them stay good. Records can refer to each other in cycles, so references are cleared before a
 * set is let go.
 */
#include "game/content/ContentStore.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/content/ContentJson.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/content/Holders.h"
#include "game/content/LaptopResearchResult.h"
#include "game/content/PlaceData.h"
#include "game/content/RequiredRecords.h"
#include "game/content/ScheduledEvent.h"
#include "game/content/StandardEventsContent.h"
#include "game/context/GameContext.h"
#include "game/expr/Expression.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace weekwise::content {

namespace fs = std::filesystem;

// --- faults ---

std::string Fault::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += ":" + std::to_string(line);
        if (column > 0)
            text += ":" + std::to_string(column);
    }
    text += ": ";
    if (!record.empty()) {
        text += record;
        if (!field.empty())
            text += "." + field;
        text += ": ";
    }
    return text + message;
}

namespace {

// --- kinds ---

struct KindInfo {
    std::string_view name;
    RecordPtr (*make)();
};

// Gives each record type a plain function of one common signature, so that the table below can
// hold pointers to them.
template <class T> RecordPtr Make() {
    return std::make_shared<T>();
}

// A record type can be loaded only when it has a row here. The order of the rows is also the order
// in which the unknown-kind fault lists the choices.
constexpr KindInfo kKinds[] = {
    {ActionData::KindName, &Make<ActionData>},
    {EventData::KindName, &Make<EventData>},
    {PhoneCallData::KindName, &Make<PhoneCallData>},
    {TextMessageData::KindName, &Make<TextMessageData>},
    {PreActionScheduleEvent::KindName, &Make<PreActionScheduleEvent>},
    {RandomAction::KindName, &Make<RandomAction>},
    {ActionFallThrough::KindName, &Make<ActionFallThrough>},
    {ChoiceData::KindName, &Make<ChoiceData>},
    {ChoiceDialogData::KindName, &Make<ChoiceDialogData>},
    {ScheduledEvent::KindName, &Make<ScheduledEvent>},
    {ActionHolder::KindName, &Make<ActionHolder>},
    {EventHolder::KindName, &Make<EventHolder>},
    {StandardEventsContent::KindName, &Make<StandardEventsContent>},
    {PlaceData::KindName, &Make<PlaceData>},
    {LaptopResearchResult::KindName, &Make<LaptopResearchResult>},
};

// The match is exact, case included.
const KindInfo* FindKind(std::string_view name) {
    for (const auto& kind : kKinds)
        if (kind.name == name)
            return &kind;
    return nullptr;
}

std::string KindList() {
    std::string list;
    for (const auto& kind : kKinds)
        list += (list.empty() ? "" : ", ") + std::string(kind.name);
    return list;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// --- the load of one content set ---

struct Place {
    // Where a fault is reported. `file` and `record` point at strings owned by Load::names, so a
    // Place must not outlive its Load; `record` may be null, `file` may not.
    const std::string* file;
    const std::string* record;
    std::string field;
    int line;
};

// A reference waits here until every document is read, because its target may stand in a later
// file. The RefField reads and writes the field in the record that holds it.
struct PendingRef {
    RefField field;
    std::string path;
    Place place;
};

// `id` points straight at the field inside a record. That record must stay alive, and the lists
// around the field must not be resized, until ResolveIds has run.
struct PendingId {
    std::int32_t* id;
    HolderKind holder;
    std::string path; // empty when content wrote the id as a number
    Place place;
};

// All that a load gathers before the store itself is touched, so a failed load can be dropped
// without trace in the store.
struct Load {
    const LoadOptions* options = nullptr;
    ContentStore::Map records;
    // The records by path, for resolving references in one look each.
    std::unordered_map<std::string_view, ContentStore::Entry*> byPath;
    std::vector<Fault> faults;
    std::vector<PendingRef> refs;
    std::vector<PendingId> ids;
    // The file names and record paths live here so Places can point at them.
    std::vector<std::unique_ptr<std::string>> names;

    // Each string has an allocation of its own, so the pointer given out stays good when the
    // vector grows.
    const std::string* Keep(std::string text) {
        names.push_back(std::make_unique<std::string>(std::move(text)));
        return names.back().get();
    }

    ContentStore::Entry* Find(std::string_view path) const {
        const auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : it->second;
    }

    // Leaves the column at 0, which keeps it out of the printed fault.
    void Add(const Place& at, std::string message) {
        faults.push_back(Fault{*at.file, at.line, 0, at.record ? *at.record : std::string(),
                               at.field, std::move(message)});
    }
};

std::string Found(const json::Value& value) {
    return std::string(json::TypeName(value.type));
}

// Reads one JSON object into a record's (or an embedded record's) described fields.
class Reader final : public FieldVisitor {
public:
    // The object, file and record are only pointed at and must outlive the reader. The prefix goes
    // before field names in faults: inside the third element of a list `b`, itself in the first
    // element of a list `a`, it is `a[0].b[2].`.
    Reader(Load& load, const json::Value& object, const std::string* file,
           const std::string* record, std::string prefix)
        : load_(load), object_(object), file_(file), record_(record), prefix_(std::move(prefix)),
          used_(object.members.size(), false) {}

    // Faults for members that no field took, and for repeated members.
    void Finish(bool allowKind) {
        // Call this after the record has described its fields, when used_ is complete. allowKind
        // is true for a whole record, whose "kind" was read by ReadRecord, and false for embedded
        // ones, where "kind" counts as unknown unless a field takes it.
        for (std::size_t i = 0; i < object_.members.size(); ++i) {
            const auto& member = object_.members[i];
            if (allowKind && member.key == "kind")
                continue;
            bool repeated = false;
            for (std::size_t j = 0; j < i; ++j)
                repeated = repeated || object_.members[j].key == member.key;
            // Tested before used_: Take marks only the first member of a name, so a later copy
            // would otherwise be reported as unknown.
            if (repeated)
                load_.Add(At(member.key, member.position.line), "the field is written twice");
            else if (!used_[i])
                load_.Add(At(member.key, member.position.line), "unknown field");
        }
    }

    // A field that is absent keeps the value the record was made with. A null is a wrong type
    // here, as it is for the other plain values, while expressions, references and lists take it
    // as absent.
    void Text(std::string_view name, std::string& value) override {
        if (const auto* m = Take(name)) {
            if (m->value.IsString())
                value = m->value.text;
            else
                WrongType(*m, "a string");
        }
    }

    void Flag(std::string_view name, bool& value) override {
        if (const auto* m = Take(name)) {
            if (m->value.type == json::Value::Type::Bool)
                value = m->value.boolean;
            else
                WrongType(*m, "true or false");
        }
    }

    void Number(std::string_view name, float& value) override {
        if (const auto* m = Take(name)) {
            if (m->value.type == json::Value::Type::Number)
                value = static_cast<float>(m->value.number);
            else
                WrongType(*m, "a number");
        }
    }

    void Integer(std::string_view name, std::int32_t& value) override {
        if (const auto* m = Take(name)) {
            if (!ReadInteger(m->value, value))
                WrongType(*m, "a whole number");
        }
    }

    // Absent and null both leave the pointer as it was, so a record can tell an expression that
    // was not written from an empty one.
    void Expr(std::string_view name, ExprPtr& value, ExprUse use) override {
        const auto* m = Take(name);
        if (!m || m->value.type == json::Value::Type::Null)
            return;
        if (!m->value.IsString()) {
            WrongType(*m, "an expression string");
            return;
        }
        value = MakeExpr(m->value.text);
        // The callback runs while the set is still being read. References and ids are not resolved
        // at that point, so it should rely only on the site it is given.
        if (load_.options && load_.options->onExpression)
            load_.options->onExpression(ExpressionSite{*file_, m->position.line,
                                                       record_ ? *record_ : std::string(),
                                                       prefix_ + std::string(name), use, value});
    }

    // A name that is not in the list is a fault that spells out the choices, and the field keeps
    // its value.
    void Enum(std::string_view name, const EnumField& field) override {
        const auto* m = Take(name);
        if (!m)
            return;
        if (!m->value.IsString()) {
            WrongType(*m, "the name of a " + std::string(field.info->typeName));
            return;
        }
        const auto& names = field.info->names;
        auto it = std::find(names.begin(), names.end(), m->value.text);
        if (it == names.end()) {
            std::string choices;
            for (auto n : names)
                choices += (choices.empty() ? "" : ", ") + std::string(n);
            load_.Add(At(name, m->position.line), "unknown " + std::string(field.info->typeName) +
                                                      " " + Quoted(m->value.text) + " (one of " +
                                                      choices + ")");
            return;
        }
        // The setter gets the position of the name in the list: the third name sets 2. The names
        // must therefore stand in the order of the enumerators' values.
        field.set(static_cast<int>(it - names.begin()));
    }

    void Ref(std::string_view name, const RefField& field) override {
        if (const auto* m = Take(name))
            ReadRef(m->value, field, std::string(name), m->position.line);
    }

    // Serves two sorts of list: references, queued one by one under names such as `days[1]`, and
    // embedded objects, each read by a nested reader. A bad element is reported and skipped, so
    // the rest are still checked in the same load.
    void List(std::string_view name, const ListField& field) override {
        const auto* m = Take(name);
        if (!m || m->value.type == json::Value::Type::Null)
            return;
        if (!m->value.IsArray()) {
            WrongType(*m, "a list");
            return;
        }
        const auto& items = m->value.items;
        // The list gets its final length before any element is read. Growing it later would move
        // embedded elements and leave the id pointers queued from them dangling. Skipped elements
        // stay as resize made them.
        field.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::string element = std::string(name) + "[" + std::to_string(i) + "]";
            if (field.reference) {
                ReadRef(items[i], field.reference(i), element, items[i].position.line);
                continue;
            }
            if (!items[i].IsObject()) {
                load_.Add(At(element, items[i].position.line),
                          "wrong type: expected an object, found " + Found(items[i]));
                continue;
            }
            // The nested reader shares the file and record but tracks its own used members, so
            // unknown fields of the element are reported by the Finish call below.
            Reader nested(load_, items[i], file_, record_, prefix_ + element + ".");
            field.element(i, nested);
            nested.Finish(false);
        }
    }

    // Content may give the record's path or the number itself. A path is queued to be looked up
    // once the holders are complete; a number is stored at once and queued without a path, so that
    // only its range is checked later.
    void HolderId(std::string_view name, std::int32_t& id, HolderKind holder) override {
        const auto* m = Take(name);
        if (!m)
            return;
        Place place = At(name, m->position.line);
        if (m->value.IsString()) {
            load_.ids.push_back(PendingId{&id, holder, m->value.text, place});
        } else if (ReadInteger(m->value, id)) {
            load_.ids.push_back(PendingId{&id, holder, {}, place});
        } else {
            WrongType(*m, "the resource path of a record");
        }
    }

private:
    // Marks the member as used even when its type then proves wrong, so that one mistake does not
    // also give an unknown-field fault.
    const json::Member* Take(std::string_view name) {
        for (std::size_t i = 0; i < object_.members.size(); ++i) {
            if (object_.members[i].key == name) {
                used_[i] = true;
                return &object_.members[i];
            }
        }
        return nullptr;
    }

    Place At(std::string_view field, int line) const {
        return Place{file_, record_, prefix_ + std::string(field), line};
    }

    void WrongType(const json::Member& m, const std::string& expected) {
        load_.Add(At(m.key, m.position.line),
                  "wrong type: expected " + expected + ", found " + Found(m.value));
    }

    // Refuses numbers written with a fraction or exponent, even `3.0`. The range is checked before
    // the cast, since converting a double that does not fit is undefined. On failure `out` is
    // untouched.
    static bool ReadInteger(const json::Value& v, std::int32_t& out) {
        if (v.type != json::Value::Type::Number || !v.integral ||
            v.number < std::numeric_limits<std::int32_t>::min() ||
            v.number > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v.number);
        return true;
    }

    // Checks only the form; whether the record exists and has the right kind is settled in
    // ResolveRefs. A null leaves the field, or the list element, without a record and is no fault.
    void ReadRef(const json::Value& v, const RefField& field, const std::string& name, int line) {
        if (v.type == json::Value::Type::Null)
            return;
        if (!v.IsString()) {
            load_.Add(At(name, line), "wrong type: expected the resource path of a " +
                                          std::string(field.targetKind) + ", found " + Found(v));
            return;
        }
        load_.refs.push_back(PendingRef{field, v.text, At(name, line)});
    }

    Load& load_;
    const json::Value& object_;
    const std::string* file_;
    const std::string* record_;
    std::string prefix_;
    std::vector<bool> used_;
};

// Tests the shape, the kind and the path in turn, and makes an object only when all three hold.
// `line` is where the record starts; faults about its kind point at the "kind" member instead.
void ReadRecord(Load& load, const json::Value& object, const std::string* file, std::string path,
                int line) {
    const std::string* record = load.Keep(path);
    Place place{file, record, {}, line};
    if (!object.IsObject()) {
        load.Add(place, "wrong type: a record must be an object, found " + Found(object) +
                            " (a file holds one record with a \"kind\", or several records "
                            "keyed by name)");
        return;
    }
    const json::Member* kind = object.Find("kind");
    if (!kind) {
        load.Add(place, "the record has no \"kind\"");
        return;
    }
    place.line = kind->position.line;
    place.field = "kind";
    if (!kind->value.IsString()) {
        load.Add(place, "wrong type: expected the name of a kind, found " + Found(kind->value));
        return;
    }
    const KindInfo* info = FindKind(kind->value.text);
    if (!info) {
        load.Add(place,
                 "unknown kind " + Quoted(kind->value.text) + " (one of " + KindList() + ")");
        return;
    }
    // Two files can arrive at one path: a record keyed `B` in `A.json` and the single record of
    // `A/B.json` are both `A/B`. The first one read stands and the fault names its place.
    if (const ContentStore::Entry* found = load.Find(path)) {
        place.field.clear();
        place.line = line;
        const auto& first = *found;
        load.Add(place, "duplicate name: " + Quoted(path) + " is already defined in " + first.file +
                            ":" + std::to_string(first.line));
        return;
    }
    // A record with faulty fields is still added below. References to it then resolve, and the
    // report shows the real fault without a string of dangling references after it.
    RecordPtr made = info->make();
    made->SetPath(path);
    Reader reader(load, object, file, record, {});
    made->Describe(reader);
    reader.Finish(true);
    const auto [at, added] = load.records.emplace(path, ContentStore::Entry{made, *file, line, 0});
    // The index views the key inside the map and points at the entry there, so entries must not be
    // erased while the load goes on.
    if (added)
        load.byPath.emplace(at->first, &at->second);
}

// Record paths come from file names: `Events/FlatTire.json` gives `Events/FlatTire`, and a record
// keyed `Night` in that file gives `Events/FlatTire/Night`.
void ReadDocument(Load& load, const ContentDocument& document) {
    const std::string* file = load.Keep(document.file);
    std::string resource = document.file.substr(0, document.file.rfind(".json"));
    const std::string* bytes = &document.text;
    auto parsed = json::Parse(*bytes);
    if (!parsed) {
        // A malformed document yields no records at all, so references into it will be reported as
        // dangling too.
        load.faults.push_back(Fault{*file,
                                    parsed.error->position.line,
                                    parsed.error->position.column,
                                    {},
                                    {},
                                    "malformed JSON: " + parsed.error->message});
        return;
    }
    const json::Value& top = *parsed.value;
    // The absence of "kind" at the top is what marks a keyed file. If a single record leaves it
    // out, its fields are taken for records: `{"Title": "x"}` in `A.json` is reported as record
    // `A/Title` not being an object. An empty object gives no records and no fault.
    if (top.IsObject() && !top.Find("kind")) {
        // Several records keyed by name.
        for (std::size_t i = 0; i < top.members.size(); ++i) {
            const auto& m = top.members[i];
            bool repeated = false;
            for (std::size_t j = 0; j < i; ++j)
                repeated = repeated || top.members[j].key == m.key;
            std::string name = resource + "/" + m.key;
            // The first record of the name is kept and each later one is reported without being
            // read.
            if (repeated) {
                load.faults.push_back(
                    Fault{*file,
                          m.position.line,
                          0,
                          name,
                          {},
                          "duplicate name: " + Quoted(m.key) + " is written twice in this file"});
                continue;
            }
            ReadRecord(load, m.value, file, name, m.position.line);
        }
        return;
    }
    ReadRecord(load, top, file, resource, top.position.line);
}

// --- after reading: references, holders, ids ---

void ResolveRefs(Load& load) {
    // Run once all documents are read, so neither the order of files nor references in a circle
    // matter.
    for (auto& ref : load.refs) {
        ContentStore::Entry* entry = load.Find(ref.path);
        if (!entry) {
            load.Add(ref.place, "dangling reference: no record " + Quoted(ref.path));
            continue;
        }
        // The setter answers false when the record is not of a kind the field takes. Such a
        // reference does not count as a referrer.
        if (!ref.field.set(entry->record)) {
            load.Add(ref.place, Quoted(ref.path) + " is of kind " +
                                    std::string(entry->record->Kind()) + ", the field takes " +
                                    std::string(ref.field.targetKind));
            continue;
        }
        // Counts references, not referring records: two fields of one record that name the same
        // target add two.
        ++entry->referrers;
    }
}

// Answers null after adding a fault, either for a missing holder or for a record of another kind
// under its path. A missing holder has no file, so the fault names the file its path would come
// from, with no line.
template <class Holder> std::shared_ptr<Holder> FindHolder(Load& load, std::string_view path) {
    auto it = load.records.find(path);
    if (it == load.records.end()) {
        const std::string* file = load.Keep(std::string(path) + ".json");
        load.faults.push_back(
            Fault{*file,
                  0,
                  0,
                  std::string(path),
                  {},
                  "the content set has no " + std::string(Holder::KindName) + " " + Quoted(path)});
        return nullptr;
    }
    auto holder = std::dynamic_pointer_cast<Holder>(it->second.record);
    if (!holder)
        load.faults.push_back(Fault{it->second.file, it->second.line, 0, std::string(path), "kind",
                                    "must be a " + std::string(Holder::KindName)});
    return holder;
}

// Each listed record's position in its holder (the first, as GetDataID answers), so that
// resolving ids takes one look each instead of a scan of the list.
class HolderIndex {
public:
    // Keyed by object address, so it must be built after the references are resolved, and it holds
    // only while both lists stay as they are.
    HolderIndex(const ActionHolder& actions, const EventHolder& events) {
        Fill(actions_, actions.allActionData);
        Fill(events_, events.allEventData);
    }
    // Gives -1 for a null record and for one that the holder does not list.
    std::int32_t IdIn(HolderKind kind, const Record* record) const {
        const auto& index = kind == HolderKind::Actions ? actions_ : events_;
        const auto it = record ? index.find(record) : index.end();
        return it == index.end() ? -1 : it->second;
    }

private:
    using Index = std::unordered_map<const Record*, std::int32_t>;
    template <class List> static void Fill(Index& index, const List& list) {
        index.reserve(list.size());
        // Empty entries are passed over but keep their place: in [a, null, b] the record b has id
        // 2. emplace leaves an existing key alone, which is why the first of two positions is the
        // one kept.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i])
                index.emplace(list[i].get(), static_cast<std::int32_t>(i));
    }
    Index actions_, events_;
};

std::string_view HolderPath(HolderKind kind) {
    return kind == HolderKind::Actions ? ActionHolderPath : EventHolderPath;
}

// Both holders are looked up before either is tested, so that a set lacking both gets both faults.
// Without them there are no positions to compare with, and the pass ends.
void ResolveIds(Load& load) {
    auto actions = FindHolder<ActionHolder>(load, ActionHolderPath);
    auto events = FindHolder<EventHolder>(load, EventHolderPath);
    if (!actions || !events)
        return;
    auto notListed = [](std::string_view path, HolderKind kind) {
        return Quoted(path) + " is not listed in " + std::string(HolderPath(kind)) +
               ", and save files refer to it by its position there";
    };
    const HolderIndex index(*actions, *events);
    // These fields hold a pointer, but saves write the target as its position, so a target outside
    // the holder could not be saved. A field without a target is passed over; a reference that
    // failed to resolve already has its fault.
    for (const auto& ref : load.refs) {
        if (!ref.field.savedById)
            continue;
        RecordPtr target = ref.field.get();
        if (target && index.IdIn(*ref.field.savedById, target.get()) < 0)
            load.Add(ref.place, notListed(ref.path, *ref.field.savedById));
    }
    for (auto& pending : load.ids) {
        // The content wrote a number, which is already in the field. With 3 entries -1 to 2 pass;
        // -1 is the id that IdIn gives for no entry.
        if (pending.path.empty()) {
            std::size_t size = pending.holder == HolderKind::Actions ? actions->allActionData.size()
                                                                     : events->allEventData.size();
            if (*pending.id < -1 || *pending.id >= static_cast<std::int32_t>(size))
                load.Add(pending.place, "id " + std::to_string(*pending.id) + " is outside " +
                                            std::string(HolderPath(pending.holder)) + " (" +
                                            std::to_string(size) + " entries)");
            continue;
        }
        ContentStore::Entry* entry = load.Find(pending.path);
        if (!entry) {
            load.Add(pending.place, "dangling reference: no record " + Quoted(pending.path));
            continue;
        }
        // An id written as a path counts as a reference, even if the record then turns out not to
        // be listed.
        ++entry->referrers;
        std::int32_t id = index.IdIn(pending.holder, entry->record.get());
        if (id < 0)
            load.Add(pending.place, notListed(pending.path, pending.holder));
        else
            *pending.id = id;
    }
}

// Clears references so that cycles between records do not keep them alive.
class Unlinker final : public FieldVisitor {
public:
    void Text(std::string_view, std::string&) override {}
    void Flag(std::string_view, bool&) override {}
    void Number(std::string_view, float&) override {}
    void Integer(std::string_view, std::int32_t&) override {}
    void Expr(std::string_view, ExprPtr&, ExprUse) override {}
    void Enum(std::string_view, const EnumField&) override {}
    void HolderId(std::string_view, std::int32_t&, HolderKind) override {}
    // Only references are cleared; the other fields keep their values.
    void Ref(std::string_view, const RefField& field) override { field.set(nullptr); }
    // The list keeps its length and its references become null. Embedded elements are walked with
    // this same visitor, which has no state, so references at any depth are reached.
    void List(std::string_view, const ListField& field) override {
        for (std::size_t i = 0; i < field.size(); ++i) {
            if (field.reference)
                field.reference(i).set(nullptr);
            else
                field.element(i, *this);
        }
    }
};

// An empty name is refused before the disk is asked. The ending is added to the name as text, so a
// name that contains a dot keeps all of it. The error-code overloads report a failed look as false
// and do not throw.
bool PictureExists(const fs::path& folder, const std::string& name) {
    std::error_code error;
    return !name.empty() && (fs::is_regular_file(folder / (name + ".svg"), error) ||
                             fs::is_regular_file(folder / (name + ".png"), error));
}

// A place's background is art the scene cannot do without: a place naming none is refused.
void CheckPlaces(Load& load, const fs::path& pictures) {
    // The positions of single fields are gone once a record is read, so the fault gives the line
    // where the place starts.
    for (const auto& [path, entry] : load.records) {
        auto place = std::dynamic_pointer_cast<PlaceData>(entry.record);
        if (!place || PictureExists(pictures, place->Background))
            continue;
        load.faults.push_back(Fault{entry.file, entry.line, 0, path, "Background",
                                    place->Background.empty()
                                        ? "a place needs a background picture"
                                        : "no picture " + Quoted(place->Background) +
                                              " under pictures/"});
    }
}

// The world reaches the actions' last-used times through this hook, by reference, so a visitor can
// change them. The lambda captures nothing and asks DataInterface on each call, so it does not
// hold on to the actions of a set that has been replaced.
void InstallWorldHook() {
    world::TheWorld::Hooks().ForEachActionLastUsed =
        [](const std::function<void(world::ClockTime&)>& visit) {
            for (const auto& action : DataInterface::Actions()->allActionData)
                if (action)
                    visit(action->lastUsedTime);
        };
}

// Reads a whole set into `load`: every record, then references, ids, the records the game needs
// and the places' pictures. The report's faults are in the order of the text.
LoadReport ReadSet(Load& load, const std::vector<ContentDocument>& documents,
                   const LoadOptions& options, std::vector<Fault> earlier) {
    // `earlier` holds faults met before reading, such as unreadable files; they join the rest so
    // that the set is refused for them too. The options are kept by pointer and must last until
    // the reading is done.
    LoadReport report;
    load.options = &options;
    load.faults = std::move(earlier);
    for (const auto& document : documents)
        ReadDocument(load, document);
    // The order matters: ResolveIds reads back the targets that ResolveRefs sets, and run first it
    // would find none.
    ResolveRefs(load);
    ResolveIds(load);
    if (options.requireGameRecords)
        for (auto& fault : MissingRequiredRecords(load.records))
            load.faults.push_back(std::move(fault));
    // The caller's folder comes first; without one, that of the current context is used when there
    // is a context.
    fs::path pictures = options.pictures;
    if (pictures.empty())
        if (auto* context = GameContext::CurrentOrNull())
            pictures = context->Engine().resources().AssetRoot() / "pictures";
    CheckPlaces(load, pictures);

    report.files = documents.size();
    report.records = load.records.size();
    report.faults = std::move(load.faults);
    // Sorted by file, then line, so faults without a line come first in their file. The sort is
    // stable: faults on one line stay in the order they were found.
    std::stable_sort(report.faults.begin(), report.faults.end(),
                     [](const Fault& a, const Fault& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    return report;
}

// --- reloading in place ---

// The content fields of one record (or embedded record), in the order it describes them.
struct Captured;
// One field of any type. The visitor fills the members its type needs and the others stay at their
// defaults, which lets SameContent compare all of them without knowing the type. `integer` also
// holds enumeration values and holder ids.
struct CapturedField {
    std::string text;
    bool flag = false;
    float number = 0;
    std::int32_t integer = 0;
    ExprPtr expression;
    RecordPtr reference;
    std::vector<RecordPtr> references;
    std::vector<Captured> elements;
    std::size_t size = 0;
};
// Fields carry no names and are matched by position alone. A record's Describe must therefore
// visit the same fields in the same order on every call, whatever their values.
struct Captured {
    std::vector<CapturedField> fields;
};

class Capturer final : public FieldVisitor {
public:
    Captured captured;

    void Text(std::string_view, std::string& value) override { Add().text = value; }
    void Flag(std::string_view, bool& value) override { Add().flag = value; }
    void Number(std::string_view, float& value) override { Add().number = value; }
    void Integer(std::string_view, std::int32_t& value) override { Add().integer = value; }
    void Expr(std::string_view, ExprPtr& value, ExprUse) override { Add().expression = value; }
    void Enum(std::string_view, const EnumField& field) override { Add().integer = field.get(); }
    void Ref(std::string_view, const RefField& field) override { Add().reference = field.get(); }
    void HolderId(std::string_view, std::int32_t& id, HolderKind) override { Add().integer = id; }
    void List(std::string_view, const ListField& field) override {
        // The reference into `fields` stays good during the loop because each embedded element is
        // captured by a Capturer of its own, and nothing is added to this one meanwhile.
        CapturedField& list = Add();
        list.size = field.size();
        for (std::size_t i = 0; i < list.size; ++i) {
            if (field.reference) {
                list.references.push_back(field.reference(i).get());
            } else {
                Capturer element;
                field.element(i, element);
                list.elements.push_back(std::move(element.captured));
            }
        }
    }

private:
    CapturedField& Add() { return captured.fields.emplace_back(); }
};

// Takes a non-const record because Describe hands out references that can be written; this visitor
// only reads them. The capture holds shared pointers, so the records it refers to stay alive as
// long as it does.
Captured CaptureOf(Record& record) {
    Capturer capturer;
    record.Describe(capturer);
    return std::move(capturer.captured);
}

// Compares paths and not addresses, because the old set and the new one hold different objects for
// the same record.
bool SameRecord(const RecordPtr& a, const RecordPtr& b) {
    return (!a && !b) || (a && b && a->Path() == b->Path());
}

// Expressions are compared by their text, since each load makes new expression objects. Whether a
// reference target changed inside does not matter here: that shows up in the target's own
// comparison.
bool SameContent(const Captured& a, const Captured& b) {
    if (a.fields.size() != b.fields.size())
        return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const auto& x = a.fields[i];
        const auto& y = b.fields[i];
        const bool sameExpression =
            (!x.expression && !y.expression) ||
            (x.expression && y.expression && x.expression->Contents() == y.expression->Contents());
        // The list lengths are compared here because the loops below use the indexes of one side
        // on the other.
        if (x.text != y.text || x.flag != y.flag || x.number != y.number ||
            x.integer != y.integer || x.size != y.size || !sameExpression ||
            !SameRecord(x.reference, y.reference) || x.references.size() != y.references.size() ||
            x.elements.size() != y.elements.size())
            return false;
        for (std::size_t j = 0; j < x.references.size(); ++j)
            if (!SameRecord(x.references[j], y.references[j]))
                return false;
        for (std::size_t j = 0; j < x.elements.size(); ++j)
            if (!SameContent(x.elements[j], y.elements[j]))
                return false;
    }
    return true;
}

// Writes captured fields into a record of the same kind; references go through `map`, so they
// point at the records of the set being kept. Embedded records held by pointer (a dialog's
// buttons, an event's days) keep their objects where the list keeps its length.
class Applier final : public FieldVisitor {
public:
    using Map = std::function<RecordPtr(const RecordPtr&)>;
    // The capture is held by reference and must outlive the applier. Use one applier for one
    // Describe call, since the read position is not reset.
    Applier(const Captured& from, Map map) : from_(from), map_(std::move(map)) {}

    void Text(std::string_view, std::string& value) override { value = Next().text; }
    void Flag(std::string_view, bool& value) override { value = Next().flag; }
    void Number(std::string_view, float& value) override { value = Next().number; }
    void Integer(std::string_view, std::int32_t& value) override { value = Next().integer; }
    void Expr(std::string_view, ExprPtr& value, ExprUse) override { value = Next().expression; }
    void Enum(std::string_view, const EnumField& field) override { field.set(Next().integer); }
    void Ref(std::string_view, const RefField& field) override {
        field.set(map_(Next().reference));
    }
    void HolderId(std::string_view, std::int32_t& id, HolderKind) override { id = Next().integer; }
    void List(std::string_view, const ListField& field) override {
        const CapturedField& list = Next();
        // The list takes the new length before its elements are written, so entries dropped from
        // the content go and added ones have a slot.
        field.resize(list.size);
        for (std::size_t i = 0; i < list.size; ++i) {
            if (field.reference) {
                field.reference(i).set(map_(list.references[i]));
            } else {
                // An embedded element has its own capture and so its own applier, which starts at
                // that element's first field. The map is passed on, so references inside it are
                // redirected as well.
                Applier element(list.elements[i], map_);
                field.element(i, element);
            }
        }
    }

private:
    // Hands out the captured fields in order. at() throws if the record describes more fields than
    // were captured, where plain indexing would read past the end.
    const CapturedField& Next() { return from_.fields.at(next_++); }

    const Captured& from_;
    Map map_;
    std::size_t next_ = 0;
};

// Saves name actions and events by their position in the holders: a reload may add entries at
// the end, never move or drop one.
template <class Holder, class List>
void CheckIdsKept(const ContentStore::Map& before, const ContentStore::Map& after,
                  std::string_view path, List Holder::*list, std::string_view field,
                  std::vector<Fault>& faults) {
    // Compares the old list position by position. Going from [a, b] to [a, b, c] passes; going
    // from [a, b, c] to [a, c] is reported at index 1, which was "b" and is now "c".
    auto was = before.find(path);
    auto now = after.find(path);
    if (was == before.end() || now == after.end())
        return;
    auto oldHolder = std::dynamic_pointer_cast<Holder>(was->second.record);
    auto newHolder = std::dynamic_pointer_cast<Holder>(now->second.record);
    if (!oldHolder || !newHolder)
        return;
    const auto& oldList = (*oldHolder).*list;
    const auto& newList = (*newHolder).*list;
    for (std::size_t i = 0; i < oldList.size(); ++i) {
        std::string oldPath = oldList[i] ? oldList[i]->Path() : std::string("null");
        std::string newPath = i < newList.size() ? (newList[i] ? newList[i]->Path() : "null")
                                                 : std::string("nothing");
        if (oldPath == newPath)
            continue;
        faults.push_back(Fault{now->second.file, now->second.line, 0, std::string(path),
                               std::string(field) + "[" + std::to_string(i) + "]",
                               "was " + Quoted(oldPath) + ", now " +
                                   (newPath == "nothing" ? newPath : Quoted(newPath)) +
                                   ": saves refer to records by their position here, so only "
                                   "append to this list"});
        // One fault per list is enough: after a single removal nearly every later entry would
        // differ as well.
        return;
    }
}

// An empty result means that every old id still names the same record path.
std::vector<Fault> IdsMoved(const ContentStore::Map& before, const ContentStore::Map& after) {
    std::vector<Fault> faults;
    CheckIdsKept(before, after, ActionHolderPath, &ActionHolder::allActionData, "allActionData",
                 faults);
    CheckIdsKept(before, after, EventHolderPath, &EventHolder::allEventData, "allEventData",
                 faults);
    return faults;
}

} // namespace

// Meant for records that leave the set or never joined it. Whoever still holds such a record keeps
// a valid object, but one whose references are null.
void Record::Unlink() {
    Unlinker unlinker;
    Describe(unlinker);
}

// --- the store ---

ContentStore::ContentStore() {
    InstallWorldHook();
}

// Clearing the map alone would not free records that refer to each other in a circle, so the
// records are unlinked first.
ContentStore::~ContentStore() {
    Drop();
}

// Every reference is cut before the containers let go of their records. Retired records go here
// too: until now they were kept with their references intact.
void ContentStore::Drop() {
    for (auto& [path, entry] : records_)
        entry.record->Unlink();
    records_.clear();
    for (auto& record : retired_)
        record->Unlink();
    retired_.clear();
}

// Each fault is added and the reading goes on, so the caller gets the readable documents together
// with the faults. It is up to the caller to refuse the set.
std::vector<ContentDocument> ContentStore::ReadFolder(const fs::path& folder,
                                                      std::vector<Fault>& faults) {
    std::vector<ContentDocument> documents;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        faults.push_back(
            Fault{folder.generic_string(), 0, 0, {}, {}, "the content folder does not exist"});
        return documents;
    }
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    if (error)
        faults.push_back(Fault{folder.generic_string(),
                               0,
                               0,
                               {},
                               {},
                               "the content folder cannot be read: " + error.message()});
    // Directory order differs between systems. Sorting fixes which of two duplicate records counts
    // as the first.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // Record paths are built from this name, so it must be relative to the folder and use
        // forward slashes on every platform.
        std::string relative = path.lexically_relative(folder).generic_string();
        if (auto read = engine::ReadBoundedFile(path, engine::FileCap::Content))
            documents.push_back(ContentDocument{std::move(relative), std::move(read.bytes)});
        else
            faults.push_back(
                Fault{relative, 0, 0, {}, {}, "the file cannot be read: " + read.error});
    }
    return documents;
}

LoadReport ContentStore::LoadFolder(const fs::path& folder, const LoadOptions& options) {
    std::error_code error;
    // Stops here so that a missing folder gives one fault. Going on with no documents would add
    // faults about the missing holders.
    if (!fs::is_directory(folder, error)) {
        LoadReport report;
        report.faults.push_back(
            Fault{folder.generic_string(), 0, 0, {}, {}, "the content folder does not exist"});
        return report;
    }
    std::vector<Fault> unreadable;
    std::vector<ContentDocument> documents = ReadFolder(folder, unreadable);
    LoadOptions withPictures = options;
    // The pictures are expected beside the content folder: `assets/content` looks in
    // `assets/pictures`. The options are copied because the caller's are const.
    if (withPictures.pictures.empty())
        withPictures.pictures = folder.parent_path() / "pictures";
    return Take(documents, withPictures, std::move(unreadable));
}

LoadReport ContentStore::LoadDocuments(const std::vector<ContentDocument>& documents,
                                       const LoadOptions& options) {
    return Take(documents, options, {});
}

// Replaces the whole set or nothing. Unlike Reload it keeps no old object, so records held from
// before are left unlinked.
LoadReport ContentStore::Take(const std::vector<ContentDocument>& documents,
                              const LoadOptions& options, std::vector<Fault> earlier) {
    Load load;
    LoadReport report = ReadSet(load, documents, options, std::move(earlier));
    // The failed set may contain cycles of its own, so it is unlinked before `load` goes out of
    // scope. The store's records have not been touched yet.
    if (!report.ok()) {
        for (auto& [path, entry] : load.records)
            entry.record->Unlink();
        return report;
    }
    Drop();
    records_ = std::move(load.records);
    loaded_ = true;
    // DataInterface serves the context's store. A store of some other owner, loaded beside it,
    // must not make it forget holders that are still good.
    if (GameContext::Current().Find<ContentStore>() == this)
        DataInterface::Forget(); // the holders come from the new set
    return report;
}

// Takes the new set or, on any fault, leaves the records in play as they are. The caller's summary
// is emptied first, so it never shows an earlier reload.
LoadReport ContentStore::Reload(const std::vector<ContentDocument>& documents,
                                const LoadOptions& options, ReloadSummary& summary) {
    summary = {};
    // With nothing to keep, this is a plain load and the summary stays empty. The second test
    // covers a store whose one automatic load failed, which is marked as loaded but has no
    // records.
    if (!loaded_ || records_.empty())
        return Take(documents, options, {});
    Load load;
    LoadReport report = ReadSet(load, documents, options, {});
    // Positions are compared only when the set is sound by itself, since a broken holder list
    // would add misleading faults.
    if (report.ok()) {
        for (auto& fault : IdsMoved(records_, load.records))
            report.faults.push_back(std::move(fault));
    }
    if (!report.ok()) {
        for (auto& [path, entry] : load.records)
            entry.record->Unlink();
        return report;
    }

    // The set after the reload: the kept objects where path and kind stay, else the new ones.
    Map merged;
    std::vector<std::pair<RecordPtr, RecordPtr>> kept; // (kept object, its new version)
    for (auto& [path, entry] : load.records) {
        // The copy brings the file, line and referrer count of the new set; only the object may be
        // swapped for the old one. When the kind of a path has changed, the old object cannot take
        // the new fields, so the new object stays and the path counts as added, and below as
        // removed.
        Entry taken = entry;
        auto old = records_.find(path);
        if (old != records_.end() && old->second.record->Kind() == entry.record->Kind()) {
            kept.emplace_back(old->second.record, entry.record);
            taken.record = old->second.record;
        } else {
            summary.added.push_back(path);
        }
        merged.emplace(path, std::move(taken));
    }
    // Leads from an object of either set to the one that stays, by path. Without it a kept record
    // would point at the new copies, which are about to be unlinked, and lose its references with
    // them.
    auto toMerged = [&merged](const RecordPtr& record) -> RecordPtr {
        if (!record)
            return nullptr;
        auto it = merged.find(record->Path());
        return it == merged.end() ? record : it->second.record;
    };
    // Both sides are captured before anything is written, as the comparison needs the old fields.
    // The Applier then writes content fields only: what Describe does not visit, such as state
    // gathered in play, stays in the kept object.
    for (auto& [keptRecord, fresh] : kept) {
        Captured now = CaptureOf(*keptRecord);
        Captured next = CaptureOf(*fresh);
        if (!SameContent(now, next))
            summary.changed.push_back(keptRecord->Path());
        Applier applier(next, toMerged);
        keptRecord->Describe(applier);
    }
    // An added record is a new object whose references still lead to other new objects. Writing
    // its own capture back through the map turns them to the kept ones and leaves its other fields
    // as they were.
    for (const auto& path : summary.added) {
        auto& record = merged.find(path)->second.record;
        Captured own = CaptureOf(*record);
        Applier applier(own, toMerged);
        record->Describe(applier);
    }
    // The new objects that were only read for their fields.
    for (auto& [keptRecord, fresh] : kept)
        fresh->Unlink();
    // An object that is no longer in the set may still be held elsewhere, so it is retired and not
    // unlinked: its references stay usable until Drop. This loop needs the old map and must come
    // before the move below.
    for (auto& [path, entry] : records_) {
        auto now = merged.find(path);
        if (now == merged.end() || now->second.record != entry.record) {
            summary.removed.push_back(path);
            retired_.push_back(entry.record);
        }
    }
    std::sort(summary.changed.begin(), summary.changed.end());
    std::sort(summary.added.begin(), summary.added.end());
    records_ = std::move(merged);
    if (GameContext::Current().Find<ContentStore>() == this)
        DataInterface::Forget(); // the same holder objects, looked up again
    return report;
}

void ContentStore::EnsureLoaded() {
    if (loaded_)
        return;
    // Set ahead of the load, it also stops a lookup made while loading from starting a second
    // load.
    loaded_ = true; // one attempt: a broken set is reported once, not on every lookup
    auto folder = GameContext::Current().Engine().resources().AssetRoot() / "content";
    auto report = LoadFolder(folder);
    for (const auto& fault : report.faults)
        engine::Log::Error(fault.ToString());
}

// The first lookup may read the whole content folder. A path is matched exactly and without
// `.json`; an unknown one, or a set that failed to load, gives null.
RecordPtr ContentStore::Find(std::string_view path) {
    EnsureLoaded();
    auto it = records_.find(path);
    return it == records_.end() ? nullptr : it->second.record;
}

// The reference is to the store's own map, whose contents the next successful load or reload
// replaces.
const ContentStore::Map& ContentStore::Records() {
    EnsureLoaded();
    return records_;
}

ContentStore& Store() {
    return GameContext::Current().Get<ContentStore>();
}

// Checks the folder as a complete game set and prints every fault to the error stream. Success
// marks the store as loaded, so later lookups do not go on to read the default folder.
bool LoadContentOrReport(const fs::path& folder) {
    LoadOptions options;
    options.requireGameRecords = true;
    auto report = Store().LoadFolder(folder, options);
    for (const auto& fault : report.faults)
        std::fprintf(stderr, "%s\n", fault.ToString().c_str());
    if (!report.ok())
        std::fprintf(stderr, "The content set in %s has %zu fault(s); the game cannot start.\n",
                     folder.generic_string().c_str(), report.faults.size());
    return report.ok();
}

} // namespace weekwise::content
