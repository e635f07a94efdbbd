/*
 * Evaluates record expressions by sending each typed getter through one guard, which deals with
 * null and with evaluation errors, and builds the predicate rules on top of that.
 */
#include "game/content/Evaluate.h"

#include "engine/core/Log.h"
#include "game/expr/Expression.h"

namespace weekwise::content {

namespace {

// T is named by the caller, since it appears only in the return type and cannot be deduced. Only
// EvaluationError is caught; other exceptions pass through to the caller.
template <class T, class Read> T Guarded(const ExprPtr& e, Read read) {
    if (!e)
        return T{};
    try {
        return read(*e);
    } catch (const expr::EvaluationError& failure) {
        engine::Log::Error("Content expression \"" + e->Contents() +
                           "\" failed: " + failure.what());
        return T{};
    }
}

} // namespace

std::optional<std::string> EvalText(const ExprPtr& e) {
    return Guarded<std::optional<std::string>>(
        e, [](const expr::Expression& x) { return x.GetText(); });
}

bool EvalTruth(const ExprPtr& e) {
    return Guarded<bool>(e, [](const expr::Expression& x) { return x.GetBool(); });
}

world::ClockSpan EvalSpan(const ExprPtr& e) {
    return Guarded<world::ClockSpan>(e, [](const expr::Expression& x) { return x.GetSpan(); });
}

world::ClockTime EvalTime(const ExprPtr& e) {
    return Guarded<world::ClockTime>(e, [](const expr::Expression& x) { return x.GetTime(); });
}

world::Transaction EvalMoney(const ExprPtr& e) {
    return Guarded<world::Transaction>(e, [](const expr::Expression& x) { return x.GetMoney(); });
}

bool IsEmpty(const ExprPtr& e) {
    return !e || e->IsEmpty();
}

bool HoldsOrEmpty(const ExprPtr& e) {
    // Emptiness is tested first so that empty source is never evaluated. A predicate that fails to
    // evaluate counts as false, so a button with a faulty one stays hidden.
    return IsEmpty(e) || EvalTruth(e);
}

bool PresentAndTrue(const ExprPtr& e) {
    return !IsEmpty(e) && EvalTruth(e);
}

std::string_view SourceText(const ExprPtr& e) {
    // The result is a view and does not keep the expression alive.
    return e ? std::string_view(e->Contents()) : std::string_view();
}

ExprPtr MakeExpr(std::string source) {
    return std::make_shared<expr::Expression>(std::move(source));
}

} // namespace weekwise::content
