/*
 * Builds conditional, negation and two-operand nodes that work out their result afresh on each
 * request. Nodes with a truth result supply only Value(), and TruthFunction turns that into text,
 * a truth value or a failure. The conditional has no natural type of its own, so it derives from
 * FunctionNode directly and forwards each typed request to one branch. Nodes own their operands
 * and dereference them without a null check, so the constructor must be given all of them.
 */
#pragma once

#include "game/expr/functions/ClockFunctions.h"

#include <memory>
#include <string>

namespace weekwise::expr {

// if[p|a|b]: p as a truth value, then only the chosen branch, for the type asked. The other
// branch is neither evaluated nor parsed.
class IfExpression final : public FunctionNode {
public:
    IfExpression(std::string source, PartPtr predicate, PartPtr ifTrue, PartPtr ifFalse)
        : FunctionNode(std::move(source)), _predicate(std::move(predicate)),
          _ifTrue(std::move(ifTrue)), _ifFalse(std::move(ifFalse)) {}
    // The branch's own return value is passed on, so a branch that has no text, such as
    // NullExpression, makes the whole conditional return false.
    bool WriteText(std::string& out) override { return Chosen().WriteText(out); }
    bool EvaluateTruth() override { return Chosen().EvaluateTruth(); }
    std::int32_t EvaluateWhole() override { return Chosen().EvaluateWhole(); }
    world::ClockSpan EvaluateSpan() override { return Chosen().EvaluateSpan(); }
    world::ClockTime EvaluateTime() override { return Chosen().EvaluateTime(); }
    world::Transaction EvaluateMoney() override { return Chosen().EvaluateMoney(); }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "IfExpression"; }

private:
    // Evaluates the predicate on each call, so a request must call this once and use the reference
    // it gets. A second call could draw a random value again and pick the other branch.
    IExpressionPart& Chosen() { return _predicate->EvaluateTruth() ? *_ifTrue : *_ifFalse; }

    PartPtr _predicate;
    PartPtr _ifTrue;
    PartPtr _ifFalse;
};

// not[x]
class NotExpression final : public TruthFunction<NotExpression> {
public:
    NotExpression(std::string source, PartPtr expression)
        : TruthFunction(std::move(source)), _expression(std::move(expression)) {}
    // Asks the operand for a truth value, so one with another natural type, such as a
    // SpanFunction, fails here instead of being converted.
    bool Value() { return !_expression->EvaluateTruth(); }
    void AddSelf(std::string& builder, std::string_view prefix) override;
    std::string_view TypeName() const override { return "NotExpression"; }

private:
    PartPtr _expression;
};

// The four operators. Both operands are always evaluated, left first: there is no
// short-circuit, so both sides' effects (random draws) happen.
enum class Operator { And, Or, LessThan, GreaterThan };

template <Operator Op>
class OperatorExpression final : public TruthFunction<OperatorExpression<Op>> {
public:
    OperatorExpression(std::string source, PartPtr left, PartPtr right)
        : TruthFunction<OperatorExpression<Op>>(std::move(source)),
          _leftExpression(std::move(left)), _rightExpression(std::move(right)) {}

    bool Value() {
        if constexpr (Op == Operator::And || Op == Operator::Or) {
            // Storing both results before combining them fixes the order; calls written directly
            // inside && or || could skip the right one.
            const bool left = _leftExpression->EvaluateTruth();
            const bool right = _rightExpression->EvaluateTruth();
            return Op == Operator::And ? (left && right) : (left || right);
        } else {
            // Operands are compared as whole numbers, so a span counts by its total minutes: 90
            // minutes against the text "60" is false for LessThan and true for GreaterThan. Equal
            // operands are false for both.
            const std::int32_t left = _leftExpression->EvaluateWhole();
            const std::int32_t right = _rightExpression->EvaluateWhole();
            return Op == Operator::LessThan ? left < right : left > right;
        }
    }
    void AddSelf(std::string& builder, std::string_view prefix) override {
        // The base class depends on Op, so `this->` is needed for the inherited name to be found.
        this->DumpLabelled(builder, prefix, Label(),
                           {{"  |", _leftExpression.get()}, {"  |", _rightExpression.get()}});
    }
    std::string_view TypeName() const override {
        switch (Op) {
        case Operator::And:
            return "AndExpression";
        case Operator::Or:
            return "OrExpression";
        case Operator::LessThan:
            return "LessThanExpression";
        case Operator::GreaterThan:
            return "GreaterThanExpression";
        }
        return "";
    }

private:
    static std::string_view Label() {
        switch (Op) {
        case Operator::And:
            return "- And:";
        case Operator::Or:
            return "- Or:";
        case Operator::LessThan:
            return "- LestThan:";
        case Operator::GreaterThan:
            return "- Greater Than:";
        }
        return "";
    }

    PartPtr _leftExpression;
    PartPtr _rightExpression;
};

using AndExpression = OperatorExpression<Operator::And>;
using OrExpression = OperatorExpression<Operator::Or>;
using LessThanExpression = OperatorExpression<Operator::LessThan>;
using GreaterThanExpression = OperatorExpression<Operator::GreaterThan>;

} // namespace weekwise::expr
