#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace weekwise::engine::net {

// Safety rules of every exchange. The defaults are the shipped behaviour; a test may point
// `caFile` at its own certificate authority, but verification itself is never switched off.
struct HttpSettings {
    std::string caFile; // empty: the system's trusted authorities
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 60;    // the whole exchange, in real time
    long lowSpeedBytesPerSecond = 16; // slower than this ...
    long lowSpeedSeconds = 20;        // ... for this long ends the exchange
    long maxRedirects = 3;            // redirects only ever lead to https on the same host and port
    std::size_t maxAnswerBytes = 1024 * 1024; // enforced while the answer arrives
    // Plain http is accepted only for loopback addresses (a local stand-in service); anything
    // else must be https, so a key or a password never crosses a network in the clear.
    bool allowLoopbackHttp = true;
    // The real clock, in seconds, that an exchange's age is read on; empty: the machine's
    // steady clock. Tests hand in their own to step it.
    std::function<double()> clock;
};

using HttpHeaders = std::map<std::string, std::string>;

struct HttpRequest {
    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // a name given twice is sent once
    std::string body;                                         // POST only
};

// One exchange, shared between the client (which fills it while polling) and whoever waits
// for it. Everything is read on the main thread; nothing changes outside HttpClient::Update.
class HttpExchange {
public:
    bool Done() const { return done_; }
    // The HTTP status of the final answer, or -1 when none arrived.
    int Status() const { return status_; }
    // The answer's header fields; the status line is under "STATUS".
    const HttpHeaders& Headers() const { return headers_; }
    // The answer body (text or picture bytes).
    const std::string& Body() const { return body_; }
    // Why the transport failed; empty when it did not.
    const std::string& Error() const { return error_; }
    // Real seconds since it was sent. A caller's time-out reads this, never frame time: in
    // fixed steps (headless, tests) thirty seconds of frames pass in a fraction of one.
    double Seconds() const;

private:
    friend class HttpClient;
    bool done_ = false;
    int status_ = -1;
    HttpHeaders headers_;
    std::string body_;
    std::string error_;
    std::size_t cap_ = 0;
    bool tooLarge_ = false;
    std::function<double()> clock_;
    double sent_ = 0;
};

// HTTP(S) over libcurl's multi interface. The client is a component on a surviving object
// ("HttpClient"), so its Update polls every running exchange once per frame, before the
// frame's routines run; nothing ever blocks the main thread. A routine that starts an
// exchange and waits a frame at a time sees it complete in the frame its last byte was read.
class HttpClient final : public Component {
public:
    HttpClient();
    ~HttpClient() override;

    // The client of the current engine, made on first use.
    static HttpClient& Get();

    HttpSettings& Settings() { return settings_; }

    // Starts at once; the exchange completes during a later Update. A request that breaks a
    // safety rule (not https, a bad address) completes at once with an error and no traffic.
    std::shared_ptr<HttpExchange> Send(HttpRequest request);
    std::shared_ptr<HttpExchange> GetUrl(std::string url);
    // Picture download: the answer's bytes are kept as they came; decoding is the caller's.
    std::shared_ptr<HttpExchange> DownloadPicture(std::string url) {
        return GetUrl(std::move(url));
    }

    std::size_t Running() const;

    // One round of work; called by Update, and usable by code that has no frames.
    void Poll();

protected:
    void Awake() override;
    void Update() override { Poll(); }
    void OnDestroy() override;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int result);
    bool Follow(Transfer& transfer, long status);
    // Waits a frame at a time while exchanges run, so an idle window loop keeps polling.
    Routine KeepAwake();
    void AbandonAll(const char* why);

    HttpSettings settings_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    RoutineId keepAwake_ = 0;
};

// True when the address is acceptable under the settings' rules; otherwise `why` says why.
bool AddressAllowed(const std::string& url, const HttpSettings& settings, std::string& why);

} // namespace weekwise::engine::net
