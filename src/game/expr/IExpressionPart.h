#pragma once

#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Transaction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace weekwise::expr {

// A text result. No text (nullopt) is not the empty text: callers show "Missing" for it.
using Text = std::optional<std::string>;

// The six result types an evaluation can ask for.
enum class ResultType { Text, TruthValue, WholeNumber, Span, Time, Money };
std::string_view ToString(ResultType type);

// Maps a C++ result type to its ResultType; only the six types below are valid.
template <class T> constexpr ResultType ResultTypeOf() {
    if constexpr (std::is_same_v<T, Text> || std::is_same_v<T, std::string>)
        return ResultType::Text;
    else if constexpr (std::is_same_v<T, bool>)
        return ResultType::TruthValue;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return ResultType::WholeNumber;
    else if constexpr (std::is_same_v<T, world::ClockSpan>)
        return ResultType::Span;
    else if constexpr (std::is_same_v<T, world::ClockTime>)
        return ResultType::Time;
    else {
        static_assert(std::is_same_v<T, world::Transaction>, "not an expression result type");
        return ResultType::Money;
    }
}

// A node of a parsed expression tree. Nodes stand in sequences (argument lists, brace groups)
// linked through Next; a node owns the node that follows it, so a tree is owned by its root and
// nothing is shared between trees.
//
// Evaluation reads the world afresh every time and keeps no result. A request a node cannot
// give raises EvaluationError.
class IExpressionPart {
public:
    virtual ~IExpressionPart() = default;

    // The node's value as T (Text, std::string, bool, std::int32_t, ClockSpan, ClockTime,
    // Transaction). std::string gives "" for no text.
    template <class T> T Evaluate();

    // Appends the node's text to `out`; false, with nothing appended, for no text. Texts are
    // built by appending so that a sequence or a brace group joins without copies.
    virtual bool WriteText(std::string& out) = 0;
    virtual bool EvaluateTruth() = 0;
    virtual std::int32_t EvaluateWhole() = 0;
    virtual world::ClockSpan EvaluateSpan() = 0;
    virtual world::ClockTime EvaluateTime() = 0;
    virtual world::Transaction EvaluateMoney() = 0;
    Text EvaluateText();

    // The node that follows this one, or none.
    virtual IExpressionPart* Next() const = 0;
    // Nodes without a sequence (errors, the empty node) drop what they are given.
    virtual void SetNext(std::unique_ptr<IExpressionPart> next) = 0;
    virtual std::unique_ptr<IExpressionPart> TakeNext() = 0;

    // Appends the node's debug dump; every line starts with `prefix` and ends with "\n".
    virtual void AddSelf(std::string& builder, std::string_view prefix) = 0;
    // The class name ("Chunk", "HasExpression"), as the dump shows it.
    virtual std::string_view TypeName() const = 0;
};

template <class T> T IExpressionPart::Evaluate() {
    if constexpr (std::is_same_v<T, Text>) {
        return EvaluateText();
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string out;
        WriteText(out);
        return out;
    } else if constexpr (std::is_same_v<T, bool>) {
        return EvaluateTruth();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return EvaluateWhole();
    } else if constexpr (std::is_same_v<T, world::ClockSpan>) {
        return EvaluateSpan();
    } else if constexpr (std::is_same_v<T, world::ClockTime>) {
        return EvaluateTime();
    } else {
        static_assert(std::is_same_v<T, world::Transaction>, "not an expression result type");
        return EvaluateMoney();
    }
}

} // namespace weekwise::expr
