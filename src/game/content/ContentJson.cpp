/*
 * Turns the text of one document into a tree of values by recursive descent, in a single forward
 * pass over the bytes. Parse hands the text to a Reader, whose Run steps over a byte-order mark,
 * reads one value and insists that nothing but blanks follows. The reading methods share a cursor,
 * a line count and one error; a method that meets a fault records it and returns false, and its
 * callers pass that false straight up. A result therefore holds a value or an error, not both, and
 * no partly read tree gets out.
 */
#include "game/content/ContentJson.h"

#include "engine/storage/JsonInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace weekwise::content::json {

// Scans in written order, so of two members with the same key the first is found. The pointer
// leads into this value's own list and is good only while that list is unchanged.
const Member* Value::Find(std::string_view key) const {
    for (const auto& member : members)
        if (member.key == key)
            return &member;
    return nullptr;
}

// The words carry their article so that a fault message can put them straight after "found".
std::string_view TypeName(Value::Type type) {
    switch (type) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Bool:
        return "true or false";
    case Value::Type::Number:
        return "a number";
    case Value::Type::String:
        return "a string";
    case Value::Type::Array:
        return "a list";
    case Value::Type::Object:
        return "an object";
    }
    return "?";
}

namespace {

// The reader recurses per level: the one cap on outside JSON keeps a hostile file from
// exhausting the stack.
constexpr int kMaxDepth = engine::JsonMaxDepth;

// Good for one document: the cursor, line count and error are not reset, so Run is meant to be
// called once. The text is only viewed and must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    ParseResult Run() {
        ParseResult result;
        // substr clips its length, so a text shorter than three bytes just compares unequal.
        // lineStart_ moves along with pos_, which keeps the first character after the mark at
        // column 1.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            // A byte-order mark, as some editors write: not part of the document.
            pos_ = lineStart_ = 3;
        }
        SkipBlanks();
        Value value;
        if (!ReadValue(value, 0)) {
            result.error = error_;
            return result;
        }
        SkipBlanks();
        // In `{} {}` the first object is read, the blank is skipped and the error points at column
        // 4.
        if (pos_ < text_.size()) {
            Fail("unexpected text after the end of the document");
            result.error = error_;
            return result;
        }
        result.value = std::move(value);
        return result;
    }

private:
    // Returns false so that callers can write `return Fail(...)`. The first error stands and later
    // ones are dropped. The position is that of the cursor at the call, so call it before moving
    // past the offending character.
    bool Fail(std::string message) {
        if (!error_.message.empty())
            return false;
        error_.position = Here();
        error_.message = std::move(message);
        return false;
    }

    // The column counts bytes from the start of the line: with lineStart_ at 10 and pos_ at 12 it
    // is 3.
    Position Here() const { return Position{line_, static_cast<int>(pos_ - lineStart_) + 1}; }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Does not check the end; callers test AtEnd first.
    char Peek() const { return text_[pos_]; }

    // The one place where lines are counted. That is enough because a raw line break inside a
    // string is an error. A carriage return is an ordinary blank, so a "\r\n" pair counts as one
    // line.
    void SkipBlanks() {
        while (!AtEnd()) {
            char c = Peek();
            if (c == '\n') {
                ++pos_;
                ++line_;
                lineStart_ = pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    // The outermost value has depth 0 and each list or object passes depth + 1 to what it holds;
    // the check comes before any descent. Blanks must already be skipped, since the position noted
    // here is that of the value's first character.
    bool ReadValue(Value& out, int depth) {
        if (depth >= kMaxDepth)
            return Fail("nested too deeply");
        if (AtEnd())
            return Fail("unexpected end of file, a value was expected");
        out.position = Here();
        char c = Peek();
        switch (c) {
        case '{':
            return ReadObject(out, depth);
        case '[':
            return ReadArray(out, depth);
        case '"':
            out.type = Value::Type::String;
            return ReadString(out.text);
        case 't':
            out.type = Value::Type::Bool;
            out.boolean = true;
            return ReadWord("true");
        case 'f':
            out.type = Value::Type::Bool;
            return ReadWord("false");
        case 'n':
            out.type = Value::Type::Null;
            return ReadWord("null");
        default:
            if (c == '-' || (c >= '0' && c <= '9'))
                return ReadNumber(out);
            return Fail(std::string("unexpected character '") + c + "'");
        }
    }

    // Compares only as many bytes as the word has. What follows is left to the caller: in
    // `[truex]` the word is taken and the list then fails on the x.
    bool ReadWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return Fail("unexpected word, expected " + std::string(word));
        pos_ += word.size();
        return true;
    }

    // Entered with the cursor on the opening brace. The empty object is dealt with before the
    // loop, because the loop demands a name on every turn; that demand is also what refuses
    // `{"a":1,}`.
    bool ReadObject(Value& out, int depth) {
        out.type = Value::Type::Object;
        ++pos_;
        SkipBlanks();
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            if (AtEnd() || Peek() != '"')
                return Fail(AtEnd() ? "unexpected end of file inside an object"
                                    : "expected a member name in double quotes");
            Member member;
            member.position = Here();
            if (!ReadString(member.key))
                return false;
            SkipBlanks();
            if (AtEnd() || Peek() != ':')
                return Fail("expected ':' after the member name");
            ++pos_;
            SkipBlanks();
            if (!ReadValue(member.value, depth + 1))
                return false;
            // Appended without looking for the same key, so duplicates survive in written order.
            out.members.push_back(std::move(member));
            SkipBlanks();
            if (AtEnd())
                return Fail("unexpected end of file inside an object");
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or '}' in an object");
        }
    }

    // Works as ReadObject does. After a comma the loop goes back to ReadValue, so `[1,]` fails
    // there on the closing bracket as an unexpected character.
    bool ReadArray(Value& out, int depth) {
        out.type = Value::Type::Array;
        ++pos_;
        SkipBlanks();
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            Value item;
            if (!ReadValue(item, depth + 1))
                return false;
            out.items.push_back(std::move(item));
            SkipBlanks();
            if (AtEnd())
                return Fail("unexpected end of file inside a list");
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or ']' in a list");
        }
    }

    // Puts the top bits in the lead byte and six bits in each byte after it. 0xE9 is below 0x800:
    // 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The length is checked once up front, which lets the loop index the text freely. Each digit
    // shifts the earlier ones up four bits, so `00e9` ends as 0xE9.
    bool ReadHex4(std::uint32_t& out) {
        if (pos_ + 4 > text_.size())
            return Fail("unexpected end of file in a \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return Fail("bad hexadecimal digit in a \\u escape");
        }
        return true;
    }

    bool ReadEscape(std::string& out) {
        if (AtEnd())
            return Fail("unexpected end of file in a string");
        char c = text_[pos_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u': {
            std::uint32_t cp = 0;
            if (!ReadHex4(cp))
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                std::uint32_t low = 0;
                if (text_.substr(pos_, 2) != "\\u")
                    return Fail("a lone surrogate in a \\u escape");
                pos_ += 2;
                if (!ReadHex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return Fail("a lone surrogate in a \\u escape");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return Fail("a lone surrogate in a \\u escape");
            }
            AppendUtf8(out, cp);
            return true;
        }
        default:
            // Steps back so that the error points at the unknown letter and not past it.
            --pos_;
            return Fail(std::string("unknown escape '\\") + c + "' in a string");
        }
    }

    // Entered on the opening quote and appends the decoded text to `out`, which callers pass
    // empty.
    bool ReadString(std::string& out) {
        ++pos_; // opening quote
        while (true) {
            if (AtEnd())
                return Fail("unexpected end of file in a string");
            char c = Peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            // The cast matters where char is signed: bytes of 0x80 and up, which make up UTF-8
            // sequences, would be negative and be taken for control characters. As it is they are
            // copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail(c == '\n' ? "a line break inside a string (write \\n)"
                                      : "a control character inside a string");
            ++pos_;
            if (c == '\\') {
                if (!ReadEscape(out))
                    return false;
            } else {
                out += c;
            }
        }
    }

    bool ReadDigits() {
        std::size_t start = pos_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++pos_;
        return pos_ > start;
    }

    // `integral` tells how the number was written, not its value: `3` sets it, while `3.0` and
    // `3e0` clear it.
    bool ReadNumber(Value& out) {
        out.type = Value::Type::Number;
        out.integral = true;
        std::size_t start = pos_;
        if (Peek() == '-')
            ++pos_;
        if (AtEnd() || !(Peek() >= '0' && Peek() <= '9'))
            return Fail("a malformed number");
        // A zero must stand alone before the fraction or exponent: `0.5` goes on below, `05` is
        // refused.
        if (Peek() == '0') {
            ++pos_;
            if (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                return Fail("a number with a leading zero");
        } else {
            ReadDigits();
        }
        if (!AtEnd() && Peek() == '.') {
            out.integral = false;
            ++pos_;
            if (!ReadDigits())
                return Fail("a malformed number: digits expected after '.'");
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            out.integral = false;
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                ++pos_;
            if (!ReadDigits())
                return Fail("a malformed number: digits expected in the exponent");
        }
        // strtod needs a terminated string, which a view into the document is not, hence the copy.
        // It holds just the characters that the checks above accepted.
        std::string digits(text_.substr(start, pos_ - start));
        out.number = std::strtod(digits.c_str(), nullptr);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
    ParseError error_;
};

} // namespace

ParseResult Parse(std::string_view text) {
    return Reader(text).Run();
}

} // namespace weekwise::content::json
