/*
 * Dumps the conditional and negation nodes: each passes its label and borrowed operand pointers to
 * DumpLabelled, which writes them and then goes on to Next.
 */
#include "game/expr/functions/LogicFunctions.h"

namespace weekwise::expr {

void IfExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- IF ",
                 {{" |- Predicate: ", _predicate.get()},
                  {" |- If True:   ", _ifTrue.get()},
                  {" |- If False:   ", _ifFalse.get()}});
}

void NotExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Not:", {{"  |", _expression.get()}});
}

} // namespace weekwise::expr
