// The content folder's links: a set is checked, and shipped, as the files inside its folder.

#include "Commands.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace weekwise::lint {

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& path, const fs::path& root) {
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

} // namespace

bool RefuseLinksOut(const fs::path& folder, std::string_view command, std::ostream& err) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec)
        return false; // a missing folder is the loader's fault to report
    bool refused = false;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!it->is_symlink(ec))
            continue;
        std::error_code resolve;
        const fs::path target = fs::weakly_canonical(it->path(), resolve);
        if (!resolve && Inside(target, root))
            continue;
        err << "weekwise-lint " << command << ": " << it->path().lexically_relative(root).string()
            << " is a link out of the content folder"
            << (resolve ? std::string() : " (to " + target.string() + ")") << "; refused\n";
        refused = true;
    }
    return refused;
}

} // namespace weekwise::lint
