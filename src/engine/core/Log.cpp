#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace weekwise::engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::string> secrets;
    std::ofstream file;
    bool standardError = true;
    int nextListener = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string Scrub(std::string_view text, const std::vector<std::string>& secrets) {
    std::string line(text);
    for (const auto& secret : secrets) {
        if (secret.empty())
            continue;
        for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at)) {
            line.replace(at, secret.size(), "[redacted]");
            at += 10;
        }
    }
    return line;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "message";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::string line = Scrub(text, s.secrets);
    if (s.standardError)
        std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), line.c_str());
    if (s.file.is_open()) {
        s.file << '[' << ToString(level) << "] " << line << '\n';
        s.file.flush();
    }
    for (auto& [id, listener] : s.listeners)
        listener(level, line);
}

void Log::Redact(std::string secret) {
    if (secret.empty())
        return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (const auto& known : s.secrets)
        if (known == secret)
            return;
    s.secrets.push_back(std::move(secret));
}

void Log::ForgetRedactions() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.secrets.clear();
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    bool refused = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.file.is_open())
            s.file.close();
        // Opening a FIFO to write waits for a reader, for ever: only a regular file (or none
        // yet) is opened.
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        refused = !path.empty() && std::filesystem::exists(status) &&
                  !std::filesystem::is_regular_file(status);
        if (!path.empty() && !refused)
            s.file.open(path, std::ios::app);
    }
    if (refused)
        Warning(path + " is not a regular file; the log is not written to a file");
}

void Log::SetStandardError(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.standardError = on;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture()
    : id_(Log::AddListener([this](LogLevel level, std::string_view text) {
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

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
