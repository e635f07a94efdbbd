#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small text helpers the parser and the functions share. Everything here works on ASCII, as
// content is written.
namespace weekwise::expr::text {

std::string_view Trim(std::string_view s);
std::string ToLower(std::string_view s);
// Capitals for a caption: ASCII letters, and the accented Latin letters of UTF-8 text
// ("résumé" reads "RÉSUMÉ"); every other byte is kept.
std::string ToUpper(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A decimal whole number of any length with an optional sign and surrounding white space; one
// beyond 32 bits gives the end of the range it passed. None when the text is not one.
std::optional<std::int32_t> TryParseWhole(std::string_view s);
inline std::int32_t ParseWhole(std::string_view s) {
    return TryParseWhole(s).value_or(0);
}

// "{0}" and "{1}" replaced by the arguments.
std::string Format(std::string_view format, std::string_view arg0 = {}, std::string_view arg1 = {});

// Calls `piece` for every piece of `s` cut at `separator`, empty pieces included (a text without
// the separator is one piece). Stops early when `piece` answers false.
// Content texts are short: a plain loop beats a library search call here.
inline std::size_t Find(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == c)
            return i;
    return std::string_view::npos;
}

template <class F> void ForEachPiece(std::string_view s, char separator, F&& piece) {
    for (;;) {
        const auto cut = Find(s, separator);
        if (!piece(s.substr(0, cut)))
            return;
        if (cut == std::string_view::npos)
            return;
        s.remove_prefix(cut + 1);
    }
}

// The first piece before `separator`, and the one after it when there is one.
struct Halves {
    std::string_view first;
    std::optional<std::string_view> second;
};
Halves SplitFirstTwo(std::string_view s, char separator);

// A text buffer borrowed for the length of one evaluation step. Buffers are kept and reused, so
// that evaluating a predicate that reads its argument as text does not allocate once warm.
// Main thread only, like evaluation.
class ScratchText {
public:
    ScratchText();
    ~ScratchText();
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;
    std::string& str() { return *buffer_; }

private:
    std::string* buffer_;
};

} // namespace weekwise::expr::text
