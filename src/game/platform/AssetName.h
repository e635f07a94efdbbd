#pragma once

#include <string_view>

namespace weekwise::platform {

// A name that came from outside (the platform's answers) and names a file of one asset folder:
// a plain file name, so it cannot reach out of that folder. Refused: empty, absolute, any
// separator, "." and "..", and control characters.
bool IsPlainAssetName(std::string_view name);

} // namespace weekwise::platform
