#pragma once

#include <filesystem>

namespace weekwise::testing {

// The root of the source tree, for fixtures kept beside the tests.
std::filesystem::path SourceDir();

} // namespace weekwise::testing

#include <optional>
#include <string>

namespace weekwise::testing {

// Keeps an environment variable as it was and puts it back at the end; in between the test
// sets it (a null value removes it).
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name);
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    void Set(const char* value);
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace weekwise::testing
