/*
 * Runs expression texts as setters and checks what they leave behind in TheWorld. The text becomes
 * an Expression, SetValueFlag carries it out, and the count is read back from the world's states.
 * The returned flag tells whether the text was a setter at all, so the tests look at both the flag
 * and the states. Each scenario opens its own ScopedGameContext and calls TheWorld::initialize
 * before it touches a state, which keeps one case's counts out of the next.
 */
#include "game/expr/ExprTestSupport.h"

#include <string>
#include <vector>

namespace weekwise::expr::testing {
namespace {

struct SetterCase {
    std::string text;
    std::vector<std::pair<std::string, StateValue>> before;
    std::string state;
    std::optional<std::int32_t> expected; // the count afterwards; none when nothing is set
};

TEST(ExpressionSetter, HasSetsCountsUpAndDown) {
    // A lone + or - steps from the current count, a missing count being 0. With digits behind it
    // the sign belongs to the number: +1 on a count of 2 gives 1, not 3.
    const std::vector<SetterCase> cases = {
        {"has[Coffee:3]", {}, "Coffee", 3},
        {"has[Coffee:3]", {{"Coffee", 7}}, "Coffee", 3},
        {"has[Coffee:+]", {}, "Coffee", 1},
        {"has[Coffee:-]", {}, "Coffee", -1},
        {"has[Coffee:+]", {{"Coffee", 2}}, "Coffee", 3},
        {"has[Coffee:-]", {{"Coffee", 2}}, "Coffee", 1},
        {"has[Coffee:x]", {{"Coffee", 2}}, "Coffee", 0},
        {"has[Coffee:+1]", {{"Coffee", 2}}, "Coffee", 1},
        {"has[Coffee:-5]", {}, "Coffee", -5},
        {"has[Coffee:3:9]", {}, "Coffee", 3},
        {"has[Printed:+]", {{"Printed", true}}, "Printed", 1}, // a flag reads as 0
        {"has[Coffee:+]", {{"Coffee", 2147483647}}, "Coffee", 2147483647},
    };
    for (const SetterCase& c : cases) {
        ScopedGameContext context;
        TheWorld::initialize();
        for (const auto& [name, value] : c.before)
            TheWorld::SetState(name, value);
        const Expression e(c.text);
        EXPECT_TRUE(e.SetValueFlag()) << c.text;
        EXPECT_EQ(TheWorld::GetStateValue(c.state), std::optional<StateValue>(*c.expected))
            << c.text;
    }
}

TEST(ExpressionSetter, OnlyABareHasIsASetter) {
    for (const char* text : {"Dressed", "not[has[Coffee:1]]", "has[Coffee:1]&has[Tea:1]",
                             "has[Coffee:1]|has[Tea:1]", "{has[Coffee:1]}", ""}) {
        ScopedGameContext context;
        TheWorld::initialize();
        // Comparing all states, not just Coffee, also catches a nested has that wrote Tea.
        const auto before = TheWorld::States();
        EXPECT_FALSE(Expression(text).SetValueFlag()) << text;
        EXPECT_EQ(TheWorld::States(), before) << text;
    }
}

TEST(ExpressionSetter, ASetterWithoutAColonFails) {
    ScopedGameContext context;
    TheWorld::initialize();
    const Expression e("has[Coffee]");
    // The throw comes before any write, so Coffee still doesn't exist afterwards.
    EXPECT_THROW(e.SetValueFlag(), EvaluationError);
    EXPECT_FALSE(TheWorld::HasState("Coffee"));
}

TEST(ExpressionSetter, CountingThroughTheSameExpressionKeepsCounting) {
    ScopedGameContext context;
    TheWorld::initialize();
    // The expression is const and parsed once; each step starts from the count in the world, so
    // five runs reach 5.
    const Expression up("has[Coffee:+]");
    for (int i = 0; i < 5; ++i)
        up.SetValueFlag();
    EXPECT_EQ(TheWorld::GetState<std::int32_t>("Coffee"), 5);
    EXPECT_TRUE(Expression("has[Coffee:5]").GetBool());
    EXPECT_FALSE(Expression("has[Coffee:6]").GetBool());
}

} // namespace
} // namespace weekwise::expr::testing
