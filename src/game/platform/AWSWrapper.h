#pragma once

#include "engine/core/Component.h"
#include "engine/net/Http.h"
#include "game/platform/AWSRequestModel.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace weekwise::platform {

// The client's settings. Address and key come from the online configuration; the rest are
// the shipped values.
struct AWSWrapperSettings {
    std::string rootUrl; // scheme and host, no trailing slash
    bool isUseApiKey = true;
    std::string apiKey;
    std::string apiKeyAlias = "x-api-key";
    std::string contentTypeAlias = "Content-Type";
    std::string contentType = "application/json";
    float timeOut = 30; // seconds of frame time a request may take
    bool isCache = false;
    std::string cacheFileName = "request-cache";
    float minRetryTime = 1;
    float maxRetryTime = 64;
    bool isLog = false;
    int apiCallHashLength = 10;
};

using ApiCallFinished = std::function<void(const AWSResponseModel&)>;

// The request queue of the platform client. Requests go out one at a time in the order they
// were made; each answer reaches every subscriber, in the order they subscribed, in a frame
// after the one in which ApiCall returned its hash:
//
//   frame  ApiCall                 request routine
//   n      hash returned, queued   the first request is sent at once
//   n+k    -                       the answer is read; subscribers are called; the next
//                                  request goes out in the same frame
//
// With no address or key configured nothing is sent: every request is answered, one frame
// later, as not through. The client lives on "AWSWrapperGhost", which survives scene loads:
// every request gets its one answer whatever scene the player is in by then.
class AWSWrapper final : public engine::Component {
public:
    static AWSWrapperSettings& Settings();

    // Queues the request and returns its hash at once.
    static std::string ApiCall(AWSRequestModel request);
    // Subscribers stay subscribed across clients; the id removes one again.
    static int AddOnApiCallFinished(ApiCallFinished callback);
    static void RemoveOnApiCallFinished(int id);

    // The HTTP status in the "STATUS" header (its first run of three digits), or -1.
    static int GetStatusCode(const engine::net::HttpHeaders* headers);
    static void Log(std::string_view message);

    // The client, or null.
    static AWSWrapper* Instance();

    // The program is ending: the request in flight and then each queued one are sent and
    // waited for, for at most `seconds` of real time in all, so that what was queued last (the
    // visit's "timeUpdate") can still reach the service. Their answers are not handed out.
    static constexpr double QuitSendSeconds = 2;
    static void SendQueuedBeforeExit(double seconds = QuitSendSeconds);

    // --- the cache (every operation does nothing while `isCache` is off) ---
    void CacheRequest(AWSRequestModel request);
    std::optional<AWSRequestModel> DecacheRequest();
    const std::filesystem::path& CacheFilePath() const { return cacheFilePath; }
    float CurrentRetryTime() const { return currentRetryTime; }
    std::size_t Queued() const { return apiQueue.size(); }

protected:
    void Awake() override;

private:
    struct Attempt {
        std::shared_ptr<engine::net::HttpExchange> exchange;
        bool timedOut = false;
        bool success = false;
    };
    static AWSWrapper& CreateIfNeeded();
    engine::Routine RequestRoutine();
    engine::Routine CacheRoutine();
    engine::Routine Exchange(AWSRequestModel& request, std::string address, std::string hash,
                             std::shared_ptr<Attempt> attempt);
    void UpdateRetryTime(bool success);
    void StartCacheRoutine();

    static engine::net::HttpRequest MakeHttp(const AWSRequestModel& request, const std::string& address);

    std::deque<std::pair<std::string, AWSRequestModel>> apiQueue;
    std::shared_ptr<Attempt> inFlight_;
    engine::RoutineId apiRoutine = 0;
    std::filesystem::path cacheFilePath;
    float currentRetryTime = 1;
    engine::RoutineId cacheRoutine = 0;
};

} // namespace weekwise::platform
