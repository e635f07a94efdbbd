#include "engine/device/WebView.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace weekwise::engine::device {

namespace {

std::mutex launcherMutex;
BrowserLauncher& Launcher() {
    static BrowserLauncher launcher;
    return launcher;
}

// `prefix` must be in lower case, since only `text` is folded.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The address without whatever follows the host, for log lines: a query may carry a token,
// and credentials written before the host ("user:password@") are dropped too.
std::string Origin(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) {
        const auto cut = std::min<std::size_t>(url.find_first_of("?#/@"), 24);
        return url.substr(0, cut);
    }
    const auto hostStart = scheme + 3;
    const auto end = std::min(url.find_first_of("/?#", hostStart), url.size());
    auto authority = url.substr(hostStart, end - hostStart);
    if (const auto at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    return url.substr(0, hostStart) + authority;
}

bool LogOnly(const std::string& url) {
    Log::Message("Not starting the browser in this run; the page was " + Origin(url));
    return true;
}

bool DefaultLaunch(const std::string& url) {
    // An empty value counts as unset.
    if (const char* off = std::getenv("WEEKWISE_NO_BROWSER"); off && *off)
        return LogOnly(url);
    std::string error;
    if (SpawnDetached("xdg-open", url, error))
        return true;
    Log::Warning("Could not open the browser: " + error);
    return false;
}

class DesktopWebView final : public WebView {
public:
    explicit DesktopWebView(WebViewCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

    // Reports one outcome, before it returns: onError, or onLoaded once the launcher took the
    // address. onLoaded says nothing about whether the page itself has loaded.
    void LoadURL(const std::string& url) override {
        if (!IsWebAddress(url)) {
            if (callbacks_.onError)
                callbacks_.onError("not a web address");
            OpenInBrowser(url); // refuses and logs it
            return;
        }
        if (!OpenInBrowser(url)) {
            if (callbacks_.onError)
                callbacks_.onError("the browser could not be started");
            return;
        }
        if (callbacks_.onLoaded)
            callbacks_.onLoaded(url);
    }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool Visible() const override { return visible_; }
    void SetMargins(int, int, int, int) override {}
    bool CanGoBack() const override { return false; }
    void GoBack() override {}
    bool Embedded() const override { return false; }

private:
    WebViewCallbacks callbacks_;
    bool visible_ = false;
};

} // namespace

bool IsWebAddress(const std::string& url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/' || url.size() > 8192)
        return false;
    // As unsigned char, bytes above 0x7f stay large; as negative values they would count as
    // control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

bool OpenInBrowser(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Refused to open a link that is not an http or https address: " + Origin(url));
        return false;
    }
    BrowserLauncher launcher;
    {
        // The launcher is copied under the lock and called outside it, so a slow launch blocks
        // nobody and a launcher may itself call SetBrowserLauncher without deadlock.
        std::lock_guard lock(launcherMutex);
        launcher = Launcher();
    }
    Log::Message("Opening in the browser: " + Origin(url));
    return launcher ? launcher(url) : DefaultLaunch(url);
}

BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher) {
    std::lock_guard lock(launcherMutex);
    auto previous = std::move(Launcher());
    Launcher() = std::move(launcher);
    return previous;
}

BrowserLauncher LoggingLauncher() {
    return &LogOnly;
}

bool SpawnDetached(const std::string& program, const std::string& argument, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable character pointers, so it points into local copies that outlive the
    // spawn call.
    std::string name = program, arg = argument;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(failed) and not errno. Zero
    // means the process was created; how it exits later is not reported to the caller.
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = program + ": " + std::strerror(failed);
        return false;
    }
    // Reaped when it ends, so no zombie is left behind; the game never waits for it.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt waitpid before the child has ended; without the retry the child
        // would stay unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::unique_ptr<WebView> CreateWebView(WebViewCallbacks callbacks) {
    return std::make_unique<DesktopWebView>(std::move(callbacks));
}

} // namespace weekwise::engine::device
