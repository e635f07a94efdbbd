/*
 * Checks how expression text is cut into a tree and what that tree evaluates to. Rows run through
 * ExpectCase pin values, while other tests look at the tree itself, either as the dump from Test()
 * or through the links of buildModel. Text that cannot be parsed becomes an error node that shows
 * its message as text, reads as a default for other types and is logged. A request a function
 * refuses raises a failure instead. The last tests rely on parsing at first use, so a LogCapture
 * must exist before the evaluation whose messages it counts.
 */
#include "engine/core/Log.h"
#include "game/expr/ExprTestSupport.h"
#include "game/expr/subparts/Chunk.h"
#include "game/expr/subparts/ErrorExpression.h"

#include <string>
#include <vector>

namespace weekwise::expr::testing {
namespace {

using world::DayEnum;

// --- the worked examples and the parser's edge cases, as rows ---

const WorldSetup InKitchen{.place = Locations::Kitchen};
// Puts the player in the Bedroom, so in[Kitchen] is false and an if on it takes its last argument.
const WorldSetup Empty{};

TEST(ExpressionSyntax, WorkedExamplesAndEdgeCasesEvaluateAsWritten) {
    // Positions in messages count from 0: the bracket of "span[30" is at 4. A text with braces
    // gives the money of the cost inside it, so the if rows yield 3 or 12. A full hour is shown
    // without minutes, which is how "0:05", "$2" and "9 PM" join to "0:05$29 PM". The two fold
    // rows exclude other groupings: On#(Off&Off) would be true where false is expected, and
    // Off&(Off#On) would be false where true is expected.
    const std::vector<Case> cases = {
        {"Take a shower", AsText, Empty, "text: Take a shower"},
        {"span[60]", AsSpan, Empty, "span: 60"},
        {"span[60]", AsText, Empty, "text: 1:00"},
        {"has[Printed:1]&not[Fired]", AsBool, {.states = {{"Printed", 1}}}, "bool: true"},
        {"has[Printed:1]&not[Fired]",
         AsBool,
         {.states = {{"Printed", 1}, {"Fired", true}}},
         "bool: false"},
        {"has[Printed:1]&not[Fired]", AsBool, Empty, "bool: false"},
        {"if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", AsText, InKitchen, "text: Cook $3"},
        {"if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", AsMoney, InKitchen, "money: 3"},
        {"if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", AsText, Empty, "text: Order in $12"},
        {"if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]", AsMoney, Empty, "money: 12"},
        {"Leave at {time[8:30:am]} now", AsText, Empty, "text: Leave at 8:30 AM now"},
        {"Hello|World", AsText, Empty, "text: HelloWorld"},
        // A join is a text even when a piece gives none.
        {"Hello|", AsText, Empty, "text: Hello"},
        {"|", AsText, Empty, "text: "},
        // Only the head of a sequence counts for anything but text.
        {"Hello|World", AsBool, {.states = {{"Hello", true}, {"World", false}}}, "bool: true"},
        {"Hello|World", AsBool, {.states = {{"Hello", false}, {"World", true}}}, "bool: false"},
        {"span[30", AsText, Empty, "text: Unmatched square bracket at 4 in: span[30"},
        {"span[30", AsSpan, Empty, "span: 0"},
        {"Buy cost[5]", AsText, Empty, "text: Unknown function: buy cost"},
        {"Buy cost[5]", AsMoney, Empty, "money: 0"},
        {"span[1|2]", AsText, Empty,
         "text: Invalid number of arguments.  Span expression requires 1 argument, found 2 in: "
         "1|2"},
        {"not[requirestats[Health >= 50]]",
         AsBool,
         {.stats = {{StatType::Health, 40}}},
         "bool: true"},
        {"not[requirestats[Health >= 50]]",
         AsBool,
         {.stats = {{StatType::Health, 50}}},
         "bool: false"},
        // Empty text: the default of every type.
        {"", AsText, Empty, "none"},
        {"", AsBool, Empty, "bool: false"},
        {"", AsInt, Empty, "int: 0"},
        {"", AsSpan, Empty, "span: 0"},
        {"", AsMoney, Empty, "money: 0"},
        // A separator in display text makes an operator.
        {"Eat & run", AsText, Empty, "text: False"},
        {"Eat & run", AsText, {.states = {{"Eat", true}, {"run", true}}}, "text: True"},
        {"Go {Eat & run}", AsText, Empty, "text: Go False"},
        // Text after the last "]" is dropped.
        {"span[30] minutes", AsSpan, Empty, "span: 30"},
        {"span[30] minutes", AsText, Empty, "text: 0:30"},
        {"Span [30]", AsSpan, Empty, "span: 30"},
        {"SPAN[30]", AsSpan, Empty, "span: 30"},
        // requirestats keeps its level from being cut, so if sees one argument.
        {"if[requirestats[Health > 1]|a|b]", AsText, Empty,
         "text: Invalid number of arguments.  If expressison requires 3 arguments, found 1 in: "
         "requirestats[Health > 1]|a|b"},
        {"a{b{c}d}e", AsText, Empty, "text: abcde"},
        {"a{b{c}d}e", AsText, {.states = {{"c", 7}}}, "text: ab7de"},
        {"{span[5]}{cost[2]}{time[9:00:pm]}", AsText, Empty, "text: 0:05$29 PM"},
        {"Price {cost[4]}", AsMoney, Empty, "money: 4"},
        {"a{b", AsText, Empty, "text: Unmatched square bracket at 1 in: a{b"},
        {"if[a|b]", AsText, Empty,
         "text: Invalid number of arguments.  If expressison requires 3 arguments, found 2 in: "
         "a|b"},
        {"if[a|b|c|d]", AsText, Empty,
         "text: Invalid number of arguments.  If expressison requires 3 arguments, found 4 in: "
         "a|b|c|d"},
        {"random[1|2|3]", AsText, Empty,
         "text: Invalid number of agurments.  Random expression requires 2 arguements, found 3 "
         "in 1|2|3"},
        {"in[a|b]", AsText, Empty,
         "text: Invalid number of arguments. In expression requires 1 argument, found 2 in: a|b"},
        {"lasttravel[a|b]", AsText, Empty,
         "text: Invalid number of arguments. LastTravel expression requires 1 argument, found 2 "
         "in: a|b"},
        {"carlocation[a|b]", AsText, Empty,
         "text: Invalid number of arguments. CarLocation expression requires 1 argument, found 2 "
         "in: a|b"},
        {"has[a|b]", AsText, Empty,
         "text: Invalid number of arguments.  Has expression requires 1 argument, found 2 in: a|b"},
        {"days[Mon|Tue]", AsText, Empty,
         "text: Invalid number of arguments.  Days expression requires 1 argument, found 2 in: "
         "Mon|Tue"},
        {"trigger[a|b|c]", AsText, Empty,
         "text: Invalid number of arguments.  Trigger expression requires 1 argument, found 3 "
         "in: a|b|c"},
        {"not[]", AsBool, Empty, "bool: true"}, // an empty argument counts as one
        // Operators fold left to right without precedence: (On # Off) & Off.
        {"On#Off&Off", AsBool, {.states = {{"On", true}, {"Off", false}}}, "bool: false"},
        {"Off&Off#On", AsBool, {.states = {{"On", true}, {"Off", false}}}, "bool: true"},
        // A bare number is a number only as a whole number.
        {"30", AsInt, Empty, "int: 30"},
        {" -30 ", AsInt, Empty, "int: -30"},
        {"30", AsSpan, Empty, "span: 0"},
        {"Dressed", AsBool, {.states = {{"Dressed", true}}}, "bool: true"},
        {"Coffee", AsText, {.states = {{"Coffee", 3}}}, "text: 3"},
        // A stray closing bracket keeps later separators from cutting.
        {"a]|b", AsText, Empty, "text: a]|b"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

// --- the tree ---

std::string Dump(const std::string& text) {
    // The caller must have a game context open, since Test() evaluates the expression as text as
    // well as printing its tree. A new Expression is built on each call, so no tree carries over
    // between dumps.
    const Expression e(text);
    return e.Test();
}

TEST(ExpressionSyntax, TestDumpsTheTreeOfASequenceOfOperators) {
    ScopedGameContext context;
    // The operator is the single node under the root, with its two sides one level deeper. The has
    // side prints only as Chunk, while Not also prints its argument.
    EXPECT_EQ(Dump("has[Printed:1]&not[Fired]"), "Expression:\n"
                                                 " |- And:\n"
                                                 " |  |Chunk\n"
                                                 " |  |- Not:\n"
                                                 " |  |  |Fired\n"
                                                 " |  |\n"
                                                 " |\n");
}

TEST(ExpressionSyntax, TestDumpsCombosIfBranchesAndErrors) {
    ScopedGameContext context;
    // The plain pieces keep their blanks, "Leave at " and " now", because the combo joins its
    // parts without adding any.
    EXPECT_EQ(Dump("Leave at {time[8:30:am]} now"), "Expression:\n"
                                                    " |- Combo: \n"
                                                    " |  |-Leave at \n"
                                                    " |  |-- Time: \n"
                                                    " |  |-  |- Value:8:30:am\n"
                                                    " |  |-\n"
                                                    " |  |- now\n"
                                                    " |\n");
    // Needed before the dump: with Flag set, the evaluation takes the error branch, which can be
    // read as text. The dump still prints both branches, so it also walks into the one that was
    // not chosen.
    TheWorld::SetState("Flag", true);
    EXPECT_EQ(Dump("if[Flag|Buy cost[5]|random[1|2]]"), "Expression:\n"
                                                        " |- IF \n"
                                                        " | |- Predicate: Flag\n"
                                                        " | |- If True:   - ERROR: Unknown "
                                                        "function: buy cost\n"
                                                        " | |- If False:   - Random:\n"
                                                        " | |- If False:     |- Lower Bound: 1\n"
                                                        " | |- If False:     |- Upper Bound: 2\n"
                                                        " | |- If False:   \n"
                                                        " |\n");
    EXPECT_EQ(Dump(""), "Expression:\n |[NULL]\n");
}

TEST(ExpressionSyntax, TestReportsAFailureRaisedWhileEvaluatingAsText) {
    // Test() catches the failure and returns its message in place of the tree, so a caller that
    // only wants to print never sees an exception from it.
    ScopedGameContext context;
    // Without Flag the random branch is asked for text, which it cannot give.
    EXPECT_EQ(Dump("if[Flag|Buy cost[5]|random[1|2]]"),
              "Evaluation failed: random[1|2]: gives a whole number, which cannot be read as text");
}

TEST(ExpressionSyntax, ASecondCallIsSwallowedIntoTheFirstCallsArgument) {
    ScopedGameContext context;
    // A call's argument runs from its first opening bracket to the last closing one, here "A:1]
    // has[B:1". Two calls side by side therefore do not form a sequence; the outcome is an error
    // node, which reads as false.
    const Expression e("has[A:1] has[B:1]");
    EXPECT_EQ(e.Test(), "Expression:\n |ErrorExpression\n");
    EXPECT_FALSE(e.GetBool());
}

TEST(ExpressionSyntax, SequencesLinkSegmentsAndOperatorsReplaceTheCurrentNode) {
    ScopedGameContext context;
    // x|a#b#c: x, then Or(Or(a, b), c).
    auto head = Expression::buildModel("x|a#b#c");
    ASSERT_EQ(head->TypeName(), "Expression");
    IExpressionPart* second = head->Next();
    // Asserted, not just expected, because the next lines go through the pointer.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TypeName(), "OrExpression");
    // Both # signs ended up inside one node. Had the second one added a link instead, something
    // would follow here.
    EXPECT_EQ(second->Next(), nullptr);
    // a&b|c: And(a, b), c.
    auto folded = Expression::buildModel("a&b|c");
    // The operator came first, so the head that is returned is the And itself and no longer the
    // segment a.
    EXPECT_EQ(folded->TypeName(), "AndExpression");
    ASSERT_NE(folded->Next(), nullptr);
    // The cast is unchecked and holds only because a plain segment is an Expression; an operator
    // or function node in this position would need another type.
    EXPECT_EQ(static_cast<Expression*>(folded->Next())->Contents(), "c");
    // Segments keep their blanks: "Eat & run" cuts into "Eat " and " run".
    std::string dump;
    // AddSelf on the head also prints the nodes linked after it, one per line, so the blank
    // segments at both ends show up as lines of one blank.
    Expression::buildModel(" |x| ")->AddSelf(dump, "");
    EXPECT_EQ(dump, " \nx\n \n");
}

// --- laziness ---

TEST(ExpressionSyntax, ParsesOnFirstUseAndKeepsTheTree) {
    ScopedGameContext context;
    const Expression e("span[30]");
    // Construction stores the text alone; a null tree means that nothing has been parsed yet.
    EXPECT_EQ(e.GetExpression(), nullptr);
    EXPECT_EQ(e.GetSpan().TotalMinutes(), 30);
    IExpressionPart* tree = e.GetExpression();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->TypeName(), "SpanExpression");
    EXPECT_EQ(e.GetInt(), 30);
    // Asking for another type reuses the tree: the same pointer comes back after GetInt.
    EXPECT_EQ(e.GetExpression(), tree);
    const Expression copy(e);
    EXPECT_EQ(copy.Contents(), "span[30]");
    // A copy takes over the text but not the tree, so it parses for itself when first used.
    EXPECT_EQ(copy.GetExpression(), nullptr);
}

TEST(ExpressionSyntax, AnUntakenBranchIsNeverParsedAndItsErrorLoggedOnceWhenTaken) {
    ScopedGameContext context;
    // The only closing bracket ends the if, which leaves "span[30" as its third argument. The
    // outer call is thus well formed and the error sits in one branch.
    const Expression e("if[Flag|yes|span[30]");
    // Has to be in place before the first GetText, since errors are logged while parsing and not
    // on construction.
    engine::LogCapture log;
    TheWorld::SetState("Flag", true);
    EXPECT_EQ(e.GetText(), "yes");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    TheWorld::SetState("Flag", false);
    EXPECT_EQ(e.GetText(), "Unmatched square bracket at 4 in: span[30");
    EXPECT_EQ(e.GetText(), "Unmatched square bracket at 4 in: span[30");
    // The branch was read twice but parsed once; its error node is kept, so the second reading
    // logs nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Unmatched square bracket at 4 in: span[30"));
}

TEST(ExpressionSyntax, EvaluatingTwiceComputesAfresh) {
    ScopedGameContext context;
    // A range of a million values makes repeats unlikely: with even odds, five more draws all
    // equal to the first have a chance of 1 in 10^30.
    const Expression e("random[0|1000000]");
    const std::int32_t first = e.GetInt();
    bool differed = false;
    for (int i = 0; i < 5 && !differed; ++i)
        differed = e.GetInt() != first;
    EXPECT_TRUE(differed);
    // And reads the world afresh.
    const Expression flag("Dressed");
    // Evaluated before the state exists, so that a remembered miss would make the check after
    // SetState fail.
    EXPECT_FALSE(flag.GetBool());
    TheWorld::SetState("Dressed", true);
    EXPECT_TRUE(flag.GetBool());
}

// --- the depth guard ---

TEST(ExpressionSyntax, TextsTooDeepForTheStackBecomeAnError) {
    ScopedGameContext context;
    engine::LogCapture log;
    std::string deep;
    // One level more than the 200 the guard allows.
    for (int i = 0; i < 201; ++i)
        deep += "not[";
    deep += "x";
    for (int i = 0; i < 201; ++i)
        deep += "]";
    const Expression nested(deep);
    // Parsed as usual, an odd number of nots around the unset x would give true, so false shows
    // that the guard stepped in.
    EXPECT_FALSE(nested.GetBool());
    const Text shown = nested.GetText();
    ASSERT_TRUE(shown);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the long text is not compared.
    EXPECT_EQ(shown->rfind("Expression nested too deeply (more than 200 brackets, braces and "
                           "separators) in: not[not[",
                           0),
              0u);
    // One message for two evaluations, because the error node is kept like an ordinary tree. The
    // count is taken before the chain below is evaluated.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    // Folding to the left nests one And per separator, so this text is 100000 levels deep without
    // a single bracket. The value is false either way with a unset; what matters is that the
    // evaluation returns instead of exhausting the stack.
    std::string chain = "a";
    for (int i = 0; i < 100000; ++i)
        chain += "&a";
    EXPECT_FALSE(Expression(chain).GetBool());

    // Up to the limit the text is parsed as usual: 100 nots and 100 brackets of them.
    std::string fine;
    // An even number of nots leaves the false of the unset x unchanged.
    for (int i = 0; i < 100; ++i)
        fine += "not[";
    fine += "x";
    for (int i = 0; i < 100; ++i)
        fine += "]";
    EXPECT_FALSE(Expression(fine).GetBool());
    // An error node would read as false too, so only the text proves that the tree was really
    // built: an error would show its message here.
    EXPECT_EQ(Expression(fine).GetText(), "False");
}

} // namespace
} // namespace weekwise::expr::testing
