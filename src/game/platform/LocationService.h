#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace weekwise::engine::device {
class PositionService;
}

namespace weekwise::platform {

// The device's position, asked for once with the player's permission, turned into a postal
// code for sponsored content. On the desktop the position is the setting "Location"
// ("LAT,LON") or the command line's --location; the permission is the player's answer in the
// overlay's window, kept in the setting "LocationPermission". Nothing is sent before it is
// given. One instance survives scene loads.
class LocationService final : public engine::Component {
public:
    static constexpr int PositionWaits = 20;
    static constexpr double WatchSeconds = 3;

    static LocationService* Instance();
    // The instance, made when there is none.
    static LocationService& Ensure();

    bool sawLocationWindowAlready = false;

    void Initialize();
    void StartLocationServices();
    void RequestPermission();
    void GetLocation() { RequestPermission(); }
    void OnAllow();
    void OnIosAllow(const std::string& permissionWasGranted);
    void OnDeny() {}
    engine::device::PositionService& Device() { return *device_; }

protected:
    void Awake() override;

private:
    engine::Routine PositionRoutine();
    engine::Routine WatchRoutine();
    std::unique_ptr<engine::device::PositionService> device_;
    engine::RoutineId watch_ = 0;
};

// The postal code of a position, from the configured geocoding service.
class GetZipCode final : public engine::Component {
public:
    static GetZipCode* Instance();
    static GetZipCode& Ensure();

    std::string lat, longi;
    // The lookup address: the service's address, the path and the key; {lat} and {long} are
    // put in for each lookup.
    std::string url() const;
    // "-1" until a lookup succeeds (kept in the platform hooks for the ad requests).
    const std::string& zipCodeFromLocationServices() const;

    void GetAddress(double latitude, double longitude);
    int Lookups() const { return lookups_; }

protected:
    void Awake() override;

private:
    engine::Routine Lookup(std::string address);
    int lookups_ = 0;
};

} // namespace weekwise::platform
