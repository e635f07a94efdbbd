/*
 * Runs the content check over small content folders and over two whole sets, and compares what it
 * reports with what is expected. A table case names one file, its text and the diagnostics it must
 * cause; the test writes that file into a fresh folder of valid base records, checks the folder
 * and reduces the report to lines of code and place. The whole sets are read from the source tree:
 * the fixture may have warnings but no errors, the shipped content may have neither. A last test
 * fixes the printed form of a diagnostic.
 */
#include "ContentTestSupport.h"
#include "game/content/ContentCheck.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace weekwise::content {
namespace {

using testing::ContentFolder;

// "E003 Events/E.json:4 Events/E.FinishedTitle"
std::vector<std::string> Codes(const CheckReport& report) {
    // Severity and message are left out of the lines. A diagnostic about a whole record has an
    // empty field and gets no dot, as in "W001 Dialogs/D.json:1 Dialogs/D".
    std::vector<std::string> lines;
    for (const auto& d : report.diagnostics)
        lines.push_back(d.code + " " + d.file + ":" + std::to_string(d.line) + " " + d.record +
                        (d.field.empty() ? "" : "." + d.field));
    return lines;
}

struct LintCase {
    const char* name;
    const char* file;
    const char* text;
    // In the order of the report, with nothing left out: two findings of the same code at the same
    // place are listed twice.
    std::vector<std::string> expected;
    const char* fragment; // in the first diagnostic's message
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// LintCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LintCase& c, std::ostream* out) {
    *out << c.name;
}

class LintCodes : public ::testing::TestWithParam<LintCase> {};

TEST_P(LintCodes, AreReportedAtTheirPlace) {
    // Comes first because the folder is made inside this context's data folder.
    ScopedGameContext context;
    ContentFolder folder(context.DataFolder());
    folder.Write(GetParam().file, GetParam().text);
    auto report = CheckContent(folder.Path());
    // The whole list is compared, so the base records of ContentFolder must cause no diagnostics
    // of their own.
    EXPECT_EQ(Codes(report), GetParam().expected);
    // An empty report has no first entry to read; where one was expected, the comparison above has
    // failed already.
    if (!report.diagnostics.empty())
        EXPECT_NE(report.diagnostics[0].message.find(GetParam().fragment), std::string::npos)
            << report.diagnostics[0].ToString();
}

const LintCase kCases[] = {
    {"LoaderFault",
     "Events/E.json",
     "{\"kind\": \"EventData\", \"Nope\": 1}",
     {"E001 Events/E.json:1 Events/E.Nope"},
     "unknown field"},
    {"SyntaxErrorInABraceGroup",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"FinishedTitle\": \"Done {span[30}\"}",
     {"E002 Events/E.json:2 Events/E.FinishedTitle"},
     "Unmatched square bracket at 4 in: span[30"},
    {"SyntaxErrorInTheUntakenBranch",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"FinishedFlagToSet\": \"Rich\",\n"
     "\"Duration\": \"if[Rich|span[10]|spam[5]]\"}",
     {"E002 Events/E.json:3 Events/E.Duration"},
     "Unknown function: spam"},
    {"SyntaxErrorInAnOperand",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"in[Kitchen]&not[has[X:1]\"}",
     {"E002 Events/E.json:2 Events/E.Predicate"},
     "Unmatched square bracket"},
    {"RandomInATitle",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"FinishedTitle\": \"Roll {random[1|10]}\"}",
     {"E003 Events/E.json:2 Events/E.FinishedTitle"},
     "asks for text"},
    {"TruthValueAsADuration",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Duration\": \"if[in[Kitchen]|span[5]|after[time[8:00:am]]]\"}",
     {"E003 Events/E.json:2 Events/E.Duration"},
     "a truth value"},
    {"SpanAsAMoneyCostOfAButton",
     "Dialogs/D.json",
     "{\"kind\": \"ChoiceDialogData\", \"Buttons\": [\n{\"Type\": \"Cancel\", \"MoneyCost\": "
     "\"span[5]\"}]}",
     {"W001 Dialogs/D.json:1 Dialogs/D", "E003 Dialogs/D.json:2 Dialogs/D.Buttons[0].MoneyCost"},
     "no record refers"},
    {"ArgumentOfTheWrongType",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"FinishedFlagToSet\": \"has[A:1]&has[B:1]\",\n"
     "\"Predicate\": \"after[span[5]]\",\n\"RandomEventPredicate\": \"has[A:1]&has[B:2]<3\"}",
     {"E004 Events/E.json:3 Events/E.Predicate",
      "E004 Events/E.json:4 Events/E.RandomEventPredicate"},
     "where a clock time is read"},
    {"NotADayName",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"days[Mon,Funday]\"}",
     {"E005 Events/E.json:2 Events/E.Predicate"},
     "\"Funday\" is not a day name"},
    {"NotAStatistic",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"requirestats[Health >= 3, Social < 2]\"}",
     {"E006 Events/E.json:2 Events/E.Predicate"},
     "names no statistic"},
    {"SetterWithoutColon",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"FinishedFlagToSet\": \"Eaten & has[Coffee]\"}",
     {"E007 Events/E.json:1 Events/E.FinishedFlagToSet"},
     "has[Coffee]"},
    {"UnreferencedRecord",
     "Actions/Orphan.json",
     "{\"kind\": \"ActionData\"}",
     {"W001 Actions/Orphan.json:1 Actions/Orphan",
      "W009 Actions/Orphan.json:1 Actions/Orphan.InProgressSubtitle"},
     "ActionData"},
    {"StateReadButNeverSet",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"Lucky&has[Coins:3]&Slept\"}",
     {"W002 Events/E.json:2 Events/E.Predicate", "W002 Events/E.json:2 Events/E.Predicate"},
     "\"Coins\""},
    {"RequirestatsAlwaysFalse",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"requirestats[Health => 300]\",\n"
     "\"RandomEventPredicate\": \"requirestats[Health]\"}",
     {"W003 Events/E.json:2 Events/E.Predicate",
      "W003 Events/E.json:3 Events/E.RandomEventPredicate"},
     "is not a comparison"},
    {"BareNumberAsADuration",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Duration\": \"30\"}",
     {"W004 Events/E.json:2 Events/E.Duration"},
     "span[...]"},
    {"TriggerNobodySets",
     "Events/S.json",
     "{\"kind\": \"ScheduledEvent\",\n\"TriggerName\": \"DidIt\", \"ActionAvailableName\": "
     "\"Open\"}",
     {"W005 Events/S.json:1 Events/S.TriggerName"},
     "\"DidIt\""},
    {"TriggerOfNoEvent",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"trigger[GoToWork]\"}",
     {"W006 Events/E.json:2 Events/E.Predicate"},
     "trigger[GoToWork] names no scheduled event"},
    {"NoSuchPlaceOrTravelMode",
     "Events/E.json",
     "{\"kind\": \"EventData\",\n\"Predicate\": \"in[ kitchen ]&in[Kitchn]\",\n"
     "\"RandomEventPredicate\": \"lasttravel[Bus]#lasttravel[ bus]\"}",
     {"W007 Events/E.json:2 Events/E.Predicate",
      "W007 Events/E.json:3 Events/E.RandomEventPredicate"},
     "\"Kitchn\" names no place"},
    {"SeparatorInDisplayText",
     "Events/E.json",
     "{\"kind\": \"EventData\", \"FinishedFlagToSet\": \"has[A:1]\",\n"
     "\"FinishedTitle\": \"Eat & run\",\n"
     "\"InProgressTitle\": \"Now: {has[A:1]&has[A:2]}\"}",
     // The operands are conditions, so "Eat" and "run" are states that nothing sets.
     {"W008 Events/E.json:2 Events/E.FinishedTitle", "W002 Events/E.json:2 Events/E.FinishedTitle",
      "W002 Events/E.json:2 Events/E.FinishedTitle"},
     "\"Eat & run\" shows"},
    // Only a plain action shows its in-progress screen; an event or a text message never does.
    {"ActionWithoutInProgressSubtitle",
     "Events/A.json",
     "{\"Shown\": {\"kind\": \"ActionData\", \"InProgressSubtitle\": \"Humming.\"},\n"
     "\"Blank\": {\"kind\": \"ActionData\", \"InProgressSubtitle\": \"\"},\n"
     "\"Silent\": {\"kind\": \"ActionData\"},\n"
     "\"Event\": {\"kind\": \"EventData\", \"Action\": \"Events/A/Shown\"},\n"
     "\"Text\": {\"kind\": \"TextMessageData\"}}",
     {"W009 Events/A.json:2 Events/A/Blank.InProgressSubtitle",
      "W009 Events/A.json:3 Events/A/Silent.InProgressSubtitle"},
     "\"Missing\""},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ContentCheck, LintCodes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, TheFixtureSetHasNoErrors) {
    ScopedGameContext context;
    auto report = CheckContent(testing::FixtureFolder());
    EXPECT_EQ(report.Errors(), 0);
    // Warnings are allowed here; errors are printed one by one, since the count alone would not
    // say where they are.
    for (const auto& d : report.diagnostics)
        if (d.severity == Severity::Error)
            ADD_FAILURE() << d.ToString();
    // A check that read no content would report no errors either; the minimum shows that
    // expressions were really examined.
    EXPECT_GT(report.expressions, 40u);
}

TEST(ContentCheck, TheShippedSetIsClean) {
    ScopedGameContext context;
    auto report = CheckContent(weekwise::testing::SourceDir() / "assets/content");
    // Stricter than the fixture test: a warning fails this one too.
    for (const auto& d : report.diagnostics)
        ADD_FAILURE() << d.ToString();
    EXPECT_EQ(report.Errors(), 0);
}

TEST(ContentCheck, DiagnosticsReadAsFileLineRecordFieldCodeAndMessage) {
    // The 0 after the line number does not appear in the printed form.
    Diagnostic d{"E003", Severity::Error, "Events/E.json", 4, 0, "Events/E", "Duration", "why"};
    EXPECT_EQ(d.ToString(), "Events/E.json:4: Events/E.Duration: error E003: why");
    d.severity = Severity::Warning;
    // An empty field takes its dot with it, leaving the record alone.
    d.field.clear();
    EXPECT_EQ(d.ToString(), "Events/E.json:4: Events/E: warning E003: why");
}

} // namespace
} // namespace weekwise::content
