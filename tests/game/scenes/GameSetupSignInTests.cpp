#include "engine/core/Engine.h"
#include "engine/storage/Credentials.h"
#include "game/platform/PlatformFixture.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"
#include "game/scenes/GameSetup.h"

#include <nlohmann/json.hpp>

namespace weekwise::platform::testing {
namespace {

class GameSetupSignIn : public PlatformTest {};

// A scene load makes a new request client with an empty queue, so a sign-in queued before the
// first scene would never be answered. The start signs in once that scene is there, and counts
// the session after the sign-in, with its token.
TEST_F(GameSetupSignIn, TheStoredTokensSignInAfterTheFirstSceneLoadAndThenTheSessionCounts) {
    SignInFlow::SignIn("ada@example.org", "right horse"); // an earlier run stores the tokens
    ASSERT_TRUE(Pump([] { return WebComms::LoggedIn(); }));
    Settle();
    const std::string access = PlatformCredentials().Get("accessToken");
    const std::string refresh = PlatformCredentials().Get("refreshToken");
    ASSERT_FALSE(access.empty());

    NewContext();
    PlatformCredentials().Set("accessToken", access);
    PlatformCredentials().Set("refreshToken", refresh);
    const std::size_t before = server->Requests().size();
    ASSERT_TRUE(scenes::InstallGame(**context));
    Engine().RegisterScene("First", [](engine::Engine&) {});
    Engine().LoadSceneNow("First");
    ASSERT_TRUE(Pump([] { return WebComms::LoggedIn(); }));
    EXPECT_FALSE(WebComms::State().loggingIn);
    Settle();
    ASSERT_NE(ZentrioManager::Instance(), nullptr);
    EXPECT_EQ(ZentrioManager::Instance()->numSessions, 1);

    const auto requests = server->Requests();
    std::vector<std::string> sessionTokens;
    bool refreshed = false;
    for (std::size_t i = before; i < requests.size(); ++i) {
        refreshed = refreshed || requests[i].path == "/zentrants/refreshtoken";
        const auto body = nlohmann::json::parse(requests[i].body, nullptr, false);
        if (body.contains("events") && body["events"][0]["event"] == "sessionsUpdate") {
            EXPECT_TRUE(refreshed) << "the session is counted after the sign-in";
            sessionTokens.push_back(body.value("accessToken", "?"));
        }
    }
    EXPECT_EQ(sessionTokens, std::vector<std::string>{WebComms::State().accessToken});
}

} // namespace
} // namespace weekwise::platform::testing
