#pragma once

#include "game/expr/EvaluationError.h"
#include "game/expr/IExpressionPart.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace weekwise::expr {

// Raises the failure for a request the node's natural result cannot be delivered as.
[[noreturn]] void FailDelivery(std::string_view source, std::string_view natural, ResultType asked);

// What every function and operator node has: its source text (for failure messages) and a Next
// that only a sequence sets.
class FunctionNode : public IExpressionPart {
public:
    explicit FunctionNode(std::string source) : _source(std::move(source)) {}
    const std::string& Source() const { return _source; }

    IExpressionPart* Next() const override { return _next.get(); }
    void SetNext(std::unique_ptr<IExpressionPart> next) override { _next = std::move(next); }
    std::unique_ptr<IExpressionPart> TakeNext() override { return std::move(_next); }

protected:
    // The dump of the nodes with a label and tagged operands: label line, operands, a line of
    // the prefix alone, then Next.
    void
    DumpLabelled(std::string& builder, std::string_view prefix, std::string_view label,
                 std::initializer_list<std::pair<std::string_view, IExpressionPart*>> operands);
    [[noreturn]] void Fail(std::string_view natural, ResultType asked) const {
        FailDelivery(_source, natural, asked);
    }

    std::string _source;
    std::unique_ptr<IExpressionPart> _next;
};

// The delivery table, one row per natural result type. `Self::Value()` computes the result;
// it is always computed before a failing request fails, so its effects happen either way.

// Truth value: text "True"/"False", the value as a truth value, nothing else.
template <class Self> class TruthFunction : public FunctionNode {
public:
    using FunctionNode::FunctionNode;
    bool WriteText(std::string& out) final {
        out += self().Value() ? "True" : "False";
        return true;
    }
    bool EvaluateTruth() final { return self().Value(); }
    std::int32_t EvaluateWhole() final { return fail<std::int32_t>(ResultType::WholeNumber); }
    world::ClockSpan EvaluateSpan() final { return fail<world::ClockSpan>(ResultType::Span); }
    world::ClockTime EvaluateTime() final { return fail<world::ClockTime>(ResultType::Time); }
    world::Transaction EvaluateMoney() final { return fail<world::Transaction>(ResultType::Money); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class T> T fail(ResultType asked) {
        (void)self().Value();
        Fail("a truth value", asked);
    }
};

// ClockSpan: its text form, its total minutes, the value.
template <class Self> class SpanFunction : public FunctionNode {
public:
    using FunctionNode::FunctionNode;
    bool WriteText(std::string& out) final {
        out += self().Value().ToString();
        return true;
    }
    bool EvaluateTruth() final { return fail<bool>(ResultType::TruthValue); }
    std::int32_t EvaluateWhole() final { return self().Value().TotalMinutes(); }
    world::ClockSpan EvaluateSpan() final { return self().Value(); }
    world::ClockTime EvaluateTime() final { return fail<world::ClockTime>(ResultType::Time); }
    world::Transaction EvaluateMoney() final { return fail<world::Transaction>(ResultType::Money); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class T> T fail(ResultType asked) {
        (void)self().Value();
        Fail("a span", asked);
    }
};

// ClockTime: its text form, its running minutes, the value.
template <class Self> class TimeFunction : public FunctionNode {
public:
    using FunctionNode::FunctionNode;
    bool WriteText(std::string& out) final {
        out += self().Value().ToString();
        return true;
    }
    bool EvaluateTruth() final { return fail<bool>(ResultType::TruthValue); }
    std::int32_t EvaluateWhole() final { return self().Value().RunningMinutes(); }
    world::ClockSpan EvaluateSpan() final { return fail<world::ClockSpan>(ResultType::Span); }
    world::ClockTime EvaluateTime() final { return self().Value(); }
    world::Transaction EvaluateMoney() final { return fail<world::Transaction>(ResultType::Money); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class T> T fail(ResultType asked) {
        (void)self().Value();
        Fail("a time", asked);
    }
};

} // namespace weekwise::expr
