#pragma once

#include "game/expr/EvaluationError.h"
#include "game/expr/IExpressionPart.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Transaction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace weekwise::expr {

// A content text in the expression language: titles, costs, durations, times and conditions.
//
//   Buy {cost[5]}                      text "Buy $5", Transaction 5 dollars
//   span[60]                           ClockSpan 60 minutes, text "1:00"
//   has[Coffee:3]&after[time[8:00:am]] a truth value
//   if[in[Kitchen]|Cook {cost[3]}|Order in {cost[12]}]
//
// The text is parsed on first use (any evaluation, SetValueFlag, AddSelf or Test) and the tree
// is kept for the life of the Expression; a later change of the text is not seen. Pieces inside
// the tree (operator operands, sequence segments, brace groups, if branches) parse themselves on
// their own first evaluation, so an untaken branch is never parsed.
//
// Syntax errors never throw: they become an ErrorExpression, logged once, that reads as its
// message when asked for text and as the default otherwise (false, 0 minutes, 0 dollars).
// Evaluation failures (a type a function cannot give, a bad day or statistic name, a setter
// without ":") raise EvaluationError to the caller.
//
// The vocabulary (functions are named case-insensitively; their nodes are in functions/):
//   after[t] before[t]       now is at or after / at or before the time of day t
//   until[t]                 span from now to the next t           time[h:mm:am|pm]  a time
//   span[n] cost[n]          n minutes / n dollars                 random[lo|hi]     a number
//   if[p|a|b] not[x]         choice, negation                      in[place]         where
//   lasttravel[mode]         last journey      carlocation[here]   where the car is
//   has[name:n]              a state's count (a setter too)        days[Mon,Wed]     today
//   requirestats[Health >= 300,Social < 200]                       trigger[name]     events
//   a&b a#b                  and, or (both sides always evaluated, no precedence)
//   a<b a>b                  whole-number comparisons
//   a|b                      argument separator; at the top level the texts join
//   text {expr} text         a brace group splices a result into plain text
//
// Main thread only: evaluation reads the world, the player and the scheduler without locks.
class Expression final : public IExpressionPart {
public:
    Expression() = default;
    // Conversion from a text.
    Expression(std::string contents) : _contents(std::move(contents)) {}
    Expression(std::string_view contents) : _contents(contents) {}
    Expression(const char* contents) : _contents(contents ? contents : "") {}
    // A copy is a new, unparsed Expression of the same text.
    Expression(const Expression& other) : _contents(other._contents) {}
    Expression& operator=(const Expression& other);
    Expression(Expression&&) noexcept = default;
    Expression& operator=(Expression&&) noexcept = default;
    ~Expression() override;

    // The source text as written; the only field that content stores.
    const std::string& Contents() const { return _contents; }
    // Contents empty. Callers treat an empty predicate as true; evaluation makes no exception.
    bool IsEmpty() const { return _contents.empty(); }

    // --- evaluation (parses on first use) ---
    template <class T> T Evaluate() const {
        // Evaluation changes nothing a caller can see but the parse it caches.
        return const_cast<Expression&>(*this).IExpressionPart::Evaluate<T>();
    }
    Text GetText() const;
    bool GetBool() const;
    std::int32_t GetInt() const;
    world::ClockSpan GetSpan() const;
    world::ClockTime GetTime() const;
    world::Transaction GetMoney() const;

    // Runs the text as a setter: when the whole text is one has[name:value], sets that state and
    // answers true; otherwise changes nothing and answers false.
    bool SetValueFlag() const;

    // The built tree, or none before first use.
    IExpressionPart* GetExpression() const { return _rootPart.get(); }

    // A readable dump of the whole tree (every branch parsed), or the description of the
    // failure that evaluating it as text raised.
    std::string Test() const;

    // The parser: one node for `text`. It reads no world state.
    static std::unique_ptr<IExpressionPart> buildModel(std::string_view text);

    // Texts with more structure than this (brackets, braces and separator characters in all)
    // become an ErrorExpression: they would build a tree deep enough to exhaust the stack.
    static constexpr int MaxStructure = 200;

    // --- IExpressionPart ---
    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override { return Root().EvaluateTruth(); }
    std::int32_t EvaluateWhole() override { return Root().EvaluateWhole(); }
    world::ClockSpan EvaluateSpan() override { return Root().EvaluateSpan(); }
    world::ClockTime EvaluateTime() override { return Root().EvaluateTime(); }
    world::Transaction EvaluateMoney() override { return Root().EvaluateMoney(); }
    IExpressionPart* Next() const override { return _next.get(); }
    void SetNext(std::unique_ptr<IExpressionPart> next) override { _next = std::move(next); }
    std::unique_ptr<IExpressionPart> TakeNext() override { return std::move(_next); }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "Expression"; }

private:
    IExpressionPart& Root() const;

    std::string _contents;
    mutable std::unique_ptr<IExpressionPart> _rootPart;
    std::unique_ptr<IExpressionPart> _next;
};

// Conversion to a text: the Contents, or no text when there is no Expression.
inline Text ToText(const Expression* expression) {
    if (!expression)
        return std::nullopt;
    return expression->Contents();
}

} // namespace weekwise::expr
