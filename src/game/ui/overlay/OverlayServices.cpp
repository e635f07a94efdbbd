/*
 * Passes the overlay's two requests on to the functions kept in the current game context, and does
 * nothing where a function is empty.
 */
#include "game/ui/overlay/OverlayServices.h"

#include "game/context/GameContext.h"

namespace weekwise::overlay {

OverlayServices& OverlayServices::Current() {
    return GameContext::Current().Get<OverlayServices>();
}

void OverlayServices::DelayAds(float delay) {
    if (auto& f = Current().delayAds)
        f(delay);
}

void OverlayServices::CloseFullscreenAds() {
    if (auto& f = Current().closeFullscreenAds)
        f();
}

} // namespace weekwise::overlay
