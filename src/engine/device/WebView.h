#pragma once

#include <functional>
#include <memory>
#include <string>

namespace weekwise::engine::device {

// Opens an address in the system browser, if it is a web address (http or https, no blanks
// or control characters); anything else is refused and logged. True when the browser was
// started (or the launcher in place took it).
bool OpenInBrowser(const std::string& url);
// Whether `url` is an address OpenInBrowser takes.
bool IsWebAddress(const std::string& url);

// Who starts the browser. The default starts `xdg-open` with the address as its one argument,
// without a shell; tests and headless runs put a recorder in its place. Only checked web
// addresses reach it. Returns the previous launcher; an empty one restores the default.
using BrowserLauncher = std::function<bool(const std::string& url)>;
BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher);
// A launcher that only logs the address's scheme and host and counts it as opened: for runs
// with nobody at a screen (--headless). The default launcher does the same while the
// environment has WEEKWISE_NO_BROWSER set (test programs).
BrowserLauncher LoggingLauncher();

// Starts `program` (looked up on PATH) with one argument, no shell, standard input and output
// on /dev/null, and reaps it when it ends. False with the reason in `error` when it could not
// be started.
bool SpawnDetached(const std::string& program, const std::string& argument, std::string& error);

// The embedded web view the platform pages open in. Callbacks come on the main thread.
struct WebViewCallbacks {
    std::function<void(const std::string& message)> onMessage; // from the page's script
    std::function<void(const std::string& error)> onError;
    std::function<void(const std::string& url)> onLoaded;
};

class WebView {
public:
    virtual ~WebView() = default;
    virtual void LoadURL(const std::string& url) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // Placement by margins in pixels.
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    // Whether pages are drawn in the game's window; false when they open in the system
    // browser (the desktop), where a page stays open after the game's panel closes.
    virtual bool Embedded() const = 0;
};

// This platform's web view. The desktop has none to embed: it opens each page in the system
// browser, reports it loaded once the browser was started and an error when the address was
// refused; it cannot go back.
std::unique_ptr<WebView> CreateWebView(WebViewCallbacks callbacks);

} // namespace weekwise::engine::device
