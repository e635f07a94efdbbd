/*
 * Checks that a content set lacking a record the game needs is turned away, both when it is loaded
 * and when CheckContent goes over it. Most tests write a full set into the data folder of a fresh
 * context, then remove or overwrite single files and load or check again. The demand for these
 * records is an option of the load and of the check, so the same folder can fail as a whole set
 * and pass as a part of one.
 */
#include "ContentTestSupport.h"
#include "game/content/ContentCheck.h"
#include "game/content/RequiredRecords.h"

#include <gtest/gtest.h>
#include <string>

namespace weekwise::content {
namespace {

using testing::ContentFolder;

// Gives the outcome through ok and returns what the load wrote to stderr, so one call lets a test
// check both.
std::string Printed(bool& ok, const std::filesystem::path& folder) {
    ::testing::internal::CaptureStderr();
    ok = LoadContentOrReport(folder);
    return ::testing::internal::GetCapturedStderr();
}

TEST(RequiredRecords, TheShippedSetHasEveryOne) {
    ScopedGameContext context;
    LoadOptions options;
    // Without this option a missing record would go unreported, as the load of a partial set
    // further down shows.
    options.requireGameRecords = true;
    auto report = Store().LoadFolder(weekwise::testing::SourceDir() / "assets/content", options);
    for (const auto& fault : report.faults)
        ADD_FAILURE() << fault.ToString();
    EXPECT_TRUE(report.ok());
}

// Each required record taken away in turn (the concert: not among the scheduler's events of the
// start): the game's start refuses the set, names the record, and keeps the set it had.
class WithoutOne : public ::testing::TestWithParam<std::size_t> {};

TEST_P(WithoutOne, TheGameDoesNotStart) {
    const RequiredRecord& gone = RequiredRecords()[GetParam()];
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    testing::WriteGameRecords(folder);
    bool ok = false;
    Printed(ok, folder.Path());
    ASSERT_TRUE(ok);
    auto before = Store().Find("Actions/Listed");
    ASSERT_TRUE(before);

    // A record looked up by name lives inside the list of StandardEvents.json. That file is
    // replaced by one of the same kind with no events, so that the lookup fails rather than the
    // file being absent.
    if (gone.byName)
        folder.Write("DataAccessors/StandardEvents.json", R"({"kind": "StandardEventsContent"})");
    else
        folder.Remove(std::string(gone.file));
    std::string printed = Printed(ok, folder.Path());
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find(std::string(gone.file) + ":"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"" + std::string(gone.path) + "\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("1 fault(s)"), std::string::npos) << printed;
    // The refused load must leave the store giving the same record as after the first, good load.
    EXPECT_EQ(Store().Find("Actions/Listed"), before);
}

// Range leaves out its end, so the indices run from 0 to size - 1 and a record added to the list
// gets its own test.
INSTANTIATE_TEST_SUITE_P(RequiredRecords, WithoutOne,
                         ::testing::Range<std::size_t>(0, RequiredRecords().size()),
                         [](const auto& info) {
                             std::string name(RequiredRecords()[info.param].path);
                             // Test names may hold only letters, digits and underscores:
                             // "ConsequenceEvents/NoSleepEvent" becomes
                             // "ConsequenceEvents_NoSleepEvent".
                             for (char& c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

TEST(RequiredRecords, MustBeOfTheirKindOrDeriveFromIt) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    testing::WriteGameRecords(folder);
    // A call is an event: the scheduler rings it instead of performing it.
    folder.Write("ConsequenceEvents/NoSleepEvent.json", R"({"kind": "PhoneCallData"})");
    bool ok = false;
    Printed(ok, folder.Path());
    EXPECT_TRUE(ok);

    folder.Write("ConsequenceEvents/NoEatEvent.json", R"({"kind": "ActionData"})");
    std::string printed = Printed(ok, folder.Path());
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("ConsequenceEvents/NoEatEvent.json:1: ConsequenceEvents/NoEatEvent: the "
                           "game loads \"ConsequenceEvents/NoEatEvent\" as EventData, and it is of "
                           "kind ActionData"),
              std::string::npos)
        << printed;
}

TEST(RequiredRecords, APartOfASetLoadsWithoutThem) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    EXPECT_TRUE(Store().LoadFolder(folder.Path()).ok());
    // The count is written out, so it has to follow the list of required records.
    EXPECT_EQ(MissingRequiredRecords(Store().Records()).size(), 3u);
}

TEST(RequiredRecords, TheCheckerReportsEachMissingOneAsE008OnlyForAWholeSet) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    testing::WriteGameRecords(folder);
    folder.Remove("ConsequenceEvents/NoSleepEvent.json");
    // The record is called Concert and is in the starting list, yet the check still reports the
    // concert: its path alone does not satisfy the requirement.
    folder.Write("Schedule/Start.json", R"({"Concert": {"kind": "ScheduledEvent"}})");
    folder.Write("DataAccessors/StandardEvents.json",
                 R"({"kind": "StandardEventsContent",
                     "initialScheduledEvents": ["Schedule/Start/Concert"]})");

    auto whole = CheckContent(folder.Path(), CheckOptions{.requireGameRecords = true});
    std::vector<std::string> found;
    for (const auto& d : whole.diagnostics)
        if (d.code == "E008")
            found.push_back(d.file + " " + d.record);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "ConsequenceEvents/NoSleepEvent.json ConsequenceEvents/NoSleepEvent",
                         "DataAccessors/StandardEvents.json DataAccessors/StandardEvents"}));
    // Only E008 was collected above, so the total of two rules out errors with other codes.
    EXPECT_EQ(whole.Errors(), 2);

    auto part = CheckContent(folder.Path());
    EXPECT_EQ(part.Errors(), 0);
}

} // namespace
} // namespace weekwise::content
