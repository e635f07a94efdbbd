#include "game/platform/OnlineConfig.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

namespace weekwise::platform {

namespace {

struct Member {
    const char* json;
    const char* env;
    std::string OnlineConfig::*field;
    bool secret;
};

const Member Members[] = {
    {"platformUrl", "WEEKWISE_PLATFORM_URL", &OnlineConfig::platformUrl, false},
    {"platformApiKey", "WEEKWISE_PLATFORM_API_KEY", &OnlineConfig::platformApiKey, true},
    {"telemetryUrl", "WEEKWISE_TELEMETRY_URL", &OnlineConfig::telemetryUrl, false},
    {"telemetryApiKey", "WEEKWISE_TELEMETRY_API_KEY", &OnlineConfig::telemetryApiKey, true},
    {"geocodingUrl", "WEEKWISE_GEOCODING_URL", &OnlineConfig::geocodingUrl, false},
    {"geocodingApiKey", "WEEKWISE_GEOCODING_API_KEY", &OnlineConfig::geocodingApiKey, true},
    {"profileSiteUrl", "WEEKWISE_PROFILE_SITE_URL", &OnlineConfig::profileSiteUrl, false},
    {"gamesPageUrl", "WEEKWISE_GAMES_PAGE_URL", &OnlineConfig::gamesPageUrl, false},
    {"webViewCloseUrl", "WEEKWISE_WEBVIEW_CLOSE_URL", &OnlineConfig::webViewCloseUrl, false},
    {"caFile", "WEEKWISE_ONLINE_CA_FILE", &OnlineConfig::caFile, false},
};

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

void ReadFileInto(OnlineConfig& config, const std::filesystem::path& file) {
    auto text = engine::ReadFile(file, engine::FileCap::Config);
    if (!text)
        return;
    auto parsed = engine::ParseJson(*text, "Online configuration " + file.string());
    if (!parsed.is_object()) {
        engine::Log::Warning("Online configuration " + file.string() + " is not a JSON object");
        return;
    }
    for (const auto& m : Members) {
        auto it = parsed.find(m.json);
        if (it == parsed.end())
            continue;
        if (!it->is_string()) {
            engine::Log::Warning("Online configuration " + file.string() + ": " + m.json +
                                 " must be a text");
            continue;
        }
        config.*m.field = it->get<std::string>();
    }
}

struct OnlineConfigState {
    bool loaded = false;
    OnlineConfig config;
};

} // namespace

OnlineConfig LoadOnlineConfig(const std::filesystem::path& assetRoot) {
    OnlineConfig config;
    ReadFileInto(config, assetRoot / "config" / "online.json");
    if (const auto user = engine::DefaultConfigFolder(); !user.empty())
        ReadFileInto(config, user / "online.json");
    for (const auto& m : Members)
        if (const char* value = std::getenv(m.env); value && *value)
            config.*m.field = value;
    // Paths are appended to base addresses: SkillData adds "/prod/devices" to telemetryUrl, so a
    // slash left at the end would be doubled.
    for (auto field : {&OnlineConfig::platformUrl, &OnlineConfig::telemetryUrl,
                       &OnlineConfig::geocodingUrl, &OnlineConfig::profileSiteUrl})
        config.*field = WithoutTrailingSlash(config.*field);
    // Runs after the last source, so the values registered are the ones in effect.
    for (const auto& m : Members)
        if (m.secret)
            engine::Log::Redact(config.*m.field);
    return config;
}

OnlineConfig& CurrentOnlineConfig() {
    auto& context = GameContext::Current();
    auto& state = context.Get<OnlineConfigState>();
    if (!state.loaded) {
        state.config = LoadOnlineConfig(context.Engine().resources().AssetRoot());
        state.loaded = true;
    }
    return state.config;
}

engine::net::HttpClient& PlatformHttp() {
    auto& client = engine::net::HttpClient::Get();
    // Set on each call, so a configuration assigned after the first load still reaches the client.
    client.Settings().caFile = CurrentOnlineConfig().caFile;
    return client;
}

} // namespace weekwise::platform
