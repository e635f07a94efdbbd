#include "support/TestSupport.h"

namespace weekwise::testing {

std::filesystem::path SourceDir() { return WEEKWISE_SOURCE_DIR; }

} // namespace weekwise::testing
