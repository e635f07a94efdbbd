/*
 * Keeps a syntax error in the tree as a node that repeats its stored message, and gives the empty
 * node its mark in the dump.
 */
#include "game/expr/subparts/ErrorExpression.h"

#include "engine/core/Log.h"
#include "game/expr/TextTools.h"

namespace weekwise::expr {

ErrorExpression::ErrorExpression(std::string_view format, std::string_view arg0,
                                 std::string_view arg1)
    : _error(text::Format(format, arg0, arg1)) {
    engine::Log::Error(_error);
}

bool ErrorExpression::WriteText(std::string& out) {
    out += _error;
    return true;
}

void ErrorExpression::AddSelf(std::string& builder, std::string_view prefix) {
    // There is no Next to follow, because SetNext drops whatever it is given.
    builder.append(prefix).append("- ERROR: ").append(_error).append("\n");
}

void NullExpression::AddSelf(std::string& builder, std::string_view prefix) {
    builder.append(prefix).append("[NULL]\n");
}

} // namespace weekwise::expr
