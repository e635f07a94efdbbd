#include "game/expr/subparts/TripleCombo.h"

#include <string>

namespace weekwise::expr {

bool TripleCombo::WriteText(std::string& out) {
    // The start runs on through the group and the rest.
    _start->WriteText(out);
    return true;
}

void TripleCombo::AddSelf(std::string& builder, std::string_view prefix) {
    builder.append(prefix).append("- Combo: \n");
    _start->AddSelf(builder, std::string(prefix) + "  |-");
    builder.append(prefix).append("\n");
    if (_next)
        _next->AddSelf(builder, prefix);
}

} // namespace weekwise::expr
