/*
 * Queues calls through AWSWrapper::ApiCall, runs the engine until their answers arrive, and
 * compares both the answers and the requests the test server recorded. Subscribe is the link
 * between the two: its callback collects the answers, so it has to run before the frames that
 * deliver them. SetMisbehaviour makes the server stall or drop requests to reach the time-out,
 * failure and replay paths. The cache tests turn on Settings().isCache and then inspect the
 * client's file directly. Two plain tests at the end cover status-line parsing and the table of
 * error texts.
 */
#include "game/platform/AWSWrapper.h"

#include "PlatformFixture.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/platform/APIErrorMessages.h"

#include <set>

namespace weekwise::platform::testing {
namespace {

using standin::Misbehaviour;

class AWSWrapperTest : public PlatformTest {
protected:
    // The request count is read inside the callback because, by the end of a test, later requests
    // have already raised it. One callback fills both lists, so the same index in each describes
    // the same answer.
    void Subscribe() {
        AWSWrapper::AddOnApiCallFinished([this](const AWSResponseModel& r) {
            answers.push_back(r);
            serverCountAtAnswer.push_back(server->RequestCount());
        });
    }
    // The isCached flag keeps its default here; a test that wants its request cached sets the flag
    // on the returned model before calling.
    AWSRequestModel Post(std::string path, std::string payload = {},
                         const HeaderDictionary* headers = nullptr) {
        return AWSRequestModel(std::move(path), "", headers, std::move(payload), "POST");
    }
    std::vector<AWSResponseModel> answers;
    // With one request in flight at a time, three calls leave 1, 2, 3 here; sending them together
    // could leave 3, 3, 3.
    std::vector<std::size_t> serverCountAtAnswer;
};

TEST_F(AWSWrapperTest, ThreeCallsInOneFrameGoOutOneAtATimeInOrder) {
    Subscribe();
    const std::string paths[] = {"/zentrants/login", "/zentrants/getprofile",
                                 "/zentrants/registergame"};
    std::vector<std::string> hashes;
    for (const auto& path : paths)
        hashes.push_back(AWSWrapper::ApiCall(Post(path, R"({"n":")" + path + "\"}")));

    // The 10 digits and 2 times 26 letters are the 62 characters a hash may contain. The set in
    // the next check drops duplicates, so a size of 3 proves the hashes differ.
    const std::string alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(std::set<std::string>(hashes.begin(), hashes.end()).size(), 3u);
    for (const auto& hash : hashes) {
        EXPECT_EQ(hash.size(), 10u);
        EXPECT_EQ(hash.find_first_not_of(alphabet), std::string::npos) << hash;
    }
    // ApiCall only queues: no subscriber may be called before a frame has run, so the caller has
    // its hash in hand before the answer carrying it arrives.
    EXPECT_TRUE(answers.empty());

    ASSERT_TRUE(Pump([&] { return answers.size() == 3; }));
    const auto received = server->Requests();
    ASSERT_EQ(received.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i].apiHash, hashes[i]);
        EXPECT_FALSE(answers[i].isTimeout);
        EXPECT_EQ(answers[i].GetStatusCode(), 200);
        EXPECT_EQ(received[i].path, paths[i]);
        // One in flight: the next request leaves only after this answer was handed out.
        EXPECT_EQ(serverCountAtAnswer[i], static_cast<std::size_t>(i + 1));
    }
}

// The first call brings a content type but no key and no payload; the second brings a key of its
// own. Together they show which values the client fills in, which it overrides and which it leaves
// to the caller.
TEST_F(AWSWrapperTest, HeaderRulesAndTheEmptyPayload) {
    Subscribe();
    const HeaderDictionary textType = {{"Content-Type", "text/plain"}};
    const HeaderDictionary ownKey = {{"x-api-key", "a-key-of-its-own"}};
    AWSWrapper::ApiCall(Post("/zentrants/getprofile", "", &textType));
    AWSWrapper::ApiCall(Post("/zentrants/getprofile", "{}", &ownKey));
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(textType.at("Content-Type"), "text/plain"); // the caller's copy is untouched

    const auto received = server->Requests();
    // An empty POST payload goes out as an empty JSON object, matching the JSON content type that
    // replaces the caller's text/plain.
    EXPECT_EQ(received[0].body, "{}");
    EXPECT_EQ(received[0].apiKey, server->Config().platformKey);
    for (const auto& [name, value] : received[0].headers)
        if (name == "Content-Type")
            EXPECT_EQ(value, "application/json");
    // A key given by the caller takes precedence over the configured one. The server rejects this
    // one with 403, which confirms that it was really sent.
    EXPECT_EQ(received[1].apiKey, "a-key-of-its-own");
    EXPECT_EQ(answers[1].GetStatusCode(), 403); // an error status is an answer like any other
    EXPECT_FALSE(answers[1].isTimeout);
}

TEST_F(AWSWrapperTest, AGetCarriesNoHeadersNorBodyAndIsAlwaysLogged) {
    Subscribe();
    engine::LogCapture log;
    // The full address is passed as the last argument and is what the log line must show. The path
    // and payload beside it are filled in to prove that a GET does not depend on them.
    const std::string address = server->BaseUrl() + "/badges/cashCrafter.png";
    AWSWrapper::ApiCall(
        AWSRequestModel("/ignored", "", nullptr, "{\"x\":1}", "GET", false, address));
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    EXPECT_TRUE(log.Contains("Basic Get at: " + address));
    EXPECT_FALSE(log.Contains("AWSWrapper: API call")); // progress lines stay off by default
    const auto received = server->Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].apiKey, "");
}

TEST_F(AWSWrapperTest, NotFoundIsThroughAndADroppedConnectionIsNot) {
    Subscribe();
    AWSWrapper::ApiCall(Post("/zentrants/nothing"));
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0].isTimeout);
    EXPECT_EQ(answers[0].GetStatusCode(), 404);

    // Every attempt: curl tries a request again once when a reused connection dies.
    server->SetMisbehaviour(Misbehaviour::Drop);
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    // isTimeout means that no answer came, whatever the reason; here the connection was lost and
    // no time limit ran out. The status is then -1 and the header is absent, not merely empty.
    EXPECT_TRUE(answers[1].isTimeout);
    EXPECT_EQ(answers[1].GetStatusCode(), -1);
    EXPECT_EQ(answers[1].apiResponse, "");
    EXPECT_FALSE(answers[1].apiHeader.has_value());
}

// Headless frames are fixed steps that take almost no real time: thirty seconds of them are no
// time-out, thirty seconds of the real clock are.
TEST_F(AWSWrapperTest, ATimeOutIsMeasuredOnTheRealClockNotInFrames) {
    Subscribe();
    double now = 0;
    // The lambda reads the variable by reference, so assigning to it moves the client's clock. It
    // is installed before the call, so the request starts at 0.
    engine::net::HttpClient::Get().Settings().clock = [&now] { return now; };
    server->SetMisbehaviour(Misbehaviour::Stall, 1);
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    // Forty simulated seconds exceed the limit of thirty, yet the client's clock still reads 0 and
    // nothing may time out.
    Engine().RunSeconds(40);
    EXPECT_TRUE(answers.empty());
    // The readings 29.9 and 30.1 lie on either side of the limit; the frames after each give the
    // client a chance to check its clock.
    now = 29.9;
    Engine().RunFrames(2);
    EXPECT_TRUE(answers.empty());
    now = 30.1;
    Engine().RunFrames(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].isTimeout);
}

// Here the limit is expected to follow engine time, so simulated seconds are enough to reach it.
TEST_F(AWSWrapperTest, AStalledRequestTimesOutAfterThirtySeconds) {
    Subscribe();
    // Progress lines are off by default; without this switch the time-out line checked below would
    // not be logged.
    AWSWrapper::Settings().isLog = true;
    engine::LogCapture log;
    server->SetMisbehaviour(Misbehaviour::Stall, 1);
    const auto hash = AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    // This call waits behind the stalled one. The stall applies to one request only, so this one
    // gets a normal answer once the first has given up.
    AWSWrapper::ApiCall(Post("/zentrants/getprofile", "{}"));
    const double start = Engine().time().Seconds();
    Engine().RunSeconds(29.5);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(Engine().RunUntil([&] { return !answers.empty(); }, 60));
    // The tolerance leaves room for the fixed frame step, since a time-out can only be noticed at
    // a frame.
    EXPECT_NEAR(Engine().time().Seconds() - start, 30, 0.05);
    EXPECT_TRUE(answers[0].isTimeout);
    EXPECT_EQ(answers[0].apiResponse, "");
    EXPECT_TRUE(log.Contains("AWSWrapper: API call with hash " + hash + " timed out"));
    // The queue moves on.
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].GetStatusCode(), 200);
}

TEST_F(AWSWrapperTest, WithNothingConfiguredEveryCallFailsAtOnceWithoutTraffic) {
    // The context is replaced before Subscribe, so the subscription is made in the one without a
    // configuration.
    NewContext(false);
    Subscribe();
    const auto hash = AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    // Even a failure known at once is handed out in a later frame and not from inside ApiCall, so
    // callers meet the same order as with a real answer.
    EXPECT_TRUE(answers.empty());
    Engine().RunFrames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].apiHash, hash);
    EXPECT_TRUE(answers[0].isTimeout);
    // The call fails before an HTTP client is created, which is why the server sees nothing.
    EXPECT_EQ(Engine().Instance<engine::net::HttpClient>(), nullptr);
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(AWSWrapperTest, SubscribersAreCalledInOrderAndCanLeave) {
    std::vector<int> calls;
    // The callback captures this by reference because its own id is known only after
    // AddOnApiCallFinished has returned.
    int second = 0;
    AWSWrapper::AddOnApiCallFinished([&](const AWSResponseModel&) { calls.push_back(1); });
    second = AWSWrapper::AddOnApiCallFinished([&](const AWSResponseModel&) {
        calls.push_back(2);
        // Leaving during the hand-out must not disturb the round in progress: the third subscriber
        // is still called for the first answer. That gives 1, 2, 3 and then 1, 3, five calls in
        // all.
        AWSWrapper::RemoveOnApiCallFinished(second);
    });
    AWSWrapper::AddOnApiCallFinished([&](const AWSResponseModel&) { calls.push_back(3); });
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    ASSERT_TRUE(Pump([&] { return calls.size() == 5; }));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(AWSWrapperTest, ReplaysBackOffFromOneToSixtyFourSeconds) {
    // A failed request is kept for replay only if this setting and the request's own isCached flag
    // are both on.
    AWSWrapper::Settings().isCache = true;
    Subscribe();
    server->SetMisbehaviour(Misbehaviour::Drop);
    auto request = Post("/zentrants/login", "{}");
    request.isCached = true;
    AWSWrapper::ApiCall(request);
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers[0].isTimeout);

    // Each replay goes out `pause` seconds after the previous attempt failed.
    auto* client = AWSWrapper::Instance();
    ASSERT_NE(client, nullptr);
    std::vector<int> pauses;
    double failedAt = Engine().time().Seconds();
    std::size_t seen = server->RequestCount();
    while (pauses.size() < 8) {
        // The pause is read before the replay goes out, because the client changes it once that
        // attempt has failed.
        const float pause = client->CurrentRetryTime();
        ASSERT_TRUE(Pump([&] { return server->RequestCount() > seen; }, 30));
        // Adding 0.5 before the cast rounds to the nearest second: a measured 4.03 becomes 4.53
        // and then 4. The next check uses the unrounded time, so a replay that leaves early still
        // fails the test.
        pauses.push_back(static_cast<int>(Engine().time().Seconds() - failedAt + 0.5));
        EXPECT_GE(Engine().time().Seconds() - failedAt, pause);
        seen = server->RequestCount();
        // A changed pause shows that the failure was registered. At 64 the pause no longer
        // changes, so the second condition lets the loop pass and the wait for Running() to reach
        // 0 marks the end of the attempt.
        ASSERT_TRUE(Pump([&] { return client->CurrentRetryTime() != pause || pause == 64; }, 30));
        ASSERT_TRUE(
            Pump([&] { return Engine().Instance<engine::net::HttpClient>()->Running() == 0; }));
        failedAt = Engine().time().Seconds();
    }
    // Seven doublings end at 64; the eighth round shows that the pause stays there.
    EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 64}));
    EXPECT_TRUE(answers.size() == 1) << "replays reach no subscriber";

    // A success brings the pause back to one second, and the cache empties.
    server->SetMisbehaviour(Misbehaviour::None);
    ASSERT_TRUE(Pump([&] { return client->CurrentRetryTime() == 1; }, 30));
    Settle();
    // The fallback text tells a missing file from an empty one: the file must still exist, with
    // nothing in it.
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()).value_or("?"), "");
}

TEST_F(AWSWrapperTest, TheCacheFileHandsOutTheFirstRequestAndKeepsTheRest) {
    AWSWrapper::Settings().isCache = true;
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}")); // makes the client and its file
    auto* client = AWSWrapper::Instance();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->CacheFilePath(), (*context)->DataFolder() / "request-cache.json");

    const HeaderDictionary headers = {{"x-api-key", "k"}, {"content-type", "application/json"}};
    // The payload contains escaped quotation marks, so it survives only if writing and reading the
    // cached line escape and unescape it exactly.
    AWSRequestModel a("/zentrants/event", "?q=1", &headers, R"({"a":"\"quoted\""})", "POST", true);
    a.shadowHash = "hashAAAAAA";
    AWSRequestModel b("/zentrants/getad", "", nullptr, "{}", "POST", true);
    const std::string lineA = a.ToJson(), lineB = b.ToJson();
    // The blank line between the two requests checks that an empty line is skipped and not taken
    // for a request.
    ASSERT_TRUE(engine::WriteFileAtomic(client->CacheFilePath(), lineA + "\n\n" + lineB + "\n"));

    auto first = client->DecacheRequest();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->apiUrl, "/zentrants/event");
    EXPECT_EQ(first->apiParameters, "?q=1");
    EXPECT_EQ(first->apiPayload, R"({"a":"\"quoted\""})");
    EXPECT_EQ(first->shadowHash, "hashAAAAAA");
    EXPECT_TRUE(first->isCached);
    EXPECT_EQ(first->apiHeader.dict, headers);
    // Only the first line and its line break are removed; the blank line and the second request
    // keep their bytes and their order.
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()), "\n" + lineB + "\n");

    EXPECT_EQ(client->DecacheRequest()->apiUrl, "/zentrants/getad");
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()), "\n");
    // With only a blank line left there is no request to hand out, and the call clears the file.
    EXPECT_FALSE(client->DecacheRequest());
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()), "");

    client->CacheRequest(b);
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()), lineB + "\n");
    // Switching the cache off stops both directions: the stored line is not handed out, although
    // it is still there, and the new request is not appended.
    AWSWrapper::Settings().isCache = false;
    EXPECT_FALSE(client->DecacheRequest());
    client->CacheRequest(a);
    EXPECT_EQ(engine::ReadFile(client->CacheFilePath()), lineB + "\n");
}

// Cached lines hold request headers and bodies: the file is the owner's alone, like the
// credentials, however it came to be written (made by the client, appended to, rewritten).
TEST_F(AWSWrapperTest, TheCacheFileIsReadableOnlyByItsOwner) {
    const auto file = (*context)->DataFolder() / "request-cache.json";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "", 0644)); // left loose by an older build
    // The mode is read afresh at each call, and the mask keeps just the read, write and execute
    // bits for the comparison.
    const auto mode = [&] {
        return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
    };
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    AWSWrapper::Settings().isCache = true;
    AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    auto* client = AWSWrapper::Instance();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(mode(), ownerOnly) << "tightened when the client starts";
    // Removing the file forces the next CacheRequest to create it, which is a different path from
    // tightening one that exists.
    std::filesystem::remove(file);
    client->CacheRequest(AWSRequestModel("/zentrants/login", "", nullptr, "{}", "POST", true));
    EXPECT_EQ(mode(), ownerOnly) << "made by an append";
    // A second line is needed so that taking one out leaves something to write back.
    client->CacheRequest(AWSRequestModel("/zentrants/getad", "", nullptr, "{}", "POST", true));
    ASSERT_TRUE(client->DecacheRequest());
    EXPECT_EQ(mode(), ownerOnly) << "rewritten";
    AWSWrapper::Settings().isCache = false;
}

TEST_F(AWSWrapperTest, AFailedRequestIsCachedOnlyWhenBothSwitchesAreOn) {
    Subscribe();
    server->SetMisbehaviour(Misbehaviour::Drop);
    auto cacheable = Post("/zentrants/login", "{}");
    cacheable.isCached = true;
    AWSWrapper::ApiCall(cacheable); // the cache is off
    ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
    // Waiting here gives a replay the chance to show itself. No earlier request in this test left
    // a connection to reuse, so a second request would have to come from the cache.
    Settle();
    EXPECT_EQ(server->RequestCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists((*context)->DataFolder() / "request-cache.json"));
}

// A request in flight and one queued behind it both get their answer after a scene load.
TEST_F(AWSWrapperTest, ASceneLoadKeepsTheClientAndItsQueue) {
    Subscribe();
    Engine().RegisterScene("Next", [](engine::Engine&) {});
    server->SetMisbehaviour(Misbehaviour::Stall, 1);
    const auto first = AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    const auto second = AWSWrapper::ApiCall(Post("/zentrants/login", "{}"));
    // These frames let the first request leave before the scene changes, while the second is still
    // queued behind it.
    Engine().RunFrames(2);
    auto* client = AWSWrapper::Instance();
    Engine().LoadScene("Next");
    Engine().RunFrames(2);
    EXPECT_EQ(AWSWrapper::Instance(), client);
    // Thirty-one seconds carry the first request past its limit; that frees the queue, and the
    // second meets a server that no longer stalls.
    Engine().RunSeconds(31);
    ASSERT_TRUE(Pump([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0].apiHash, first);
    EXPECT_TRUE(answers[0].isTimeout);
    EXPECT_EQ(answers[1].apiHash, second);
    EXPECT_EQ(answers[1].GetStatusCode(), 200);
}

TEST(StatusCode, IsTheFirstThreeDigitsOfTheStatusLine) {
    // The version digits must not be mistaken for the status, and the reason phrase may be
    // missing. A line without three digits in a row, or headers without a STATUS entry, give -1.
    const std::pair<engine::net::HttpHeaders, int> cases[] = {
        {{{"STATUS", "HTTP/1.1 200 OK"}}, 200},
        {{{"STATUS", "HTTP/2 404"}}, 404},
        {{{"STATUS", "HTTP/1.1 5 x"}}, -1},
        {{{"Content-Type", "application/json"}}, -1},
    };
    for (const auto& [headers, status] : cases)
        EXPECT_EQ(AWSWrapper::GetStatusCode(&headers), status);
    EXPECT_EQ(AWSWrapper::GetStatusCode(nullptr), -1);
}

TEST(APIErrorMessages, GivesTheTextOfEachCode) {
    ScopedGameContext context;
    APIErrorMessages::Init();
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10702), "Database error");
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10504), "Invalid password");
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10903), "Ivalid access token");
    // A code without an entry gets the general text, even when it lies right next to a known one
    // such as 10702.
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10703), "Unknown Error Code");
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(12200), "Unknown Error Code");
    APIErrorMessages::UnInit();
    EXPECT_FALSE(APIErrorMessages::Initialized());
    // After UnInit a code that was known before falls back to the general text as well, so a
    // lookup needs no check of Initialized() first.
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10702), "Unknown Error Code");
}

} // namespace
} // namespace weekwise::platform::testing
