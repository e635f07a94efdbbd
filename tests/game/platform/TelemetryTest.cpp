/*
 * Checks how gameplay records are written as JSON and how they leave the device. Save stamps a
 * record with the game time and queues it; SkillData first announces the device and then posts the
 * records one after another. The tests control the order of events with game time and server
 * misbehaviour, then compare the server's request list and the log.
 */
#include "PlatformFixture.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/platform/SkillData.h"
#include "game/platform/SkillEvent.h"

namespace weekwise::platform::testing {
namespace {

using standin::Misbehaviour;

// The record's bytes as text, so that a failed comparison is readable.
std::string Text(const SkillEvent& e) {
    const auto bytes = e.GetBytes();
    return {bytes.begin(), bytes.end()};
}

TEST(SkillEvent, WritesFlatJsonInTheOrderMembersWereAdded) {
    SkillEvent e;
    e.AddString("Start", "Level \"1\"");
    e.AddNumber("Count", 3);
    e.AddNumber("Ratio", 0.1f);
    e.AddFlag("Done", true);
    // Adding a name again changes neither its value nor its place.
    e.AddString("Start", "ignored: the first value wins");
    EXPECT_EQ(Text(e), R"({"Start":"Level \"1\"","Count":3,"Ratio":0.1,"Done":true})");
    // A record without members gives no bytes at all, not "{}", which is why saving one sends
    // nothing.
    EXPECT_TRUE(SkillEvent().GetBytes().empty());
}

// Seven digits hide the rounding error of a float: 0.1f is stored as about 0.10000000149 and is
// written as 0.1. Very small values use an exponent.
TEST(SkillEvent, FloatsHaveSevenSignificantDigitsAndAPoint) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"},           {3.0f, "3"},       {1234567.0f, "1234567"},
        {0.3333333f, "0.3333333"}, {-2.25f, "-2.25"}, {1.0e-8f, "1e-08"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(SkillEvent::FormatNumber(number), text);
}

class TelemetryTest : public PlatformTest {
protected:
    void SaveStart(const std::string& level) {
        SkillEvent e;
        e.AddString("Start", level);
        e.Save();
    }
};

TEST_F(TelemetryTest, TheDeviceAnnouncesItselfThenRecordsGoOutInOrder) {
    Engine().RunSeconds(12.5);
    SaveStart("Level1"); // saved before the announcement has even started
    SaveStart("Level2");
    SkillEvent().Save(); // an empty record sends nothing
    Engine().RunSeconds(0.25);
    SaveStart("Level3");
    Settle();

    const auto device = engine::device::InstallIdentifier((*context)->DataFolder());
    const auto received = server->Requests();
    // One announcement and three records; the empty one adds nothing.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].path, "/prod/devices");
    EXPECT_EQ(received[0].body, R"({"Game":"Tempovia","DeviceId":")" + device + "\"}");
    EXPECT_EQ(received[0].apiKey, server->Config().telemetryKey);
    const std::string events = "/prod/devices/" + device + "/Tempovia/events";
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(received[i].path, events);
    // The time is taken when the record is saved, not when it is sent. The first two waited for
    // the announcement and still carry 12.5; the third was saved 0.25 seconds later.
    EXPECT_EQ(received[1].body, R"({"Start":"Level1","GameTime":12.5})");
    EXPECT_EQ(received[2].body, R"({"Start":"Level2","GameTime":12.5})");
    EXPECT_EQ(received[3].body, R"({"Start":"Level3","GameTime":12.75})");
    EXPECT_EQ(SkillData::Instance()->Url(), server->BaseUrl() + events);
}

TEST_F(TelemetryTest, AFailedPostIsLoggedAndTheNextRecordGoesOut) {
    engine::LogCapture log;
    server->SetMisbehaviour(Misbehaviour::Drop);
    SaveStart("Dropped");
    // Wait for the first error before changing the misbehaviour, or the dropped connection might
    // never be seen.
    ASSERT_TRUE(Pump([&] { return log.Count(engine::LogLevel::Error) >= 1; }));
    // The count of 1 limits the error to a single request, so the queue can move on. Together with
    // the drop this makes two errors.
    server->SetMisbehaviour(Misbehaviour::ServerError, 1);
    SaveStart("Refused");
    SaveStart("Kept");
    Settle();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("500"));
    const auto received = server->Requests();
    // Sixteen characters end just after the comma, leaving out GameTime, which depends on how many
    // frames ran.
    EXPECT_EQ(received.back().body.substr(0, 16), R"({"Start":"Kept",)");
}

TEST_F(TelemetryTest, ARequestThatNeverEndsIsDroppedAfterThirtySeconds) {
    engine::LogCapture log;
    server->SetMisbehaviour(Misbehaviour::Stall, 1); // the announcement stalls
    SaveStart("Waiting");
    // At 29 seconds the record still waits behind the announcement; at 30.5 the limit has passed
    // and it is sent.
    Engine().RunSeconds(29);
    EXPECT_EQ(SkillData::Instance()->Queued(), 1u);
    Engine().RunSeconds(1.5);
    EXPECT_TRUE(log.Contains("Telemetry request timed out"));
    ASSERT_TRUE(Pump([&] { return server->RequestCount() == 2; }));
    // The stand-in lists requests as its threads finish reading them: on a busy machine the
    // stalled announcement may come last.
    const auto received = server->Requests();
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](const auto& r) { return r.body.rfind(R"({"Start":"Waiting",)", 0) == 0; }),
              1);
}

TEST_F(TelemetryTest, WithNothingConfiguredRecordsAreDroppedWithoutTraffic) {
    NewContext(false);
    SaveStart("Level1");
    Engine().RunFrames(5);
    // Without configuration there is no instance to queue in, and Save must cope with that. The
    // server is still running, so its zero count is meaningful.
    EXPECT_EQ(SkillData::Instance(), nullptr);
    EXPECT_EQ(server->RequestCount(), 0u);
}

} // namespace
} // namespace weekwise::platform::testing
