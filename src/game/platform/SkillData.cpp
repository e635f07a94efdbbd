#include "game/platform/SkillData.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "game/context/GameContext.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/SkillEvent.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace weekwise::platform {

using nlohmann::json;

namespace {
// The replace handler substitutes invalid UTF-8; the default handler would throw on it.
std::string Quoted(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

struct TelemetryState {
    bool toldOffline = false;
};
} // namespace

// --- SkillEvent ---

void SkillEvent::Add(const std::string& name, std::string value) {
    // A linear search instead of a map keeps the insertion order, which GetBytes writes out.
    for (const auto& [existing, _] : _things)
        if (existing == name)
            return;
    _things.emplace_back(name, std::move(value));
}

void SkillEvent::AddString(const std::string& name, const std::string& value) {
    Add(name, Quoted(value));
}

void SkillEvent::AddNumber(const std::string& name, int number) {
    Add(name, std::to_string(number));
}

void SkillEvent::AddNumber(const std::string& name, float number) {
    Add(name, FormatNumber(number));
}

void SkillEvent::AddFlag(const std::string& name, bool value) {
    Add(name, value ? "true" : "false");
}

std::string SkillEvent::FormatNumber(float number) {
    if (!std::isfinite(number))
        return "0"; // JSON has no infinities
    // Shortest general form at seven digits, independent of the locale: 0.1f gives "0.1" and
    // 12345678 gives "1.234568e+07". The longest such text fits well within 32 characters.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

std::vector<std::uint8_t> SkillEvent::GetBytes() const {
    if (_things.empty())
        return {};
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : _things) {
        if (!first)
            out += ',';
        first = false;
        // Only the name is quoted here; the value is already JSON text from one of the Add
        // methods.
        out += Quoted(name) + ":" + value;
    }
    out += "}";
    return {out.begin(), out.end()};
}

void SkillEvent::Save() {
    if (_things.empty())
        return;
    // Add keeps the first value, so saving the same event again repeats the time of its first
    // Save.
    AddNumber("GameTime", static_cast<float>(engine::Engine::Current().time().Seconds()));
    SkillData::Save(GetBytes());
}

// --- SkillData ---

SkillData* SkillData::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    auto* sender = engine ? engine->Instance<SkillData>() : nullptr;
    return sender && !sender->gameObject().IsDestroyed() ? sender : nullptr;
}

void SkillData::Save(std::vector<std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    // Tested before the sender is looked up, so without a service no object is created. The flag
    // limits the message to one per game context.
    if (!CurrentOnlineConfig().TelemetryConfigured()) {
        auto& state = GameContext::Current().Get<TelemetryState>();
        if (!state.toldOffline) {
            engine::Log::Message("SkillData: no telemetry service configured; records are dropped");
            state.toldOffline = true;
        }
        return;
    }
    SkillData* sender = Instance();
    if (!sender) {
        auto& object = engine::Engine::Current().CreateObject("SkillData");
        // Keeps the queue and the pending request alive across scene loads.
        object.DontDestroyOnLoad();
        sender = &object.AddComponent<SkillData>();
    }
    sender->_data.push_back(std::move(bytes));
}

void SkillData::Awake() {
    if (!ClaimInstance<SkillData>(true))
        return;
    const auto& config = CurrentOnlineConfig();
    _url = config.telemetryUrl + "/prod/devices";
    _key = config.telemetryApiKey;
    engine::Log::Redact(_key);
    _headers = {{"content-type", "application/json"}, {"x-api-key", _key}};
    deviceId = engine::device::InstallIdentifier(GameContext::Current().DataFolder());
}

void SkillData::Post(const std::string& url, std::string body) {
    engine::net::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.headers.assign(_headers.begin(), _headers.end());
    _currentRequest = PlatformHttp().Send(std::move(request));
}

void SkillData::Update() {
    if (!announced) {
        announced = true;
        Post(_url, "{\"Game\":" + Quoted(_game) + ",\"DeviceId\":" + Quoted(deviceId) + "}");
        _url = _url + "/" + deviceId + "/" + _game + "/events";
        return;
    }
    if (_currentRequest) {
        if (!_currentRequest->Done()) {
            // Real time: headless frames are fixed steps that take almost none.
            if (_currentRequest->Seconds() <= RequestTimeOut)
                return;
            engine::Log::Error("Telemetry request timed out");
        } else if (!_currentRequest->Error().empty()) {
            engine::Log::Error(_currentRequest->Error());
        } else if (_currentRequest->Status() >= 400) {
            engine::Log::Error(_currentRequest->Headers().count("STATUS")
                                   ? _currentRequest->Headers().at("STATUS")
                                   : "HTTP " + std::to_string(_currentRequest->Status()));
        }
        _currentRequest.reset();
    }
    if (_data.empty())
        return;
    auto bytes = std::move(_data.front());
    _data.pop_front();
    Post(_url, std::string(bytes.begin(), bytes.end()));
}

} // namespace weekwise::platform
