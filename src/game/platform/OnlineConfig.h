#pragma once

#include <filesystem>
#include <string>

namespace weekwise::engine::net {
class HttpClient;
}

namespace weekwise::platform {

// Where the online services are and the keys they admit. Read from the shipped defaults
// (assets/config/online.json, which holds no key and no address), then
// $XDG_CONFIG_HOME/weekwise/online.json, then the environment (WEEKWISE_PLATFORM_URL,
// WEEKWISE_PLATFORM_API_KEY, WEEKWISE_TELEMETRY_URL, WEEKWISE_TELEMETRY_API_KEY,
// WEEKWISE_GEOCODING_URL, WEEKWISE_GEOCODING_API_KEY, WEEKWISE_PROFILE_SITE_URL,
// WEEKWISE_GAMES_PAGE_URL, WEEKWISE_WEBVIEW_CLOSE_URL, WEEKWISE_ONLINE_CA_FILE); each later
// source replaces the members it names. A service without address or key stays off.
struct OnlineConfig {
    std::string platformUrl;    // scheme and host of the platform service, no trailing slash
    std::string platformApiKey; // 40 letters and digits
    std::string telemetryUrl;   // base of the telemetry service ("/prod/devices" follows)
    std::string telemetryApiKey;
    std::string geocodingUrl;
    std::string geocodingApiKey;
    std::string profileSiteUrl;
    std::string gamesPageUrl;
    std::string webViewCloseUrl;
    std::string caFile; // an extra trusted authority (a local stand-in's certificate)

    bool PlatformConfigured() const { return !platformUrl.empty() && !platformApiKey.empty(); }
    bool TelemetryConfigured() const { return !telemetryUrl.empty() && !telemetryApiKey.empty(); }
};

// Reads the three sources in order; faults are logged as warnings and the source skipped.
OnlineConfig LoadOnlineConfig(const std::filesystem::path& assetRoot);

// The configuration of the current game context, loaded on first use. Tests assign to it.
OnlineConfig& CurrentOnlineConfig();

// The engine's HTTP client with the configuration's trust settings applied.
engine::net::HttpClient& PlatformHttp();

} // namespace weekwise::platform
