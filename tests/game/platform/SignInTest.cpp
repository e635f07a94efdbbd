/*
 * Signs players in against a loopback server and checks what the game makes of the answers. A
 * typical test starts a manual or automatic sign-in, pumps frames until a hook reports success or
 * failure, then compares the session state, the stored tokens and the requests the server
 * received. The server outlives a NewContext call, so its request list and accounts carry over
 * from one simulated run to the next, while credentials must be copied across by hand. Near the
 * end, one test hands an answer straight to the callback and two small ones need only a game
 * context.
 */
#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Credentials.h"
#include "engine/storage/Files.h"
#include "game/platform/AWSWrapper.h"
#include "game/platform/BadgeController.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace weekwise::platform::testing {
namespace {

using standin::Misbehaviour;

// Records the results that the platform hooks report, so a test can wait for an outcome and then
// check which one came, and how often.
class SignInTest : public PlatformTest {
protected:
    // The base set-up must come first, because it creates the context in which the hooks are then
    // installed.
    void SetUp() override {
        PlatformTest::SetUp();
        Hook();
    }
    // Call it again after a new context, and before a second sign-in in the same one. It empties
    // both records; with an old result left in them, Outcome would return at once without waiting
    // for the new sign-in.
    void Hook() {
        failures.clear();
        signedIn.clear();
        auto& hooks = PlatformHooks::Current();
        hooks.signInFailed = [this](const std::string& m) { failures.push_back(m); };
        hooks.signedIn = [this](bool automatic) { signedIn.push_back(automatic); };
    }
    // True as soon as either hook has fired, so callers must still check which record was filled.
    // False means that Pump gave up after its default ten seconds of real time.
    bool Outcome() {
        return Pump([&] { return !failures.empty() || !signedIn.empty(); });
    }
    // Paths in the order the server lists its requests, including those from earlier contexts of
    // the same test.
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& r : server->Requests())
            paths.push_back(r.path);
        return paths;
    }
    // Reads the credential store rather than WebComms, so tests can compare what is kept with what
    // is in use. The tests expect an empty string for a cleared token.
    std::string Stored(const char* key) { return PlatformCredentials().Get(key); }

    // Messages in the order they were reported. Tests compare the whole vector, so a failure
    // reported twice would not pass.
    std::vector<std::string> failures;
    // One entry per successful sign-in: false for a manual one, true for an automatic one.
    std::vector<bool> signedIn;
};

TEST_F(SignInTest, ASignInRunsProfileRegistrationAndBadgeEvent) {
    SignInFlow::SignIn("ada@example.org", "right horse");
    // Already true before the first frame has run: SignIn itself marks the attempt as under way.
    EXPECT_TRUE(WebComms::State().loggingIn);
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(signedIn, std::vector<bool>{false});
    EXPECT_TRUE(WebComms::LoggedIn());
    EXPECT_FALSE(WebComms::State().loggingIn);
    const auto& player = CurrentZentrant::State();
    EXPECT_EQ(player.zid, "zid-ada");
    EXPECT_EQ(player.emailAddr, "ada@example.org");
    EXPECT_EQ(CurrentZentrant::GetInitials(), "AL");
    EXPECT_EQ(CurrentZentrant::GetZipCode(), "94110");

    // The signedIn hook does not mark the end of the exchange. Registration and the badge event
    // may still be running, so the request list is compared only after this second wait.
    ASSERT_TRUE(Pump([] { return !EventManagerBase::WaitForBadgeData(); }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/zentrants/login", "/zentrants/getprofile",
                                                 "/zentrants/registergame", "/zentrants/event"}));
    EXPECT_EQ(WebComms::State().registerGameCode, 10700);
    // The first call answers true and the next one false: asking uses up the signal. An extra call
    // placed before these two would break the pair.
    EXPECT_TRUE(EventManagerBase::GetShouldShowBadges());
    EXPECT_FALSE(EventManagerBase::GetShouldShowBadges());

    // The tokens are in the credential store, nowhere else.
    const auto& tokens = WebComms::State();
    ASSERT_FALSE(tokens.accessToken.empty());
    EXPECT_EQ(Stored("accessToken"), tokens.accessToken);
    EXPECT_EQ(Stored("refreshToken"), tokens.refreshToken);
    const auto settings = engine::ReadFile((*context)->Settings().File()).value_or("");
    EXPECT_EQ(settings.find(tokens.accessToken), std::string::npos);
    EXPECT_EQ((*context)->Settings().GetString("ZT_Email"), "ada@example.org");

    // A second registration answers 10705, which also leads to the badge event.
    WebComms::RegisterGame();
    ASSERT_TRUE(Pump([] { return WebComms::State().registerGameCode == 10705; }));
    // Six is the four requests of the sign-in, plus the second registration and the badge event
    // that follows it.
    ASSERT_TRUE(Pump([&] { return server->RequestCount() == 6; }));
    EXPECT_EQ(Paths().back(), "/zentrants/event");
}

TEST_F(SignInTest, SignsInOverHttpsWithTheStandinsCertificate) {
    // Replaces the plain server and context that SetUp made. The hooks have to be installed again
    // for the new context.
    Begin(true);
    Hook();
    ASSERT_FALSE(CurrentOnlineConfig().caFile.empty());
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(signedIn, std::vector<bool>{false});
    EXPECT_EQ(server->BaseUrl().substr(0, 8), "https://");

    // Without the certificate the same service is not trusted.
    NewContext();
    // Besides installing the hooks, this drops the success recorded above, which would otherwise
    // satisfy the next Outcome before the untrusted connection was tried.
    Hook();
    CurrentOnlineConfig().caFile.clear();
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(failures, std::vector<std::string>{"Timeout"});
}

TEST_F(SignInTest, TheBodiesAreOneLineWithEveryValueEscaped) {
    // The password is wrong on purpose. It holds quotes and a backslash, and the test is about how
    // these appear in the request body, so a refused login is enough.
    SignInFlow::SignIn("ada@example.org", "a \"quoted\" \\ pass");
    ASSERT_TRUE(Outcome());
    const auto login = server->Requests().at(0).body;
    EXPECT_EQ(login, R"({"email": "ada@example.org","password": "a \"quoted\" \\ pass"})");
    EXPECT_TRUE(nlohmann::json::accept(login));
    EXPECT_EQ(failures, std::vector<std::string>{"Login Error: Invalid password"});
    EXPECT_EQ(WebComms::Body({{"accessToken", "T"}, {"refreshToken", "R"}}),
              R"({"accessToken": "T","refreshToken": "R"})");
    // The second argument is ready-made JSON, appended after the pairs as it stands. Its quotes
    // are not escaped, unlike those in the values of the pairs.
    EXPECT_EQ(WebComms::Body({{"accessToken", "T"}, {"game", "G"}}, R"("events":[])"),
              R"({"accessToken": "T","game": "G","events":[]})");
}

TEST_F(SignInTest, EachFailedSignInShowsItsTextAndEmptiesTheStoredTokens) {
    struct Case {
        Misbehaviour mode;
        int status;
        std::string password;
        std::string message;
    };
    // The spelling shows where a message comes from: "Login Error:" is followed by a text chosen
    // from the answer's body, "Login error:" by the HTTP status. A dropped connection has neither
    // and gives "Timeout".
    const Case cases[] = {
        {Misbehaviour::None, 0, "wrong", "Login Error: Invalid password"},
        {Misbehaviour::Status, 401, "right horse", "Login error: 401"},
        {Misbehaviour::ServerError, 0, "right horse", "Login error: 500"},
        // Every failure without an HTTP status counts as timed out.
        {Misbehaviour::Drop, 0, "right horse", "Timeout"},
        {Misbehaviour::GarbageJson, 0, "right horse", "Login Error: Unknown Error Code"},
    };
    for (const auto& c : cases) {
        NewContext();
        Hook();
        // Old tokens are planted first, so the empty strings checked below prove that the failure
        // cleared them and not merely that none were written.
        PlatformCredentials().Set("accessToken", "old-access");
        PlatformCredentials().Set("refreshToken", "old-refresh");
        server->SetMisbehaviour(c.mode, -1, c.status);
        SignInFlow::SignIn("ada@example.org", c.password);
        ASSERT_TRUE(Outcome()) << c.message;
        // The server is shared by the cases, so the fault is lifted here before the next one
        // begins.
        server->SetMisbehaviour(Misbehaviour::None);
        EXPECT_EQ(failures, std::vector<std::string>{c.message});
        EXPECT_TRUE(signedIn.empty());
        EXPECT_EQ(Stored("accessToken"), "") << c.message;
        EXPECT_EQ(Stored("refreshToken"), "") << c.message;
        EXPECT_FALSE(WebComms::LoggedIn());
        EXPECT_FALSE(WebComms::State().loggingIn);
        EXPECT_FALSE(EventManagerBase::WaitForBadgeData());
    }
}

// A registration that fails without an answer code still ends the wait for badge data.
TEST_F(SignInTest, AFailedRegistrationEndsTheWaitForBadgeData) {
    // The path limits the fault to registration; login and profile are answered normally, which is
    // why the sign-in itself still counts as a success.
    server->SetMisbehaviour(Misbehaviour::ServerError, -1, 500, "/zentrants/registergame");
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(signedIn, std::vector<bool>{false});
    // Login, profile and registration make three. Settling afterwards gives a badge event time to
    // show up, so the check of the last path proves that none followed.
    ASSERT_TRUE(Pump([&] { return server->RequestCount() == 3; }));
    Settle();
    EXPECT_EQ(Paths().back(), "/zentrants/registergame");
    EXPECT_FALSE(EventManagerBase::WaitForBadgeData());
}

TEST_F(SignInTest, ASignInThatNeverEndsTimesOut) {
    server->SetMisbehaviour(Misbehaviour::Stall);
    SignInFlow::SignIn("ada@example.org", "right horse");
    // The fixture ties the client's clock to frame time, so 31 simulated seconds pass the
    // thirty-second limit without a real wait.
    Engine().RunSeconds(31);
    EXPECT_EQ(failures, std::vector<std::string>{"Timeout"});
}

TEST_F(SignInTest, StoredTokensSignInAutomaticallyAtTheNextStart) {
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    Settle();
    // Copied out now because NewContext starts with a new data folder, where these tokens no
    // longer exist.
    const std::string access = Stored("accessToken"), refresh = Stored("refreshToken");

    // The next start: a new run with the same stored tokens.
    NewContext();
    Hook();
    PlatformCredentials().Set("accessToken", access);
    PlatformCredentials().Set("refreshToken", refresh);
    // The component exists before the automatic sign-in starts, and its session count is checked
    // after it. The first test, which has no such component, sees one badge event; this one
    // expects two.
    auto& manager = Engine().CreateObject("Zentrio").AddComponent<ZentrioManager>();
    ASSERT_TRUE(SignInFlow::StartAutomaticSignIn());
    EXPECT_TRUE(WebComms::State().loggingIn);
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(signedIn, std::vector<bool>{true});
    EXPECT_TRUE(WebComms::LoggedIn());
    EXPECT_EQ(manager.numSessions, 1);
    ASSERT_TRUE(Pump([] { return !EventManagerBase::WaitForBadgeData(); }));
    // The end of the wait for badge data does not show that the last event has been sent, so the
    // list is read only once the client has gone quiet.
    Settle();
    auto paths = Paths();
    paths.erase(paths.begin(), paths.begin() + 4); // the first run's
    EXPECT_EQ(paths, (std::vector<std::string>{"/zentrants/refreshtoken", "/zentrants/getprofile",
                                               "/zentrants/registergame", "/zentrants/event",
                                               "/zentrants/event"}));
    // The server still knows this player from the first run, so registration answers 10705 here
    // instead of 10700.
    EXPECT_EQ(WebComms::State().registerGameCode, 10705);

    // Signing out keeps the refresh token but stops the next automatic sign-in.
    SignInFlow::SignOut();
    EXPECT_FALSE(WebComms::LoggedIn());
    EXPECT_EQ(Stored("accessToken"), "");
    EXPECT_EQ(Stored("refreshToken"), refresh);
    // A refresh token is still stored at this point, so its presence alone must not be enough to
    // start an automatic sign-in.
    EXPECT_FALSE(SignInFlow::StartAutomaticSignIn());
}

// Tokens behind a link are never read: the player starts signed out.
TEST_F(SignInTest, ACredentialFolderThatIsALinkLeavesThePlayerSignedOut) {
    const auto data = (*context)->DataFolder();
    std::filesystem::create_directories(data / "elsewhere");
    ASSERT_TRUE(engine::WriteFileAtomic(data / "elsewhere" / "tokens.json",
                                        R"({"accessToken": "a", "refreshToken": "b"})", 0600));
    // The link takes the place of the credential folder before the test first asks for a token.
    // The file behind it has private permissions and well-formed content, leaving the link as the
    // reason for refusal.
    std::filesystem::create_directory_symlink(data / "elsewhere", data / "credentials");
    EXPECT_FALSE(SignInFlow::StartAutomaticSignIn());
    EXPECT_TRUE(PlatformCredentials().Refused());
    EXPECT_EQ(Stored("refreshToken"), "");
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(SignInTest, ARefusedRefreshAsksForAManualSignIn) {
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    Settle();
    const std::string access = Stored("accessToken"), refresh = Stored("refreshToken");
    // Done after settling, so that the first session ends normally and only the next start meets
    // the refusal.
    server->ExpireTokens(true);

    NewContext();
    Hook();
    PlatformCredentials().Set("accessToken", access);
    PlatformCredentials().Set("refreshToken", refresh);
    ASSERT_TRUE(SignInFlow::StartAutomaticSignIn());
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(failures, std::vector<std::string>{"Error signing in! Try signing in manually."});
    EXPECT_EQ(Stored("accessToken"), "");
    EXPECT_EQ(Stored("refreshToken"), "");
    // The flow stops at the refused refresh: no profile request follows it.
    EXPECT_EQ(server->Requests().back().path, "/zentrants/refreshtoken");
}

// The automatic sign-in at start: a failure of the network keeps the stored tokens for the
// next start; only the service refusing them clears them.
TEST_F(SignInTest, AnAutomaticSignInKeepsItsTokensWhenTheNetworkFails) {
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    Settle();
    const std::string access = Stored("accessToken"), refresh = Stored("refreshToken");
    struct Case {
        const char* what;
        Misbehaviour mode;
        int status;
        std::string path;
        std::string message;
        bool kept;
    };
    // The error code in the message is the HTTP status, or -1 when no answer came, as with a
    // dropped or stalled request. Of these cases only the 401 clears the tokens; 500, 502 and 503
    // keep them, also when the refresh passed and the profile request failed.
    const Case cases[] = {
        {"dropped", Misbehaviour::Drop, 0, "/zentrants/refreshtoken", "Couldn't log in. (Error code: -1)", true},
        {"server error", Misbehaviour::ServerError, 500, "/zentrants/refreshtoken", "Couldn't log in. (Error code: 500)", true},
        {"unavailable", Misbehaviour::Status, 503, "/zentrants/refreshtoken", "Couldn't log in. (Error code: 503)", true},
        {"no answer", Misbehaviour::Stall, 0, "/zentrants/refreshtoken", "Couldn't log in. (Error code: -1)", true},
        {"profile unavailable", Misbehaviour::Status, 502, "/zentrants/getprofile", "Couldn't get Profile. (Error code: 502)", true},
        {"refused", Misbehaviour::Status, 401, "/zentrants/refreshtoken", "Couldn't log in. (Error code: 401)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewContext();
        Hook();
        PlatformCredentials().Set("accessToken", access);
        PlatformCredentials().Set("refreshToken", refresh);
        server->SetMisbehaviour(c.mode, -1, c.status, c.path);
        ASSERT_TRUE(SignInFlow::StartAutomaticSignIn());
        // A stalled request ends only by time-out, so frame time is moved past thirty seconds
        // before the outcome is awaited.
        if (c.mode == Misbehaviour::Stall)
            Engine().RunSeconds(31);
        ASSERT_TRUE(Outcome());
        server->SetMisbehaviour(Misbehaviour::None);
        EXPECT_EQ(failures, std::vector<std::string>{c.message});
        EXPECT_FALSE(WebComms::LoggedIn());
        EXPECT_FALSE(WebComms::State().loggingIn);
        EXPECT_EQ(Stored("accessToken"), c.kept ? access : "");
        EXPECT_EQ(Stored("refreshToken"), c.kept ? refresh : "");
    }
    // Kept, they sign the player in at the next start.
    NewContext();
    Hook();
    PlatformCredentials().Set("accessToken", access);
    PlatformCredentials().Set("refreshToken", refresh);
    ASSERT_TRUE(SignInFlow::StartAutomaticSignIn());
    ASSERT_TRUE(Outcome());
    EXPECT_EQ(signedIn, std::vector<bool>{true});
}

TEST_F(SignInTest, BadgesEarnedSignedOutPassToTheFirstPlayerOnly) {
    auto& manager = Engine().CreateObject("Zentrio").AddComponent<ZentrioManager>();
    int offlineBronze = 0;
    PlatformHooks::Current().showOfflineBronzeBadge = [&] { ++offlineBronze; };
    // Signed out, the badges are recorded under bare keys: bronze sets cashCrafter and silver sets
    // gemFlare. Nothing is sent, as the request count below confirms.
    manager.SendBronzeBadge();
    manager.SendSilverBadge();
    EXPECT_EQ(offlineBronze, 1);
    auto& settings = (*context)->Settings();
    EXPECT_EQ(settings.GetInt("cashCrafter"), 1);
    EXPECT_EQ(settings.GetInt("gemFlare"), 1);
    Engine().RunFrames(5);
    EXPECT_EQ(server->RequestCount(), 0u);

    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    // Signing in moves the records to keys that begin with the player's zid, so "zid-ada" and
    // "cashCrafter" give "zid-adacashCrafter". The bare key goes back to 0, which keeps a later
    // player from claiming the badge again.
    EXPECT_EQ(settings.GetInt("zid-adacashCrafter"), 1);
    EXPECT_EQ(settings.GetInt("zid-adagemFlare"), 1);
    EXPECT_EQ(settings.GetInt("zid-adatopSpeed"), 0);
    EXPECT_EQ(settings.GetInt("cashCrafter"), 0);

    // The badge event reports the claimed records; the platform awards two badges, whose
    // pictures are downloaded and which queue in the answer's order.
    ASSERT_TRUE(Pump([] { return !EventManagerBase::WaitForBadgeData(); }));
    // The badges' pictures may already be on their way: the event is the last one of its path.
    const auto received = server->Requests();
    // Searches from the newest request backwards, since picture downloads may follow the event in
    // the list.
    const auto sent = std::find_if(received.rbegin(), received.rend(),
                                   [](const auto& r) { return r.path == "/zentrants/event"; });
    ASSERT_NE(sent, received.rend());
    const auto event = nlohmann::json::parse(sent->body);
    EXPECT_EQ(event["events"][0]["data"]["cashCrafterCompleted"], true);
    EXPECT_EQ(event["events"][1]["data"]["gemFlareCompleted"], true);
    EXPECT_EQ(event["events"][2]["data"]["topSpeedCompleted"], false);
    ASSERT_TRUE(Pump([] { return !BadgeController::LoadingBadges(); }));
    auto first = BadgeController::GetLatestBadge();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "Cash Crafter");
    EXPECT_EQ(first->title_sp, "Artesano del dinero");
    ASSERT_TRUE(first->image);
    EXPECT_NE(first->image->bytes.find("<svg"), std::string::npos);
    // The first badge is confirmed as viewed before the next is asked for; once both are
    // confirmed, the queue must be empty.
    BadgeController::ConfirmedViewedBadge(first);
    auto second = BadgeController::GetLatestBadge();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Gem Flare");
    BadgeController::ConfirmedViewedBadge(second);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());

    // A second player on this device starts with nothing.
    SignInFlow::SignOut();
    // Clears the first player's recorded success; otherwise Outcome would return before the second
    // sign-in had finished.
    Hook();
    SignInFlow::SignIn("bob@example.org", "bobs secret");
    ASSERT_TRUE(Outcome());
    // The default of -1 tells a missing key from a stored zero: the result 0 shows that the second
    // player's record was really written.
    EXPECT_EQ(settings.GetInt("zid-bobcashCrafter", -1), 0);
    EXPECT_EQ(settings.GetInt("zid-bobgemFlare", -1), 0);
    EXPECT_EQ(CurrentZentrant::GetInitials(), "B");
}

TEST_F(SignInTest, TheLogOfAWholeSessionNamesNoPasswordAndNoToken) {
    // The quote inside the password is escaped in a request body, so the full text would not match
    // there. The search below therefore also looks for the part before the quote, which reads the
    // same in both forms.
    const std::string password = "canary-password-\"9137";
    server->AddAccount("eve@example.org", password, "eve", "adams", "30301", "zid-eve");
    engine::LogCapture log;
    AWSWrapper::Settings().isLog = true;
    auto& manager = Engine().CreateObject("Zentrio").AddComponent<ZentrioManager>();
    SignInFlow::SignIn("eve@example.org", password);
    ASSERT_TRUE(Outcome());
    manager.SendGoldBadge();
    manager.UpdateNumberOfPlays();
    WebComms::RequestRefreshToken();
    Settle();
    // Must be read before SignOut, which empties the stored access token.
    const std::string access = Stored("accessToken"), refresh = Stored("refreshToken");
    ASSERT_FALSE(access.empty());
    ASSERT_FALSE(refresh.empty());
    SignInFlow::SignOut();

    // These two lines prove that the login and the badge data were logged at all. Without them an
    // empty log would pass the search for secrets.
    EXPECT_TRUE(log.Contains("Login Request: "));
    EXPECT_TRUE(log.Contains("Badge Data:"));
    const std::string everything =
        log.All() + engine::ReadFile((*context)->DataFolder() / "weekwise.log").value_or("");
    for (const auto& secret :
         {password, std::string("canary-password"), access, refresh, server->Config().platformKey})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    // Not even redacted: no line tried to name them.
    EXPECT_EQ(everything.find("[redacted]"), std::string::npos);
}

TEST_F(SignInTest, CertificateMailAndSponsoredContentReachTheirOwners) {
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    int sent = 0, failed = 0;
    std::vector<std::string> ads;
    auto& hooks = PlatformHooks::Current();
    hooks.emailSentSuccessfully = [&] { ++sent; };
    hooks.emailFailed = [&] { ++failed; };
    hooks.adsProcessReturnData = [&](const std::string& data) { ads.push_back(data); };
    const auto& p = CurrentZentrant::State();
    WebComms::SendCertificateEmailAll(p.emailAddr, p.firstName, p.zid);
    ASSERT_TRUE(Pump([&] { return sent == 1; }));
    // An empty address must end in the failure hook, so the caller hears about it instead of
    // waiting.
    WebComms::SendCertificateEmail("", p.firstName, p.zid);
    ASSERT_TRUE(Pump([&] { return failed == 1; }));
    WebComms::SendGetAdRequest("FeedbackAd_A");
    WebComms::SendGetAdRequest("TrayAd_1");
    ASSERT_TRUE(Pump([&] { return ads.size() == 2; }));
    // Entries stand for requests still open, so an empty map shows that both answers were matched
    // and removed.
    EXPECT_TRUE(WebComms::State().adHashStringMap.empty());
    const auto ad = nlohmann::json::parse(ads[0]);
    EXPECT_EQ(ad["adid"], "FeedbackAd_A");
    EXPECT_EQ(ad["Text"], "Local offers for 94110");
    // A place nobody sponsors gets no content, and no answer reaches the places.
    WebComms::SendGetAdRequest("FullScreenAd_A");
    // No hook fires for this place, so the emptied map is the only sign that the answer has been
    // handled.
    ASSERT_TRUE(Pump([&] { return WebComms::State().adHashStringMap.empty(); }));
    EXPECT_EQ(ads.size(), 2u);

    // A zip code from location services takes precedence over the one in the profile; an empty one
    // falls back to the profile's 94110.
    hooks.zipCodeFromLocationServices = "73301";
    EXPECT_EQ(CurrentZentrant::GetZipCode(), "73301");
    hooks.zipCodeFromLocationServices = "";
    EXPECT_EQ(CurrentZentrant::GetZipCode(), "94110");
}

// The seed alone decides the game's chance: a whole sign-in, with its requests, draws nothing
// from the game's source.
TEST_F(SignInTest, ASignInLeavesTheGamesChanceAlone) {
    Engine().random().Seed(5);
    // A twin with the same seed that is never used during the sign-in. A single draw by the
    // sign-in would shift the game's sequence, and the next four numbers would no longer agree.
    engine::Random untouched(5);
    SignInFlow::SignIn("ada@example.org", "right horse");
    ASSERT_TRUE(Outcome());
    ASSERT_EQ(signedIn, std::vector<bool>{false});
    Settle();
    ASSERT_GE(server->RequestCount(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Engine().random().Next(), untouched.Next());
}

// The answer's "code" comes from outside: a number no int holds reads as no code, never as a
// wrapped or undefined value (2^32 + 10500 must not pass for a successful sign-in).
TEST_F(SignInTest, ACodeOutsideTheRangeOfAWholeNumberIsNoCode) {
    // Cutting -4294956796 down to 32 bits would also give 10500, since adding 2^32 leaves exactly
    // that. The last two cases are the counterpart: a code that fits is read both as a number and
    // as a quoted string.
    const std::pair<const char*, std::string> cases[] = {
        {"1e300", "Login Error: Unknown Error Code"},
        {"-1e300", "Login Error: Unknown Error Code"},
        {"4294977796", "Login Error: Unknown Error Code"},
        {"18446744073709561116", "Login Error: Unknown Error Code"},
        {"-4294956796", "Login Error: Unknown Error Code"},
        {"\"99999999999\"", "Login Error: Unknown Error Code"},
        {"10504", "Login Error: Invalid password"},
        {"\"10504\"", "Login Error: Invalid password"},
    };
    for (const auto& [code, message] : cases) {
        NewContext();
        Hook();
        WebComms::Init();
        // Set by hand to the hash passed below, so the callback takes the made-up answer for that
        // of a login in progress. No login request is sent.
        WebComms::State().authHash = "hash-login";
        WebComms::OnAPICallFinishedCallback(AWSResponseModel(
            false, "hash-login", engine::net::HttpHeaders{{"STATUS", "HTTP/1.1 200 OK"}},
            std::string(R"({"code": )") + code + "}", false));
        EXPECT_EQ(failures, std::vector<std::string>{message}) << code;
        // A code mistaken for success would go on to request the profile, so the count must stay
        // at zero.
        EXPECT_EQ(server->RequestCount(), 0u) << code;
    }
}

// An empty name adds no letter and no placeholder, so the result has two, one or no characters.
TEST(CurrentZentrant, InitialsAreUpperCaseFirstLetters) {
    ScopedGameContext context;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"ada", "lovelace", "AL"}, {"ada", "", "A"}, {"", "lovelace", "L"}, {"", "", ""}};
    for (const auto& [first, last, initials] : cases) {
        CurrentZentrant::State().firstName = first;
        CurrentZentrant::State().lastName = last;
        EXPECT_EQ(CurrentZentrant::GetInitials(), initials);
    }
}

// Init runs twice in one context. The first run makes the UUID and leaves firstInstall at 1; the
// second finds that mark, logs that nothing was generated and keeps the UUID. Its 36 characters
// are 32 hexadecimal digits and four hyphens.
TEST(GenerateUUID, IsMadeOnFirstInstallOnly) {
    ScopedGameContext context;
    engine::LogCapture log;
    GenerateUUID::Init();
    const auto uuid = GenerateUUID::GetUUID();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(context->Settings().GetInt("firstInstall"), 1);
    GenerateUUID::Init();
    EXPECT_TRUE(log.Contains("No UUID generated as not firstInstall"));
    EXPECT_EQ(GenerateUUID::GetUUID(), uuid);
}

} // namespace
} // namespace weekwise::platform::testing
