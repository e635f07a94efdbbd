#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace weekwise::engine {

// The outcome of a file operation: files return results, they never throw.
struct FileResult {
    bool ok = false;
    std::string error; // why not, for the log
    explicit operator bool() const { return ok; }
};

// Writes the whole file crash-safely: a temporary file in the same folder is written, flushed
// and synced, renamed over the old one, and the folder is synced. After a crash or power cut
// the path holds either the old content or the new, never a torn file. On failure the old
// file is left untouched.
FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                           unsigned mode = 0644);

// Removes the temporary files that writes cut off by a crash left in `folder` (those older
// than `age`, so that a write under way in another process is left alone). Returns how many.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                                   std::chrono::seconds age = std::chrono::seconds(60));

std::optional<std::string> ReadFile(const std::filesystem::path& path);
FileResult AppendFile(const std::filesystem::path& path, std::string_view bytes);

// The app's private data folder: $XDG_DATA_HOME/weekwise, ~/.local/share/weekwise, or the
// folder given on the command line. Created (mode 0700) when first resolved.
std::filesystem::path DefaultDataFolder();
FileResult EnsureFolder(const std::filesystem::path& path, unsigned mode = 0700);

} // namespace weekwise::engine
