#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace weekwise::engine {
class CredentialStore;
}

namespace weekwise::platform {

struct AWSResponseModel;

struct WebCommsState {
    bool initialized = false;
    std::string _key;
    std::map<std::string, std::string> _headers;
    std::string _game;
    std::string accessToken, refreshToken;
    std::string accessTokenExpireTime, refreshTokenExpireTime;
    std::string authHash, profileHash, registerHash, eventHash, gameDataHash, refreshHash,
        certificateHash;
    std::vector<std::string> adHashStringMap;
    int loginCode = 0, getProfileCode = 0, registerGameCode = 0, eventCode = 0;
    bool loggingIn = false;
    int subscription = 0;
};

// Every call to the platform service, the sign-in tokens, and the dispatch of every answer to
// whoever waits for it. Bodies are one line of JSON with the members in the given order, each
// value escaped; the password and the tokens are registered with the log's redaction as soon
// as they are held, and no log line here names them.
class WebComms {
public:
    static constexpr const char* loginURL = "/zentrants/login";

    static WebCommsState& State();

    static void Init();
    static void UnInit();

    static void BasicLogin(const std::string& username, const std::string& password);
    static void GetProfile();
    static void RegisterGame();
    static void SendBadgeEvent(const std::string& eventData);
    static void SendGameData(const std::string& gameData);
    static void RequestRefreshToken();
    static void SendCertificateEmail(const std::string& email, const std::string& firstName,
                                     const std::string& zid);
    static void SendCertificateEmailAll(const std::string& email, const std::string& firstName,
                                        const std::string& zid);
    static void SendGetAdRequest(const std::string& AdID);

    static bool LoggedIn();
    static void ClearLogin();
    static void BasicLogout();
    // Puts stored tokens back (the automatic sign-in at start).
    static void SetTokens(const std::string& access, const std::string& refresh);

    static void OnAPICallFinishedCallback(const AWSResponseModel& response);

    // One line of JSON: {"a": "x","b": "y"} with every value escaped, then `fragment` (already
    // JSON, placed after a comma) when not empty.
    static std::string Body(const std::vector<std::pair<std::string_view, std::string>>& members,
                            const std::string& fragment = {});
};

// The credential store of the current context, opened on first use.
engine::CredentialStore& PlatformCredentials();

} // namespace weekwise::platform
