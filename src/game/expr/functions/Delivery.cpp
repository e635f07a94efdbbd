/*
 * Holds what function nodes share: the wording and raising of the error for a result type they
 * cannot give, and the layout of their debug dump. The dump walks down into the operands first and
 * then along to the node that follows.
 */
#include "game/expr/functions/Delivery.h"

namespace weekwise::expr {

std::string_view ToString(ResultType type) {
    switch (type) {
    case ResultType::Text:
        return "text";
    case ResultType::TruthValue:
        return "a truth value";
    case ResultType::WholeNumber:
        return "a whole number";
    case ResultType::Span:
        return "a span";
    case ResultType::Time:
        return "a time";
    case ResultType::Money:
        return "money";
    }
    // Reached only by a value outside the six enumerators.
    return "";
}

// For cost[5] asked for a time the message reads "cost[5]: gives money, which cannot be read as a
// time".
void FailDelivery(std::string_view source, std::string_view natural, ResultType asked) {
    std::string message(source);
    message.append(": gives ").append(natural).append(", which cannot be read as ");
    message.append(ToString(asked));
    throw EvaluationError(message);
}

void FunctionNode::DumpLabelled(
    std::string& builder, std::string_view prefix, std::string_view label,
    std::initializer_list<std::pair<std::string_view, IExpressionPart*>> operands) {
    builder.append(prefix).append(label).append("\n");
    std::string tagged;
    for (const auto& [tag, operand] : operands) {
        // The tag joins the prefix, so the lines of a nested operand carry the tags of the nodes
        // above it.
        tagged.assign(prefix).append(tag);
        operand->AddSelf(builder, tagged);
    }
    builder.append(prefix).append("\n");
    // The follower gets the plain prefix, so it shows as a sibling and not as an operand.
    if (_next)
        _next->AddSelf(builder, prefix);
}

} // namespace weekwise::expr
