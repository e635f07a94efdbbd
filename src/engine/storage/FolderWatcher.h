#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace weekwise::engine {

// Tells when the files of one kind under a folder (and its subfolders) change. Changes are
// gathered until the folder has been quiet for the settle time, so that an editor's save in
// several steps (a temporary file, a rename, a second write) counts once and is read whole.
class FolderWatcher {
public:
    virtual ~FolderWatcher() = default;
    // Called once a frame with the time now, in seconds. True once after each burst of changes
    // that has settled; also when the folder went away, and when it came back.
    virtual bool Poll(double now) = 0;
    // The folder is gone (removed or moved away); it is watched again once it is back.
    virtual bool FolderMissing() const = 0;
};

// Watches `folder` for changes to files whose names end in `extension` (".json"). Null, with
// `error` set, when the system gives no watch.
std::unique_ptr<FolderWatcher> WatchFolder(const std::filesystem::path& folder,
                                           std::string extension, double settleSeconds,
                                           std::string& error);

} // namespace weekwise::engine
