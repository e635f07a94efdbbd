/*
 * Sends platform requests one by one and hands each answer to the subscribers. ApiCall puts a
 * request in a queue, RequestRoutine takes it out, and Exchange sends it and waits, leaving the
 * outcome in a shared Attempt. A failed request marked isCached goes to a file when the cache is
 * on, and CacheRoutine replays that file with growing pauses, without telling the subscribers.
 * Settings and subscribers live in the game context rather than on the client, so they can be set
 * up before a client exists and outlast it. SendQueuedBeforeExit empties the queue by hand when
 * the routines will get no more frames.
 */
#include "game/platform/AWSWrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Files.h"
#include "game/context/GameContext.h"
#include "game/platform/OnlineConfig.h"

#include <cctype>
#include <chrono>
#include <thread>
#include <cstdint>
#include <random>

namespace weekwise::platform {

namespace {

// Read and write for the owner, nothing for others; Awake gives an existing cache file the same
// rights.
constexpr unsigned CacheFileMode = 0600;

struct AWSWrapperShared {
    bool configured = false;
    AWSWrapperSettings settings;
    std::vector<std::pair<int, ApiCallFinished>> onApiCallFinished;
    int nextSubscriber = 1;
    bool toldOffline = false;
    // Two 32-bit draws fill the low and high halves of a 64-bit seed.
    engine::Random random{std::random_device{}() ^
                          (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
};

AWSWrapperShared& Shared() {
    auto& shared = GameContext::Current().Get<AWSWrapperShared>();
    // Address and key are copied from the configuration at first use only. Later changes made
    // through Settings() therefore stay, and a later change of the configuration is not picked up.
    if (!shared.configured) {
        const auto& config = CurrentOnlineConfig();
        shared.settings.rootUrl = config.platformUrl;
        shared.settings.apiKey = config.platformApiKey;
        shared.configured = true;
    }
    return shared;
}

constexpr std::string_view HashAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The hash is how a subscriber recognises the answer to its own request. Nothing checks for
// repeats: with 62 characters and the default length of 10 there are about 8.4e17 possible values.
std::string MakeHash(int length) {
    // A source of the platform's own: a request must not move the game's seeded chance, or a
    // seed would play a different week online than offline.
    auto& random = Shared().random;
    std::string hash;
    for (int i = 0; i < length; ++i)
        hash += HashAlphabet[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(HashAlphabet.size())))];
    return hash;
}

// Header rules of every request: the content type replaces one under exactly that name, and
// the API key is added unless the request carries its own.
void ApplyHeaderRules(AWSRequestModel& request, const AWSWrapperSettings& s) {
    auto& dict = request.apiHeader.dict;
    dict[s.contentTypeAlias] = s.contentType;
    if (s.isUseApiKey && !dict.count(s.apiKeyAlias))
        dict[s.apiKeyAlias] = s.apiKey;
    // An empty body becomes an empty JSON object, so a POST still carries valid JSON.
    if (request.apiPayload.empty())
        request.apiPayload = "{}";
}

} // namespace

AWSWrapperSettings& AWSWrapper::Settings() {
    return Shared().settings;
}

// A client whose object is already destroyed counts as none, so CreateIfNeeded makes a new one
// instead of queueing on a dying object.
AWSWrapper* AWSWrapper::Instance() {
    auto* client = engine::Engine::Current().Instance<AWSWrapper>();
    return client && !client->gameObject().IsDestroyed() ? client : nullptr;
}

AWSWrapper& AWSWrapper::CreateIfNeeded() {
    if (auto* client = Instance())
        return *client;
    auto& object = engine::Engine::Current().CreateObject("AWSWrapperGhost");
    // Kept across scene loads: a sign-in begun on the start screen still gets its answer when
    // the player has moved on, and its caller can finish or fail it cleanly.
    object.DontDestroyOnLoad();
    return object.AddComponent<AWSWrapper>();
}

void AWSWrapper::Awake() {
    // Without the claim no cache path is set, and the cache methods do nothing while the path is
    // empty.
    if (!ClaimInstance<AWSWrapper>(false))
        return;
    const auto& s = Settings();
    // The path is set only here, so switching isCache on after the client has awoken does not
    // start the cache.
    if (s.isCache) {
        cacheFilePath = GameContext::Current().DataFolder() / (s.cacheFileName + ".json");
        // Its lines hold request headers and bodies: the owner's alone, like the credentials.
        std::error_code ec;
        // This looks at the name itself and not at what a link points to. A link therefore exists
        // but is not a regular file, and the rights of its target are left alone.
        const auto status = std::filesystem::symlink_status(cacheFilePath, ec);
        if (!std::filesystem::exists(status)) {
            if (auto made = engine::WriteFileAtomic(cacheFilePath, "", CacheFileMode); !made)
                engine::Log::Warning("AWSWrapper: cannot create the request cache: " + made.error);
        } else if (std::filesystem::is_regular_file(status)) {
            std::filesystem::permissions(cacheFilePath,
                                         std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::replace, ec);
        }
    }
    currentRetryTime = s.minRetryTime;
}

std::string AWSWrapper::ApiCall(AWSRequestModel request) {
    AWSWrapper& client = CreateIfNeeded();
    std::string hash = MakeHash(Settings().apiCallHashLength);
    client.apiQueue.emplace_back(hash, std::move(request));
    // A running routine finds the new entry on its next turn of the loop, so a second one must not
    // start or two requests would be out at once. IsRunning also covers an id left behind by a
    // routine that has ended.
    if (client.apiRoutine == 0 || !client.IsRunning(client.apiRoutine))
        client.apiRoutine = client.StartRoutine(client.RequestRoutine());
    return hash;
}

int AWSWrapper::AddOnApiCallFinished(ApiCallFinished callback) {
    auto& shared = Shared();
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer subscriber.
    const int id = shared.nextSubscriber++;
    shared.onApiCallFinished.emplace_back(id, std::move(callback));
    return id;
}

void AWSWrapper::RemoveOnApiCallFinished(int id) {
    std::erase_if(Shared().onApiCallFinished, [id](const auto& s) { return s.first == id; });
}

int AWSWrapper::GetStatusCode(const engine::net::HttpHeaders* headers) {
    if (!headers)
        return -1;
    auto it = headers->find("STATUS");
    if (it == headers->end())
        return -1;
    const std::string& line = it->second;
    auto digit = [&](std::size_t i) {
        return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
    };
    // Finds the first three digits in a row: "HTTP/1.1 200 OK" gives 200, as the version has no
    // such run. Writing the bound as i + 3 keeps it right for lines shorter than three characters,
    // where size() - 3 would wrap around.
    for (std::size_t i = 0; i + 3 <= line.size(); ++i)
        if (digit(i) && digit(i + 1) && digit(i + 2))
            return std::stoi(line.substr(i, 3));
    return -1;
}

void AWSWrapper::Log(std::string_view message) {
    if (Settings().isLog)
        engine::Log::Message(message);
}

// Steps shared by a request and a cache replay: send, then wait frame by frame until the
// exchange is done or `timeOut` seconds of frame time have passed (the exchange is then left
// to the transport's own time-outs and its late result ignored).
engine::Routine AWSWrapper::Exchange(AWSRequestModel& request, std::string address,
                                     std::string hash, std::shared_ptr<Attempt> attempt) {
    const auto& s = Settings();
    if (s.rootUrl.empty() && request.basicGETOverrideURL.empty()) {
        auto& shared = Shared();
        if (!shared.toldOffline) {
            engine::Log::Message("AWSWrapper: no platform service configured; playing offline");
            shared.toldOffline = true;
        }
        // The frame's wait lets ApiCall return its hash before the subscribers are called with it.
        co_await engine::Wait::NextFrame();
        attempt->success = false;
        co_return;
    }
    attempt->exchange = PlatformHttp().Send(MakeHttp(request, address));

    // Real time, not frame time: headless frames are fixed steps that take almost none.
    while (!attempt->exchange->Done()) {
        co_await engine::Wait::NextFrame();
        // Looked at again before the clock, so an answer that arrived during the last frame counts
        // even if the time is up.
        if (attempt->exchange->Done())
            break;
        if (attempt->exchange->Seconds() > s.timeOut) {
            attempt->timedOut = true;
            break;
        }
    }
    if (attempt->timedOut) {
        Log("AWSWrapper: API call with hash " + hash + " timed out");
        attempt->success = false;
        co_return;
    }
    const auto& ex = *attempt->exchange;
    // Only an error without an HTTP status is a failure. A 500 from the service counts as success
    // here: it is neither cached nor flagged as a time-out, and subscribers must read
    // GetStatusCode themselves.
    const bool notThrough = !ex.Error().empty() && GetStatusCode(&ex.Headers()) <= 0;
    if (notThrough)
        Log("AWSWrapper: API call with hash " + hash + " is not through");
    attempt->success = !notThrough;
}

engine::net::HttpRequest AWSWrapper::MakeHttp(const AWSRequestModel& request,
                                              const std::string& address) {
    engine::net::HttpRequest http;
    http.url = address;
    // A GET goes out with its address alone; the body and the headers, the API key among them, are
    // sent only in the other branch.
    if (request.apiMethod == "GET") {
        engine::Log::Message("Basic Get at: " + address);
        http.method = "GET";
    } else {
        http.method = "POST";
        http.body = request.apiPayload;
        for (const auto& [name, value] : request.apiHeader.dict)
            http.headers.emplace_back(name, value);
    }
    return http;
}

// Blocks the calling thread. The request in flight and the queued ones share one deadline, so a
// slow first answer leaves less time for the rest. Returns at once without a client or a root
// address.
void AWSWrapper::SendQueuedBeforeExit(double seconds) {
    auto* client = Instance();
    const auto& s = Settings();
    if (!client || s.rootUrl.empty())
        return;
    auto& http = PlatformHttp();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto wait = [&](const std::shared_ptr<engine::net::HttpExchange>& exchange) {
        while (exchange && !exchange->Done() && std::chrono::steady_clock::now() < end) {
            // The exchanges are driven by hand here, since this loop runs no frames; the short
            // sleep keeps it from using a whole processor core.
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    if (client->inFlight_)
        wait(client->inFlight_->exchange);
    while (!client->apiQueue.empty() && std::chrono::steady_clock::now() < end) {
        auto [hash, request] = std::move(client->apiQueue.front());
        client->apiQueue.pop_front();
        ApplyHeaderRules(request, s);
        const std::string address = request.basicGETOverrideURL.empty()
                                        ? s.rootUrl + request.apiUrl + request.apiParameters
                                        : request.basicGETOverrideURL;
        Log("AWSWrapper: API call sent at exit with hash " + hash + " to " + address);
        wait(http.Send(MakeHttp(request, address)));
    }
    if (!client->apiQueue.empty())
        engine::Log::Message("AWSWrapper: " + std::to_string(client->apiQueue.size()) +
                             " requests left unsent at exit");
}

engine::Routine AWSWrapper::RequestRoutine() {
    while (!apiQueue.empty()) {
        // The entry is moved out and removed before the first wait, because ApiCall may append to
        // the queue while this routine is suspended.
        auto [hash, request] = std::move(apiQueue.front());
        apiQueue.pop_front();
        const auto& s = Settings();
        ApplyHeaderRules(request, s);
        // Kept with the request so that a replay from the cache is logged under the same hash.
        request.shadowHash = hash;
        const std::string address = request.basicGETOverrideURL.empty()
                                        ? s.rootUrl + request.apiUrl + request.apiParameters
                                        : request.basicGETOverrideURL;
        Log("AWSWrapper: API call started with hash " + hash + " to " + address);

        auto attempt = std::make_shared<Attempt>();
        // Lets SendQueuedBeforeExit find the exchange and wait for it, although the request has
        // already left the queue.
        inFlight_ = attempt;
        co_await Exchange(request, address, hash, attempt);
        inFlight_.reset();
        UpdateRetryTime(attempt->success);

        AWSResponseModel response;
        if (attempt->success)
            response = AWSResponseModel(false, hash, attempt->exchange->Headers(),
                                        attempt->exchange->Body(), false);
        else
            response = AWSResponseModel(true, hash, std::nullopt, "", false);
        // A subscriber may unsubscribe (or subscribe) while being called.
        const auto subscribers = Shared().onApiCallFinished;
        // The round runs over the copy: a subscriber removed by an earlier callback still gets
        // this answer, and one added now starts with the next.
        for (const auto& [id, callback] : subscribers)
            callback(response);
        if (attempt->success)
            Log("AWSWrapper: API call made with hash " + hash + " successful");

        if (gameObject().IsDestroyed())
            co_return; // the scene is going: queued requests go with it
        if (!attempt->success && request.isCached)
            CacheRequest(request);
        // Tried after each request, successful or not, because the file may hold lines from an
        // earlier run. If the cache is empty or off, the routine ends without sending anything.
        if (cacheRoutine == 0 || !IsRunning(cacheRoutine))
            StartCacheRoutine();
    }
    apiRoutine = 0;
}

void AWSWrapper::StartCacheRoutine() {
    currentRetryTime = Settings().minRetryTime;
    cacheRoutine = StartRoutine(CacheRoutine());
}

// Takes the oldest readable line, waits, sends it again and appends it to the end of the file if
// it fails. One failing request thus moves behind the others instead of blocking them. The routine
// ends when no readable line is left.
engine::Routine AWSWrapper::CacheRoutine() {
    for (auto request = DecacheRequest(); request; request = DecacheRequest()) {
        co_await engine::Wait::Seconds(currentRetryTime);
        const auto& s = Settings();
        // Applied again so that a replay carries the current content type; an API key already
        // stored with the request is kept.
        ApplyHeaderRules(*request, s);
        const std::string address = s.rootUrl + request->apiUrl + request->apiParameters;
        request->basicGETOverrideURL.clear();
        auto attempt = std::make_shared<Attempt>();
        co_await Exchange(*request, address, request->shadowHash, attempt);
        UpdateRetryTime(attempt->success);
        const std::string& hash = request->shadowHash;
        if (attempt->timedOut)
            Log("AWSWrapper: cached API call with hash " + hash + " timed out");
        else if (!attempt->success)
            Log("AWSWrapper: cached API call with hash " + hash + " is not through");
        else
            Log("AWSWrapper: cached API call with hash " + hash + " made successful");
        if (!attempt->success)
            CacheRequest(*request);
    }
    cacheRoutine = 0;
}

// Failures double the pause up to the maximum: with the default settings 1, 2, 4, 8, 16, 32, 64,
// and then 64 again. One success brings it back to 1. New requests and replays share this value.
void AWSWrapper::UpdateRetryTime(bool success) {
    const auto& s = Settings();
    currentRetryTime = success ? s.minRetryTime : std::min(currentRetryTime * 2, s.maxRetryTime);
}

void AWSWrapper::CacheRequest(AWSRequestModel request) {
    if (!Settings().isCache || cacheFilePath.empty())
        return;
    if (auto appended = engine::AppendFile(cacheFilePath, request.ToJson() + "\n", CacheFileMode);
        !appended)
        engine::Log::Warning("AWSWrapper: cannot keep a request in the cache: " + appended.error);
}

// Removes the first readable line from the file and returns it, or nothing if there is none. The
// line is gone from the file before its request is sent, so the caller must put it back with
// CacheRequest if sending fails.
std::optional<AWSRequestModel> AWSWrapper::DecacheRequest() {
    if (!Settings().isCache || cacheFilePath.empty())
        return std::nullopt;
    const std::string text =
        engine::ReadFile(cacheFilePath, engine::FileCap::RequestCache).value_or("");
    // One request per line; the newline after the last line ends it, it does not start one.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Both "a\nb\n" and "a\nb" give the two lines a and b.
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::optional<AWSRequestModel> taken;
    std::string rest;
    for (const auto& line : lines) {
        // Unreadable lines ahead of the first readable one are dropped on the way; those after it
        // stay in the file until their turn comes.
        if (!taken && !line.empty()) {
            taken = AWSRequestModel::FromJson(line);
            if (taken)
                continue;
            engine::Log::Warning("AWSWrapper: dropped an unreadable line of the request cache");
            taken.reset();
            continue;
        }
        rest += line + "\n";
    }
    // When nothing was taken, the remainder can hold only blank lines, so the file is emptied.
    if (auto written = engine::WriteFileAtomic(cacheFilePath, taken ? rest : "", CacheFileMode);
        !written)
        engine::Log::Warning("AWSWrapper: cannot rewrite the request cache: " + written.error);
    return taken;
}

} // namespace weekwise::platform
