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

// The most the game reads of each kind of file, in bytes. A larger file is refused whole:
// nothing the game reads can grow its memory without bound.
namespace FileCap {
inline constexpr std::size_t Settings = 256 * 1024;
inline constexpr std::size_t Credentials = 64 * 1024;
inline constexpr std::size_t RequestCache = 512 * 1024;
inline constexpr std::size_t Config = 64 * 1024; // the online services' configuration
inline constexpr std::size_t InstallId = 4 * 1024;
inline constexpr std::size_t Save = 16 * 1024 * 1024;   // save and check-point files
inline constexpr std::size_t Content = 4 * 1024 * 1024; // one content file
inline constexpr std::size_t Asset = 4 * 1024 * 1024;   // a packaged picture or text
inline constexpr std::size_t Audio = 16 * 1024 * 1024; // a packaged clip (WAV)
inline constexpr std::size_t Font = 64 * 1024 * 1024;
inline constexpr std::size_t Any = 16 * 1024 * 1024; // a file of no kind above
} // namespace FileCap

enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes; // the whole file, when Ok
    std::string error; // why not, naming the file (empty when Ok or Missing)
    explicit operator bool() const { return status == ReadStatus::Ok; }
};

// Reads a whole regular file of at most `cap` bytes, in bounded chunks. The file is opened
// without blocking, so a FIFO or a device in its place is refused at once instead of hanging,
// and so is a folder.
ReadResult ReadBoundedFile(const std::filesystem::path& path, std::size_t cap);
// The same for a file already open; `shownAs` names it in the message.
ReadResult ReadBoundedFile(int fd, const std::filesystem::path& shownAs, std::size_t cap);

// ReadBoundedFile's bytes; none when missing or refused (a refusal is logged as a warning).
std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                    std::size_t cap = FileCap::Any);
FileResult AppendFile(const std::filesystem::path& path, std::string_view bytes,
                      unsigned mode = 0644);

// The app's private data folder: $XDG_DATA_HOME/weekwise, ~/.local/share/weekwise, or the
// folder given on the command line. Created (mode 0700) when first resolved.
std::filesystem::path DefaultDataFolder();
// The user's configuration folder of the game: $XDG_CONFIG_HOME/weekwise, else
// ~/.config/weekwise; empty when neither variable is set. Never created here.
std::filesystem::path DefaultConfigFolder();
FileResult EnsureFolder(const std::filesystem::path& path, unsigned mode = 0700);

} // namespace weekwise::engine
