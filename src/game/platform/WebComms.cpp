#include "game/platform/WebComms.h"

#include "engine/core/Log.h"
#include "engine/storage/Credentials.h"
#include "engine/storage/JsonInput.h"
#include "game/context/GameContext.h"
#include "game/platform/APIErrorMessages.h"
#include "game/platform/AWSWrapper.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/GameIdentifiers.h"
#include "game/platform/OnlineConfig.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/SignInFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace weekwise::platform {

using engine::Log;
using nlohmann::json;

namespace {

// Kept in the game context so that the store is opened once per context, on the first call of
// PlatformCredentials.
struct CredentialState {
    bool opened = false;
    engine::CredentialStore store;
};

std::string Quoted(const std::string& value) {
    return json(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Returns the hash that identifies the call. The caller must keep it in the field for its kind of
// request, or the callback cannot match the answer. The headers are those filled by Init, so
// callers go through Ready first.
std::string Post(const char* path, std::string body) {
    auto& s = WebComms::State();
    return AWSWrapper::ApiCall(AWSRequestModel(path, "", &s._headers, std::move(body), "POST"));
}

// Lets a request method be called before anyone has run Init, and again after UnInit.
WebCommsState& Ready() {
    if (!WebComms::State().initialized)
        WebComms::Init();
    return WebComms::State();
}

int CodeOf(const json& body) {
    if (!body.is_object())
        return 0;
    auto it = body.find("code");
    if (it == body.end())
        return 0;
    // The answer comes from outside: a number that no int holds is no code at all.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(value)
                   : 0;
    }
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : 0;
    }
    if (it->is_number()) {
        const double value = it->get<double>();
        return std::isfinite(value) && value >= std::numeric_limits<int>::min() &&
                       value <= std::numeric_limits<int>::max()
                   ? static_cast<int>(value)
                   : 0;
    }
    if (it->is_string()) {
        try {
            return std::stoi(it->get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// Looks in the "data" object of an answer. Missing or non-text members come back as an empty
// string, so callers need no checks of their own.
std::string DataText(const json& body, const char* name) {
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object())
        return {};
    const auto& data = body["data"];
    auto it = data.find(name);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

WebCommsState& WebComms::State() {
    return GameContext::Current().Get<WebCommsState>();
}

engine::CredentialStore& PlatformCredentials() {
    auto& context = GameContext::Current();
    auto& state = context.Get<CredentialState>();
    if (!state.opened) {
        state.store.Open(context.DataFolder());
        state.opened = true;
    }
    return state.store;
}

// Values are written as JSON texts, while fragment is inserted unescaped and must itself be valid
// members without outer braces or a leading comma. The member game = "g" with the fragment "x":1
// gives {"game": "g","x":1}; with both empty the result is {}.
std::string WebComms::Body(const std::vector<std::pair<std::string_view, std::string>>& members,
                           const std::string& fragment) {
    std::string body = "{";
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first)
            body += ',';
        first = false;
        body += Quoted(std::string(name)) + ": " + Quoted(value);
    }
    if (!fragment.empty()) {
        if (!first)
            body += ',';
        body += fragment;
    }
    return body + "}";
}

void WebComms::Init() {
    auto& s = State();
    // Without this guard a second call would subscribe the callback twice.
    if (s.initialized)
        return;
    // The key is copied at this point, so a changed configuration takes effect after UnInit and a
    // new Init.
    s._key = CurrentOnlineConfig().platformApiKey;
    Log::Redact(s._key);
    s._headers = {{"content-type", "application/json"}, {"x-api-key", s._key}};
    s._game = std::string("orvanegames.") + GameIdentifiers::gameID;
    s.subscription = AWSWrapper::AddOnApiCallFinished(&WebComms::OnAPICallFinishedCallback);
    s.adHashStringMap.clear();
    APIErrorMessages::Init();
    s.initialized = true;
}

void WebComms::UnInit() {
    auto& s = State();
    if (!s.initialized)
        return;
    s._headers.clear();
    // Gives back the subscription taken in Init, so that the next Init does not end up with two.
    AWSWrapper::RemoveOnApiCallFinished(s.subscription);
    s.subscription = 0;
    APIErrorMessages::UnInit();
    s.initialized = false;
}

// The password is registered for redaction before the request is built. Sending another login
// replaces authHash, so an answer to the earlier one is no longer recognised by it.
void WebComms::BasicLogin(const std::string& username, const std::string& password) {
    auto& s = Ready();
    Log::Redact(password);
    Log::Message("Login Request: ");
    s.authHash = Post(loginURL, Body({{"email", username}, {"password", password}}));
    // Stays set through the profile request and is reset in SignInFlow when the sign-in succeeds
    // or fails.
    s.loggingIn = true;
}

void WebComms::GetProfile() {
    auto& s = Ready();
    Log::Message("Get Profile Request: ");
    s.profileHash = Post("/zentrants/getprofile", Body({{"accessToken", s.accessToken}}));
}

void WebComms::RegisterGame() {
    auto& s = Ready();
    Log::Message("Register Request: ");
    s.registerHash =
        Post("/zentrants/registergame", Body({{"accessToken", s.accessToken}, {"game", s._game}}));
}

// eventData is a fragment for Body, placed after the token and the game. The answer is tracked in
// eventHash and reported to EventManagerBase.
void WebComms::SendBadgeEvent(const std::string& eventData) {
    auto& s = Ready();
    Log::Message("Event Request: ");
    s.eventHash = Post("/zentrants/event",
                       Body({{"accessToken", s.accessToken}, {"game", s._game}}, eventData));
}

// Uses the same endpoint as SendBadgeEvent but its own hash field, so these answers are ignored
// and cannot disturb the badge event's outcome.
void WebComms::SendGameData(const std::string& gameData) {
    auto& s = Ready();
    Log::Message("Event Request: ");
    s.gameDataHash = Post("/zentrants/event",
                          Body({{"accessToken", s.accessToken}, {"game", s._game}}, gameData));
}

// Sends the tokens held in the state, so SetTokens has to come first on an automatic sign-in.
void WebComms::RequestRefreshToken() {
    auto& s = Ready();
    Log::Message("Refresh Request");
    s.refreshHash = Post("/zentrants/refreshtoken",
                         Body({{"accessToken", s.accessToken}, {"refreshToken", s.refreshToken}}));
    s.loggingIn = true;
}

void WebComms::SendCertificateEmail(const std::string& email, const std::string& firstName,
                                    const std::string& zid) {
    auto& s = Ready();
    Log::Message("Email Certificate Request");
    s.certificateHash =
        Post("/zentrants/sendcertificateemail",
             Body({{"email", email}, {"firstName", firstName}, {"zid", zid}, {"gameID", "all"}}));
}

void WebComms::SendCertificateEmailAll(const std::string& email, const std::string& firstName,
                                       const std::string& zid) {
    auto& s = Ready();
    Log::Message("Email Certificate Request");
    s.certificateHash =
        Post("/zentrants/sendcertificateemail",
             Body({{"email", email}, {"firstName", firstName}, {"zid", zid}, {"gameID", s._game}}));
}

void WebComms::SendGetAdRequest(const std::string& AdID) {
    auto& s = Ready();
    // Signed in: the profile's or the location's postal code; signed out: the location's.
    const std::string zip = LoggedIn() ? CurrentZentrant::GetZipCode()
                                       : PlatformHooks::Current().zipCodeFromLocationServices;
    const std::string body = Body({{"game", s._game}, {"adid", AdID}, {"zip", zip}});
    Log::Message("Ad Request: " + body);
    // Several ad requests may be pending at once, hence a list of hashes where the other requests
    // have a single field.
    s.adHashStringMap.push_back(Post("/zentrants/getad", body));
}

// Needs both the token and the profile's zid. Between SetTokens and the profile answer the token
// alone is there, and that does not count as signed in.
bool WebComms::LoggedIn() {
    return !State().accessToken.empty() && !CurrentZentrant::State().zid.empty();
}

// Leaves the profile in place; emptying the access token is enough to make LoggedIn false.
void WebComms::ClearLogin() {
    auto& s = State();
    s.accessToken.clear();
    s.refreshToken.clear();
}

// Leaves the refresh token in the state, but clears the profile as well as the access token. The
// ad hook runs last, so it finds the player already signed out.
void WebComms::BasicLogout() {
    auto& s = State();
    s.accessToken.clear();
    s.accessTokenExpireTime.clear();
    CurrentZentrant::ClearZentrant();
    if (auto& hook = PlatformHooks::Current().adsLogOut)
        hook();
}

void WebComms::SetTokens(const std::string& access, const std::string& refresh) {
    Log::Redact(access);
    Log::Redact(refresh);
    auto& s = State();
    s.accessToken = access;
    s.refreshToken = refresh;
}

void WebComms::OnAPICallFinishedCallback(const AWSResponseModel& response) {
    auto& s = State();
    const int status = response.GetStatusCode();
    const auto body = engine::ParseJson(response.apiResponse, "A platform answer");
    const int code = CodeOf(body);
    const bool timedOut = response.isTimeout;
    const std::string& hash = response.apiHash;
    Log::Message("OnAPICallFinishedCallback for: " + hash + "  SC: " + std::to_string(status));
    const bool good = status == 200;
    auto& hooks = PlatformHooks::Current();

    if (hash == s.authHash) {
        if (good) {
            const auto access = DataText(body, "accessToken");
            const auto refresh = DataText(body, "refreshToken");
            Log::Redact(access);
            Log::Redact(refresh);
            s.accessToken = access;
            s.accessTokenExpireTime = DataText(body, "expireDate");
            s.refreshToken = refresh;
            s.refreshTokenExpireTime = DataText(body, "refreshTokenExpireDate");
            s.loginCode = code;
            Log::Message("Login Code: " + std::to_string(code));
        } else {
            Log::Message("Error for Login: " + std::to_string(status));
        }
        SignInFlow::HandleLoginRequestResponse(timedOut, status, s.loginCode);
    } else if (hash == s.profileHash) {
        if (good) {
            s.getProfileCode = code;
            if (code == 10600) {
                CurrentZentrant::ParseUserData(response.apiResponse);
                RegisterGame();
                if (hooks.adsLogIn)
                    hooks.adsLogIn();
            } else {
                Log::Message(APIErrorMessages::GetErrorMessage(code));
                EventManagerBase::BadgeEventFailed();
            }
        } else {
            Log::Message("Error for GetProfile: " + std::to_string(status));
        }
        SignInFlow::HandleGetProfileResponse(timedOut, status, s.getProfileCode);
    } else if (hash == s.registerHash) {
        if (good) {
            s.registerGameCode = code;
            Log::Message(APIErrorMessages::GetErrorMessage(code));
            if (code == 10700 || code == 10705) {
                EventManagerBase::SendBadgeEvent();
                EventManagerBase::ReadyToShowBadges();
            } else {
                Log::Message(APIErrorMessages::GetErrorMessage(code));
                EventManagerBase::BadgeEventFailed();
            }
        } else {
            // Not through at all: the badge routine must not wait for an answer that won't come.
            Log::Message("Error for Register Game: " + std::to_string(status));
            EventManagerBase::BadgeEventFailed();
        }
    } else if (hash == s.eventHash) {
        if (good) {
            s.eventCode = code;
            if (code == 10800) {
                EventManagerBase::ParseEventReturnData(response.apiResponse);
            } else {
                EventManagerBase::BadgeEventFailed();
                Log::Message(APIErrorMessages::GetErrorMessage(code));
            }
        } else {
            EventManagerBase::BadgeEventFailed();
            Log::Message("SendEvent error: " + std::to_string(status));
        }
    } else if (hash == s.gameDataHash) {
        // Data events are fire and forget.
    } else if (hash == s.refreshHash) {
        if (good && code == 10900) {
            GetProfile();
            return;
        }
        if (good) {
            Log::Message(APIErrorMessages::GetErrorMessage(code));
            SignInFlow::HandleRequestRefreshTokenResponse(timedOut, 200, s.getProfileCode);
        } else {
            Log::Message("RequestRefreshToken error: " + std::to_string(status));
            SignInFlow::HandleRequestRefreshTokenResponse(timedOut, status, s.getProfileCode);
        }
    } else if (hash == s.certificateHash) {
        if (good && code == 12200) {
            Log::Message(response.apiResponse);
            if (hooks.emailSentSuccessfully)
                hooks.emailSentSuccessfully();
        } else {
            Log::Message(good ? APIErrorMessages::GetErrorMessage(code)
                              : "SendEvent error: " + std::to_string(status));
            if (hooks.emailFailed)
                hooks.emailFailed();
        }
    } else if (auto it = std::find(s.adHashStringMap.begin(), s.adHashStringMap.end(), hash);
               it != s.adHashStringMap.end()) {
        s.adHashStringMap.erase(it);
        if (good && code == 12300) {
            if (hooks.adsProcessReturnData && body.contains("data"))
                hooks.adsProcessReturnData(
                    body["data"].dump(-1, ' ', false, json::error_handler_t::replace));
        } else if (good) {
            Log::Message(APIErrorMessages::GetErrorMessage(code));
        } else {
            Log::Message(std::to_string(status));
        }
    }
}

} // namespace weekwise::platform
