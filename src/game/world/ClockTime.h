#pragma once

#include "game/world/ClockSpan.h"
#include "game/world/DayEnum.h"

#include <compare>
#include <cstdint>
#include <string>

namespace weekwise::world {

// The two settings shared by every ClockTime: the minute of the week (Sunday 00:00 = 0) at which
// running minutes are 0, and the length of the play period. Kept in the game context, so each
// context starts with Sunday 1:00 PM and one day.
struct ClockSettings {
    std::int32_t _startOffset = 780;
    std::int32_t _totalTime = 1440;
};

// A moment of the week, held as running minutes from the class-wide start offset, plus a sticky
// mark that is set once the running minutes go past the play period and is never cleared again.
//
// Every human-facing reading (day, hour, AM/PM, minute) goes through the absolute minute
// A = running minutes + start offset. Comparisons look at the time of day only (A mod 1440):
// Monday 8:00 AM equals Sunday 8:00 AM. Subtraction looks forward to the next occurrence.
// A moment built from a negative minute has a negative time of day and compares below every
// real moment (ClockTime(-1000) marks a cooldown that never started).
//
// Integer division truncates toward zero and mod keeps the sign of the dividend throughout.
class ClockTime {
public:
    ClockTime() = default;
    // `runningMinutesSinceMidnight` is a minute of the week counted from Sunday 00:00.
    explicit ClockTime(std::int32_t runningMinutesSinceMidnight);

    // For restoring a saved value exactly: both fields as they were written.
    static ClockTime Restore(std::int32_t runningMinutes, bool done);

    // --- class-wide settings (of the current game context) ---
    // Accepted only if length is a multiple of 120 in 0..1440 and startTime a multiple of 60 in
    // 0..1440; otherwise nothing changes.
    static void SetGameTime(std::int32_t startTime, std::int32_t length);
    static std::int32_t GetStartOffset();
    static std::int32_t GetTotalTime();
    static std::int32_t GetStartingHour();
    static std::int32_t GetTotalHours();

    // --- readings ---
    std::int32_t GetTotalMinutes() const; // A
    std::int32_t GetTimeOfDay() const;    // A mod 1440
    std::int32_t SubtractThing() const { return GetTimeOfDay(); }

    std::int32_t RunningMinutes() const { return _runningMinutes; }
    // Past the play period sets the sticky mark; a smaller value never clears it.
    void SetRunningMinutes(std::int32_t value);
    bool Done() const { return _done; }

    float Progress() const;
    DayEnum Day() const;
    std::int32_t Hours() const;      // 1..12 on a 12-hour dial
    std::int32_t Minutes() const;    // minute of the hour
    std::string DayHalf() const;     // "AM" or "PM"
    std::string DigitalTime() const; // "1:05", "12:00"
    std::string ToString() const;    // "1 PM", "8:30 AM"

    // --- arithmetic ---
    // Minutes from b forward to the next occurrence of a's moment.
    friend ClockSpan operator-(const ClockTime& a, const ClockTime& b);
    // Time of day of this minus that of b; negative when b is later in its day.
    std::int32_t SpecialSubtract(const ClockTime& b) const;
    // A copy moved through the running-minutes setter (so it may become done), stopping at
    // the ends of the whole-number range; the readings of such a moment stop there too.
    friend ClockTime operator+(const ClockTime& a, const ClockSpan& span);
    friend ClockTime operator-(const ClockTime& a, const ClockSpan& span);
    friend ClockTime operator+(const ClockTime& a, std::int32_t minutes);

    // Times of day only.
    friend bool operator==(const ClockTime& a, const ClockTime& b) {
        return a.GetTimeOfDay() == b.GetTimeOfDay();
    }
    friend std::strong_ordering operator<=>(const ClockTime& a, const ClockTime& b) {
        return a.GetTimeOfDay() <=> b.GetTimeOfDay();
    }

private:
    std::int32_t _runningMinutes = 0;
    bool _done = false;
};

} // namespace weekwise::world
