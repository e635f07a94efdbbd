#pragma once

namespace weekwise::platform {

// This game on the platform, and its badge tags (used in stored-settings keys and event names).
struct GameIdentifiers {
    static constexpr const char* gameID = "weekwise";
    static constexpr const char* bronzeBadgeCompletedTag = "cashCrafter";
    static constexpr const char* silverBadgeCompletedTag = "gemFlare";
    static constexpr const char* goldBadgeCompletedTag = "topSpeed";
};

} // namespace weekwise::platform
