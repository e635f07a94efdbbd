/*
 * Reads and changes named world states, and tests the current day, player statistics and active
 * triggers. HasExpression first writes its argument node to scratch text, then takes the state
 * name from it, either by splitting at ':' or by trimming the whole, depending on the type asked.
 * The other nodes work from _contentString, which must be set before Value() runs; here their
 * _value node serves only the dump. Malformed arguments are reported by throwing EvaluationError
 * with the source text in front.
 */
#include "game/expr/functions/StateFunctions.h"

#include "game/expr/ActiveTriggers.h"
#include "game/expr/TextTools.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

namespace weekwise::expr {

using world::TheWorld;

// --- has ---

bool HasExpression::EvaluateTruth() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    const text::Halves parts = text::SplitFirstTwo(argument.str(), ':');
    // The default of -1 lets a state that counts 0 pass, though one that counts -2 does not. With
    // "gold:5" a count of 5 is enough, since the test is >=.
    const std::int32_t threshold = parts.second ? text::ParseWhole(*parts.second) : -1;
    const world::StateValue* value = TheWorld::PeekState(parts.first);
    if (!value)
        return false;
    // One lookup on the usual path; a world not started yet takes the read's full rule.
    if (!TheWorld::isInitialized())
        return TheWorld::GetState<std::int32_t>(parts.first) >= threshold;
    // A state held as another type counts as 0 here, so it passes without ':' (0 >= -1) but not
    // with "name:1".
    const auto* count = std::get_if<std::int32_t>(value);
    return (count ? *count : 0) >= threshold;
}

std::int32_t HasExpression::EvaluateWhole() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    return TheWorld::GetState<std::int32_t>(text::SplitFirstTwo(argument.str(), ':').first);
}

bool HasExpression::WriteText(std::string& out) {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    const std::string_view name = text::Trim(argument.str());
    // Checked before the read so that a missing state leaves `out` untouched and returns false,
    // telling the caller there is no text.
    if (!TheWorld::HasState(name))
        return false;
    out += TheWorld::GetState<std::string>(name);
    return true;
}

world::ClockSpan HasExpression::EvaluateSpan() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    return TheWorld::GetState<world::ClockSpan>(text::Trim(argument.str()));
}

world::ClockTime HasExpression::EvaluateTime() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    return TheWorld::GetState<world::ClockTime>(text::Trim(argument.str()));
}

world::Transaction HasExpression::EvaluateMoney() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    return TheWorld::GetState<world::Transaction>(text::Trim(argument.str()));
}

void HasExpression::SetValue() {
    text::ScratchText argument;
    _chunk->WriteText(argument.str());
    const text::Halves parts = text::SplitFirstTwo(argument.str(), ':');
    // Thrown before any state is touched, so a malformed setter changes nothing.
    if (!parts.second)
        throw EvaluationError(_source +
                              ": a setter needs a value after \":\", found: " + argument.str());
    const std::string_view name = parts.first;
    // Decides two things: whether counting starts from the stored count or from 0, and whether the
    // result below goes to SetState or InitializeState.
    const bool exists = TheWorld::HasState(name);
    // Counting stops at the ends of the range instead of overflowing.
    const std::int64_t count = exists ? TheWorld::GetState<std::int32_t>(name) : 0;
    std::int64_t value = 0;
    // The number test comes first, and only text it rejects is checked for a lone sign. With a
    // count of 4, "-" gives 3 and "+" gives 5.
    if (auto number = text::TryParseWhole(*parts.second))
        value = *number;
    else if (*parts.second == "-")
        value = count - 1;
    else if (*parts.second == "+")
        value = count + 1;
    // The sum is made in 64 bits, so 2147483647 + 1 is still exact as 2147483648 and is then
    // clamped to 2147483647. Clamping must come before the cast to 32 bits.
    const auto stored = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    if (exists)
        TheWorld::SetState(name, stored);
    else
        TheWorld::InitializeState(name, stored);
}

void HasExpression::AddSelf(std::string& builder, std::string_view prefix) {
    builder.append(prefix).append(_chunk->TypeName()).append("\n");
    if (_next)
        _next->AddSelf(builder, prefix);
}

// --- days ---

namespace {

// The day a name (exact case) stands for. Names are three letters, compared as one number.
std::optional<world::DayEnum> DayNamed(std::string_view name) {
    // Guards the three fixed indexes that `pack` reads.
    if (name.size() != 3)
        return std::nullopt;
    // The first letter goes in the lowest byte: "Sun" is 0x53, 0x75, 0x6E and packs to 0x6E7553.
    // Going through unsigned char keeps a byte above 127 from sign-extending over the other
    // letters.
    auto pack = [](std::string_view s) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16;
    };
    // Filled once, on the first call. The index is the DayEnum value, which is why a matching
    // index can be cast back to a day, and each day's ToString must have at least three letters
    // for `pack` to read.
    static const std::array<std::uint32_t, 7> names = [&] {
        std::array<std::uint32_t, 7> packed{};
        for (int day = 0; day < 7; ++day)
            packed[day] = pack(world::ToString(static_cast<world::DayEnum>(day)));
        return packed;
    }();
    const std::uint32_t wanted = pack(name);
    for (int day = 0; day < 7; ++day)
        if (names[day] == wanted)
            return static_cast<world::DayEnum>(day);
    return std::nullopt;
}

} // namespace

bool DayOfWeekExpression::Value() {
    // Read once, so that all pieces are compared with the same day.
    const world::DayEnum today = TheWorld::Now().Day();
    bool any = false;
    text::ForEachPiece(_contentString, ',', [&](std::string_view piece) {
        const std::string_view name = text::Trim(piece);
        if (const auto day = DayNamed(name)) {
            // Returning true asks for the next piece even after a match. On a Monday, "Mon,Xyz"
            // therefore throws instead of giving true.
            any = any || *day == today;
            return true;
        }
        throw EvaluationError(_source + ": not a day name: \"" + std::string(name) +
                              "\" (Sun, Mon, Tue, Wed, Thu, Fri, Sat)");
    });
    return any;
}

void DayOfWeekExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Days: ", {{"  |- Value:", _value.get()}});
}

// --- requirestats ---

namespace {

// The comparison a clause names; none for a text that is not one of the six.
std::optional<bool> Compare(std::string_view op, std::int32_t stat, std::int32_t number) {
    if (op == "<")
        return stat < number;
    if (op == ">")
        return stat > number;
    if (op == "<=")
        return stat <= number;
    if (op == ">=")
        return stat >= number;
    if (op == "==")
        return stat == number;
    if (op == "!=")
        return stat != number;
    return std::nullopt;
}

} // namespace

bool StatValueExpression::Value() {
    bool result = true;
    text::ForEachPiece(_contentString, ',', [&](std::string_view clause) {
        std::string_view pieces[3];
        int count = 0;
        // Splitting stops at the third piece, so text after it is ignored and `count` cannot index
        // past the array: "Health >= 300 x" is read as "Health >= 300".
        text::ForEachPiece(clause, ' ', [&](std::string_view piece) {
            if (count < 3)
                pieces[count] = piece;
            ++count;
            return count < 3;
        });
        // Returning false ends the outer walk too, so later clauses are not looked at: "Health
        // >=,Xyz > 1" is false and the unknown name is not reported.
        if (count < 3) {
            result = false;
            return false;
        }
        const auto type = world::ParseStatType(pieces[0]);
        if (!type)
            throw EvaluationError(_source + ": not a statistic name: \"" + std::string(pieces[0]) +
                                  "\"");
        const auto holds =
            Compare(pieces[1], world::ThePlayer::GetStat(*type), text::ParseWhole(pieces[2]));
        // An unknown comparison comes back empty and counts as false. A failed clause only clears
        // `result`; the walk goes on, so an unknown statistic name in a later clause still throws.
        if (!holds.value_or(false))
            result = false;
        return true;
    });
    return result;
}

void StatValueExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- RequireStats: ", {{"  |- Value:", _value.get()}});
}

// --- trigger ---

bool TriggerExpression::Value() {
    const std::vector<std::string> active = ActiveTriggers::GetAllAvailableTriggers();
    // Compares the whole content string exactly, so case and blanks matter and a comma does not
    // separate names.
    return std::find(active.begin(), active.end(), _contentString) != active.end();
}

void TriggerExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Trigger: ", {{"  |- Value:", _value.get()}});
}

} // namespace weekwise::expr
