#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::content::json {

// The content files' JSON reader. It keeps the line and column of every value and every key,
// which a designer needs in a fault report ("Events/FlatTire.json:12: ..."), and keeps the
// members of an object in the order written (duplicate keys included, for the loader to report).
// Strict RFC 8259: no comments, no trailing commas.

struct Position {
    int line = 1;   // 1-based
    int column = 1; // 1-based, in bytes
};

struct Member;

struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    Position position;
    bool boolean = false;
    double number = 0;
    bool integral = false;       // written without fraction or exponent
    std::string text;            // String
    std::vector<Value> items;    // Array
    std::vector<Member> members; // Object, in written order

    bool IsObject() const { return type == Type::Object; }
    bool IsArray() const { return type == Type::Array; }
    bool IsString() const { return type == Type::String; }
    // The first member of that name, or null.
    const Member* Find(std::string_view key) const;
};

struct Member {
    std::string key;
    Position position; // of the key
    Value value;
};

// "string", "number", "object"...: for fault messages.
std::string_view TypeName(Value::Type type);

struct ParseError {
    Position position;
    std::string message;
};

struct ParseResult {
    std::optional<Value> value;
    std::optional<ParseError> error;
    explicit operator bool() const { return value.has_value(); }
};

ParseResult Parse(std::string_view text);

} // namespace weekwise::content::json
