/*
 * Sends each log line through a chain of scopes, from the current one out to the process's own.
 * The line is first stripped of the secrets of the whole chain, then goes to standard error, to
 * the nearest open file and to the listeners of every scope in the chain. One mutex guards the
 * scopes, their states and the current pointer. It is not recursive, so code that holds it must
 * not call a Log function that locks it again.
 */
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace weekwise::engine {

struct LogScope::State {
    std::vector<std::string> secrets;
    std::ofstream file;
    std::string filePath;
    // Counted from the entries written since the file was opened, so the size check needs no call
    // to the file system.
    std::uintmax_t fileBytes = 0;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

namespace {

// Guards every scope and the pointer to the current one; lines may come from worker threads.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
bool g_standardError = true;
int g_nextListener = 1;
LogScope* g_current = nullptr;    // null: the process's own scope
std::vector<LogScope*> g_scopes; // every scope alive but the process's

LogScope& CurrentScope();

// The file there goes aside as "<path>.1", replacing the one kept before. Only a regular file
// is moved: what else stands there is refused by the caller.
void MoveAside(const std::string& path) {
    // Errors are swallowed: if the rename fails, the file stays where it is and the caller's
    // truncating open empties it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        return;
    std::filesystem::rename(path, path + ".1", ec);
}

std::string Scrub(std::string_view text, const std::vector<std::string>& secrets) {
    std::string line(text);
    for (const auto& secret : secrets) {
        if (secret.empty())
            continue;
        for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at)) {
            line.replace(at, secret.size(), "[redacted]");
            // Skips the ten characters of "[redacted]". Without this, a secret such as "red" would
            // be found inside its own replacement and the loop would never end: a match at 2
            // resumes the search at 12.
            at += 10;
        }
    }
    return line;
}

} // namespace

// Each result views a string literal, so its data() ends in a zero and can be handed to fprintf.
std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "message";
}

// --- scopes ---

LogScope::LogScope(ProcessTag) : state_(std::make_unique<State>()), parent_(nullptr) {}

LogScope& LogScope::Process() {
    static LogScope scope{ProcessTag{}};
    return scope;
}

namespace {
LogScope& ProcessScope() {
    return LogScope::Process();
}
LogScope& CurrentScope() {
    return g_current ? *g_current : ProcessScope();
}
} // namespace

LogScope::LogScope() : state_(std::make_unique<State>()), parent_(nullptr) {
    // The new scope hangs under whichever scope is current now, but does not become current until
    // Activate().
    LogScope& process = ProcessScope();
    std::lock_guard lock(Mutex());
    parent_ = g_current ? g_current : &process;
    g_scopes.push_back(this);
}

LogScope::~LogScope() {
    std::lock_guard lock(Mutex());
    // Falls back to the parent, not to whichever scope was active before. The process's scope is
    // stored as null here, the form CurrentScope() expects.
    if (g_current == this)
        g_current = parent_ == &ProcessScope() ? nullptr : parent_;
    std::erase(g_scopes, this);
    // A scope made inside this one and still alive goes on inside this one's parent.
    for (LogScope* s : g_scopes)
        if (s->parent_ == this)
            s->parent_ = parent_;
}

void LogScope::Activate() {
    std::lock_guard lock(Mutex());
    g_current = this;
}

void LogScope::ActivateProcess() {
    std::lock_guard lock(Mutex());
    g_current = nullptr;
}

// --- lines ---

void Log::Write(LogLevel level, std::string_view text) {
    ProcessScope(); // made before any other scope
    std::lock_guard lock(Mutex());
    // Innermost scope first; the file search below depends on this order.
    std::vector<LogScope::State*> chain;
    for (LogScope* s = &CurrentScope(); s; s = s->parent_)
        chain.push_back(s->state_.get());
    std::vector<std::string> secrets;
    for (auto* s : chain)
        secrets.insert(secrets.end(), s->secrets.begin(), s->secrets.end());
    const std::string line = Scrub(text, secrets);
    if (g_standardError)
        std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), line.c_str());
    for (auto* s : chain)
        if (s->file.is_open()) {
            // With 1048570 bytes counted, the 10-byte entry "[error] x\n" would pass the cap of
            // 1048576 and starts a fresh file. An entry larger than the cap still goes whole into
            // an empty file.
            const std::string entry = '[' + std::string(ToString(level)) + "] " + line + '\n';
            // A long run starts a fresh file rather than growing without end; the full one
            // becomes the kept one.
            if (s->fileBytes > 0 && s->fileBytes + entry.size() > LogFileCap) {
                // Closed first, since an ofstream that is already open cannot open again.
                s->file.close();
                MoveAside(s->filePath);
                s->file.open(s->filePath, std::ios::trunc);
                s->fileBytes = 0;
            }
            s->file << entry;
            s->file.flush();
            s->fileBytes += entry.size();
            break; // the nearest file only
        }
    // Listeners run with the mutex held, so one must not log or add or remove listeners. The text
    // it receives is valid only during the call.
    for (auto* s : chain)
        for (auto& [id, listener] : s->listeners)
            listener(level, line);
}

void Log::Redact(std::string secret) {
    if (secret.empty())
        return;
    ProcessScope();
    std::lock_guard lock(Mutex());
    auto& secrets = CurrentScope().state_->secrets;
    for (const auto& known : secrets)
        if (known == secret)
            return;
    secrets.push_back(std::move(secret));
}

void Log::ForgetRedactions() {
    ProcessScope();
    std::lock_guard lock(Mutex());
    for (LogScope* s = &CurrentScope(); s; s = s->parent_)
        s->state_->secrets.clear();
}

void Log::SetFile(const std::string& path) {
    ProcessScope();
    bool refused = false;
    {
        std::lock_guard lock(Mutex());
        auto& file = CurrentScope().state_->file;
        if (file.is_open())
            file.close();
        // Opening a FIFO to write waits for a reader, for ever: only a regular file (or none
        // yet) is opened.
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        refused = !path.empty() && std::filesystem::exists(status) &&
                  !std::filesystem::is_regular_file(status);
        auto& state = *CurrentScope().state_;
        state.filePath = path;
        state.fileBytes = 0;
        if (!path.empty() && !refused) {
            MoveAside(path);
            file.open(path, std::ios::trunc);
        }
    }
    // Warned about only after the lock is released, because Write takes the same mutex.
    if (refused)
        Warning(path + " is not a regular file; the log is not written to a file");
}

void Log::SetStandardError(bool on) {
    std::lock_guard lock(Mutex());
    g_standardError = on;
}

int Log::AddListener(Listener listener) {
    ProcessScope();
    std::lock_guard lock(Mutex());
    // Ids are unique across scopes, so RemoveListener needs no scope to find one.
    const int id = g_nextListener++;
    CurrentScope().state_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogScope& process = ProcessScope();
    std::lock_guard lock(Mutex());
    auto drop = [id](LogScope::State& s) {
        std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
    };
    // The process's scope is not in g_scopes and is handled separately. An unknown id changes
    // nothing.
    drop(*process.state_);
    for (LogScope* s : g_scopes)
        drop(*s->state_);
}

// The listener holds `this`, so a capture must stay at one address. lines_ is declared before id_
// and therefore exists before the first line can arrive.
LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

// Removal waits for the mutex, so no call into this capture is still running when lines_ is
// destroyed.
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

// Searches line by line, so a fragment that spans two entries is not found.
bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

std::string LogCapture::All() const {
    std::string all;
    for (const auto& line : lines_)
        all += std::string(ToString(line.level)) + ": " + line.text + "\n";
    return all;
}

} // namespace weekwise::engine
