#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace weekwise::engine {

// Deepest nesting of arrays and objects accepted from outside the program. Nothing we read
// nests more than a few levels, while the library's writer, comparisons and copies recurse once
// per level: a small answer nested a hundred thousand deep would overflow the stack.
inline constexpr int JsonMaxDepth = 64;

// Parses JSON that came from outside (answers, files, the player's own folder). Gives a
// discarded value for text that is not JSON, and for JSON nested deeper than JsonMaxDepth,
// which is also logged as a warning naming `what`. Never throws.
nlohmann::json ParseJson(std::string_view text, std::string_view what);

// The same without the log line, for callers that report on their own.
nlohmann::json ParseJson(std::string_view text, bool& tooDeep);

} // namespace weekwise::engine
