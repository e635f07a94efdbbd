/*
 * Supplies tests with the source folder fixed at build time and with environment changes undone at
 * scope end.
 */
#include "support/TestSupport.h"

namespace weekwise::testing {

std::filesystem::path SourceDir() { return WEEKWISE_SOURCE_DIR; }

} // namespace weekwise::testing

#include <cstdlib>

namespace weekwise::testing {

// An unset variable leaves old_ empty, unlike one set to "", so the destructor knows to remove it.
ScopedEnv::ScopedEnv(const char* name) : name_(name) {
    if (const char* old = std::getenv(name))
        old_ = old;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : ScopedEnv(name) { Set(value); }

void ScopedEnv::Set(const char* value) {
    if (value)
        ::setenv(name_, value, 1);
    else
        ::unsetenv(name_);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

} // namespace weekwise::testing
