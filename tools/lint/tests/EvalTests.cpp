/*
 * Runs the eval subcommand in-process and checks its exit code and both output streams. The Eval
 * helper hands RunEval the arguments that would follow the subcommand's name and collects what it
 * writes in string streams. The tests cover the result types, seeding, evaluation failures,
 * setters, the tree dump and faulty command lines. RunEval sets up a world per call, so a state
 * set in one case does not carry over to the next.
 */
#include "Commands.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace weekwise::lint {
namespace {

struct EvalRun {
    int code;
    std::string out;
    std::string err;
};

EvalRun Eval(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunEval(args, out, err);
    return {code, out.str(), err.str()};
}

struct EvalCase {
    std::vector<std::string> args;
    std::string expected;
};

// The expected numbers follow from the options: time[8:00:am] is 8 * 60 = 480, and the money case
// takes the second branch, 12, because a new game starts in the Bedroom and not in the Kitchen.
// The first two cases differ only in --as, which shows that text is the default.
TEST(LintEval, PrintsOneLinePerResultTypeInTheWorldTheOptionsDescribe) {
    const std::vector<EvalCase> cases = {
        {{"Leave at {time[8:30:am]} now", "--as", "text"}, "text: Leave at 8:30 AM now\n"},
        {{"Leave at {time[8:30:am]} now"}, "text: Leave at 8:30 AM now\n"},
        {{"", "--as", "text"}, "none\n"},
        {{"has[Coffee:3]&in[Kitchen]", "--as", "bool", "--state", "Coffee=3", "--place", "Kitchen"},
         "bool: true\n"},
        {{"has[Coffee:3]&in[Kitchen]", "--as", "bool", "--state", "Coffee=2", "--place", "Kitchen"},
         "bool: false\n"},
        {{"cost[12]", "--as", "int"}, "int: 12\n"},
        {{"span[90]", "--as", "span"}, "span: 90\n"},
        {{"time[8:00:am]", "--as", "time"}, "time: 480\n"},
        {{"if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", "--as", "money"}, "money: 12\n"},
        {{"after[time[8:00:am]]&days[Mon]", "--as", "bool", "--now", "Mon,8:30:AM"},
         "bool: true\n"},
        {{"after[time[8:00:am]]&days[Mon]", "--as", "bool", "--now", "Tue,8:30:AM"},
         "bool: false\n"},
        {{"carlocation[here]", "--as", "bool", "--place", "Mall", "--car", "Mall"}, "bool: true\n"},
        {{"requirestats[Health >= 300]", "--as", "bool", "--stat", "Health=300"}, "bool: true\n"},
        {{"trigger[Shift]", "--as", "bool", "--trigger", "Call", "--trigger", "Shift"},
         "bool: true\n"},
        {{"lasttravel[bus]", "--as", "bool", "--state", "LastTravelMode=Bus"}, "bool: true\n"},
        {{"Alarm", "--as", "text", "--state", "Alarm=8:30:AM"}, "text: 8:30 AM\n"},
        {{"Dressed", "--as", "bool", "--state", "Dressed=true"}, "bool: true\n"},
    };
    for (const EvalCase& c : cases) {
        const EvalRun run = Eval(c.args);
        // The streamed text names the failing case. It reads args[0], so each row needs at least
        // one argument.
        EXPECT_EQ(run.code, ExitOk) << c.args[0] << run.err;
        EXPECT_EQ(run.out, c.expected) << c.args[0];
    }
}

// The range is wide so that two different seeds are very unlikely to draw the same number; with a
// small range the last check could fail by chance.
TEST(LintEval, TheSeedMakesRandomRepeatable) {
    const EvalRun first = Eval({"random[0|1000000]", "--as", "int", "--seed", "7"});
    const EvalRun again = Eval({"random[0|1000000]", "--as", "int", "--seed", "7"});
    const EvalRun other = Eval({"random[0|1000000]", "--as", "int", "--seed", "8"});
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

// Day names are the three-letter forms, so "Monday" parses as an expression but fails when
// evaluated. The message is expected in the result stream, not among the command line problems.
TEST(LintEval, AFailureIsPrintedWithExitCode3) {
    const EvalRun run = Eval({"days[Monday]", "--as", "bool"});
    EXPECT_EQ(run.code, ExitFailure);
    EXPECT_EQ(run.out, "failure: days[Monday]: not a day name: \"Monday\" (Sun, Mon, Tue, Wed, "
                       "Thu, Fri, Sat)\n");
}

TEST(LintEval, SetListsTheStatesItChanged) {
    EvalRun run = Eval({"has[Coffee:+]", "--as", "set", "--state", "Coffee=2"});
    EXPECT_EQ(run.code, ExitOk);
    EXPECT_EQ(run.out, "set: true\nCoffee = 3 (was 2)\n");
    // Tea has no state yet and counts down from nothing, so it ends at -1 and is listed as new.
    run = Eval({"has[Tea:-]", "--as", "set"});
    EXPECT_EQ(run.out, "set: true\nTea = -1 (new)\n");
    // This expression sets nothing: the answer is false and no state lines follow.
    run = Eval({"not[has[Tea:1]]", "--as", "set"});
    EXPECT_EQ(run.out, "set: false\n");
    run = Eval({"has[Tea]", "--as", "set"});
    EXPECT_EQ(run.code, ExitFailure);
    // rfind with position 0 tests for a prefix, which leaves the wording after it free to change.
    EXPECT_EQ(run.out.rfind("failure: has[Tea]: ", 0), 0u);
}

// The tree and the result share one stream, so the whole text is compared to fix their order.
TEST(LintEval, DumpPrintsTheTreeBeforeTheResult) {
    const EvalRun run = Eval({"not[Fired]", "--as", "bool", "--dump"});
    EXPECT_EQ(run.out, "Expression:\n |- Not:\n |  |Fired\n |\nbool: true\n");
}

// Each row holds one fault, such as no expression, a value without an equals sign, an hour of 13
// or an option without its value. The empty result stream shows that the command stops before it
// evaluates anything.
TEST(LintEval, ABadCommandLineIsAUsageError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"x", "--as", "colour"},
             {"x", "--state", "Coffee"},
             {"x", "--state", "Coffee=lots"},
             {"x", "--now", "Monday,8:30:AM"},
             {"x", "--now", "Mon,13:30:AM"},
             {"x", "--place", "Moon"},
             {"x", "--stat", "Luck=3"},
             {"x", "--seed"},
             {"x", "y"},
             {"x", "--frobnicate"},
         }) {
        const EvalRun run = Eval(args);
        // back() needs an element, and the first row has none.
        EXPECT_EQ(run.code, ExitUsage) << (args.empty() ? "" : args.back());
        EXPECT_NE(run.err.find("usage: weekwise-lint eval"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace weekwise::lint
