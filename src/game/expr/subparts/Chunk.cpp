/*
 * Delivers plain text as itself or as the world state it names, depending on the type asked.
 * WriteText looks up the untrimmed text and remembers a miss by revision; it alone runs on through
 * Next, while typed reads answer for this node only.
 */
#include "game/expr/subparts/Chunk.h"

#include "game/expr/TextTools.h"
#include "game/world/TheWorld.h"

namespace weekwise::expr {

using world::TheWorld;

bool Chunk::WriteText(std::string& out) {
    // Only a started world may skip: a read of one that is not runs the start-up first.
    if (_absentUnder == TheWorld::StatesRevision() && TheWorld::isInitialized()) {
        out += _chunk;
    } else if (auto value = TheWorld::GetStateValue(_chunk)) {
        out += world::ToText(*value);
    } else {
        // Taken after the lookup, because that lookup may have run the start-up and changed the
        // states; a revision read earlier could already be out of date.
        _absentUnder = TheWorld::StatesRevision();
        out += _chunk;
    }
    if (_next)
        _next->WriteText(out);
    return true;
}

bool Chunk::EvaluateTruth() {
    return TheWorld::GetState<bool>(text::Trim(_chunk));
}

std::int32_t Chunk::EvaluateWhole() {
    return text::ParseWhole(_chunk);
}

world::ClockSpan Chunk::EvaluateSpan() {
    return TheWorld::GetState<world::ClockSpan>(text::Trim(_chunk));
}

world::ClockTime Chunk::EvaluateTime() {
    return TheWorld::GetState<world::ClockTime>(text::Trim(_chunk));
}

world::Transaction Chunk::EvaluateMoney() {
    return TheWorld::GetState<world::Transaction>(text::Trim(_chunk));
}

void Chunk::AddSelf(std::string& builder, std::string_view prefix) {
    builder.append(prefix).append(_chunk).append("\n");
    if (_next)
        _next->AddSelf(builder, prefix);
}

} // namespace weekwise::expr
