#pragma once

#include <functional>

namespace weekwise::overlay {

// What the overlay asks of sponsored content and the location service, set by each when it
// exists (an empty one is not called). Kept in the game context.
struct OverlayServices {
    std::function<void(float delay)> delayAds;
    std::function<void()> closeFullscreenAds;
    std::function<void()> requestLocationPermission;

    static OverlayServices& Current();
    static void DelayAds(float delay);
    static void CloseFullscreenAds();
    static void RequestLocationPermission();
};

} // namespace weekwise::overlay
