/*
 * Converts between minutes counted from the start offset, which are what a moment stores, and the
 * clock readings shown to the player. The constructor subtracts the offset and GetTotalMinutes
 * adds it back; day, hour and minute are derived from that sum. Because the offset is looked up on
 * each reading, changing it shifts what existing moments show. Arithmetic runs in 64 bits and is
 * clamped before it is stored.
 */
#include "game/world/ClockTime.h"

#include "game/context/GameContext.h"

#include <algorithm>
#include <limits>

namespace weekwise::world {

namespace {

const ClockSettings defaultSettings{};

// Values made outside any game context (constants, static tables) read the initial settings.
const ClockSettings& Settings() {
    if (auto* context = GameContext::CurrentOrNull())
        return context->Get<ClockSettings>();
    return defaultSettings;
}

// Moments stop at the ends of the whole-number range instead of overflowing.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string PadTwo(std::int32_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

} // namespace

// With the default offset, minute 780 becomes running minute 0 and minute 0 becomes -780.
ClockTime::ClockTime(std::int32_t runningMinutesSinceMidnight) {
    SetRunningMinutes(
        Saturated(std::int64_t{runningMinutesSinceMidnight} - Settings()._startOffset));
}

ClockTime ClockTime::Restore(std::int32_t runningMinutes, bool done) {
    ClockTime t;
    t._runningMinutes = runningMinutes;
    t._done = done;
    return t;
}

void ClockTime::SetGameTime(std::int32_t startTime, std::int32_t length) {
    const bool lengthOk = length % 120 == 0 && length >= 0 && length <= 1440;
    const bool startOk = startTime % 60 == 0 && startTime >= 0 && startTime <= 1440;
    // Both values are checked before either is written, so a bad pair cannot change just one of
    // them.
    if (!lengthOk || !startOk)
        return;
    auto& settings = GameContext::Current().Get<ClockSettings>();
    settings._startOffset = startTime;
    settings._totalTime = length;
}

std::int32_t ClockTime::GetStartOffset() {
    return Settings()._startOffset;
}
std::int32_t ClockTime::GetTotalTime() {
    return Settings()._totalTime;
}

std::int32_t ClockTime::GetStartingHour() {
    // An offset of 780 is hour 13, which reads as 1; a remainder of 0 reads as 12.
    const std::int32_t hour = (Settings()._startOffset / 60) % 12;
    return hour == 0 ? 12 : hour;
}

std::int32_t ClockTime::GetTotalHours() {
    return Settings()._totalTime / 60;
}

std::int32_t ClockTime::GetTotalMinutes() const {
    return Saturated(std::int64_t{_runningMinutes} + Settings()._startOffset);
}

std::int32_t ClockTime::GetTimeOfDay() const {
    return GetTotalMinutes() % 1440;
}

void ClockTime::SetRunningMinutes(std::int32_t value) {
    // Strictly greater: a moment exactly at the end of the play period is not done yet.
    if (value > Settings()._totalTime)
        _done = true;
    _runningMinutes = value;
}

float ClockTime::Progress() const {
    if (_done)
        return 1.0f;
    const std::int32_t total = Settings()._totalTime;
    // A play period of length 0 (set while loading a save) has no progress until it is over.
    if (total == 0)
        return 0.0f;
    return static_cast<float>(_runningMinutes) / static_cast<float>(total);
}

DayEnum ClockTime::Day() const {
    // Minute 1500 is 1500 / 1440 = 1, so Mon; the mod 7 wraps the week back to Sun.
    return static_cast<DayEnum>((GetTotalMinutes() / 1440) % 7);
}

std::int32_t ClockTime::Hours() const {
    const std::int32_t hour = (GetTotalMinutes() / 60) % 12;
    return hour == 0 ? 12 : hour;
}

std::int32_t ClockTime::Minutes() const {
    return GetTotalMinutes() % 60;
}

std::string ClockTime::DayHalf() const {
    return (GetTotalMinutes() / 60) % 24 < 12 ? "AM" : "PM";
}

std::string ClockTime::DigitalTime() const {
    return std::to_string(Hours()) + ":" + PadTwo(Minutes());
}

std::string ClockTime::ToString() const {
    std::string text = std::to_string(Hours());
    if (Minutes() != 0)
        text += ":" + PadTwo(Minutes());
    return text + " " + DayHalf();
}

ClockSpan operator-(const ClockTime& a, const ClockTime& b) {
    std::int64_t raised = a._runningMinutes;
    const std::int64_t from = b._runningMinutes;
    // Lifts an earlier moment by the fewest whole days that bring it level with or past b. For 60
    // minus 1000, (940 + 1439) / 1440 = 1 day, so 1500 - 1000 = 500. A moment already later keeps
    // its full distance, even beyond a day.
    if (raised < from)
        raised += (from - raised + 1439) / 1440 * 1440;
    return ClockSpan(Saturated(raised - from));
}

std::int32_t ClockTime::SpecialSubtract(const ClockTime& b) const {
    return GetTimeOfDay() - b.GetTimeOfDay();
}

ClockTime operator+(const ClockTime& a, const ClockSpan& span) {
    return a + span.TotalMinutes();
}

ClockTime operator-(const ClockTime& a, const ClockSpan& span) {
    // The copy takes the done mark along, so moving a finished moment back does not reopen it.
    ClockTime moved = a;
    moved.SetRunningMinutes(Saturated(std::int64_t{a._runningMinutes} - span.TotalMinutes()));
    return moved;
}

ClockTime operator+(const ClockTime& a, std::int32_t minutes) {
    ClockTime moved = a;
    moved.SetRunningMinutes(Saturated(std::int64_t{a._runningMinutes} + minutes));
    return moved;
}

} // namespace weekwise::world
