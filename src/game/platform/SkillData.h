#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine::net {
class HttpExchange;
}

namespace weekwise::platform {

// The telemetry sender. In its first frame the device announces itself to the devices
// endpoint; after that, saved records are posted to "{endpoint}/{device}/{game}/events"
// strictly one at a time, in the order they were saved. A failed post (transport error, or
// no answer within RequestTimeOut seconds of frame time) is logged as an error and the record
// dropped. Without a configured service, records are dropped and nothing is sent.
class SkillData final : public engine::Component {
public:
    static constexpr const char* _game = "Tempovia";
    static constexpr double RequestTimeOut = 30;

    static void Save(std::vector<std::uint8_t> bytes);
    static SkillData* Instance();

    const std::string& Url() const { return _url; }
    std::size_t Queued() const { return _data.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Post(const std::string& url, std::string body);

    std::deque<std::vector<std::uint8_t>> _data;
    std::shared_ptr<engine::net::HttpExchange> _currentRequest;
    std::string _url;
    std::string _key;
    std::string deviceId;
    std::map<std::string, std::string> _headers;
    bool announced = false;
};

} // namespace weekwise::platform
