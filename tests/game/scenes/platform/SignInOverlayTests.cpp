// The sign-in flow through the overlay's windows, against the stand-in on loopback.
#include "OverlayFixture.h"
#include "engine/storage/Credentials.h"
#include "engine/ui/TextField.h"
#include "game/platform/WebComms.h"

#include <fstream>
#include <sstream>

namespace weekwise::overlay::testing {
namespace {

using platform::WebComms;
using standin::Misbehaviour;

// Walks the sign-in form through success, restart, sign-out, a table of failures and offline play.
// The tests type and tap as a player would, then compare what the screen shows with the state in
// WebComms, the stored credentials and the requests the server has counted. Requests and
// animations take time, so a step usually waits in Pump for a panel to show or settle before the
// next tap. The success test depends on its order, since its later starts rely on what the earlier
// ones stored.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds one for a request whose path matches exactly. The server keeps counting across restarts of
// the game, so callers compare with an earlier count and not with a fixed number.
std::size_t CountPath(const standin::Server& server, const std::string& path) {
    std::size_t n = 0;
    for (const auto& r : server.Requests())
        n += r.path == path;
    return n;
}

// Three starts in a row share one server and one data folder: the first signs in by hand, the
// second by stored token, and the third follows the sign-out and must stay signed out.
TEST_F(OverlayTest, SignInFromTheFormStaysSignedInAcrossARestartAndSignsOut) {
    const std::string password = "right horse";
    Boot();
    OpenSignIn();
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Main"), "Hello!");
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"),
              "Sign in to Zentrio to collect your badges.");
    FillAndSend("ada@example.org", password);
    // Checked without waiting, because the loading panel has to be up while the request is still
    // under way.
    EXPECT_TRUE(M().signInLoadingPanel->showing);
    ASSERT_TRUE(Pump([&] { return M().mainMenuPanel->showing && Settled(M().mainMenuPanel); }));
    EXPECT_FALSE(M().signInPanel->showing);
    EXPECT_FALSE(M().signInLoadingPanel->showing);
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Main"), "Welcome");
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"), "ada lovelace");
    EXPECT_EQ(TextOf("ZentrioContainer/ZentrioButton/Initials/Chip/Text"), "AL");
    EXPECT_EQ(M().emailField->Text(), "ada@example.org");
    // The address stays for the next sign-in, but the password must not outlive the request.
    EXPECT_EQ(M().passwordField->Text(), "");
    const std::string token = WebComms::State().accessToken;
    // An empty token has to stop the test here: a search for an empty string succeeds in any text,
    // so the searches below would tell nothing about a leak.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(platform::PlatformCredentials().Get("accessToken"), token);

    // The password is on no screen, in no file of the data folder and in no log line.
    driver->RunSeconds(1);
    for (const auto& item : driver->Screen())
        EXPECT_EQ(item.text.find(password), std::string::npos) << item.path;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        // Counting the files keeps the loop honest, since an empty folder would pass the searches
        // without one being made.
        ++files;
        // The file is read whole as raw bytes, so the search also works in files that are not
        // text.
        const std::string bytes = ReadAll(entry.path());
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path().filename();
        // The tokens are kept in the credential file only.
        if (entry.path() != platform::PlatformCredentials().File())
            EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path().filename();
    }
    EXPECT_GE(files, 2u); // the settings and the log at least
    const std::string log = ReadAll(folder / "weekwise.log");
    // This line proves that the sign-in was logged, which gives the missing token in the next
    // check its meaning.
    EXPECT_NE(log.find("Login Code: 10500"), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos);

    // A restart signs in with the stored tokens, with nothing typed.
    const auto refreshes = CountPath(*server, "/zentrants/refreshtoken");
    Boot();
    // The stored token is still being refreshed at this point, so the loading panel stands in for
    // the form.
    EXPECT_TRUE(M().mainOverlayLoadingPanel->showing);
    ASSERT_TRUE(Pump([&] {
        return WebComms::LoggedIn() &&
               TextOf("ZentrioContainer/MessageBanner/Body/Face/Main") == "Welcome";
    }));
    // Exactly one refresh for this start: a second would mean the token was renewed twice, none
    // that the sign-in came from somewhere else.
    EXPECT_EQ(CountPath(*server, "/zentrants/refreshtoken"), refreshes + 1);
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"), "ada lovelace");
    EXPECT_EQ(M().emailField->Text(), "ada@example.org");

    // Signing out: the menu goes, the sign-in panel comes, and the next start stays signed out.
    driver->RunSeconds(0.5);
    Tap("ZentrioContainer/ZentrioButton/Face");
    // A hidden panel at rest counts as settled too, so the wait asks for showing as well.
    ASSERT_TRUE(Pump([&] { return Settled(M().mainMenuPanel) && M().mainMenuPanel->showing; }));
    Tap("text:SIGN OUT");
    ASSERT_TRUE(Pump([&] { return Settled(M().signInPanel) && M().signInPanel->showing; }));
    EXPECT_FALSE(WebComms::LoggedIn());
    // The stored token has to go along with the session, or the next start would sign in again.
    EXPECT_EQ(platform::PlatformCredentials().Get("accessToken"), "");
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Main"), "Hello!");
    const auto afterSignOut = server->RequestCount();
    Boot();
    // Two seconds give an unwanted refresh time to reach the server. The count below is still the
    // one from the second start.
    driver->RunSeconds(2);
    EXPECT_FALSE(WebComms::LoggedIn());
    EXPECT_FALSE(M().mainOverlayLoadingPanel->showing);
    EXPECT_EQ(CountPath(*server, "/zentrants/refreshtoken"), refreshes + 1);
    EXPECT_GE(server->RequestCount(), afterSignOut);
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"),
              "Sign in to Zentrio to collect your badges.");
}

// One row of the failure table. The mode and status tell the server how to misbehave, and with
// None it answers normally, so the address or password itself is what fails. The message is
// compared letter by letter.
struct Failure {
    const char* what;
    std::string email, password;
    Misbehaviour mode;
    int status;
    std::string message;
};

// Each failed sign-in ends in its message in the error window, with empty stored tokens, and
// the start screen still plays.
TEST_F(OverlayTest, EveryFailedSignInEndsInItsMessage) {
    // The messages fall into three kinds. An answer that arrives but brings no sign-in gives
    // "Login Error:" and a reason, a bad HTTP status gives "Login error:" and its number, and an
    // answer that is cut off, too large or too slow gives "Timeout".
    const Failure failures[] = {
        {"wrong password", "ada@example.org", "wrong horse", Misbehaviour::None, 0,
         "Login Error: Invalid password"},
        {"unknown account", "nobody@example.org", "right horse", Misbehaviour::None, 0,
         "Login Error: Invalid email address"},
        {"no address", "", "right horse", Misbehaviour::None, 0,
         "Login Error: Missing required arguments"},
        {"refused", "ada@example.org", "right horse", Misbehaviour::Status, 401, "Login error: 401"},
        {"server error", "ada@example.org", "right horse", Misbehaviour::ServerError, 500,
         "Login error: 500"},
        {"garbage", "ada@example.org", "right horse", Misbehaviour::GarbageJson, 0,
         "Login Error: Unknown Error Code"},
        {"dropped", "ada@example.org", "right horse", Misbehaviour::Drop, 0, "Timeout"},
        {"oversize", "ada@example.org", "right horse", Misbehaviour::Oversize, 0, "Timeout"},
        {"trickle", "ada@example.org", "right horse", Misbehaviour::Trickle, 0, "Timeout"},
        {"stall", "ada@example.org", "right horse", Misbehaviour::Stall, 0, "Timeout"},
    };
    // One start serves all the rows, so a row has to leave the sign-in panel ready for the one
    // after it.
    Boot();
    OpenSignIn();
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // Every sign-in request while the case runs: a dropped connection that was reused is
        // sent again by the transport.
        server->SetMisbehaviour(f.mode, -1, f.status, "/zentrants/login");
        FillAndSend(f.email, f.password);
        // The limit of 40 leaves room for the rows that end only when the client gives up waiting.
        ASSERT_TRUE(Pump([&] { return M().signInErrorPanel->showing; }, 40));
        server->SetMisbehaviour(Misbehaviour::None);
        EXPECT_EQ(TextOf("ZentrioContainer/SignInError/Body/Message"), f.message);
        EXPECT_FALSE(M().signInLoadingPanel->showing);
        EXPECT_FALSE(WebComms::LoggedIn());
        // Both flags must be down: a sign-in left marked as running would carry over into the next
        // row.
        EXPECT_FALSE(WebComms::State().loggingIn);
        EXPECT_EQ(platform::PlatformCredentials().Get("accessToken"), "");
        // The error window has to finish opening before OK is tapped, and finish closing before
        // the form beneath it is used again.
        ASSERT_TRUE(Pump([&] { return Settled(M().signInErrorPanel); }));
        Tap("text:OK");
        ASSERT_TRUE(Pump([&] { return Settled(M().signInErrorPanel); }));
        EXPECT_TRUE(M().signInPanel->showing);
    }
    // The overlay closes and the game's own buttons work.
    Tap("ZentrioContainer/SignInPanel/Body/Close");
    ASSERT_TRUE(Pump([&] { return Settled(M().signInPanel) && !M().signInPanel->showing; }));
    driver->RunSeconds(0.5);
    Tap("text:NEW GAME");
    driver->RunSeconds(0.6);
    // Finding a target of the game's own new-game step shows that the tap got past the closed
    // overlay.
    EXPECT_NE(driver->FindTarget("text:No wheels"), nullptr);
}

class CutShort : public OverlayTest {
protected:
    // NEW GAME, a scenario and PLAY: the start screen is left for the week.
    void LeaveForAWeek() {
        Tap("text:NEW GAME");
        driver->RunSeconds(0.6);
        Tap("text:An ordinary week");
        driver->RunSeconds(0.6);
        Tap("text:PLAY");
        ASSERT_TRUE(Pump([&] { return driver->FindTarget("text:LET'S GO") != nullptr; }, 5));
        driver->RunSeconds(0.4);
        Tap("text:LET'S GO");
        ASSERT_TRUE(Pump([&] { return context->Engine().ActiveScene() != scenes::StartScene; }, 5));
        driver->RunFrames(5);
    }
    void BackToTheMenu() {
        context->Engine().LoadSceneNow(scenes::StartScene);
        driver->RunFrames(2);
    }
    // The button is back, with the banner naming the player.
    bool SignedInAndShown() {
        return WebComms::LoggedIn() && M().zentrioButton->visible && M().messageBanner->showing &&
               TextOf("ZentrioContainer/MessageBanner/Body/Face/Main") == "Welcome";
    }
    void StoreTokensOfASignIn() {
        Boot();
        OpenSignIn();
        FillAndSend("ada@example.org", "right horse");
        ASSERT_TRUE(Pump([&] { return WebComms::LoggedIn(); }));
        driver->RunSeconds(1);
    }
};

// A sign-in still waiting for its answer when the player leaves the start screen finishes
// while they play, and the button comes back with the menu.
TEST_F(CutShort, AManualSignInLeftForAWeekFinishes) {
    Boot();
    OpenSignIn();
    server->DelayAnswers(1000, "/zentrants/login");
    FillAndSend("ada@example.org", "right horse");
    // Closing the overlay (the platform button) takes the waiting cover with it.
    Tap("ZentrioContainer/ZentrioButton/Face");
    EXPECT_FALSE(M().signInLoadingPanel->showing);
    driver->RunSeconds(0.5);
    LeaveForAWeek();
    ASSERT_TRUE(Pump([&] { return WebComms::LoggedIn() && !WebComms::State().loggingIn; }));
    EXPECT_FALSE(M().mainMenuPanel->showing); // nothing of the overlay's over the game
    EXPECT_FALSE(M().zentrioButton->visible);
    BackToTheMenu();
    ASSERT_TRUE(Pump([&] { return SignedInAndShown(); }, 5));
    EXPECT_FALSE(platform::PlatformCredentials().Get("refreshToken").empty());
}

TEST_F(CutShort, AnAutomaticSignInLeftForAWeekFinishes) {
    StoreTokensOfASignIn();
    server->DelayAnswers(1000, "/zentrants/refreshtoken");
    Boot();
    EXPECT_TRUE(M().mainOverlayLoadingPanel->showing);
    EXPECT_TRUE(WebComms::State().loggingIn);
    LeaveForAWeek();
    BackToTheMenu();
    // Back while it still waits: the waiting pill again, and the button once it is done.
    EXPECT_TRUE(WebComms::State().loggingIn);
    EXPECT_TRUE(M().mainOverlayLoadingPanel->showing);
    ASSERT_TRUE(Pump([&] { return SignedInAndShown(); }));
    EXPECT_FALSE(M().mainOverlayLoadingPanel->showing);
}

// Failing while the player is away, the sign-in ends cleanly: back on the start screen the
// button is there and the message waits in its panel.
TEST_F(CutShort, AnAutomaticSignInThatFailsAwayShowsItsMessageOnTheReturn) {
    StoreTokensOfASignIn();
    server->DelayAnswers(600, "/zentrants/refreshtoken");
    server->SetMisbehaviour(Misbehaviour::ServerError, -1, 500, "/zentrants/refreshtoken");
    Boot();
    LeaveForAWeek();
    ASSERT_TRUE(Pump([&] { return !WebComms::State().loggingIn; }));
    BackToTheMenu();
    ASSERT_TRUE(Pump([&] { return M().zentrioButton->visible && M().signInErrorPanel->showing; }, 5));
    EXPECT_EQ(TextOf("ZentrioContainer/SignInError/Body/Message"), "Couldn't log in. (Error code: 500)");
    // A failure of the network: the tokens stay for the next start.
    EXPECT_FALSE(platform::PlatformCredentials().Get("refreshToken").empty());
}

// At start-up the failed automatic sign-in's message stays until the player closes it, even
// when another window comes over it meanwhile.
TEST_F(OverlayTest, AFailedAutomaticSignInsMessageWaitsForThePlayer) {
    Boot();
    OpenSignIn();
    FillAndSend("ada@example.org", "right horse");
    ASSERT_TRUE(Pump([&] { return WebComms::LoggedIn(); }));
    driver->RunSeconds(1);
    server->SetMisbehaviour(Misbehaviour::Drop, -1, 0, "/zentrants/refreshtoken");
    Boot();
    ASSERT_TRUE(Pump([&] { return M().signInErrorPanel->showing && Settled(M().signInErrorPanel); }));
    EXPECT_EQ(TextOf("ZentrioContainer/SignInError/Body/Message"), "Couldn't log in. (Error code: -1)");
    M().ShowLocationPermissionWindow();
    ASSERT_TRUE(Pump([&] { return Settled(M().locationPermissionWindow); }));
    Tap("text:NO THANKS");
    driver->RunSeconds(6); // past the banner's time
    EXPECT_TRUE(M().signInErrorPanel->showing);
    EXPECT_TRUE(Settled(M().signInErrorPanel));
    Tap("text:OK");
    ASSERT_TRUE(Pump([&] { return Settled(M().signInErrorPanel); }));
    EXPECT_FALSE(M().signInErrorPanel->showing);
    EXPECT_TRUE(M().zentrioButton->visible);
    EXPECT_FALSE(platform::PlatformCredentials().Get("accessToken").empty());
}

TEST_F(OverlayTest, OfflineTheOverlaySaysSoAndASignInEndsInTimeout) {
    // Started offline, although the server is running, so the zero requests at the end are the
    // game's own doing.
    Boot(false);
    ASSERT_TRUE(Pump([&] { return M().messageBanner->showing; }));
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"),
              "Playing offline: online features are off.");
    OpenSignIn();
    EXPECT_NE(driver->FindTarget("ZentrioContainer/SignInPanel/Body/OfflineNote"), nullptr);
    FillAndSend("ada@example.org", "right horse");
    // Offline the sign-in fails with the same message as an unanswered one, but without sending
    // anything.
    ASSERT_TRUE(Pump([&] { return M().signInErrorPanel->showing; }));
    EXPECT_EQ(TextOf("ZentrioContainer/SignInError/Body/Message"), "Timeout");
    EXPECT_EQ(server->RequestCount(), 0u);
}

// The start screen's panels reach the top edge where the banner sits: the banner steps aside
// while one is open, keeps its message, and its timer still ends it.
TEST_F(OverlayTest, TheBannerStepsAsideForTheStartScreensPanels) {
    Boot(false);
    auto& banner = *M().messageBanner;
    auto* body = driver->FindComponent<engine::ui::Widget>("ZentrioContainer/MessageBanner");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(Pump([&] { return banner.showing && Settled(&banner); }));
    EXPECT_EQ(body->Alpha(), 1.0f);

    Tap("text:NEW GAME");
    ASSERT_TRUE(Pump([&] { return body->Alpha() == 0; }, 2));
    EXPECT_TRUE(banner.showing);
    EXPECT_TRUE(Settled(&banner));
    Tap("Start/StartPanel/Picker/Page1/Close/Face");
    ASSERT_TRUE(Pump([&] { return body->Alpha() == 1; }, 2));
    EXPECT_EQ(TextOf("ZentrioContainer/MessageBanner/Body/Face/Sub"),
              "Playing offline: online features are off.");

    // The help page comes from the options screen, another cover.
    Tap("text:NEW GAME");
    driver->RunSeconds(0.6);
    Tap("text:An ordinary week");
    driver->RunSeconds(0.6);
    Tap("text:PLAY");
    ASSERT_TRUE(Pump([&] { return driver->FindTarget("text:HOW TO PLAY") != nullptr; }, 2));
    driver->RunSeconds(0.4);
    EXPECT_EQ(body->Alpha(), 0.0f);

    // Held or not, the banner's time runs out and it stays away when the page closes.
    ASSERT_TRUE(Pump([&] { return !banner.showing; }, 10));
    Tap("text:LET'S GO");
    driver->RunSeconds(1);
    EXPECT_EQ(body->Alpha(), 0.0f);
}

} // namespace
} // namespace weekwise::overlay::testing
