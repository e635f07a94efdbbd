/*
 * Finds the device's position once permission is given and turns it into a postal code through a
 * geocoding request. Control runs from the permission check to OnAllow, then to a routine that
 * waits for a position and passes it to GetZipCode. When location is switched off, a second
 * routine polls until it is on and starts the sequence again. The result goes into PlatformHooks,
 * where CurrentZentrant reads it. Both components are singletons on objects that survive scene
 * loads.
 */
#include "game/platform/LocationService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Position.h"
#include "engine/net/Http.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/PlatformHooks.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace weekwise::platform {

using engine::Log;
using engine::device::PositionStatus;
using json = nlohmann::json;

namespace {

// An instance whose object is already destroyed counts as absent, and a new object is made for it.
template <class T> T& EnsureOn(const char* name) {
    if (auto* existing = engine::Engine::Current().Instance<T>(); existing && !existing->gameObject().IsDestroyed())
        return *existing;
    auto& object = engine::Engine::Current().CreateObject(name);
    object.DontDestroyOnLoad();
    return object.AddComponent<T>();
}

// Six fixed decimals, so 40.5 becomes "40.500000" and no exponent form reaches the address. The
// buffer easily holds a coordinate such as "-180.000000"; snprintf would cut off anything longer.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

} // namespace

LocationService* LocationService::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<LocationService>() : nullptr;
}

LocationService& LocationService::Ensure() {
    return EnsureOn<LocationService>("LocationService");
}

void LocationService::Awake() {
    // A component that fails to claim the instance stops here and leaves device_ null, so its
    // other methods must not be used.
    if (!ClaimInstance<LocationService>(true))
        return;
    // A "Location" setting that parses wins over the command line's position.
    auto configured = [] {
        const auto setting = GameContext::Current().Settings().GetString("Location");
        if (auto p = engine::device::ParsePosition(setting))
            return p;
        return engine::device::CommandLinePosition();
    };
    const bool granted = GameContext::Current().Settings().GetInt("LocationPermission") == 1;
    device_ = engine::device::CreatePositionService(configured, granted);
}

// Lets the sequence start once per instance. The flag is set before Initialize, and it does not
// block direct calls to Initialize or RequestPermission.
void LocationService::StartLocationServices() {
    if (sawLocationWindowAlready)
        return;
    sawLocationWindowAlready = true;
    Initialize();
}

void LocationService::Initialize() {
    const bool granted = device_->PermissionGranted();
    Log::Message(std::string("Checking Android permission: ") + (granted ? "True" : "False"));
    // With permission already held, RequestPermission asks nothing and goes straight to OnAllow.
    // Otherwise the game's own window comes first, if its hook is set.
    if (granted)
        RequestPermission();
    else if (auto& show = PlatformHooks::Current().showLocationPermissionWindow)
        show();
}

void LocationService::RequestPermission() {
    if (device_->PermissionGranted()) {
        Log::Message("ACCESS_FINE_LOCATION is already permitted!!");
        OnAllow();
        return;
    }
    // The answer comes through the callback. A refusal is only logged and nothing is stored.
    device_->RequestPermission([this](bool granted) {
        if (granted) {
            // The desktop's prompt was the game's own window: its answer is kept.
            GameContext::Current().Settings().SetInt("LocationPermission", 1);
            Log::Message("ACCESS_FINE_LOCATION is permitted NOW!!");
            OnAllow();
        } else {
            Log::Message("ACCESS_FINE_LOCATION id NOT permitted...");
        }
    });
}

void LocationService::OnIosAllow(const std::string& permissionWasGranted) {
    // Only the exact text "true" counts as consent.
    if (permissionWasGranted == "true")
        OnAllow();
}

void LocationService::OnAllow() {
    Log::Message("OnAllow()");
    StartRoutine(PositionRoutine());
}

engine::Routine LocationService::PositionRoutine() {
    Log::Message("StartLocationServices()");
    if (!device_->LocationEnabled()) {
        Log::Message("Location Services OFF");
        if (auto& show = PlatformHooks::Current().showLocationServicesOffWindow)
            show();
        // A nonzero watch_ means a watcher is already running, so repeated attempts with location
        // off share one.
        if (!watch_)
            watch_ = StartRoutine(WatchRoutine());
        Log::Message("GPS Off, ending coroutine");
        co_return;
    }
    device_->Start();
    int waits = PositionWaits;
    // Checks the status once a second for up to PositionWaits rounds, about 20 seconds, and leaves
    // early when the status changes.
    while (device_->Status() == PositionStatus::Initializing && waits > 0) {
        co_await engine::Wait::RealSeconds(1);
        --waits;
    }
    if (waits <= 0)
        Log::Message("Timed out");
    if (device_->Status() == PositionStatus::Failed) {
        Log::Message("Unable to determine device location");
        co_return;
    }
    Log::Message(std::string("Location Status: ") + engine::device::ToString(device_->Status()));
    const auto position = device_->LastPosition();
    GetZipCode::Ensure().GetAddress(position.latitude, position.longitude);
    device_->Stop();
}

engine::Routine LocationService::WatchRoutine() {
    for (;;) {
        co_await engine::Wait::RealSeconds(WatchSeconds);
        if (device_->LocationEnabled()) {
            Log::Message("Location services enabled by user.");
            // Cleared before the restart, so that if location is off again by then,
            // PositionRoutine can start a new watcher.
            watch_ = 0;
            RequestPermission();
            Initialize();
            co_return;
        }
    }
}

// --- GetZipCode ---

GetZipCode* GetZipCode::Instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<GetZipCode>() : nullptr;
}

GetZipCode& GetZipCode::Ensure() {
    return EnsureOn<GetZipCode>("GetZipCode");
}

void GetZipCode::Awake() {
    // Only the claiming instance resets the shared code, so a duplicate component cannot wipe a
    // finished lookup.
    if (ClaimInstance<GetZipCode>(true))
        PlatformHooks::Current().zipCodeFromLocationServices = "-1";
}

std::string GetZipCode::url() const {
    const auto& config = CurrentOnlineConfig();
    return config.geocodingUrl + "/maps/api/geocode/json?latlng={lat},{long}&key=" +
           config.geocodingApiKey;
}

const std::string& GetZipCode::zipCodeFromLocationServices() const {
    return PlatformHooks::Current().zipCodeFromLocationServices;
}

void GetZipCode::GetAddress(double latitude, double longitude) {
    // Stored before the configuration check, so lat and longi show the last position even when no
    // request is made.
    lat = Decimal(latitude);
    longi = Decimal(longitude);
    if (CurrentOnlineConfig().geocodingUrl.empty()) {
        Log::Message("GetZipCode(): no geocoding service configured");
        return;
    }
    std::string address = url();
    // The lengths 5 and 6 are those of "{lat}" and "{long}". Both placeholders must stay in url():
    // if find failed, replace would throw std::out_of_range.
    address.replace(address.find("{lat}"), 5, lat);
    address.replace(address.find("{long}"), 6, longi);
    ++lookups_;
    StartRoutine(Lookup(std::move(address)));
}

// The address is taken by value so that the coroutine owns it across its suspensions.
engine::Routine GetZipCode::Lookup(std::string address) {
    auto exchange = PlatformHttp().GetUrl(std::move(address));
    while (!exchange->Done())
        co_await engine::Wait::NextFrame();
    // Any status but 200 counts as an empty answer, which leaves the stored code as it was.
    const std::string text = exchange->Status() == 200 ? exchange->Body() : std::string();
    // The answer names a place, not the key: the line is safe to log.
    Log::Message("GetZipCode() data: " + text);
    if (text.empty())
        co_return;
    const auto answer = engine::ParseJson(text, "A geocoding answer");
    if (!answer.is_object() || !answer.contains("results") || !answer["results"].is_array() ||
        answer["results"].empty())
        co_return;
    std::string zip;
    // Only the first result is read. Within it, a component typed "postal_code" with a long_name
    // of "10001" gives "10001"; if several match, the last one wins.
    const auto& first = answer["results"][0];
    if (first.is_object() && first.contains("address_components") &&
        first["address_components"].is_array())
        for (const auto& component : first["address_components"]) {
            if (!component.is_object() || !component.contains("types") || !component["types"].is_array())
                continue;
            for (const auto& type : component["types"])
                if (type.is_string() && type.get<std::string>() == "postal_code" &&
                    component.contains("long_name") && component["long_name"].is_string())
                    zip = component["long_name"].get<std::string>();
        }
    Log::Message(zip);
    // Without a match this stores an empty text in place of "-1"; CurrentZentrant::GetZipCode
    // treats both as no code.
    PlatformHooks::Current().zipCodeFromLocationServices = zip;
}

} // namespace weekwise::platform
