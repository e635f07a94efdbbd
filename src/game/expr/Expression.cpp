/*
 * Parses a text into a node tree when it is first needed and puts each typed question to the root
 * of that tree. The getters go through Evaluate, which reaches Root, and Root keeps the tree until
 * an assignment replaces it.
 */
#include "game/expr/Expression.h"

#include "game/expr/functions/StateFunctions.h"

namespace weekwise::expr {

Text IExpressionPart::EvaluateText() {
    std::string out;
    // Anything written before WriteText answers false is dropped with `out`.
    if (!WriteText(out))
        return std::nullopt;
    return out;
}

Expression& Expression::operator=(const Expression& other) {
    if (this != &other) {
        _contents = other._contents;
        // The old tree belongs to the old text; the next Root call parses the new one.
        _rootPart.reset();
        _next.reset();
    }
    return *this;
}

Expression::~Expression() = default;

IExpressionPart& Expression::Root() const {
    if (!_rootPart)
        _rootPart = buildModel(_contents);
    return *_rootPart;
}

Text Expression::GetText() const {
    return Evaluate<Text>();
}
bool Expression::GetBool() const {
    return Evaluate<bool>();
}
std::int32_t Expression::GetInt() const {
    return Evaluate<std::int32_t>();
}
world::ClockSpan Expression::GetSpan() const {
    return Evaluate<world::ClockSpan>();
}
world::ClockTime Expression::GetTime() const {
    return Evaluate<world::ClockTime>();
}
world::Transaction Expression::GetMoney() const {
    return Evaluate<world::Transaction>();
}

bool Expression::WriteText(std::string& out) {
    IExpressionPart& root = Root();
    if (!_next)
        return root.WriteText(out);
    // A sequence joins: missing pieces read as nothing, and the join is a text.
    root.WriteText(out);
    // Both results are ignored, so a sequence yields a text even when no piece writes anything.
    _next->WriteText(out);
    return true;
}

bool Expression::SetValueFlag() const {
    auto* has = dynamic_cast<HasExpression*>(&Root());
    if (!has)
        return false;
    has->SetValue();
    return true;
}

void Expression::AddSelf(std::string& builder, std::string_view prefix) {
    Root().AddSelf(builder, prefix);
    if (_next)
        _next->AddSelf(builder, prefix);
}

std::string Expression::Test() const {
    // Evaluating first builds the tree that is dumped below. Only EvaluationError becomes text
    // here; other exceptions pass through.
    try {
        (void)GetText();
        if (!_rootPart)
            return "Problem evaluating, not sure.";
        std::string builder = "Expression:\n";
        _rootPart->AddSelf(builder, " |");
        return builder;
    } catch (const EvaluationError& failure) {
        return std::string("Evaluation failed: ") + failure.what();
    }
}

} // namespace weekwise::expr
