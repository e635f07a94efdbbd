#pragma once

#include "game/content/Fields.h"

#include <memory>
#include <string>
#include <string_view>

namespace weekwise::content {

// An asset record of the content set: an action or one of its kinds, a choice, a dialog, a
// scheduled event, a holder. Records are always made with std::make_shared and shared, never
// copied: a dialog, a button and the scheduler refer to the same object, so run-time fields
// (cooldowns, triggered marks) are seen by every holder.
class Record : public std::enable_shared_from_this<Record> {
public:
    virtual ~Record() = default;

    // The `kind` content writes ("ActionData", "PhoneCallData", ...).
    virtual std::string_view Kind() const = 0;
    // The content fields, in their documented order (Fields.h).
    virtual void Describe(FieldVisitor& visitor) = 0;

    // Clears every reference to another record (content references form cycles; the store
    // breaks them when it lets its records go).
    virtual void Unlink();

    // "Events/FlatTire"; empty for a record built at run time.
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    // The asset name: the last segment of the path ("FlatTire").
    std::string_view Name() const;

private:
    std::string _path;
};

using RecordPtr = std::shared_ptr<Record>;

} // namespace weekwise::content
