#pragma once

#include <functional>
#include <string>

namespace weekwise::platform {

// Where the account side reaches the parts of the platform client that show things: the
// overlay, sponsored content and the location lookup. Each is set by its owner when it
// exists; an empty one is simply not called. Kept in the game context.
struct PlatformHooks {
    // Overlay: the outcome of a sign-in attempt, and the certificate e-mail's answer.
    std::function<void(const std::string& message)> signInFailed;
    std::function<void(bool automatic)> signedIn;
    std::function<void()> emailSentSuccessfully;
    std::function<void()> emailFailed;
    std::function<void()> showOfflineBronzeBadge;
    // Sponsored content.
    std::function<void()> adsLogIn;
    std::function<void()> adsLogOut;
    std::function<void(const std::string& dataJson)> adsProcessReturnData;
    // Location windows of the overlay.
    std::function<void()> showLocationPermissionWindow;
    std::function<void()> showLocationServicesOffWindow;
    // The postal code of the device's position: "-1" until a lookup succeeds.
    std::string zipCodeFromLocationServices = "-1";

    static PlatformHooks& Current();
};

} // namespace weekwise::platform
