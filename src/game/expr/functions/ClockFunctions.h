#pragma once

#include "game/expr/functions/Delivery.h"

#include <memory>
#include <string>

namespace weekwise::expr {

using PartPtr = std::unique_ptr<IExpressionPart>;

// after[t]: now is at or after the time of day t.
class AfterExpression final : public TruthFunction<AfterExpression> {
public:
    AfterExpression(std::string source, PartPtr value)
        : TruthFunction(std::move(source)), _value(std::move(value)) {}
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "AfterExpression"; }

private:
    PartPtr _value;
};

// before[t]: now is at or before the time of day t.
class BeforeExpression final : public TruthFunction<BeforeExpression> {
public:
    BeforeExpression(std::string source, PartPtr value)
        : TruthFunction(std::move(source)), _value(std::move(value)) {}
    bool Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "BeforeExpression"; }

private:
    PartPtr _value;
};

// until[t]: the span from now forward to the next time t.
class UntilExpression final : public SpanFunction<UntilExpression> {
public:
    UntilExpression(std::string source, PartPtr argument)
        : SpanFunction(std::move(source)), _argument(std::move(argument)) {}
    world::ClockSpan Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "UntilExpression"; }

private:
    PartPtr _argument;
};

// time[h:mm:am]: a time of day (on Sunday); a text not in three pieces is minutes since midnight.
class TimeExpression final : public TimeFunction<TimeExpression> {
public:
    TimeExpression(std::string source, PartPtr value)
        : TimeFunction(std::move(source)), _value(std::move(value)) {}
    world::ClockTime Value();
    // The minute of the day that the argument text names.
    static std::int32_t MinutesOf(std::string_view text);
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "TimeExpression"; }

private:
    PartPtr _value;
};

// span[n]: n minutes (a negative n counts as its absolute value).
class SpanExpression final : public SpanFunction<SpanExpression> {
public:
    SpanExpression(std::string source, PartPtr value)
        : SpanFunction(std::move(source)), _value(std::move(value)) {}
    world::ClockSpan Value();
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "SpanExpression"; }

private:
    PartPtr _value;
};

// cost[n]: n dollars; as a whole number, n again.
class CostExpression final : public FunctionNode {
public:
    CostExpression(std::string source, PartPtr value)
        : FunctionNode(std::move(source)), _value(std::move(value)) {}
    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override;
    std::int32_t EvaluateWhole() override { return _value->EvaluateWhole(); }
    world::ClockSpan EvaluateSpan() override;
    world::ClockTime EvaluateTime() override;
    world::Transaction EvaluateMoney() override;
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "CostExpression"; }

private:
    PartPtr _value;
};

// random[lo|hi]: a whole number drawn afresh each time from [lo, hi), or from [lo, lo + 100)
// when hi is not above lo. Only a whole number can be asked of it.
class RandomExpression final : public FunctionNode {
public:
    RandomExpression(std::string source, PartPtr lowerBound, PartPtr upperBound)
        : FunctionNode(std::move(source)), _lowerBound(std::move(lowerBound)),
          _upperBound(std::move(upperBound)) {}
    std::int32_t Value();
    bool WriteText(std::string& out) override;
    bool EvaluateTruth() override;
    std::int32_t EvaluateWhole() override { return Value(); }
    world::ClockSpan EvaluateSpan() override;
    world::ClockTime EvaluateTime() override;
    world::Transaction EvaluateMoney() override;
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "RandomExpression"; }

private:
    PartPtr _lowerBound;
    PartPtr _upperBound;
};

} // namespace weekwise::expr
