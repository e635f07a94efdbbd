/*
 * Computes the clock, money and random functions of the expression language. Each one asks its
 * operand nodes for the type it needs at the moment of evaluation and builds its result from that,
 * with after, before and until also reading the world's current time. Cost and random answer the
 * typed requests themselves: a request they cannot serve still evaluates the operands first, then
 * fails.
 */
#include "game/expr/functions/ClockFunctions.h"

#include "engine/core/Engine.h"
#include "game/expr/TextTools.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace weekwise::expr {

using world::ClockSpan;
using world::ClockTime;
using world::TheWorld;
using world::Transaction;

namespace {

// Minutes far enough inside 32 bits that the clock's own arithmetic (start offset, whole days)
// cannot overflow on them.
constexpr std::int64_t SafeMinutes = std::numeric_limits<std::int32_t>::max() / 2;

// Takes 64 bits so that callers can add up first and limit once; the result lies within 1073741823
// either side of zero.
std::int32_t Clamp(std::int64_t minutes) {
    return static_cast<std::int32_t>(std::clamp(minutes, -SafeMinutes, SafeMinutes));
}

} // namespace

// --- after, before, until ---

bool AfterExpression::Value() {
    // Inclusive, as is before, so at exactly t both after[t] and before[t] hold.
    return TheWorld::Now() >= _value->EvaluateTime();
}

void AfterExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- After: ", {{"  |- Value:", _value.get()}});
}

bool BeforeExpression::Value() {
    return TheWorld::Now() <= _value->EvaluateTime();
}

void BeforeExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Before: ", {{"  |- Value:", _value.get()}});
}

ClockSpan UntilExpression::Value() {
    // An argument that cannot give a time raises here, before the clock is read.
    const ClockTime target = _argument->EvaluateTime();
    return target - TheWorld::Now();
}

void UntilExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Until: ", {{"  |- Value:", _argument.get()}});
}

// --- time ---

std::int32_t TimeExpression::MinutesOf(std::string_view text) {
    std::string_view pieces[3];
    int count = 0;
    text::ForEachPiece(text, ':', [&](std::string_view piece) {
        // Pieces past the third are counted but not stored. The fourth ends the walk, and the
        // count of 4 then sends the text to the plain-number case below.
        if (count < 3)
            pieces[count] = piece;
        ++count;
        return count <= 3;
    });
    // "90" gives 90. A text that is not a number, such as "9:30" with only two pieces, gives 0.
    if (count != 3)
        return Clamp(text::ParseWhole(text));
    // The remainder makes hour 12 count as 0: 12:15:am is 15, 12:15:pm is 735 and 3:05:pm is 180 +
    // 5 + 720 = 905. The sum is done in 64 bits because the minute piece may be as large as 32
    // bits allow.
    const std::int64_t hour = text::ParseWhole(pieces[0]) % 12;
    const std::int64_t minute = text::ParseWhole(pieces[1]);
    // Only "pm", in either case, adds the twelve hours; other text counts as morning.
    const bool afternoon = text::EqualsIgnoreCase(pieces[2], "pm");
    return Clamp(hour * 60 + minute + (afternoon ? 720 : 0));
}

ClockTime TimeExpression::Value() {
    // WriteText's answer can be ignored: no text leaves the buffer empty, which reads as 0,
    // midnight. Evaluation nested inside the call borrows a different buffer.
    text::ScratchText argument;
    _value->WriteText(argument.str());
    return ClockTime(MinutesOf(argument.str()));
}

void TimeExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Time: ", {{"  |- Value:", _value.get()}});
}

// --- span ---

ClockSpan SpanExpression::Value() {
    return ClockSpan(_value->EvaluateWhole());
}

void SpanExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Span: ", {{"  |- Value:", _value.get()}});
}

// --- cost ---

bool CostExpression::WriteText(std::string& out) {
    out += EvaluateMoney().ToString();
    return true;
}

// The amount is worked out and dropped so that an operand's own error is raised before the
// refusal. The other refusing methods here follow the same order.
bool CostExpression::EvaluateTruth() {
    (void)EvaluateMoney();
    Fail("money", ResultType::TruthValue);
}

ClockSpan CostExpression::EvaluateSpan() {
    (void)EvaluateMoney();
    Fail("money", ResultType::Span);
}

ClockTime CostExpression::EvaluateTime() {
    (void)EvaluateMoney();
    Fail("money", ResultType::Time);
}

Transaction CostExpression::EvaluateMoney() {
    // A float holds whole numbers exactly only up to 16777216, so 16777217 becomes 16777216 here,
    // while EvaluateWhole passes the operand's number on unchanged.
    return Transaction(static_cast<float>(_value->EvaluateWhole()));
}

void CostExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(builder, prefix, "- Cost: ", {{"  |- Value:", _value.get()}});
}

// --- random ---

std::int32_t RandomExpression::Value() {
    // The lower bound is evaluated first, so its error comes first. random[10|20] draws from 10 to
    // 19; random[10|3] has no usable upper bound and draws from 10 to 109. The addition is done in
    // 64 bits before it is cut to the maximum.
    const std::int32_t lo = _lowerBound->EvaluateWhole();
    const std::int32_t hi = _upperBound->EvaluateWhole();
    // Near the top of the range the hundred values are cut short rather than overflowing.
    const std::int32_t end =
        lo < hi ? hi
                : static_cast<std::int32_t>(std::min<std::int64_t>(
                      std::int64_t{lo} + 100, std::numeric_limits<std::int32_t>::max()));
    return engine::Engine::Current().random().Range(lo, end);
}

// Evaluates both bounds before refusing, and leaves the output text untouched.
bool RandomExpression::WriteText(std::string&) {
    (void)Value();
    Fail("a whole number", ResultType::Text);
}

bool RandomExpression::EvaluateTruth() {
    (void)Value();
    Fail("a whole number", ResultType::TruthValue);
}

ClockSpan RandomExpression::EvaluateSpan() {
    (void)Value();
    Fail("a whole number", ResultType::Span);
}

ClockTime RandomExpression::EvaluateTime() {
    (void)Value();
    Fail("a whole number", ResultType::Time);
}

Transaction RandomExpression::EvaluateMoney() {
    (void)Value();
    Fail("a whole number", ResultType::Money);
}

void RandomExpression::AddSelf(std::string& builder, std::string_view prefix) {
    DumpLabelled(
        builder, prefix, "- Random:",
        {{"  |- Lower Bound: ", _lowerBound.get()}, {"  |- Upper Bound: ", _upperBound.get()}});
}

} // namespace weekwise::expr
