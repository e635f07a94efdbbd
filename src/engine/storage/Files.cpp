/*
 * Reads, writes and appends whole files through POSIX calls and reports failures as results
 * carrying a message. Writing goes to a new temporary file that is synced and then renamed over
 * the target; RemoveStaleTemporaries recognises leftovers by the name pattern WriteFileAtomic
 * builds, so the two must change together. Reading by path opens the file and hands the descriptor
 * to the other ReadBoundedFile, which checks type and size, and ReadFile turns that result into an
 * optional and a log line. The remaining functions choose and create the app's folders.
 */
#include "engine/storage/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace weekwise::engine {

namespace {

// Reads errno, so it must run before any close or unlink, which could overwrite the cause. That is
// why callers build their result first and clean up afterwards.
std::string Why(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// write may accept fewer bytes than asked: if 4 of 10 are taken, the view shrinks to the remaining
// 6 and the loop goes on. A signal (EINTR) just repeats the call. Empty input succeeds without a
// write.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename is a change to the folder, so it needs a sync of its own to survive a power cut. A bare
// file name has an empty parent path, which stands for the current folder. Failure is ignored: the
// new content is already in place.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                           unsigned mode) {
    const auto folder = path.parent_path();
    // A name of our own per write: the process id (read now, so a forked child differs from
    // its parent) and a sequence number; a name that is taken is skipped, not shared.
    static std::atomic<std::uint64_t> sequence{0};
    std::filesystem::path temp;
    int fd = -1;
    // O_EXCL makes the open fail if the name exists, and EEXIST alone leads to another try with
    // the next number. Process 1234 writing "tokens.json" starts with "tokens.json.tmp1234-0".
    // Other errors, such as a missing folder, would not improve with a new name and end the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path;
        temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return {false, Why("cannot create", temp)};
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete content.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        FileResult failed{false, Why("cannot write", temp)};
        ::close(fd);
        ::unlink(temp.c_str());
        return failed;
    }
    if (::close(fd) != 0) {
        FileResult failed{false, Why("cannot close", temp)};
        ::unlink(temp.c_str());
        return failed;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        FileResult failed{false, Why("cannot replace", path)};
        ::unlink(temp.c_str());
        return failed;
    }
    SyncFolder(folder);
    return {true, {}};
}

std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age) {
    std::error_code ec;
    std::size_t removed = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const auto at = name.rfind(".tmp");
        // "tokens.json.tmp1234-0" has the tail "1234-0" and goes on to the age test. "notes.tmp"
        // has no tail and "page.tmpl" has the tail "l", so both are kept as files that are not
        // ours.
        if (at == std::string::npos || at + 4 == name.size() || !entry.is_regular_file(ec))
            continue;
        const std::string tail = name.substr(at + 4);
        if (tail.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const auto written = entry.last_write_time(ec);
        // With an age of 60 seconds, a file written 59 seconds ago stays and one written 60
        // seconds ago goes. A time stamp in the future gives a negative difference and stays too.
        if (ec || now - written < age)
            continue;
        if (std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string TooLarge(const std::filesystem::path& path, std::size_t cap) {
    return path.string() + " is larger than " + std::to_string(cap) + " bytes; it was not read";
}

} // namespace

// Reads from the descriptor's current position and leaves closing to the caller. On failure the
// bytes stay empty, so a partial read is not handed out.
ReadResult ReadBoundedFile(int fd, const std::filesystem::path& shownAs, std::size_t cap) {
    ReadResult result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::Failed;
        result.error = Why("cannot read", shownAs);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotAFile;
        result.error = shownAs.string() + " is " + KindOf(info.st_mode) +
                       ", not a regular file; it was not read";
        return result;
    }
    // A quick refusal before anything is read; a file of exactly cap bytes passes. Testing for a
    // positive size first keeps the cast to unsigned meaningful.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > cap) {
        result.status = ReadStatus::TooLarge;
        result.error = TooLarge(shownAs, cap);
        return result;
    }
    // The size can change while we read: the cap holds for what is read, not what was seen.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 15];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadStatus::Failed;
            result.error = Why("cannot read", shownAs);
            return result;
        }
        if (n == 0)
            break;
        // Checked before appending, so the string does not grow past the cap. With a cap of 65536,
        // two full chunks of 32768 fit exactly, and one further byte gives TooLarge.
        if (bytes.size() + static_cast<std::size_t>(n) > cap) {
            result.status = ReadStatus::TooLarge;
            result.error = TooLarge(shownAs, cap);
            return result;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

ReadResult ReadBoundedFile(const std::filesystem::path& path, std::size_t cap) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        ReadResult result;
        // ENOENT and ENOTDIR keep the default status Missing with no message, so callers can tell
        // an absent file from one that could not be opened.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.status = ReadStatus::Failed;
            result.error = Why("cannot open", path);
        }
        return result;
    }
    ReadResult result = ReadBoundedFile(fd, path, cap);
    ::close(fd);
    return result;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t cap) {
    ReadResult result = ReadBoundedFile(path, cap);
    if (result)
        return std::move(result.bytes);
    if (result.status != ReadStatus::Missing)
        Log::Warning(result.error);
    return std::nullopt;
}

FileResult AppendFile(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
    // Without blocking, and only to a regular file: a FIFO would hold the writer for ever.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    const std::string notAFile = path.string() + " is not a regular file; nothing was appended";
    // Opening a FIFO for writing without blocking gives ENXIO when nobody reads it. With a reader
    // the open succeeds, and the S_ISREG test below catches it.
    if (fd < 0)
        return {false, errno == ENXIO ? notAFile : Why("cannot open", path)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {false, notAFile};
    }
    const bool ok = WriteAll(fd, bytes);
    FileResult result{ok, ok ? std::string() : Why("cannot append to", path)};
    ::close(fd);
    return result;
}

// An XDG variable that is set but empty counts as unset. With neither variable usable, the data
// goes under the current folder.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "weekwise";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "weekwise";
    return std::filesystem::current_path() / "weekwise-data";
}

std::filesystem::path DefaultConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "weekwise";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "weekwise";
    return {};
}

// An existing folder is accepted with the mode it has. When folders are created, the mode is set
// on the last one; parents made on the way keep the default permissions.
FileResult EnsureFolder(const std::filesystem::path& path, unsigned mode) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return {true, {}};
    std::filesystem::create_directories(path, ec);
    if (ec)
        return {false, "cannot create " + path.string() + ": " + ec.message()};
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode),
                                 std::filesystem::perm_options::replace, ec);
    return {true, {}};
}

} // namespace weekwise::engine
