#pragma once

#include <filesystem>

namespace weekwise::testing {

// The root of the source tree, for fixtures kept beside the tests.
std::filesystem::path SourceDir();

} // namespace weekwise::testing
