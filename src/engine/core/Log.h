#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine {

enum class LogLevel { Message, Warning, Error };

// A week of play writes about 50 KB.
inline constexpr std::size_t LogFileCap = 1024 * 1024;

std::string_view ToString(LogLevel level);

// The one error channel: three levels, plain text lines, to standard error and to the log file
// of the data folder. Safe to call from worker threads.
//
// Guarantee: a value registered with Redact() never reaches a sink; every occurrence in a line
// is replaced by "[redacted]" before the line is written. Sign-in code registers passwords and
// tokens as soon as it holds them.
class Log {
public:
    static void Message(std::string_view text) { Write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Registered with the current scope (and so redacted from every line written in it).
    static void Redact(std::string secret);
    // Forgets the redactions of the current scope and the scopes it is inside.
    static void ForgetRedactions();

    // An empty path closes the file. A file already at the path is the last run's: it is kept
    // as "<path>.1" (replacing an older one) and the run writes a new file, one line per entry.
    // A file that would pass LogFileCap bytes is moved aside the same way and started afresh,
    // so the two never take more than twice the cap.
    static void SetFile(const std::string& path);
    static void SetStandardError(bool on);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    // Listeners see every line after redaction, from their scope and the scopes made inside
    // it; the returned id removes it again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// The log's state of one context: its listeners, its redactions, its file. Each engine owns one
// and makes it current with itself (Engine::SetCurrent). A line goes through the current scope
// and every scope it was made inside (the one current when it was made, up to the process's
// own), so what the program set up before a context still holds inside it, while what a
// context adds (a test's capture, the secrets of its sign-in) goes with it.
class LogScope {
public:
    LogScope();
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    void Activate();
    // Back to the process's own scope (no context in use).
    static void ActivateProcess();
    // The process's own scope: what is set up outside any context.
    static LogScope& Process();

private:
    friend class Log;
    struct ProcessTag {};
    explicit LogScope(ProcessTag);
    struct State;
    std::unique_ptr<State> state_;
    LogScope* parent_;
};

// Records every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    std::string All() const;

private:
    std::vector<Line> lines_;
    int id_;
};

} // namespace weekwise::engine
