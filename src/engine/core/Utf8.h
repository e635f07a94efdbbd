#pragma once

#include <string>
#include <string_view>

namespace weekwise::engine {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The text with every byte that does not begin a well-formed sequence replaced by U+FFFD, so
// that text from outside (a paste, a platform's input) can be drawn, stored and written as JSON.
std::string ValidUtf8(std::string_view text);

} // namespace weekwise::engine
