#pragma once

#include <string>

namespace weekwise::platform {

// The signed-in player: the profile (in memory only), the postal code to use, and the move of
// badge progress earned while signed out to the first player who signs in on the device.
struct CurrentZentrantState {
    std::string emailAddr, firstName, lastName, zipCode, zid;
    std::string zipCodeLocServ;
};

class CurrentZentrant {
public:
    static CurrentZentrantState& State();

    // Reads the "data" member of a profile answer, then claims signed-out progress if this is
    // the player's first sign-in on the device.
    static void ParseUserData(const std::string& json);
    static void CheckCurrentZentrantData();
    static bool FirstLogin();
    static void ClaimExistingProgress();
    static void ResetBadge();
    static std::string GetInitials();
    static std::string GetZipCode();
    static std::string GetZid();
    static void ClearZentrant();
};

// The install identifier, made once.
class GenerateUUID {
public:
    static void Init();
    static std::string GetUUID();
};

} // namespace weekwise::platform
