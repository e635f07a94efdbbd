#pragma once

#include <functional>

namespace weekwise::overlay {

// What the overlay asks of sponsored content, set by it when it
// exists (an empty one is not called). Kept in the game context.
struct OverlayServices {
    std::function<void(float delay)> delayAds;
    std::function<void()> closeFullscreenAds;

    static OverlayServices& Current();
    static void DelayAds(float delay);
    static void CloseFullscreenAds();
};

} // namespace weekwise::overlay
