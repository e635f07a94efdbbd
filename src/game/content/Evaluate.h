#pragma once

#include "game/content/Fields.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Transaction.h"

#include <optional>
#include <string>
#include <string_view>

namespace weekwise::content {

// How records evaluate their expressions. An absent expression (null) gives the default of the
// type (no text for text). A failure raised by evaluation (a result type the expression cannot
// give, such as random[...] as text) is logged as an error and gives the default too: a faulty
// record degrades, it never stops the frame. The content checker finds these before they ship.
std::optional<std::string> EvalText(const ExprPtr& e);
bool EvalTruth(const ExprPtr& e);
world::ClockSpan EvalSpan(const ExprPtr& e);
world::ClockTime EvalTime(const ExprPtr& e);
world::Transaction EvalMoney(const ExprPtr& e);

// Null or with empty source text.
bool IsEmpty(const ExprPtr& e);
// Absent, empty, or true: the rule of predicates that mean "always" when left out.
bool HoldsOrEmpty(const ExprPtr& e);
// Present, not empty, and true: the rule of fall-through pairs and consequence predicates.
bool PresentAndTrue(const ExprPtr& e);
// The source text; empty for null.
std::string_view SourceText(const ExprPtr& e);

ExprPtr MakeExpr(std::string source);

} // namespace weekwise::content
