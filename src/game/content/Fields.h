#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::expr {
class Expression;
}

namespace weekwise::content {

class Record;
using ExprPtr = std::shared_ptr<expr::Expression>;

// Every record describes its content fields, in their documented order, to a FieldVisitor.
// One description serves the loader (reads JSON into the fields), the content checker (walks
// every expression with the type its field asks for, and every reference) and the store
// (unlinks references when content is dropped). Run-time fields are not described: content
// never writes them.

// The result a field asks of its expression.
enum class ExprUse {
    Text,         // titles and subtitles
    Truth,        // predicates and days
    Span,         // durations and cool-downs
    Time,         // start, end and trigger times
    Money,        // costs
    SpanAndText,  // a button's time cost: advertised as text, charged as a span
    MoneyAndText, // a button's money cost
    Raw,          // its source text is used as is, or nothing reads it
};

struct EnumInfo {
    std::string_view typeName;           // "TravelType"
    std::vector<std::string_view> names; // index = value
};

struct EnumField {
    const EnumInfo* info;
    std::function<int()> get;
    std::function<void(int)> set;
};

enum class HolderKind { Actions, Events };

// A reference to another record, held as a std::shared_ptr of some record type.
struct RefField {
    std::string_view targetKind; // the kind (or base kind) the field accepts
    // Save files store this reference as an id in a holder, so the record must be listed there.
    std::optional<HolderKind> savedById;
    // false when the record is not of an accepted kind (the field is left as it was)
    std::function<bool(const std::shared_ptr<Record>&)> set;
    std::function<std::shared_ptr<Record>()> get;
};

// A list of embedded records or of references.
struct ListField {
    std::function<std::size_t()> size;
    std::function<void(std::size_t)> resize;
    // Embedded records: describes element i. Null for lists of references.
    std::function<void(std::size_t, class FieldVisitor&)> element;
    // Lists of references: the reference slot of element i. Null for embedded lists.
    std::function<RefField(std::size_t)> reference;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Text(std::string_view name, std::string& value) = 0;
    virtual void Flag(std::string_view name, bool& value) = 0;
    virtual void Number(std::string_view name, float& value) = 0;
    virtual void Integer(std::string_view name, std::int32_t& value) = 0;
    virtual void Expr(std::string_view name, ExprPtr& value, ExprUse use) = 0;
    virtual void Enum(std::string_view name, const EnumField& field) = 0;
    virtual void Ref(std::string_view name, const RefField& field) = 0;
    virtual void List(std::string_view name, const ListField& field) = 0;
    // An id into a holder, which content writes as the record's resource path.
    virtual void HolderId(std::string_view name, std::int32_t& id, HolderKind holder) = 0;
};

// --- helpers for the descriptions ---

template <class E> const EnumInfo& EnumInfoOf();

template <class E> EnumField MakeEnum(E& value) {
    return EnumField{&EnumInfoOf<E>(), [&value] { return static_cast<int>(value); },
                     [&value](int v) { value = static_cast<E>(v); }};
}

template <class T> RefField MakeRef(std::shared_ptr<T>& slot) {
    return RefField{T::KindName, std::nullopt,
                    [&slot](const std::shared_ptr<Record>& record) {
                        if (!record) {
                            slot.reset();
                            return true;
                        }
                        auto typed = std::dynamic_pointer_cast<T>(record);
                        if (!typed)
                            return false;
                        slot = std::move(typed);
                        return true;
                    },
                    [&slot]() -> std::shared_ptr<Record> { return slot; }};
}

inline RefField SavedById(RefField field, HolderKind holder) {
    field.savedById = holder;
    return field;
}

template <class T> ListField MakeRefList(std::vector<std::shared_ptr<T>>& list) {
    return ListField{[&list] { return list.size(); }, [&list](std::size_t n) { list.resize(n); },
                     nullptr, [&list](std::size_t i) { return MakeRef(list[i]); }};
}

// Elements held by value; `describe(visitor, element)` describes one.
template <class T, class Describe>
ListField MakeEmbeddedList(std::vector<T>& list, Describe describe) {
    return ListField{[&list] { return list.size(); }, [&list](std::size_t n) { list.resize(n); },
                     [&list, describe](std::size_t i, FieldVisitor& v) { describe(v, list[i]); },
                     nullptr};
}

// Elements held by shared pointer (shared with the calendar, the dialog window, saves).
template <class T, class Describe>
ListField MakeSharedList(std::vector<std::shared_ptr<T>>& list, Describe describe) {
    return ListField{[&list] { return list.size(); },
                     [&list](std::size_t n) {
                         std::size_t old = list.size();
                         list.resize(n);
                         for (std::size_t i = old; i < n; ++i)
                             list[i] = std::make_shared<T>();
                     },
                     [&list, describe](std::size_t i, FieldVisitor& v) {
                         if (!list[i])
                             list[i] = std::make_shared<T>();
                         describe(v, *list[i]);
                     },
                     nullptr};
}

} // namespace weekwise::content
