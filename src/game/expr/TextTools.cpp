/*
 * Trims, recases, compares, splits and reads short texts, fills message templates and lends out
 * text buffers. The helpers that return views give parts of the caller's own text, which must
 * outlive them. The only state is a per-thread pool of buffers, which ScratchText objects take
 * from and give back in nested order.
 */
#include "game/expr/TextTools.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace weekwise::expr::text {
namespace {

// Unlike std::isspace, this ignores the locale and accepts bytes above 0x7F, which can be negative
// as char.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A pool of buffers indexed by nesting: ScratchText takes the next free one and gives it back.
struct ScratchPool {
    // Held by pointer, so that growing the vector does not move a string that a live ScratchText
    // still points to.
    std::vector<std::unique_ptr<std::string>> buffers;
    // Buffers below this index are lent out; the rest are free.
    std::size_t used = 0;
};

ScratchPool& Pool() {
    static thread_local ScratchPool pool;
    return pool;
}

} // namespace

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Read as unsigned, because where char is signed the byte 0xC3 is negative and the
        // comparisons below would fail.
        auto& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE, but for the division sign U+00F7: the capital is 0x20 lower.
            auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                next = static_cast<unsigned char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::optional<std::int32_t> TryParseWhole(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // Any number of digits: leading zeros count for nothing, and the value stops growing once
    // it is past the range, so a long number saturates instead of reading as 0.
    constexpr std::int64_t beyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capped one past the maximum so that -2147483648 still fits. "2147483650" stops at
        // 2147483648, which the clamp turns into 2147483647, or into -2147483648 after a minus
        // sign. The product stays far inside 64 bits, and the loop still reaches later characters
        // that are not digits.
        value = std::min(value * 10 + (c - '0'), beyond);
    }
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1) {
    std::string out;
    out.reserve(format.size() + arg0.size() + arg1.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Inserted arguments are not scanned again, so a "{1}" inside arg0 stays as it is. Other
        // braces are copied unchanged.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? arg0 : arg1;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

Halves SplitFirstTwo(std::string_view s, char separator) {
    const auto cut = Find(s, separator);
    if (cut == std::string_view::npos)
        return {s, std::nullopt};
    std::string_view rest = s.substr(cut + 1);
    // A third piece and what follows are dropped: a:b:c gives "a" and "b". "a:" has a second half
    // that is empty, not missing.
    return {s.substr(0, cut), rest.substr(0, Find(rest, separator))};
}

ScratchText::ScratchText() {
    ScratchPool& pool = Pool();
    if (pool.used == pool.buffers.size())
        pool.buffers.push_back(std::make_unique<std::string>());
    buffer_ = pool.buffers[pool.used++].get();
    buffer_->clear();
}

ScratchText::~ScratchText() {
    // Only the count goes down, so buffers must be given back in the reverse order of taking, as
    // scoped locals do.
    --Pool().used;
}

} // namespace weekwise::expr::text
