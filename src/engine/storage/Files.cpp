#include "engine/storage/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace weekwise::engine {

namespace {

std::string Why(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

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
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path;
        temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(sequence++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return {false, Why("cannot create", temp)};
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
        if (at == std::string::npos || at + 4 == name.size() || !entry.is_regular_file(ec))
            continue;
        const std::string tail = name.substr(at + 4);
        if (tail.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const auto written = entry.last_write_time(ec);
        if (ec || now - written < age)
            continue;
        if (std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 15];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

FileResult AppendFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return {false, Why("cannot open", path)};
    const bool ok = WriteAll(fd, bytes);
    FileResult result{ok, ok ? std::string() : Why("cannot append to", path)};
    ::close(fd);
    return result;
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "weekwise";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "weekwise";
    return std::filesystem::current_path() / "weekwise-data";
}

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
