#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace weekwise::platform {

// A badge picture as it came: the bytes of a packaged file or of a download. Decoding into a
// texture belongs to the user-interface toolkit that shows the badge pop-up.
struct BadgePicture {
    std::string source; // the packaged name or the address
    std::string bytes;
};

struct Badge {
    std::string title, desc, title_sp, desc_sp;
    std::shared_ptr<const BadgePicture> image; // none when it could not be loaded
};

// Awarded badges waiting for the player to see them, oldest first. Each badge is queued once
// its picture is loaded, or given up on after PictureWaitSeconds of frame time (a download
// that never ends, a packaged name that is not there); it then shows without a picture.
// LoadingBadges() holds while any picture is still loading. Lives on "BadgeControllerGhost",
// which survives scene loads.
class BadgeController final : public engine::Component {
public:
    static constexpr double PictureWaitSeconds = 10;

    static BadgeController& CreateInstance();
    static void AddNewBadge(const std::string& title, const std::string& desc,
                            const std::string& title_sp, const std::string& desc_sp,
                            const std::string& imageURL);
    // The oldest queued badge (left in the queue), or null.
    static std::shared_ptr<Badge> GetLatestBadge();
    static void ConfirmedViewedBadge(const std::shared_ptr<Badge>& badge);
    static bool CheckForQueuedBadges();
    static bool LoadingBadges();
    // The badge the player confirmed last in this run (the overlay's menu shows it), or null.
    static std::shared_ptr<Badge> LastViewedBadge();

protected:
    void Awake() override;

private:
    engine::Routine LoadPicture(std::shared_ptr<Badge> badge, std::string imageURL);

    // Badges whose pictures are loading, in answer order; a loaded one joins the queue only
    // after every badge before it, so the queue keeps the order of the platform's answer.
    struct Pending {
        std::shared_ptr<Badge> badge;
        bool loaded = false;
    };
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<Badge>> currentBadgesQueue;
    std::shared_ptr<Badge> lastViewed;
};

} // namespace weekwise::platform
