#pragma once

#include "game/expr/functions/ClockFunctions.h"

#include <memory>
#include <string>

namespace weekwise::expr {

// has[name:n]: a world state's count. As a truth value: the state exists and reads at least n
// as a whole number (n is -1 without ":"). As a whole number: the count of `name`, 0 when
// missing. As any other type: the state named by the whole trimmed argument, read as that type.
//
// As a setter (SetValue): has[name:5] stores 5, has[name:+] and has[name:-] count up and down
// from the state's count (from 0 when missing), anything else stores 0.
class HasExpression final : public FunctionNode {
public:
    HasExpression(std::string source, PartPtr chunk)
        : FunctionNode(std::move(source)), _chunk(std::move(chunk)) {}

    void SetValue();

    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override;
    std::int32_t EvaluateWhole() override;
    world::ClockSpan EvaluateSpan() override;
    world::ClockTime EvaluateTime() override;
    world::Transaction EvaluateMoney() override;
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "HasExpression"; }

private:
    PartPtr _chunk;
};

// The three functions that read their argument text as written (SetContentString) rather than
// evaluating the argument node, which the parser still builds.
template <class Self> class ContentStringFunction : public TruthFunction<Self> {
public:
    ContentStringFunction(std::string source, PartPtr value)
        : TruthFunction<Self>(std::move(source)), _value(std::move(value)) {}
    void SetContentString(std::string text) { _contentString = std::move(text); }
    const std::string& ContentString() const { return _contentString; }

protected:
    PartPtr _value;
    std::string _contentString;
};

// days[Mon,Wed,Fri]: today is one of the listed days. Every piece must be a day name (exact
// case, blanks around it ignored), even after a match.
class DayOfWeekExpression final : public ContentStringFunction<DayOfWeekExpression> {
public:
    using ContentStringFunction::ContentStringFunction;
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "DayOfWeekExpression"; }
};

// requirestats[Health >= 300,Social < 200]: every clause "Stat op number" holds. A clause of
// fewer than three blank-separated pieces makes the result false and ends the check; an unknown
// statistic name fails; an unknown comparison is false.
class StatValueExpression final : public ContentStringFunction<StatValueExpression> {
public:
    using ContentStringFunction::ContentStringFunction;
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "StatValueExpression"; }
};

// trigger[name]: a scheduled event with exactly that trigger name is active.
class TriggerExpression final : public ContentStringFunction<TriggerExpression> {
public:
    using ContentStringFunction::ContentStringFunction;
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "TriggerExpression"; }
};

} // namespace weekwise::expr
