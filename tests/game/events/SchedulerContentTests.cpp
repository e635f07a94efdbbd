// The scheduler of the game: made once from the content set's own record, filled once per
// new week, and checked with the rest of the content.
#include "EventsTestSupport.h"
#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/content/StandardEventsContent.h"

#include <fstream>

namespace weekwise::events {
namespace {

using testing::EventsTest;

class SchedulerContent : public EventsTest {
protected:
    std::filesystem::path Content() { return context_.DataFolder() / "content"; }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so a LoadFolder() right after it reads the complete text. The folder must exist already,
    // because a stream does not create one.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(Content() / file) << text;
    }
};

TEST_F(SchedulerContent, TheGamesSchedulerTakesItsFourListsFromTheRecordAndLivesOn) {
    StandardEvents& scheduler = StandardEvents::Create();
    const auto lists =
        Get<content::StandardEventsContent>(content::StandardEventsContentPath);
    ASSERT_TRUE(lists);
    EXPECT_EQ(scheduler.initialScheduledEvents,
              (std::vector<content::ScheduledEventPtr>{
                  Get<content::ScheduledEvent>("Schedule/Concert"),
                  Get<content::ScheduledEvent>("Schedule/LateShift")}));
    EXPECT_EQ(scheduler.initialPreActionScheduleEvents, lists->initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler.initialCalls.size(), 3u);
    EXPECT_EQ(scheduler.tutorialCalls,
              std::vector<CallPtr>{Get<content::PhoneCallData>("Calls/Silent")});
    // A second Create() hands back the existing scheduler instead of building another.
    EXPECT_EQ(&StandardEvents::Create(), &scheduler);

    engine.RegisterScene("Empty", [](engine::Engine&) {});
    // Loads a scene with nothing in it; the scheduler has to come through as the same object and
    // still be active.
    engine.LoadSceneNow("Empty");
    engine.RunFrames(2);
    EXPECT_EQ(StandardEvents::instance(), &scheduler);
    EXPECT_TRUE(scheduler.gameObject().ActiveInHierarchy());

    // With the tutorial skipped, the one tutorial call, "Calls/Silent", is taken out of the three
    // initial calls, which leaves the two expected below.
    skipTutorial = true;
    scheduler.BuildEvents();
    engine.RunFrames(1);
    EXPECT_EQ(scheduler.ScheduledEvents(), scheduler.initialScheduledEvents);
    EXPECT_EQ(scheduler.Offers(), scheduler.initialPreActionScheduleEvents);
    EXPECT_EQ(scheduler.Calls(), (std::vector<CallPtr>{Get<content::PhoneCallData>("Calls/Evening"),
                                                       Get<content::PhoneCallData>("Calls/FriendCall")}));
}

TEST_F(SchedulerContent, WithoutTheRecordTheSchedulerHasNothingToDoAndSaysSo) {
    std::filesystem::remove(Content() / "DataAccessors/StandardEvents.json");
    // Reloads the folder so that the store no longer holds the record from the fixture's first
    // load.
    ASSERT_TRUE(content::Store().LoadFolder(Content()).ok());
    // Starts before Create(), which is where the message is logged.
    engine::LogCapture logged;
    StandardEvents& scheduler = StandardEvents::Create();
    EXPECT_TRUE(logged.Contains("No scheduler content at DataAccessors/StandardEvents"));
    // Filling from four empty lists must work and simply leave nothing to do.
    scheduler.BuildEvents();
    engine.RunFrames(2);
    EXPECT_TRUE(scheduler.ScheduledEvents().empty());
    EXPECT_TRUE(scheduler.Offers().empty());
    EXPECT_TRUE(scheduler.Calls().empty());
}

TEST_F(SchedulerContent, AFaultyRecordIsRefusedByTheLoaderAndTheChecker) {
    Write("DataAccessors/StandardEvents.json",
          "{\n"
          "    \"kind\": \"StandardEventsContent\",\n"
          "    \"initialScheduledEvents\": [\"Schedule/Nowhere\"],\n"
          "    \"initialPreActionScheduleEvents\": [\"Calls/Evening\"],\n"
          "    \"initialCalls\": [],\n"
          "    \"tutorialCall\": []\n"
          "}\n");
    const auto report = content::Store().LoadFolder(Content());
    std::vector<std::string> faults;
    for (const auto& f : report.faults)
        faults.push_back(f.ToString());
    ASSERT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // for file, line and field. The wording after the prefix is left open.
    EXPECT_EQ(faults[0].rfind("DataAccessors/StandardEvents.json:3: DataAccessors/StandardEvents."
                              "initialScheduledEvents[0]: ",
                              0),
              0u)
        << faults[0];
    EXPECT_NE(faults[0].find("Schedule/Nowhere"), std::string::npos);
    EXPECT_EQ(faults[1].rfind("DataAccessors/StandardEvents.json:4: DataAccessors/StandardEvents."
                              "initialPreActionScheduleEvents[0]: ",
                              0),
              0u)
        << faults[1];
    EXPECT_NE(faults[2].find("StandardEvents.json:6"), std::string::npos) << faults[2];
    EXPECT_NE(faults[2].find("tutorialCall"), std::string::npos) << faults[2];

    const auto checked = content::CheckContent(Content());
    // The checker covers the whole folder, so exactly three errors also means that the remaining
    // content adds none.
    EXPECT_EQ(checked.Errors(), 3);
}

TEST_F(SchedulerContent, AnEmptyTopBarFacadeIsNoTopBar) {
    // Clears the callback itself, unlike the fixture's topBar flag, which changes its answer. An
    // unset callback counts as no top bar, and filling keeps waiting.
    EventFacades::Current().TopBarExists = nullptr;
    EXPECT_FALSE(TopBarExists());
    StandardEvents& scheduler = StandardEvents::Create();
    scheduler.BuildEvents();
    engine.RunFrames(20);
    EXPECT_TRUE(scheduler.Offers().empty());
    EventFacades::Current().TopBarExists = [] { return true; };
    engine.RunFrames(1);
    EXPECT_EQ(scheduler.Offers(), scheduler.initialPreActionScheduleEvents);
}

TEST_F(SchedulerContent, FillingsAskedForWhileOneWaitsListEachOfferOnce) {
    // Holds the first filling back, so that the requests below all arrive while it is still
    // waiting.
    topBar = false;
    StandardEvents& scheduler = StandardEvents::Create();
    // A new week: the world's reset refills, then the play button fills.
    world::TheWorld::Reset();
    scheduler.BuildEvents();
    scheduler.BuildEvents();
    engine.RunFrames(5);
    topBar = true;
    engine.RunFrames(2);
    // Several requests were made, yet each offer is listed once: requests made during the wait do
    // not add fillings of their own.
    EXPECT_EQ(scheduler.Offers(), scheduler.initialPreActionScheduleEvents);
    // Once that filling is over, a later one runs again (no check for duplicates there).
    scheduler.BuildEvents();
    engine.RunFrames(1);
    // The record has a single offer, and the second completed filling appends it again, which
    // gives two.
    EXPECT_EQ(scheduler.Offers().size(), 2u);
}

} // namespace
} // namespace weekwise::events
