/*
 * Loads content folders and compares the faults found with the exact lines expected. Apart from
 * the fixture set and the missing folder, the tests start from a small valid folder, add, replace
 * or remove files and then load it. The store is reached through the global Store(), so a
 * ScopedGameContext is made first in each test. Together they fix the rules of the loader: faults
 * are collected instead of stopping at the first, references must fit in kind and holder, and a
 * faulty set leaves the earlier one in place.
 */
#include "ContentTestSupport.h"
#include "game/content/Dialogs.h"
#include "game/content/Holders.h"
#include "game/content/ScheduledEvent.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace weekwise::content {
namespace {

namespace fs = std::filesystem;
using testing::ContentFolder;

// Turns faults into their printed lines, in report order, so that a comparison covers position,
// wording and order at once and a failure shows both lists.
std::vector<std::string> Faults(const LoadReport& report) {
    std::vector<std::string> lines;
    for (const auto& fault : report.faults)
        lines.push_back(fault.ToString());
    return lines;
}

TEST(ContentLoader, TheFixtureSetLoadsWithoutFaults) {
    ScopedGameContext context;
    auto report = Store().LoadFolder(testing::FixtureFolder());
    // Compared with an empty list, so that a failure shows the faults themselves.
    EXPECT_EQ(Faults(report), std::vector<std::string>{});
    // A load that found no files would have no faults either; the minimum rules that out.
    EXPECT_GT(report.records, 30u);
    EXPECT_TRUE(Store().Loaded());
    // A multi-record file names its records after the file.
    auto shower = Store().Get<ActionData>("Actions/Home/Shower");
    ASSERT_TRUE(shower);
    EXPECT_EQ(shower->Name(), "Shower");
    ASSERT_EQ(shower->StatChanges.size(), 2u);
    EXPECT_EQ(shower->StatChanges[1].Type, world::StatType::Comfort);
    EXPECT_EQ(shower->StatChanges[1].Amount, 10);
    EXPECT_EQ(shower->FinishedFlagToSet, "Showered & has[Showers:+]");
    auto breakfast = Store().Get<ActionData>("Actions/Home/Breakfast");
    EXPECT_FLOAT_EQ(breakfast->randomEventProb, 0.5f);
    ASSERT_TRUE(breakfast->RandomEventPredicate); // written empty: present
    // The field is left out here, which gives null, while breakfast's empty string gives an
    // expression.
    EXPECT_EQ(Store().Get<ActionData>("Actions/Home/Shower")->RandomEventPredicate, nullptr);
    auto walk = Store().Get<ChoiceDialogData>("Dialogs/Kitchen")->Buttons[4];
    EXPECT_EQ(walk->Type, ActionButtonData::ButtonType::Travel);
    EXPECT_EQ(walk->TravelMode, world::TravelType::Walk);
    EXPECT_EQ(walk->Location, world::Locations::Mall);
    auto concert = Store().Get<ScheduledEvent>("Schedule/Concert");
    EXPECT_FALSE(concert->dailyEvent);
    EXPECT_EQ(concert->effectedStat, world::PrimaryStat::WellBeing);
    EXPECT_EQ((*concert->scheduledDays)[0]->day, world::DayEnum::Fri);
    EXPECT_EQ(Store().Under<EventData>("ConsequenceEvents/").size(), 4u);
}

struct FaultCase {
    const char* name;
    const char* file;
    const char* text;
    std::vector<std::string> faults;
};

// Prints a case as its name; GoogleTest would otherwise dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class LoaderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoaderFaults, AreReportedWithFileLineRecordAndField) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // Adds the file to the base set, or replaces one of its files, as HolderEntryOfTheWrongKind
    // does with the EventHolder.
    folder.Write(GetParam().file, GetParam().text);
    auto report = Store().LoadFolder(folder.Path());
    EXPECT_EQ(Faults(report), GetParam().faults);
}

const FaultCase kFaultCases[] = {
    {"MalformedJson",
     "Actions/A.json",
     "{\n  \"kind\": \"ActionData\",\n}",
     {"Actions/A.json:3:1: malformed JSON: expected a member name in double quotes"}},
    {"UnknownKind",
     "Actions/A.json",
     "{\"kind\": \"Action\"}",
     {"Actions/A.json:1: Actions/A.kind: unknown kind \"Action\" (one of ActionData, EventData, "
      "PhoneCallData, TextMessageData, PreActionScheduleEvent, RandomAction, ActionFallThrough, "
      "ChoiceData, ChoiceDialogData, ScheduledEvent, ActionHolder, EventHolder, StandardEventsContent, "
      "PlaceData, LaptopResearchResult)"}},
    {"MissingKind",
     "Actions/A.json",
     "{\n\"B\": {\"Details\": \"x\"}}",
     {"Actions/A.json:2: Actions/A/B: the record has no \"kind\""}},
    {"NeitherOneRecordNorSeveral",
     "Actions/A.json",
     "{\n\"Details\": \"x\"}",
     {"Actions/A.json:2: Actions/A/Details: wrong type: a record must be an object, found a "
      "string (a file holds one record with a \"kind\", or several records keyed by name)"}},
    {"UnknownField",
     "Actions/A.json",
     "{\n\"kind\": \"ActionData\",\n\"Durration\": \"span[5]\"}",
     {"Actions/A.json:3: Actions/A.Durration: unknown field"}},
    {"RunTimeFieldsAreNotContent",
     "Actions/A.json",
     "{\"kind\": \"ActionData\", \"lastUsedTime\": 5}",
     {"Actions/A.json:1: Actions/A.lastUsedTime: unknown field"}},
    {"FieldWrittenTwice",
     "Actions/A.json",
     "{\"kind\": \"ActionData\",\n\"Details\": \"a\",\n\"Details\": \"b\"}",
     {"Actions/A.json:3: Actions/A.Details: the field is written twice"}},
    {"WrongValueTypes",
     "Actions/A.json",
     "{\"kind\": \"ActionData\",\n\"Duration\": 15,\n\"BadResult\": \"yes\",\n"
     "\"StatChanges\": [{\"Type\": \"Health\", \"Amount\": 2.5}, 7]}",
     {"Actions/A.json:2: Actions/A.Duration: wrong type: expected an expression string, found a "
      "number",
      "Actions/A.json:3: Actions/A.BadResult: wrong type: expected true or false, found a string",
      "Actions/A.json:4: Actions/A.StatChanges[0].Amount: wrong type: expected a whole number, "
      "found a number",
      "Actions/A.json:4: Actions/A.StatChanges[1]: wrong type: expected an object, found a "
      "number"}},
    {"UnknownEnumerationName",
     "Dialogs/D.json",
     "{\"kind\": \"ChoiceDialogData\", \"Buttons\": [\n  {\"Type\": \"Excute\"},\n"
     "  {\"Type\": \"Travel\", \"TravelMode\": \"Car\"}]}",
     {"Dialogs/D.json:2: Dialogs/D.Buttons[0].Type: unknown ButtonType \"Excute\" (one of "
      "Cancel, Execute, ChangeTask, Travel, Done, Yes, No, Back, OnCooldown, ShowMessages, "
      "ShowPhone, WebLink)",
      "Dialogs/D.json:3: Dialogs/D.Buttons[1].TravelMode: unknown TravelType \"Car\" (one of "
      "Drive, Bus, Bike, Walk, Any)"}},
    {"DanglingReference",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Action\": \"Actions/Nap\"}",
     {"Events/E.json:2: Events/E.Action: dangling reference: no record \"Actions/Nap\""}},
    {"DuplicateNameAcrossFiles",
     "Actions.json",
     "{\n\"Listed\": {\"kind\": \"ActionData\"}}",
     {"Actions.json:2: Actions/Listed: duplicate name: \"Actions/Listed\" is already defined in "
      "Actions/Listed.json:1"}},
    {"DuplicateNameInOneFile",
     "Actions/Many.json",
     "{\"A\": {\"kind\": \"ActionData\"},\n\"A\": {\"kind\": \"ActionData\"}}",
     {"Actions/Many.json:2: Actions/Many/A: duplicate name: \"A\" is written twice in this file"}},
    {"ConsequenceEventNotInItsHolder",
     "Schedule/S.json",
     "{\"kind\": \"ScheduledEvent\", \"consequences\": [\n{\"consequenceEventID\": "
     "\"Actions/Listed\"},\n{\"consequenceEventID\": 5}]}",
     {"Schedule/S.json:2: Schedule/S.consequences[0].consequenceEventID: \"Actions/Listed\" is "
      "not listed in DataAccessors/EventHolder, and save files refer to it by its position there",
      "Schedule/S.json:3: Schedule/S.consequences[1].consequenceEventID: id 5 is outside "
      "DataAccessors/EventHolder (1 entries)"}},
    {"HolderEntryOfTheWrongKind",
     "DataAccessors/EventHolder.json",
     "{\"kind\": \"EventHolder\", \"allEventData\": [\"Events/Listed\",\n\"Actions/Listed\"]}",
     {"DataAccessors/EventHolder.json:2: DataAccessors/EventHolder.allEventData[1]: "
      "\"Actions/Listed\" is of kind ActionData, the field takes EventData"}},
};

INSTANTIATE_TEST_SUITE_P(ContentLoader, LoaderFaults,
                         ::testing::ValuesIn(std::begin(kFaultCases), std::end(kFaultCases)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLoader, AReferenceToARecordOfTheWrongKindIsAFault) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // The dialog exists, so the reference is not dangling; it fails on the kind of the record it
    // finds.
    folder.Write("Dialogs/D.json", R"({"kind": "ChoiceDialogData"})");
    folder.Write("Events/E.json", "{\"kind\": \"EventData\",\n\"Action\": \"Dialogs/D\"}");
    EXPECT_EQ(Faults(Store().LoadFolder(folder.Path())),
              std::vector<std::string>{"Events/E.json:2: Events/E.Action: \"Dialogs/D\" is of kind "
                                       "ChoiceDialogData, the field takes ActionData"});
}

TEST(ContentLoader, RecordsThatSavesReferToByIdMustBeInTheirHolder) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // Both strays are valid records. The fault lies in referring to them from fields that saves
    // store by position while no holder lists them.
    folder.Write("Actions/Stray.json", R"({"kind": "ActionData"})");
    folder.Write("Events/Stray.json", R"({"kind": "EventData"})");
    folder.Write("Dialogs/D.json", "{\"kind\": \"ChoiceDialogData\", \"Buttons\": [\n"
                                   "{\"Type\": \"Execute\", \"Action\": \"Actions/Stray\"}]}");
    folder.Write("Offers/O.json", "{\"kind\": \"PreActionScheduleEvent\",\n"
                                  "\"NoConsequence\": \"Events/Stray\"}");
    EXPECT_EQ(Faults(Store().LoadFolder(folder.Path())),
              (std::vector<std::string>{
                  "Dialogs/D.json:2: Dialogs/D.Buttons[0].Action: \"Actions/Stray\" is not listed "
                  "in DataAccessors/ActionHolder, and save files refer to it by its position "
                  "there",
                  "Offers/O.json:2: Offers/O.NoConsequence: \"Events/Stray\" is not listed in "
                  "DataAccessors/EventHolder, and save files refer to it by its position there"}));
}

TEST(ContentLoader, AnIdWrittenAsAPathIsTheRecordsFirstPlaceInItsHolder) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    folder.Write("Events/A.json", R"({"kind": "EventData"})");
    folder.Write("Events/B.json", R"({"kind": "EventData"})");
    // Positions count from 0: Listed is 0, A is 1, B is 2 and A again is 3.
    folder.Write("DataAccessors/EventHolder.json",
                 R"({"kind": "EventHolder", "allEventData": ["Events/Listed", "Events/A", "Events/B", "Events/A"]})");
    folder.Write("Schedule/S.json", R"({"kind": "ScheduledEvent", "consequences": [
        {"consequenceEventID": "Events/B"}, {"consequenceEventID": "Events/A"}]})");
    auto report = Store().LoadFolder(folder.Path());
    ASSERT_TRUE(report.ok()) << Faults(report).front();
    const auto& consequences = *Store().Get<ScheduledEvent>("Schedule/S")->consequences;
    ASSERT_EQ(consequences.size(), 2u);
    // The paths were written as B, A and become 2 and 1: the order of the consequences stays, and
    // of A's two places, 1 and 3, the first is taken.
    EXPECT_EQ(consequences[0]->consequenceEventID, 2);
    EXPECT_EQ(consequences[1]->consequenceEventID, 1);
}

TEST(ContentLoader, AMissingHolderIsAFault) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // Takes away the holder that the base folder came with. The fault names the file but gives no
    // line, as there is none to point to.
    folder.Remove("DataAccessors/EventHolder.json");
    EXPECT_EQ(Faults(Store().LoadFolder(folder.Path())),
              std::vector<std::string>{"DataAccessors/EventHolder.json: DataAccessors/EventHolder: "
                                       "the content set has no EventHolder "
                                       "\"DataAccessors/EventHolder\""});
}

TEST(ContentLoader, ReportsEveryFaultOfTheSetAndKeepsThePreviousSet) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // A good load first, so that there is a set for the failed one to leave in place.
    ASSERT_TRUE(Store().LoadFolder(folder.Path()).ok());
    auto listed = Store().Get<ActionData>("Actions/Listed");
    // Three files with one fault each: an unknown field, a reference to no record and broken JSON.
    // The last cannot be parsed at all, and the other two are reported nonetheless.
    folder.Write("Actions/A.json", "{\"kind\": \"ActionData\", \"Nope\": 1}");
    folder.Write("Actions/B.json", "{\"kind\": \"ActionData\", \"RandomEvent\": \"X\"}");
    folder.Write("Actions/C.json", "[");
    auto report = Store().LoadFolder(folder.Path());
    EXPECT_EQ(report.faults.size(), 3u);
    // The same pointer as before, not an equal new record: the failed load has not replaced the
    // set.
    EXPECT_EQ(Store().Get<ActionData>("Actions/Listed"), listed);
    EXPECT_EQ(Store().Get<ActionData>("Actions/A"), nullptr);
}

TEST(ContentLoader, AMissingFolderIsReportedNotThrown) {
    ScopedGameContext context;
    auto report = Store().LoadFolder(context.DataFolder() / "nowhere");
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_NE(report.faults[0].message.find("does not exist"), std::string::npos);
    // The start of the game answers false for the same folder instead of throwing.
    EXPECT_FALSE(LoadContentOrReport(context.DataFolder() / "nowhere"));
}

TEST(ContentLoader, TheStartOfTheGamePrintsEveryFaultAndRefusesABrokenSet) {
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    // LoadContentOrReport also asks for the records that the game loads by path; without them the
    // good folder would be refused too.
    testing::WriteGameRecords(folder);
    EXPECT_TRUE(LoadContentOrReport(folder.Path()));
    folder.Write("Actions/A.json", "{\"kind\": \"ActionData\", \"Nope\": 1,\n\"Cost\": 3}");
    ::testing::internal::CaptureStderr();
    // Runs between the start and the end of the capture, so what it prints lands in the string
    // below.
    EXPECT_FALSE(LoadContentOrReport(folder.Path()));
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Actions/A.json:1: Actions/A.Nope: unknown field\n"), std::string::npos);
    EXPECT_NE(printed.find("Actions/A.json:2: Actions/A.Cost: wrong type"), std::string::npos);
    EXPECT_NE(printed.find("2 fault(s)"), std::string::npos) << printed;
}

} // namespace
} // namespace weekwise::content
