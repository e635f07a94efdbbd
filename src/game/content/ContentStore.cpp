#include "game/content/ContentStore.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/content/ContentJson.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/content/Holders.h"
#include "game/content/RequiredRecords.h"
#include "game/content/LaptopResearchResult.h"
#include "game/content/PlaceData.h"
#include "game/content/ScheduledEvent.h"
#include "game/content/StandardEventsContent.h"
#include "game/context/GameContext.h"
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

template <class T> RecordPtr Make() {
    return std::make_shared<T>();
}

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
    const std::string* file;
    const std::string* record;
    std::string field;
    int line;
};

struct PendingRef {
    RefField field;
    std::string path;
    Place place;
};

struct PendingId {
    std::int32_t* id;
    HolderKind holder;
    std::string path; // empty when content wrote the id as a number
    Place place;
};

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

    const std::string* Keep(std::string text) {
        names.push_back(std::make_unique<std::string>(std::move(text)));
        return names.back().get();
    }

    ContentStore::Entry* Find(std::string_view path) const {
        const auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : it->second;
    }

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
    Reader(Load& load, const json::Value& object, const std::string* file,
           const std::string* record, std::string prefix)
        : load_(load), object_(object), file_(file), record_(record), prefix_(std::move(prefix)),
          used_(object.members.size(), false) {}

    // Faults for members that no field took, and for repeated members.
    void Finish(bool allowKind) {
        for (std::size_t i = 0; i < object_.members.size(); ++i) {
            const auto& member = object_.members[i];
            if (allowKind && member.key == "kind")
                continue;
            bool repeated = false;
            for (std::size_t j = 0; j < i; ++j)
                repeated = repeated || object_.members[j].key == member.key;
            if (repeated)
                load_.Add(At(member.key, member.position.line), "the field is written twice");
            else if (!used_[i])
                load_.Add(At(member.key, member.position.line), "unknown field");
        }
    }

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

    void Expr(std::string_view name, ExprPtr& value, ExprUse use) override {
        const auto* m = Take(name);
        if (!m || m->value.type == json::Value::Type::Null)
            return;
        if (!m->value.IsString()) {
            WrongType(*m, "an expression string");
            return;
        }
        value = MakeExpr(m->value.text);
        if (load_.options && load_.options->onExpression)
            load_.options->onExpression(ExpressionSite{*file_, m->position.line,
                                                       record_ ? *record_ : std::string(),
                                                       prefix_ + std::string(name), use, value});
    }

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
        field.set(static_cast<int>(it - names.begin()));
    }

    void Ref(std::string_view name, const RefField& field) override {
        if (const auto* m = Take(name))
            ReadRef(m->value, field, std::string(name), m->position.line);
    }

    void List(std::string_view name, const ListField& field) override {
        const auto* m = Take(name);
        if (!m || m->value.type == json::Value::Type::Null)
            return;
        if (!m->value.IsArray()) {
            WrongType(*m, "a list");
            return;
        }
        const auto& items = m->value.items;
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
            Reader nested(load_, items[i], file_, record_, prefix_ + element + ".");
            field.element(i, nested);
            nested.Finish(false);
        }
    }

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

    static bool ReadInteger(const json::Value& v, std::int32_t& out) {
        if (v.type != json::Value::Type::Number || !v.integral ||
            v.number < std::numeric_limits<std::int32_t>::min() ||
            v.number > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v.number);
        return true;
    }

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
    if (const ContentStore::Entry* found = load.Find(path)) {
        place.field.clear();
        place.line = line;
        const auto& first = *found;
        load.Add(place, "duplicate name: " + Quoted(path) + " is already defined in " + first.file +
                            ":" + std::to_string(first.line));
        return;
    }
    RecordPtr made = info->make();
    made->SetPath(path);
    Reader reader(load, object, file, record, {});
    made->Describe(reader);
    reader.Finish(true);
    const auto [at, added] = load.records.emplace(path, ContentStore::Entry{made, *file, line, 0});
    if (added)
        load.byPath.emplace(at->first, &at->second);
}

void ReadDocument(Load& load, const ContentDocument& document) {
    const std::string* file = load.Keep(document.file);
    std::string resource = document.file.substr(0, document.file.rfind(".json"));
    const std::string* bytes = &document.text;
    auto parsed = json::Parse(*bytes);
    if (!parsed) {
        load.faults.push_back(Fault{*file,
                                    parsed.error->position.line,
                                    parsed.error->position.column,
                                    {},
                                    {},
                                    "malformed JSON: " + parsed.error->message});
        return;
    }
    const json::Value& top = *parsed.value;
    if (top.IsObject() && !top.Find("kind")) {
        // Several records keyed by name.
        for (std::size_t i = 0; i < top.members.size(); ++i) {
            const auto& m = top.members[i];
            bool repeated = false;
            for (std::size_t j = 0; j < i; ++j)
                repeated = repeated || top.members[j].key == m.key;
            std::string name = resource + "/" + m.key;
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
    for (auto& ref : load.refs) {
        ContentStore::Entry* entry = load.Find(ref.path);
        if (!entry) {
            load.Add(ref.place, "dangling reference: no record " + Quoted(ref.path));
            continue;
        }
        if (!ref.field.set(entry->record)) {
            load.Add(ref.place, Quoted(ref.path) + " is of kind " +
                                    std::string(entry->record->Kind()) + ", the field takes " +
                                    std::string(ref.field.targetKind));
            continue;
        }
        ++entry->referrers;
    }
}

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
    HolderIndex(const ActionHolder& actions, const EventHolder& events) {
        Fill(actions_, actions.allActionData);
        Fill(events_, events.allEventData);
    }
    std::int32_t IdIn(HolderKind kind, const Record* record) const {
        const auto& index = kind == HolderKind::Actions ? actions_ : events_;
        const auto it = record ? index.find(record) : index.end();
        return it == index.end() ? -1 : it->second;
    }

private:
    using Index = std::unordered_map<const Record*, std::int32_t>;
    template <class List> static void Fill(Index& index, const List& list) {
        index.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i])
                index.emplace(list[i].get(), static_cast<std::int32_t>(i));
    }
    Index actions_, events_;
};

std::string_view HolderPath(HolderKind kind) {
    return kind == HolderKind::Actions ? ActionHolderPath : EventHolderPath;
}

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
    for (const auto& ref : load.refs) {
        if (!ref.field.savedById)
            continue;
        RecordPtr target = ref.field.get();
        if (target && index.IdIn(*ref.field.savedById, target.get()) < 0)
            load.Add(ref.place, notListed(ref.path, *ref.field.savedById));
    }
    for (auto& pending : load.ids) {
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
    void Ref(std::string_view, const RefField& field) override { field.set(nullptr); }
    void List(std::string_view, const ListField& field) override {
        for (std::size_t i = 0; i < field.size(); ++i) {
            if (field.reference)
                field.reference(i).set(nullptr);
            else
                field.element(i, *this);
        }
    }
};

bool PictureExists(const fs::path& folder, const std::string& name) {
    std::error_code error;
    return !name.empty() && (fs::is_regular_file(folder / (name + ".svg"), error) ||
                             fs::is_regular_file(folder / (name + ".png"), error));
}

// A place's background is art the scene cannot do without: a place naming none is refused.
void CheckPlaces(Load& load, const fs::path& pictures) {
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

void InstallWorldHook() {
    world::TheWorld::Hooks().ForEachActionLastUsed =
        [](const std::function<void(world::ClockTime&)>& visit) {
            for (const auto& action : DataInterface::Actions()->allActionData)
                if (action)
                    visit(action->lastUsedTime);
        };
}

} // namespace

void Record::Unlink() {
    Unlinker unlinker;
    Describe(unlinker);
}

// --- the store ---

ContentStore::ContentStore() {
    InstallWorldHook();
}

ContentStore::~ContentStore() {
    Drop();
}

void ContentStore::Drop() {
    for (auto& [path, entry] : records_)
        entry.record->Unlink();
    records_.clear();
}

LoadReport ContentStore::LoadFolder(const fs::path& folder, const LoadOptions& options) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        LoadReport report;
        report.faults.push_back(
            Fault{folder.generic_string(), 0, 0, {}, {}, "the content folder does not exist"});
        return report;
    }
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    std::vector<Fault> unreadable;
    if (error)
        unreadable.push_back(Fault{folder.generic_string(),
                                   0,
                                   0,
                                   {},
                                   {},
                                   "the content folder cannot be read: " + error.message()});
    std::sort(files.begin(), files.end());
    std::vector<ContentDocument> documents;
    for (const auto& path : files) {
        std::string relative = path.lexically_relative(folder).generic_string();
        if (auto read = engine::ReadBoundedFile(path, engine::FileCap::Content))
            documents.push_back(ContentDocument{std::move(relative), std::move(read.bytes)});
        else
            unreadable.push_back(
                Fault{relative, 0, 0, {}, {}, "the file cannot be read: " + read.error});
    }
    LoadOptions withPictures = options;
    if (withPictures.pictures.empty())
        withPictures.pictures = folder.parent_path() / "pictures";
    return Take(documents, withPictures, std::move(unreadable));
}

LoadReport ContentStore::LoadDocuments(const std::vector<ContentDocument>& documents,
                                       const LoadOptions& options) {
    return Take(documents, options, {});
}

LoadReport ContentStore::Take(const std::vector<ContentDocument>& documents,
                              const LoadOptions& options, std::vector<Fault> earlier) {
    LoadReport report;
    Load load;
    load.options = &options;
    load.faults = std::move(earlier);
    for (const auto& document : documents)
        ReadDocument(load, document);
    ResolveRefs(load);
    ResolveIds(load);
    if (options.requireGameRecords)
        for (auto& fault : MissingRequiredRecords(load.records))
            load.faults.push_back(std::move(fault));
    fs::path pictures = options.pictures;
    if (pictures.empty())
        if (auto* context = GameContext::CurrentOrNull())
            pictures = context->Engine().resources().AssetRoot() / "pictures";
    CheckPlaces(load, pictures);

    report.files = documents.size();
    report.records = load.records.size();
    report.faults = std::move(load.faults);
    // In the order of the text, file by file, whichever pass found them.
    std::stable_sort(report.faults.begin(), report.faults.end(),
                     [](const Fault& a, const Fault& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
    if (!report.ok()) {
        for (auto& [path, entry] : load.records)
            entry.record->Unlink();
        return report;
    }
    Drop();
    records_ = std::move(load.records);
    loaded_ = true;
    if (GameContext::Current().Find<ContentStore>() == this)
        DataInterface::Forget(); // the holders come from the new set
    return report;
}

void ContentStore::EnsureLoaded() {
    if (loaded_)
        return;
    loaded_ = true; // one attempt: a broken set is reported once, not on every lookup
    auto folder = GameContext::Current().Engine().resources().AssetRoot() / "content";
    auto report = LoadFolder(folder);
    for (const auto& fault : report.faults)
        engine::Log::Error(fault.ToString());
}

RecordPtr ContentStore::Find(std::string_view path) {
    EnsureLoaded();
    auto it = records_.find(path);
    return it == records_.end() ? nullptr : it->second.record;
}

const ContentStore::Map& ContentStore::Records() {
    EnsureLoaded();
    return records_;
}

ContentStore& Store() {
    return GameContext::Current().Get<ContentStore>();
}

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
