/*
 * Tells from the options whether a run belongs to a tool, and creates a uniquely named temporary
 * folder for a run's data.
 */
#include "app/RunFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace weekwise::app {

bool IsToolRun(const Options& options) {
    return options.autoplay || !options.record.empty() || !options.replay.empty();
}

std::filesystem::path MakeRunFolder(std::string& error) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for this run's data: " + ec.message();
        return {};
    }
    std::string name = (temp / "weekwise-run-XXXXXX").string();
    // mkdtemp overwrites the X's in `name`, which then holds the path to return; the folder is
    // accessible to its owner only.
    if (!::mkdtemp(name.data())) {
        error = "cannot make a folder for this run's data in " + temp.string() + ": " +
                std::strerror(errno);
        return {};
    }
    return name;
}

} // namespace weekwise::app
