/*
 * Reports through inotify that files with a given extension changed somewhere in a folder tree.
 * Nothing runs in the background: each Poll drains the queued events, and a relevant one marks a
 * change and restarts the settle time. Poll answers true once, when that time has passed quietly.
 * If the top folder goes away, the watches are dropped and later Polls try its name again until it
 * can be watched.
 */
#include "engine/storage/FolderWatcher.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

namespace weekwise::engine {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class InotifyWatcher final : public FolderWatcher {
public:
    InotifyWatcher(int fd, fs::path folder, std::string extension, double settle)
        : fd_(fd), folder_(std::move(folder)), extension_(std::move(extension)), settle_(settle) {
        missing_ = !WatchTree(folder_);
    }
    ~InotifyWatcher() override { ::close(fd_); }
    InotifyWatcher(const InotifyWatcher&) = delete;
    InotifyWatcher& operator=(const InotifyWatcher&) = delete;

    bool Poll(double now) override {
        Drain(now);
        if (missing_) {
            std::error_code error;
            // A folder that comes back counts as a change, as files may have arrived before it was
            // watched.
            if (fs::is_directory(folder_, error) && WatchTree(folder_)) {
                missing_ = false;
                Touch(now);
            }
        }
        // A burst gives one report. With settle_ 0.5 and events drained at 10.0 and 10.3, a Poll
        // at 10.6 is false (0.3 passed) and one at 10.9 is true (0.6 passed).
        if (!pending_ || now - last_ < settle_)
            return false;
        pending_ = false;
        return true;
    }

    bool FolderMissing() const override { return missing_; }

private:
    void Touch(double now) {
        pending_ = true;
        last_ = now;
    }

    // False when the folder itself cannot be watched.
    bool WatchTree(const fs::path& top) {
        // Watched before it is listed: a subfolder made in between is either found by the listing
        // or reported as IN_CREATE.
        if (!Watch(top))
            return false;
        std::error_code error;
        fs::recursive_directory_iterator it(top, error), end;
        for (; !error && it != end; it.increment(error))
            if (it->is_directory(error))
                Watch(it->path());
        return true;
    }

    bool Watch(const fs::path& folder) {
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), kMask);
        if (wd < 0)
            return false;
        // inotify returns the same descriptor for a folder already watched, so a second call just
        // replaces the entry.
        folders_[wd] = folder;
        return true;
    }

    void Drain(double now) {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                return; // EAGAIN: nothing more now
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                Handle(*event, now);
                // Events vary in size: len counts the name with its padding and is 0 for an event
                // without a name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void Handle(const inotify_event& event, double now) {
        // An overflow event carries wd -1, so it must be caught before the lookup in folders_.
        if (event.mask & IN_Q_OVERFLOW) {
            Touch(now); // events were lost: read everything again
            return;
        }
        auto folder = folders_.find(event.wd);
        // Removing watches leaves events behind in the queue, IN_IGNORED among them; their
        // descriptors are no longer in folders_.
        if (folder == folders_.end())
            return;
        const bool top = folder->second == folder_;
        if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            if (top) {
                // A moved folder keeps its watch; what is watched is the name.
                for (const auto& [wd, path] : folders_)
                    ::inotify_rm_watch(fd_, wd);
                folders_.clear();
                missing_ = true;
                Touch(now);
            } else if (event.mask & IN_IGNORED) {
                folders_.erase(folder);
            }
            return;
        }
        const std::string name = event.len ? std::string(event.name) : std::string();
        if (event.mask & IN_ISDIR) {
            // Files may already be in the new folder; the Touch below reports a change whatever
            // the extension.
            if (event.mask & (IN_CREATE | IN_MOVED_TO))
                WatchTree(folder->second / name);
            Touch(now);
            return;
        }
        if (name.size() >= extension_.size() &&
            name.compare(name.size() - extension_.size(), extension_.size(), extension_) == 0)
            Touch(now);
    }

    int fd_;
    fs::path folder_;
    std::string extension_;
    double settle_;
    std::map<int, fs::path> folders_;
    bool missing_ = false;
    bool pending_ = false;
    double last_ = 0;
};

} // namespace

std::unique_ptr<FolderWatcher> WatchFolder(const fs::path& folder, std::string extension,
                                           double settleSeconds, std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("no file watch: ") + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<InotifyWatcher>(fd, folder, std::move(extension), settleSeconds);
}

} // namespace weekwise::engine
