/*
 * Sends real requests from the HTTP client to a test server on this machine, once over plain http
 * and once over https. Sending returns an exchange, and RunUntilDone then runs engine frames until
 * that exchange is done or a deadline passes. After that the tests compare what the exchange holds
 * with what the server recorded. An exchange that got no acceptable answer has status -1 and an
 * error text. Client settings and server misbehaviour are set before the request they are meant
 * for. The HttpRules tests at the end need no server.
 */
#include "engine/net/Http.h"

#include "Certificate.h"
#include "Standin.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace weekwise::engine::net {
namespace {

using standin::Misbehaviour;

// The server outlives the context, so the client's connections close before the server stops.
class HttpTest : public ::testing::TestWithParam<bool> {
protected:
    // The order matters: the certificate path comes from the started server, and client() is first
    // used once a context exists. If the server cannot start, the ASSERT leaves with context still
    // null; gtest then skips the test body but still calls TearDown, where resetting a null
    // pointer does nothing.
    void SetUp() override {
        standin::Options options;
        options.https = GetParam();
        server = std::make_unique<standin::Server>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        context = std::make_unique<ScopedGameContext>();
        client().Settings().caFile = server->CertificateFile().string();
    }
    void TearDown() override {
        context.reset();
        server.reset();
    }

    HttpClient& client() { return HttpClient::Get(); }

    // Frames at the fixed step, with a little real time between them for the server.
    bool RunUntilDone(const std::shared_ptr<HttpExchange>& exchange, double realSeconds = 10) {
        // A steady clock keeps the deadline right when the system time changes. The default of 10
        // seconds becomes 10000 ms.
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
        // The deadline turns an exchange that hangs into a false result, so the test fails instead
        // of blocking the run.
        while (!exchange->Done() && std::chrono::steady_clock::now() < end) {
            (*context)->Engine().Frame();
            if (!exchange->Done())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked again because the loop can also end on the deadline, and the last frame may have
        // finished the exchange.
        return exchange->Done();
    }

    // Builds the sign-in style request that the POST tests share. The content type is named twice
    // on purpose, in two spellings, so the first test can check that they are merged, and the key
    // is included so the redirect tests can check where it goes.
    HttpRequest Post(std::string path, std::string body) {
        HttpRequest request;
        request.method = "POST";
        request.url = server->BaseUrl() + path;
        request.body = std::move(body);
        request.headers = {{"Content-Type", "application/json"},
                           {"content-type", "application/json"},
                           {"x-api-key", server->Config().platformKey}};
        return request;
    }

    // Declared before the context, so that even without TearDown the members would be destroyed in
    // the right order: context first, then server.
    std::unique_ptr<standin::Server> server;
    std::unique_ptr<ScopedGameContext> context;
};

TEST_P(HttpTest, PostAnswersStatusHeadersAndBodyInALaterFrame) {
    auto exchange = client().Send(Post("/zentrants/login", R"({"email":"a@b.c","password":"x"})"));
    // Sending does not finish the exchange by itself; the answer comes in through the frames run
    // next.
    EXPECT_FALSE(exchange->Done());
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), 200);
    EXPECT_EQ(exchange->Error(), "");
    // The status line is kept among the headers under the name STATUS. This is an ASSERT because
    // at() on the next line would throw if it were absent.
    ASSERT_TRUE(exchange->Headers().count("STATUS"));
    // "HTTP/1.1 200" is 12 characters long, so the comparison leaves out any reason phrase after
    // the code.
    EXPECT_EQ(exchange->Headers().at("STATUS").substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(exchange->Headers().at("Content-Type"), "application/json");
    EXPECT_NE(exchange->Body().find("10503"), std::string::npos) << exchange->Body();

    // A header named twice in different letter case goes out once.
    const auto received = server->Requests();
    // Must stop the test on failure, since received[0] is read next.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, R"({"email":"a@b.c","password":"x"})");
    int contentTypes = 0;
    for (const auto& [name, value] : received[0].headers) {
        std::string lower = name;
        // Lower-casing the names first means both spellings would be counted, giving 2 if the
        // client sent both. The lambda takes an unsigned char because tolower is undefined for
        // negative values.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        contentTypes += lower == "content-type";
    }
    EXPECT_EQ(contentTypes, 1);
}

// An idle client must not keep the engine drawing. The need for a next frame starts with the
// request, before any frame has run, and is checked to be gone one frame after the exchange is
// done.
TEST_P(HttpTest, FramesKeepComingOnlyWhileAnExchangeRuns) {
    auto& routines = (*context)->Engine().routines();
    EXPECT_FALSE(routines.NeedsNextFrame());
    auto exchange = client().GetUrl(server->BaseUrl() + "/badges/cashCrafter.png");
    EXPECT_TRUE(routines.NeedsNextFrame());
    ASSERT_TRUE(RunUntilDone(exchange));
    (*context)->Engine().RunFrames(1);
    EXPECT_FALSE(routines.NeedsNextFrame());
}

// Both exchanges run at the same time, so the frames that finish the first also move the second
// along. Three redirects are the last number accepted, four the first refused.
TEST_P(HttpTest, RedirectsLeadOnlyToHttpsAndAtMostThreeTimes) {
    auto three = client().GetUrl(server->BaseUrl() + "/redirect/3");
    auto four = client().GetUrl(server->BaseUrl() + "/redirect/4");
    ASSERT_TRUE(RunUntilDone(three));
    ASSERT_TRUE(RunUntilDone(four));
    if (GetParam()) {
        EXPECT_EQ(three->Status(), 200);
        EXPECT_NE(three->Body().find("arrived"), std::string::npos);
    } else {
        EXPECT_EQ(three->Status(), -1) << "a redirect to plain http is not followed";
    }
    // Fails with either parameter: over https because of the count, over http because of the
    // scheme.
    EXPECT_EQ(four->Status(), -1);
    EXPECT_NE(four->Error(), "");
}

// The key and the body (a sign-in's password) go only to the host they were sent to: a
// redirect elsewhere ends the exchange as a failure, and the other host sees nothing. "localhost"
// is another host than "127.0.0.1", although both are this server.
TEST_P(HttpTest, ARedirectToAnotherHostIsNotFollowed) {
    // Over plain http the scheme rule would already refuse the redirect, and the host rule would
    // not be what is tested.
    if (!GetParam())
        GTEST_SKIP() << "redirects lead only to https";
    // Searching from the end finds the colon before the port and not the one after the scheme. The
    // colon stays in the result: a base ending in ":8443" gives ":8443", ready to append to
    // another host name.
    const std::string port = server->BaseUrl().substr(server->BaseUrl().rfind(':'));
    const std::string elsewhere = "https://localhost" + port + "/zentrants/login";
    const std::string sameHost = server->BaseUrl() + "/zentrants/login";
    // Clients commonly turn a POST into a GET on 301 and 302, while 307 and 308 keep the method
    // and body. The host rule has to hold for both kinds.
    for (const char* status : {"301", "302", "307", "308"}) {
        // The server's record grows through the whole test, so each round counts from its own
        // start. The bounce itself adds one; a followed redirect would reach this same server and
        // add a second.
        const std::size_t before = server->RequestCount();
        // A new capture in each round, so a message logged for an earlier status cannot satisfy
        // the checks for this one.
        LogCapture log;
        auto post = client().Send(
            Post(std::string("/bounce/") + status + "?to=" + elsewhere, R"({"password":"pw"})"));
        ASSERT_TRUE(RunUntilDone(post));
        EXPECT_EQ(post->Status(), -1) << status;
        EXPECT_NE(post->Error().find("redirect to another host"), std::string::npos)
            << post->Error();
        EXPECT_EQ(server->RequestCount(), before + 1)
            << status << ": only the first host was asked";
        EXPECT_TRUE(log.Contains("to another host")) << log.All();
        EXPECT_FALSE(log.Contains(server->Config().platformKey));
        // The closing quote ties the search to the end of the password in the body, so a chance
        // "pw" elsewhere in the log does not fail the test.
        EXPECT_FALSE(log.Contains("pw\""));
    }

    // Within the same scheme, host and port a redirect is followed; a 307 keeps the method,
    // the body and the key.
    const std::size_t before = server->RequestCount();
    auto kept = client().Send(Post("/bounce/307?to=" + sameHost, R"({"email":"a@b.c"})"));
    ASSERT_TRUE(RunUntilDone(kept));
    EXPECT_EQ(kept->Status(), 200);
    const auto received = server->Requests();
    // Two requests are expected: the bounce and the login it leads to. The last one recorded is
    // therefore the redirected one.
    ASSERT_EQ(received.size(), before + 2);
    EXPECT_EQ(received.back().path, "/zentrants/login");
    EXPECT_EQ(received.back().method, "POST");
    EXPECT_EQ(received.back().body, R"({"email":"a@b.c"})");
    EXPECT_EQ(received.back().apiKey, server->Config().platformKey);
}

// Status -1 is kept for exchanges that fail. A 404 is passed on as it came, with an empty error,
// and the caller has to look at the status.
TEST_P(HttpTest, AnErrorStatusIsAnAnswer) {
    auto exchange = client().GetUrl(server->BaseUrl() + "/nothing/here");
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), 404);
    EXPECT_EQ(exchange->Error(), "");
}

TEST_P(HttpTest, PictureDownloadKeepsTheBytes) {
    auto exchange = client().DownloadPicture(server->BaseUrl() + "/badges/cashCrafter.png");
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), 200);
    ASSERT_GT(exchange->Body().size(), 8u);
    // A PNG starts with a byte that is not text, followed by the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(exchange->Body().substr(1, 3), "PNG");
    const auto received = server->Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].body, "");
}

// The cap is left at its default here: 1048576 bytes, which is 1024 x 1024. What had arrived
// before the refusal is not handed out, so the body is empty.
TEST_P(HttpTest, AnOversizedAnswerIsRefusedWhileItArrives) {
    server->SetMisbehaviour(Misbehaviour::Oversize);
    auto exchange = client().GetUrl(server->BaseUrl() + "/badges/x.png");
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), -1);
    EXPECT_NE(exchange->Error().find("larger than 1048576"), std::string::npos)
        << exchange->Error();
    EXPECT_EQ(exchange->Body(), "");
}

TEST_P(HttpTest, AnAnswerWithAKnownLengthOverTheCapIsRefused) {
    // Lowering the cap below the size of the badge picture lets an ordinary answer break the rule.
    // It has to be set before the download starts.
    client().Settings().maxAnswerBytes = 20;
    auto exchange = client().DownloadPicture(server->BaseUrl() + "/badges/cashCrafter.png");
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), -1);
    EXPECT_NE(exchange->Error().find("larger than 20"), std::string::npos) << exchange->Error();
}

TEST_P(HttpTest, ADroppedConnectionHasNoStatus) {
    server->SetMisbehaviour(Misbehaviour::Drop);
    auto exchange = client().Send(Post("/zentrants/login", "{}"));
    ASSERT_TRUE(RunUntilDone(exchange));
    EXPECT_EQ(exchange->Status(), -1);
    EXPECT_NE(exchange->Error(), "");
    EXPECT_TRUE(exchange->Headers().empty());
}

// A POST is not safe to repeat: one dropped on a kept-alive connection is not sent again on
// a new one (libcurl would), so the service sees it once and the caller gets the failure.
TEST_P(HttpTest, ADroppedPostIsNeverSentAgain) {
    // This request has to succeed first, so that a kept-alive connection exists for the second one
    // to be dropped on. The differing bodies tell the two apart in the server's record.
    auto first = client().Send(Post("/zentrants/login", R"({"n":1})"));
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_EQ(first->Status(), 200);
    server->SetMisbehaviour(Misbehaviour::Drop);
    auto dropped = client().Send(Post("/zentrants/login", R"({"n":2})"));
    ASSERT_TRUE(RunUntilDone(dropped));
    EXPECT_EQ(dropped->Status(), -1);
    EXPECT_NE(dropped->Error(), "");
    // The stand-in lists a request once its handler has run; give a re-send time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto received = server->Requests();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const auto& r) { return r.body == R"({"n":2})"; }),
              1);
}

TEST_P(HttpTest, ATrickleBelowTheLowSpeedRuleIsEnded) {
    // Tight values make the rule act within seconds: fewer than 1000 bytes per second over 1
    // second ends the exchange. The 8 second limit below then fails the test if the rule does not
    // act.
    client().Settings().lowSpeedBytesPerSecond = 1000;
    client().Settings().lowSpeedSeconds = 1;
    server->SetMisbehaviour(Misbehaviour::Trickle);
    auto exchange = client().Send(Post("/zentrants/login", "{}"));
    ASSERT_TRUE(RunUntilDone(exchange, 8));
    EXPECT_EQ(exchange->Status(), -1);
    EXPECT_NE(exchange->Error(), "");
}

// Runs each HttpTest case twice, with false for http and true for https; the lambda puts the
// transport's name into the test name.
INSTANTIATE_TEST_SUITE_P(Transports, HttpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// A suite of its own so it can be instantiated with https alone, as certificates play no part over
// http. It shares the fixture but does not repeat the HttpTest cases.
class HttpsTrustTest : public HttpTest {};

TEST_P(HttpsTrustTest, ACertificateNotTrustedIsRefused) {
    // Another authority than the one that signed the server's certificate.
    const auto folder = (*context)->DataFolder();
    std::string error;
    ASSERT_TRUE(standin::GenerateCertificate(folder / "other.pem", folder / "other-key.pem", error))
        << error;
    // Each round replaces the caFile set in SetUp before it sends, on the same client, so a
    // changed setting must count for the next request.
    for (const std::string& ca : {std::string(), (folder / "other.pem").string()}) {
        client().Settings().caFile = ca;
        auto exchange = client().GetUrl(server->BaseUrl() + "/badges/cashCrafter.png");
        ASSERT_TRUE(RunUntilDone(exchange));
        EXPECT_EQ(exchange->Status(), -1) << ca;
        EXPECT_NE(exchange->Error(), "") << ca;
        EXPECT_EQ(exchange->Body(), "") << ca;
    }
}

INSTANTIATE_TEST_SUITE_P(Https, HttpsTrustTest, ::testing::Values(true));

// Default settings allow https to any of these hosts and plain http to loopback names only.
// Loopback alone is not enough, as the ftp address shows.
TEST(HttpRules, OnlyHttpsLeavesThisMachine) {
    HttpSettings settings;
    std::string why;
    EXPECT_TRUE(AddressAllowed("https://platform.example/zentrants/login", settings, why));
    EXPECT_TRUE(AddressAllowed("http://127.0.0.1:8080/x", settings, why));
    EXPECT_TRUE(AddressAllowed("http://localhost:8080/x", settings, why));
    EXPECT_FALSE(AddressAllowed("http://platform.example/zentrants/login", settings, why));
    EXPECT_FALSE(AddressAllowed("ftp://127.0.0.1/x", settings, why));
    EXPECT_FALSE(AddressAllowed("not an address", settings, why));
    // With the exception switched off, the loopback address accepted above is refused.
    settings.allowLoopbackHttp = false;
    EXPECT_FALSE(AddressAllowed("http://127.0.0.1:8080/x", settings, why));
}

// A refused address gives an exchange that is already done when GetUrl returns, without a frame
// having run. Callers must therefore be ready for Done() straight away.
TEST(HttpRules, AForbiddenAddressFailsAtOnceWithoutTraffic) {
    ScopedGameContext context;
    auto exchange = HttpClient::Get().GetUrl("http://platform.example/zentrants/login");
    EXPECT_TRUE(exchange->Done());
    EXPECT_EQ(exchange->Status(), -1);
    EXPECT_NE(exchange->Error().find("https"), std::string::npos);
    EXPECT_EQ(HttpClient::Get().Running(), 0u);
}

} // namespace
} // namespace weekwise::engine::net
