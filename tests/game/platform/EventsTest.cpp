/*
 * Checks what the game reports to the platform and what it makes of the answers. Event fragments
 * are compared as exact text and parsed as JSON. Badges from an answer wait for their pictures,
 * for about ten seconds at most, and then stand in a queue where the front one stays until it is
 * confirmed. ZentrioManager keeps its counters in the settings and sends events about them, which
 * the tests read back from the requests the server received. Stored values have to be in the
 * settings before the manager is created, because it loads them then.
 */
#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/platform/BadgeController.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace weekwise::platform::testing {
namespace {

using standin::Misbehaviour;

TEST(EventFragments, BadgeEventReportsAllThreeRecords) {
    ScopedGameContext context;
    // The fragment is one member without the braces around it, so it can be placed inside a larger
    // object. It lists each record in its current state, including those that have not changed.
    EXPECT_EQ(EventManagerBase::BadgeEventFragment(),
              R"("events":[{"event":"cashCrafterChange","data": {"cashCrafterCompleted":false}},)"
              R"({"event":"gemFlareChange","data": {"gemFlareCompleted":false}},)"
              R"({"event":"topSpeedChange","data": {"topSpeedCompleted":false}}])");
    // The player's id is the prefix of the settings key, so the record for z1 is stored under
    // z1cashCrafter and players on one machine keep separate badges.
    CurrentZentrant::State().zid = "z1";
    EventManagerBase::GiveBronzeBadge();
    EXPECT_EQ(context->Settings().GetInt("z1cashCrafter"), 1);
    EXPECT_EQ(EventManagerBase::BadgeEventFragment(),
              R"("events":[{"event":"cashCrafterChange","data": {"cashCrafterCompleted":true}},)"
              R"({"event":"gemFlareChange","data": {"gemFlareCompleted":false}},)"
              R"({"event":"topSpeedChange","data": {"topSpeedCompleted":false}}])");
}

TEST(EventFragments, DataEventKeepsItsLayoutAndStaysValidJson) {
    ScopedGameContext context;
    // Values come in as text but leave as JSON types: "1" becomes the number 1 and "True" the
    // lowercase literal true.
    EXPECT_EQ(EventManagerBase::DataEventFragment("sessionsUpdate", {{"numSessions", "1"}}),
              R"("events":[{ "event": "sessionsUpdate", "data" : {"numSessions": 1}}])");
    EXPECT_EQ(EventManagerBase::DataEventFragment("appOpened", {{"opened", "True"}}),
              R"("events":[{ "event": "appOpened", "data" : {"opened": true}}])");
    EXPECT_EQ(EventManagerBase::DataEventFragment("x", {{"a", "2.5"}, {"b", "-3"}}),
              R"("events":[{ "event": "x", "data" : {"a": 2.5,"b": -3}}])");
    // Values that are neither numbers nor truth values, and names with quotation marks.
    const auto odd = EventManagerBase::DataEventFragment("say \"hi\"", {{"k\"", "1, \"x\": 2"}});
    EXPECT_TRUE(nlohmann::json::accept("{" + odd + "}")) << odd;
    const auto parsed = nlohmann::json::parse("{" + odd + "}");
    EXPECT_EQ(parsed["events"][0]["event"], "say \"hi\"");
    EXPECT_EQ(parsed["events"][0]["data"]["k\""], "1, \"x\": 2");
}

class BadgeTest : public PlatformTest {};

TEST_F(BadgeTest, AnswersWithoutBadgesQueueNothing) {
    EventManagerBase::Init();
    EXPECT_TRUE(EventManagerBase::WaitForBadgeData());
    // An empty list, an empty answer and an answer without data must each end the wait; otherwise
    // the game would go on waiting for badges that never come.
    for (const char* answer : {R"({"code":10800,"data":[]})", "", R"({"code":10800})"}) {
        // Init raises the waiting flag again, so each answer is tested on its own and not on the
        // state left by the one before.
        EventManagerBase::Init();
        EventManagerBase::ParseEventReturnData(answer);
        EXPECT_FALSE(EventManagerBase::WaitForBadgeData()) << answer;
    }
    Engine().RunFrames(2);
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
    EXPECT_EQ(BadgeController::GetLatestBadge(), nullptr);
}

TEST_F(BadgeTest, BadgesQueueInAnswerOrderWhateverOrderTheirPicturesCome) {
    // The first picture never comes; the second is there at once.
    server->SetMisbehaviour(Misbehaviour::Stall, 1, 500, "/badges/a.png");
    const std::string base = server->BaseUrl();
    // nlohmann turns a brace list of pairs that start with a string into an object and other lists
    // into arrays. The depth of the braces therefore decides that "data" is an array of two
    // objects, each with a "badge" member.
    EventManagerBase::ParseEventReturnData(nlohmann::json{
        {"code", 10800},
        {"data",
         {{{"badge",
            {{"title", "First"},
             {"description", "d1"},
             {"image", base + "/badges/a.png"},
             {"title_sp", "Primero"},
             {"description_sp", "d1 es"}}}},
          {{"badge",
            {{"title", "Second"},
             {"description", "d2"},
             {"image", base + "/badges/b.png"},
             {"title_sp", "Segundo"},
             {"description_sp", "d2 es"}}}}}}}.dump());
    engine::LogCapture log;
    // Two requests received and one still running mean that the second picture has arrived while
    // the first is stalled.
    ASSERT_TRUE(Pump([&] {
        return server->RequestCount() == 2 &&
               Engine().Instance<engine::net::HttpClient>()->Running() == 1;
    }));
    // Nine seconds are still inside the wait for the first picture. The second badge is complete
    // but held back, so that it cannot overtake the first.
    Engine().RunSeconds(9);
    EXPECT_TRUE(BadgeController::LoadingBadges());
    EXPECT_FALSE(BadgeController::CheckForQueuedBadges());
    // This brings the total to 10.5 seconds, past the point where the missing picture is given up.
    Engine().RunSeconds(1.5);
    EXPECT_FALSE(BadgeController::LoadingBadges());
    EXPECT_TRUE(log.Contains("Problem downloading badge image: "));

    auto first = BadgeController::GetLatestBadge();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "First");
    EXPECT_EQ(first->desc_sp, "d1 es");
    EXPECT_EQ(first->image, nullptr);                    // given up on: shown without a picture
    EXPECT_EQ(BadgeController::GetLatestBadge(), first); // it stays until confirmed
    BadgeController::ConfirmedViewedBadge(first);
    auto second = BadgeController::GetLatestBadge();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "Second");
    ASSERT_TRUE(second->image);
    EXPECT_TRUE(log.Contains("Loaded new badge: Second"));
}

TEST_F(BadgeTest, APackagedPictureIsLoadedByName) {
    const auto assets = (*context)->DataFolder() / "assets";
    std::filesystem::create_directories(assets / "pictures" / "badges");
    ASSERT_TRUE(engine::WriteFileAtomic(assets / "pictures" / "badges" / "bronze.svg", "<svg/>"));
    // The bare name "bronze" is looked up below this root, as pictures/badges/bronze.svg.
    Engine().resources().SetAssetRoot(assets);
    BadgeController::AddNewBadge("Bronze", "d", "Bronce", "d", "bronze");
    BadgeController::AddNewBadge("Missing", "d", "Falta", "d", "no-such-picture");
    EXPECT_TRUE(BadgeController::LoadingBadges());
    // The wait has to outlast the badge whose picture does not exist, since that one is given up
    // only after its time has run out.
    Engine().RunSeconds(10.5);
    auto bronze = BadgeController::GetLatestBadge();
    ASSERT_TRUE(bronze && bronze->image);
    EXPECT_EQ(bronze->image->bytes, "<svg/>");
    BadgeController::ConfirmedViewedBadge(bronze);
    auto missing = BadgeController::GetLatestBadge();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->image, nullptr);
    EXPECT_EQ(server->RequestCount(), 0u);
}

// A picture name from the platform names a file of the badges' folder and nothing else: no
// absolute path, no separator, no way up, even where such a file exists.
TEST_F(BadgeTest, APictureNameThatIsAPathIsRefused) {
    const auto root = (*context)->DataFolder();
    const auto assets = root / "assets";
    std::filesystem::create_directories(assets / "pictures" / "badges" / "sub");
    // The files really exist, so a badge without a picture shows that the name was refused and not
    // merely that nothing was found.
    for (const auto& file : {assets / "pictures" / "badges" / "bronze.svg",
                             assets / "pictures" / "badges" / "sub" / "deep.svg",
                             assets / "pictures" / "outside.svg", root / "secret.svg"})
        ASSERT_TRUE(engine::WriteFileAtomic(file, "<svg/>"));
    Engine().resources().SetAssetRoot(assets);
    // The list covers an absolute path, steps upwards with either kind of slash, a subfolder, a
    // path from the asset root, a leading or trailing separator, the two dot names and the empty
    // name.
    const std::string refused[] = {
        (root / "secret.svg").string(), "../outside", "../outside.svg", "sub/deep",
        "pictures/badges/bronze.svg", "./bronze", "bronze/", "..\\outside", "..", ".", ""};
    for (const auto& name : refused)
        BadgeController::AddNewBadge("Refused", "d", "d", "d", name);
    // A plain name added last shows that the rule does not block ordinary pictures.
    BadgeController::AddNewBadge("Bronze", "d", "Bronce", "d", "bronze");
    Engine().RunSeconds(10.5);
    EXPECT_FALSE(BadgeController::LoadingBadges());
    // Refusing the picture does not drop the badge: each one is still queued, in the order added,
    // and has to be confirmed before the next comes to the front.
    for (const auto& name : refused) {
        auto badge = BadgeController::GetLatestBadge();
        ASSERT_TRUE(badge) << name;
        EXPECT_EQ(badge->title, "Refused") << name;
        EXPECT_EQ(badge->image, nullptr) << name;
        BadgeController::ConfirmedViewedBadge(badge);
    }
    auto bronze = BadgeController::GetLatestBadge();
    ASSERT_TRUE(bronze && bronze->image);
    EXPECT_EQ(bronze->image->bytes, "<svg/>");
}

class ZentrioManagerTest : public PlatformTest {
protected:
    // Each call creates a further object with the same name, so a test that needs a single manager
    // calls this once.
    ZentrioManager& Make() {
        return Engine().CreateObject("Zentrio").AddComponent<ZentrioManager>();
    }
    std::vector<nlohmann::json> Events() {
        // Events are sent through the request queue, so they have to be let out before the
        // server's list is complete.
        Settle();
        std::vector<nlohmann::json> events;
        for (const auto& r : server->Requests())
            if (r.path == "/zentrants/event")
                events.push_back(nlohmann::json::parse(r.body)["events"][0]);
        return events;
    }
};

TEST_F(ZentrioManagerTest, CountersAreStoredUnderThePlayersKeysAndEventsSent) {
    auto& settings = (*context)->Settings();
    settings.SetInt("highestWorkGameScore", 55);
    auto& manager = Make();
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_EQ(settings.GetInt("numSessions", -1), 0); // written when missing
    EXPECT_EQ(manager.highestWorkGameScore, 55);

    manager.UpdateNumberOfSessions();
    // The second call changes nothing: a manager counts its session once, and only one
    // sessionsUpdate is sent.
    manager.UpdateNumberOfSessions();
    manager.UpdateNumberOfPlays();
    // A score of 40 does not beat the stored 55, so the record stays, yet the event still reports
    // the 40 just played.
    manager.UpdateWorkGame(40);
    manager.UpdateScore(1700);
    EXPECT_EQ(manager.numSessions, 1);
    EXPECT_EQ(settings.GetInt("numSessions"), 1);
    EXPECT_EQ(settings.GetInt("numPlays"), 1);
    EXPECT_EQ(settings.GetInt("numTimesPlayedWorkGame"), 1);
    EXPECT_EQ(settings.GetInt("highestWorkGameScore"), 55);
    EXPECT_EQ(settings.GetInt("highestCumulativeScoreReached"), 1700);

    const auto events = Events();
    // One event each for the session, the play and the score, and two for the work game, make
    // five.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["event"], "sessionsUpdate");
    EXPECT_EQ(events[0]["data"]["numSessions"], 1);
    EXPECT_EQ(events[1]["event"], "playsUpdate");
    EXPECT_EQ(events[2]["event"], "highestWorkGameScoreUpdate");
    EXPECT_EQ(events[2]["data"]["score"], 40);
    EXPECT_EQ(events[3]["event"], "numTimesPlayedWorkGameUpdate");
    EXPECT_EQ(events[3]["data"]["num"], 1);
    EXPECT_EQ(events[4]["event"], "scoreUpdate");
    EXPECT_EQ(events[4]["data"]["score"], 1700);
}

TEST_F(ZentrioManagerTest, FocusChangesTimeTheVisit) {
    // Driven as the window drives it: through the engine's app events.
    using App = engine::Engine::AppEvent;
    auto& manager = Make();
    Engine().RunSeconds(75.5);
    Engine().RaiseAppEvent(App::FocusLost);
    EXPECT_NEAR(manager.totalTimePlayed, 75.5, 0.1);
    EXPECT_NEAR(manager.maxTimeOfSessions, 75.5, 0.1);
    // Regaining focus starts a new visit, so the timing begins again from zero while the total is
    // kept.
    Engine().RaiseAppEvent(App::FocusGained);
    Engine().RunSeconds(10.25);
    Engine().RaiseAppEvent(App::Quit);
    // The total is 75.5 + 10.25 = 85.75; the longest visit remains the first, because 10.25 is
    // shorter.
    EXPECT_NEAR(manager.totalTimePlayed, 85.75, 0.1);
    EXPECT_NEAR(manager.maxTimeOfSessions, 75.5, 0.1);
    EXPECT_NEAR((*context)->Settings().GetFloat("totalTimePlayed"), 85.75, 0.1);
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "timeUpdate");
    // Each event carries the length of its own visit in whole seconds with the fraction cut off:
    // 75.5 gives 75 and 10.25 gives 10.
    EXPECT_EQ(events[0]["data"]["time"], 75);
    EXPECT_EQ(events[1]["data"]["time"], 10);
}

// Counters read from the settings stop at the end of their range instead of overflowing.
// No frame follows the quit: the visit's time, queued behind other events, still goes out
// before the program ends.
TEST_F(ZentrioManagerTest, TheVisitsTimeReachesTheServiceAtQuit) {
    auto& manager = Make();
    manager.UpdateNumberOfPlays();
    manager.UpdateScore(10);
    Engine().RaiseAppEvent(engine::Engine::AppEvent::Quit);
    // The requests are read directly, without Events(), because its Settle call could deliver what
    // the quit itself should already have sent.
    std::vector<std::string> sent;
    for (const auto& r : server->Requests())
        if (r.path == "/zentrants/event")
            sent.push_back(nlohmann::json::parse(r.body)["events"][0]["event"].get<std::string>());
    EXPECT_EQ(sent, (std::vector<std::string>{"playsUpdate", "scoreUpdate", "timeUpdate"}));
}

TEST_F(ZentrioManagerTest, CountersAtTheEndOfTheirRangeStayThere) {
    auto& settings = (*context)->Settings();
    // Adding one to this value would overflow a signed int, which is undefined behaviour in C++,
    // so the counters have to stop here.
    constexpr int most = std::numeric_limits<int>::max();
    for (const char* key : {"numSessions", "numPlays", "numTimesPlayedWorkGame"})
        settings.SetInt(key, most);
    auto& manager = Make();
    manager.UpdateNumberOfSessions();
    manager.UpdateNumberOfPlays();
    manager.UpdateWorkGame(1);
    EXPECT_EQ(manager.numSessions, most);
    EXPECT_EQ(settings.GetInt("numPlays"), most);
    EXPECT_EQ(settings.GetInt("numTimesPlayedWorkGame"), most);
}

TEST_F(ZentrioManagerTest, ASecondManagerRemovesItself) {
    auto& first = Make();
    auto& second = Make();
    // The second manager is expected to be gone after one frame; from then on both the instance
    // and a search by name must lead to the first.
    Engine().RunFrames(1);
    EXPECT_EQ(ZentrioManager::Instance(), &first);
    EXPECT_EQ(Engine().Find("Zentrio"), &first.gameObject());
    (void)second;
}

} // namespace
} // namespace weekwise::platform::testing
