#include "engine/net/Http.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <curl/curl.h>
#include <mutex>

namespace weekwise::engine::net {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


// curl_global_init must run before other libcurl work and is process-wide, so the flag is static
// and further clients skip it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsLoopbackHost(const std::string& host) {
    // The IPv6 address is listed with and without brackets, since libcurl's URL parser hands the
    // host back in brackets. The comparison is exact, so the caller lowercases the host first.
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// "scheme://host:port" of an address, the port filled in when the address leaves it out; empty
// when it does not parse. It names no path or query, which may carry a key.
std::string Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        if (scheme && host && port)
            origin = Lower(scheme) + "://" + Lower(host) + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirect(long status) {
    // Other 3xx codes, such as 304, are not in the list and end the exchange as ordinary answers
    // with their status.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// Everything libcurl needs for one exchange. The easy handle keeps raw pointers to this object,
// its body and its error buffer, so it lives on the heap behind a unique_ptr and must not move
// while the handle is in use.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    std::string url; // where the current answer comes from
    long redirectsLeft = 0;
    std::shared_ptr<HttpExchange> exchange;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list, which libcurl
        // does not copy.
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& ex = *static_cast<Transfer*>(user)->exchange;
        const size_t bytes = size * count;
        // The cap is checked before appending, so the body never grows past it. With a cap of
        // 1048576 and 1048000 bytes stored, a chunk of 1000 would make 1049000 and is refused
        // whole. The flag lets Finish tell this from other write errors.
        if (ex.body_.size() + bytes > ex.cap_) {
            ex.tooLarge_ = true;
            return 0; // ends the exchange with a write error
        }
        ex.body_.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& ex = *static_cast<Transfer*>(user)->exchange;
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        // libcurl passes one complete header line per call. A status line opens a new answer, a
        // line with a colon is a field, and the blank line closing the headers matches neither and
        // is skipped.
        if (line.starts_with("HTTP/")) {
            // Each answer of a redirect chain starts afresh; the last one is kept.
            ex.headers_.clear();
            ex.headers_["STATUS"] = Trim(line);
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // Only the first colon splits, so a value such as an address keeps its own colons. A
            // field that comes twice keeps the last value, and names keep the case they arrived
            // in.
            ex.headers_[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
        return bytes;
    }
};

bool AddressAllowed(const std::string& url, const HttpSettings& settings, std::string& why) {
    CURLU* parsed = curl_url();
    // With no flags set, the parser refuses an address without a scheme instead of guessing one.
    const bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    if (ok) {
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    }
    const std::string s = scheme ? Lower(scheme) : "";
    const std::string h = host ? Lower(host) : "";
    // Both strings were copied above, so they can be freed before the checks; curl_free accepts
    // the null left by a failed parse.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok || h.empty()) {
        why = "not a valid address";
        return false;
    }
    if (s == "https")
        return true;
    if (s == "http" && settings.allowLoopbackHttp && IsLoopbackHost(h))
        return true;
    why = "only https addresses are allowed";
    return false;
}

HttpClient::HttpClient() {
    GlobalInit();
}

HttpClient::~HttpClient() {
    // Handles must leave the multi handle before it is cleaned up. After OnDestroy the list is
    // already empty and this does nothing.
    AbandonAll("the client was closed");
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Get() {
    Engine& engine = Engine::Current();
    if (auto* client = engine.Instance<HttpClient>())
        return *client;
    GameObject& object = engine.CreateObject("HttpClient");
    object.DontDestroyOnLoad();
    return object.AddComponent<HttpClient>();
}

void HttpClient::Awake() {
    // If the claim fails, multi_ stays null: Send then answers "no client" and Poll returns at
    // once.
    if (!ClaimInstance<HttpClient>(true))
        return;
    multi_ = curl_multi_init();
}

void HttpClient::OnDestroy() {
    AbandonAll("the client was closed");
}

std::size_t HttpClient::Running() const {
    return transfers_.size();
}

std::shared_ptr<HttpExchange> HttpClient::GetUrl(std::string url) {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    return Send(std::move(request));
}

double HttpExchange::Seconds() const {
    return (clock_ ? clock_() : SteadySeconds()) - sent_;
}

std::shared_ptr<HttpExchange> HttpClient::Send(HttpRequest request) {
    auto exchange = std::make_shared<HttpExchange>();
    exchange->cap_ = settings_.maxAnswerBytes;
    exchange->clock_ = settings_.clock;
    exchange->sent_ = exchange->clock_ ? exchange->clock_() : SteadySeconds();
    std::string why;
    if (!multi_) {
        why = "no client";
    } else if (!AddressAllowed(request.url, settings_, why)) {
        why += ": " + request.url;
    }
    if (!why.empty()) {
        exchange->error_ = why;
        exchange->done_ = true;
        return exchange;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->exchange = exchange;
    transfer->body = std::move(request.body);
    transfer->url = request.url;
    transfer->redirectsLeft = settings_.maxRedirects;
    CURL* easy = transfer->easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by libcurl, which would send the key and the body on to
    // any host (Follow).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, settings_.totalTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings_.maxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    const bool post = request.method != "GET";
    if (post) {
        // libcurl sends a request again, on a new connection, when a kept-alive one dies before
        // the answer; a POST (a sign-in, an event) must go out once, so it never rides on a
        // reused connection and nothing is repeated. Its failure reaches the caller instead.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->body.size()));
        std::vector<std::string> seen;
        for (const auto& [name, value] : request.headers) {
            const std::string key = Lower(name);
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                continue;
            seen.push_back(key);
            transfer->headerList =
                curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
        }
        // No "Expect: 100-continue" round trip for larger bodies.
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.push_back(std::move(transfer));
    if (keepAwake_ == 0 || !IsRunning(keepAwake_))
        keepAwake_ = StartRoutine(KeepAwake());
    return exchange;
}

Routine HttpClient::KeepAwake() {
    while (!transfers_.empty())
        co_await Wait::NextFrame();
    // Zero means that no routine runs, so the next Send starts a new one.
    keepAwake_ = 0;
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty())
        return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        // The pointer and the result are read before Finish, because removing the handle from the
        // multi handle invalidates the message.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Finish(*transfer, message->data.result);
    }
}

void HttpClient::Finish(Transfer& transfer, int result) {
    auto& ex = *transfer.exchange;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(result);
    if (code != CURLE_OK) {
        // The cap shows up in two ways: as a write error after OnBody refused a chunk, or as
        // CURLE_FILESIZE_EXCEEDED from the announced length.
        if (ex.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            ex.error_ = "answer larger than " + std::to_string(ex.cap_) + " bytes";
        } else {
            ex.error_ = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        // A refused or broken answer counts as no answer at all.
        ex.body_.clear();
        ex.headers_.clear();
        ex.status_ = -1;
    } else if (IsRedirect(status)) {
        // When the redirect is followed, the transfer stays in the list and the exchange stays
        // open. Otherwise Follow has set the error and the code below closes it.
        if (Follow(transfer, status))
            return;
    } else {
        ex.status_ = status > 0 ? static_cast<int>(status) : -1;
    }
    ex.done_ = true;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    // This destroys the transfer, so it comes last; the exchange lives on with whoever holds it.
    std::erase_if(transfers_, [&](const auto& t) { return t.get() == &transfer; });
}

// A redirect is followed only to https on the same scheme, host and port as the address it
// came from, at most maxRedirects times; anything else ends the exchange as a failure. 301,
// 302 and 303 go on as a GET without the body, as browsers do; 307 and 308 repeat the request.
// True when the exchange goes on; false when it ended with an error.
bool HttpClient::Follow(Transfer& transfer, long status) {
    auto& ex = *transfer.exchange;
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    // The string belongs to the easy handle, so it is copied before the handle is used again.
    const std::string target = location ? location : "";
    const std::string from = Origin(transfer.url);
    const std::string to = Origin(target);
    std::string why;
    if (target.empty())
        why = "a redirect without an address";
    else if (transfer.redirectsLeft <= 0)
        why = "more than " + std::to_string(settings_.maxRedirects) + " redirects";
    else if (to.empty() || to != from)
        why = "a redirect to another host (" + (to.empty() ? std::string("?") : to) + ")";
    else if (!to.starts_with("https://"))
        why = "a redirect to plain http";
    if (!why.empty()) {
        Log::Warning("HTTP: " + why + " was not followed from " + from);
        ex.error_ = why + " was not followed";
        ex.body_.clear();
        ex.headers_.clear();
        ex.status_ = -1;
        return false;
    }
    auto* multi = static_cast<CURLM*>(multi_);
    // A finished easy handle starts again only when it is removed and added anew.
    curl_multi_remove_handle(multi, transfer.easy);
    --transfer.redirectsLeft;
    // The next redirect is judged against this address, not the first one.
    transfer.url = target;
    ex.body_.clear();
    ex.headers_.clear();
    curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.url.c_str());
    if (status == 301 || status == 302 || status == 303)
        curl_easy_setopt(transfer.easy, CURLOPT_HTTPGET, 1L);
    curl_multi_add_handle(multi, transfer.easy);
    return true;
}

// Ends each running exchange with the same error. The results are set before the list is cleared,
// since the Transfer leads to the exchange.
void HttpClient::AbandonAll(const char* why) {
    for (auto& transfer : transfers_) {
        if (multi_)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
        auto& ex = *transfer->exchange;
        ex.error_ = why;
        ex.status_ = -1;
        ex.body_.clear();
        ex.headers_.clear();
        ex.done_ = true;
    }
    transfers_.clear();
}

} // namespace weekwise::engine::net
