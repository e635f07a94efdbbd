#pragma once

#include "game/content/Record.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::content {

// The content set: every record of the JSON files under one folder, by resource path.
//
// Format. A file "Events/FlatTire.json" holds one record (an object with a "kind") whose path is
// "Events/FlatTire", or an object of several records keyed by name, whose paths are
// "Events/FlatTire/<name>". Fields are written by their own names, enumerations by name,
// expressions as strings, references as resource paths (null for none); embedded records
// (buttons, schedule days, consequences, pairs, stat changes) as objects in place.
//
// Loading is strict and all-or-nothing: every fault of the whole set is collected (malformed
// JSON, unknown kind or field, wrong value type, unknown enumeration name, dangling reference,
// a reference to a record of the wrong kind, duplicate name, a record that save files refer to
// by id but that its holder does not list) and a set with any fault is not taken.

struct Fault {
    std::string file;   // relative to the content folder: "Events/FlatTire.json"
    int line = 0;       // 0: the file as a whole
    int column = 0;     // only for malformed JSON
    std::string record; // "Events/FlatTire"
    std::string field;  // "Buttons[1].Action"
    std::string message;

    // "file:line: record.field: message" (and "file:line:column: message" for JSON syntax).
    std::string ToString() const;
};

// One expression of the set, with the place it was written and the result its field asks for.
struct ExpressionSite {
    std::string file;
    int line = 0;
    std::string record;
    std::string field;
    ExprUse use = ExprUse::Text;
    ExprPtr expression;
};

struct LoadOptions {
    // Called for every expression read (the content checker parses them all).
    std::function<void(const ExpressionSite&)> onExpression;
    // A set the game plays: the records it loads by path must be there (RequiredRecords.h).
    bool requireGameRecords = false;
    // Where the pictures that place files name are looked for: beside the content folder
    // ("../pictures") for a folder, the asset root's pictures/ for documents, unless given.
    std::filesystem::path pictures;
};

struct LoadReport {
    std::vector<Fault> faults;
    std::size_t files = 0;
    std::size_t records = 0;
    bool ok() const { return faults.empty(); }
};

// One content file: its path relative to the content folder ("Events/FlatTire.json") and text.
struct ContentDocument {
    std::string file;
    std::string text;
};

// What a reload changed, by resource path, in path order.
struct ReloadSummary {
    std::vector<std::string> changed; // same path and kind, other content
    std::vector<std::string> added;
    std::vector<std::string> removed; // gone, or now of another kind
    bool Empty() const { return changed.empty() && added.empty() && removed.empty(); }
};

class ContentStore {
public:
    struct Entry {
        RecordPtr record;
        std::string file;
        int line = 0;
        // How many references of other records (and holder entries) point at it.
        int referrers = 0;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    ContentStore();
    ~ContentStore();
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    // Loads the set under `folder`. On success it replaces the records held; with faults the
    // store keeps what it had and the report lists every fault.
    LoadReport LoadFolder(const std::filesystem::path& folder, const LoadOptions& options = {});
    // The same from texts in memory, taken in the order given.
    LoadReport LoadDocuments(const std::vector<ContentDocument>& documents,
                             const LoadOptions& options = {});
    // Takes another version of the set while the game runs. Records are shared by pointer, so a
    // record whose path and kind stay is kept as the same object and given the new fields (its
    // run-time fields stay); every reference points at the kept objects. A record that goes
    // stays alive, unchanged, for whoever still holds it, until the store is dropped. A set
    // whose holders no longer start with the ids they gave is refused: saves refer to those.
    LoadReport Reload(const std::vector<ContentDocument>& documents, const LoadOptions& options,
                      ReloadSummary& summary);
    // Every .json file under `folder`, in path order; what cannot be read becomes a fault.
    static std::vector<ContentDocument> ReadFolder(const std::filesystem::path& folder,
                                                   std::vector<Fault>& faults);

    // Whether a set was taken. The first lookup without one loads the asset root's content/.
    bool Loaded() const { return loaded_; }

    RecordPtr Find(std::string_view path);
    template <class T> std::shared_ptr<T> Get(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Find(path));
    }
    // Every record of kind T (or derived) whose path starts with `prefix` ("Events/"), in path
    // order.
    template <class T> std::vector<std::shared_ptr<T>> Under(std::string_view prefix);

    const Map& Records();

private:
    void EnsureLoaded();
    void Drop();
    LoadReport Take(const std::vector<ContentDocument>& documents, const LoadOptions& options,
                    std::vector<Fault> earlier);

    friend ContentStore& Store();

    Map records_;
    // Records a reload took out; someone may still hold them.
    std::vector<RecordPtr> retired_;
    bool loaded_ = false;
    bool attached_ = false;
};

// The store of the current game context.
ContentStore& Store();

// For the program's start: loads `folder` into the current context's store, requiring the records
// the game loads by path. With faults it prints each to standard error, one per line, and answers
// false: the game must not start.
bool LoadContentOrReport(const std::filesystem::path& folder);

template <class T> std::vector<std::shared_ptr<T>> ContentStore::Under(std::string_view prefix) {
    EnsureLoaded();
    std::vector<std::shared_ptr<T>> found;
    for (auto it = records_.lower_bound(prefix);
         it != records_.end() && std::string_view(it->first).substr(0, prefix.size()) == prefix;
         ++it)
        if (auto typed = std::dynamic_pointer_cast<T>(it->second.record))
            found.push_back(std::move(typed));
    return found;
}

} // namespace weekwise::content
