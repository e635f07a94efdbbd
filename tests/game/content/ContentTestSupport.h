/*
 * Gives the content tests something to load: the path of a fixture set in the source tree, a
 * folder of real JSON files that a test can change, and a test class that loads the fixture set
 * into a fresh game context. A test that needs broken content makes a ContentFolder and writes to
 * it before the load.
 */
#pragma once

#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/world/TheWorld.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace weekwise::content::testing {

inline std::filesystem::path FixtureFolder() {
    return weekwise::testing::SourceDir() / "tests/game/content/fixture";
}

// A content folder of real files inside the test's data folder.
class ContentFolder {
public:
    // Starts with a small set that loads without faults: two holders, each listing one record. The
    // action has an InProgressSubtitle because the content check reports W009 for a plain action
    // without one.
    explicit ContentFolder(const std::filesystem::path& root) : root_(root / "content") {
        Write("DataAccessors/ActionHolder.json",
              R"({"kind": "ActionHolder", "allActionData": ["Actions/Listed"]})");
        Write("DataAccessors/EventHolder.json",
              R"({"kind": "EventHolder", "allEventData": ["Events/Listed"]})");
        Write("Actions/Listed.json", R"({"kind": "ActionData", "InProgressSubtitle": "On it."})");
        Write("Events/Listed.json", R"({"kind": "EventData"})");
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        // The stream is a temporary, so the file is closed when the statement ends and a load
        // right after it sees the whole text. A file that is already there is replaced.
        std::ofstream(root_ / relative) << text;
    }
    void Remove(const std::string& relative) { std::filesystem::remove(root_ / relative); }
    const std::filesystem::path& Path() const { return root_; }

private:
    std::filesystem::path root_;
};

// The records the game loads by path (RequiredRecords.h), so that a folder passes the game's start.
inline void WriteGameRecords(ContentFolder& folder) {
    folder.Write("ConsequenceEvents/NoSleepEvent.json", R"({"kind": "EventData"})");
    folder.Write("ConsequenceEvents/NoEatEvent.json", R"({"kind": "EventData"})");
    folder.Write("Schedule/Start.json", R"({"ConcertEvent": {"kind": "ScheduledEvent"}})");
    folder.Write("DataAccessors/StandardEvents.json",
                 R"({"kind": "StandardEventsContent",
                     "initialScheduledEvents": ["Schedule/Start/ConcertEvent"]})");
}

// A fresh game context with the fixture content set loaded.
class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto report = Store().LoadFolder(FixtureFolder());
        for (const auto& fault : report.faults)
            ADD_FAILURE() << fault.ToString();
        // The faults are listed first, since this assertion ends the test before its body runs.
        ASSERT_TRUE(report.ok());
    }

    // A missing record fails the test but does not stop it, and the null goes to the caller.
    template <class T> std::shared_ptr<T> Get(std::string_view path) {
        auto record = Store().Get<T>(path);
        EXPECT_TRUE(record) << path;
        return record;
    }

    // A moment of the week: day 0 = Sunday, hour 0..23.
    static void SetNow(int day, int hour, int minute = 0) {
        // Minutes since Sunday midnight: day 1 at 8:30 is 1440 + 480 + 30 = 1950.
        world::TheWorld::SetNow(world::ClockTime(day * 1440 + hour * 60 + minute));
    }

    ScopedGameContext context_;
};

} // namespace weekwise::content::testing
