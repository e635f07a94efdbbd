/*
 * Holds the signed-in player's profile in the game context and moves badge records between
 * stored-setting keys. A badge record sits under the player's zid followed by a tag, or under the
 * bare tag while the zid is empty. A profile answer fills the state first and then runs the
 * first-login check, because the keys are built from the zid just read. The postal code prefers
 * the location lookup's result, which arrives through PlatformHooks.
 */
#include "game/platform/CurrentZentrant.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"
#include "game/platform/GameIdentifiers.h"
#include "game/platform/PlatformHooks.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace weekwise::platform {

namespace {
const char* const BadgeTags[] = {GameIdentifiers::bronzeBadgeCompletedTag,
                                 GameIdentifiers::silverBadgeCompletedTag,
                                 GameIdentifiers::goldBadgeCompletedTag};

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

PlatformHooks& PlatformHooks::Current() {
    return GameContext::Current().Get<PlatformHooks>();
}

CurrentZentrantState& CurrentZentrant::State() {
    return GameContext::Current().Get<CurrentZentrantState>();
}

void CurrentZentrant::ParseUserData(const std::string& json) {
    auto body = engine::ParseJson(json, "A profile answer");
    auto& s = State();
    if (body.is_object() && body.contains("data") && body["data"].is_object()) {
        const auto& data = body["data"];
        // A field that is absent or not a string becomes empty, so values of a previous player
        // never survive a new profile.
        auto text = [&](const char* name) {
            auto it = data.find(name);
            return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        s.emailAddr = text("email");
        s.firstName = text("firstName");
        s.lastName = text("lastName");
        s.zipCode = text("zipCode");
        s.zid = text("zid");
    }
    CheckCurrentZentrantData();
}

void CurrentZentrant::CheckCurrentZentrantData() {
    if (FirstLogin())
        ClaimExistingProgress();
}

// A player counts as new while none of the three zid + tag keys exists. The stored value is
// irrelevant: a key holding 0 also marks the player as known.
bool CurrentZentrant::FirstLogin() {
    const auto& settings = GameContext::Current().Settings();
    const auto& zid = State().zid;
    for (const char* tag : BadgeTags)
        if (settings.HasKey(zid + tag))
            return false;
    return true;
}

// Writes all three keys, zeros included, which is what makes FirstLogin false next time. With zid
// "z7" and a bare "cashCrafter" of 1, "z7cashCrafter" becomes 1. The bare keys are zeroed only
// after the copy, so the next new player claims zeros.
void CurrentZentrant::ClaimExistingProgress() {
    auto& settings = GameContext::Current().Settings();
    const auto& zid = State().zid;
    for (const char* tag : BadgeTags)
        settings.SetInt(zid + tag, settings.GetInt(tag, 0));
    ResetBadge();
}

void CurrentZentrant::ResetBadge() {
    auto& settings = GameContext::Current().Settings();
    for (const char* tag : BadgeTags)
        settings.SetInt(tag, 0);
}

std::string CurrentZentrant::GetInitials() {
    const auto& s = State();
    std::string initials;
    if (!s.firstName.empty())
        initials += Upper(s.firstName.front());
    if (!s.lastName.empty())
        initials += Upper(s.lastName.front());
    return initials;
}

std::string CurrentZentrant::GetZipCode() {
    auto& s = State();
    s.zipCodeLocServ = PlatformHooks::Current().zipCodeFromLocationServices;
    // Both "-1" (no lookup result yet) and an empty text (an answer without a postal code) fall
    // back to the profile's code.
    if (s.zipCodeLocServ.empty() || s.zipCodeLocServ == "-1")
        return s.zipCode;
    return s.zipCodeLocServ;
}

std::string CurrentZentrant::GetZid() {
    return State().zid;
}

void CurrentZentrant::ClearZentrant() {
    auto& s = State();
    // The located code belongs to the device rather than the player, so it outlives the sign-out.
    const std::string keep = s.zipCodeLocServ;
    s = CurrentZentrantState{};
    s.zipCodeLocServ = keep;
}

void GenerateUUID::Init() {
    auto& settings = GameContext::Current().Settings();
    // The presence of the key decides, not its value; later runs keep the stored identifier.
    if (settings.HasKey("firstInstall")) {
        engine::Log::Message("No UUID generated as not firstInstall");
        return;
    }
    settings.SetInt("firstInstall", 1);
    const std::string uuid = engine::device::NewUuid();
    settings.SetString("uuid", uuid);
    engine::Log::Message("Generated UUID: " + uuid);
}

std::string GenerateUUID::GetUUID() {
    return GameContext::Current().Settings().GetString("uuid");
}

} // namespace weekwise::platform
