/*
 * Pins down the arithmetic of the game clock. A moment keeps the minutes run since a start offset,
 * 780 by default, and its weekday and time of day are read from the absolute minute, the sum of
 * the two. Comparisons look at the time of day alone, subtraction looks forward to a span, and a
 * done mark, once set, travels with the moment. The offset and the length of play belong to the
 * current GameContext, so the fixture opens one for each test.
 */
#include "game/context/GameContext.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace weekwise;
using namespace weekwise::world;

namespace {

class Clock : public ::testing::Test {
protected:
    ScopedGameContext context;
};

// The minute counts from Sunday midnight and may run past one week. The running value is the same
// moment less the start offset, so it is negative before 1 PM on the first Sunday.
struct MomentCase {
    int minuteOfWeek;
    int running;
    DayEnum day;
    int hours;
    int minutes;
    const char* half;
    const char* text;
    const char* digital;
};

TEST_F(Clock, ReadsEveryMomentThroughTheAbsoluteMinute) {
    // With the offset at 780, minute 485 has run -295 minutes and still reads 8:05 AM. Midnight
    // and noon both show hour 12, and a whole hour drops its minutes in the text but not in the
    // digital form. 780 + 9300 is 10080, a full week, so the day wraps to Sunday.
    const MomentCase cases[] = {
        {780, 0, DayEnum::Sun, 1, 0, "PM", "1 PM", "1:00"},
        {485, -295, DayEnum::Sun, 8, 5, "AM", "8:05 AM", "8:05"},
        {0, -780, DayEnum::Sun, 12, 0, "AM", "12 AM", "12:00"},
        {720, -60, DayEnum::Sun, 12, 0, "PM", "12 PM", "12:00"},
        {1440 + 510, 1170, DayEnum::Mon, 8, 30, "AM", "8:30 AM", "8:30"},
        {6 * 1440 + 1439, 9299, DayEnum::Sat, 11, 59, "PM", "11:59 PM", "11:59"},
        {780 + 9300, 9300, DayEnum::Sun, 12, 0, "AM", "12 AM", "12:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minuteOfWeek);
        const ClockTime t(c.minuteOfWeek);
        EXPECT_EQ(t.RunningMinutes(), c.running);
        EXPECT_EQ(t.GetTotalMinutes(), c.minuteOfWeek);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hours(), c.hours);
        EXPECT_EQ(t.Minutes(), c.minutes);
        EXPECT_EQ(t.DayHalf(), c.half);
        EXPECT_EQ(t.ToString(), c.text);
        EXPECT_EQ(t.DigitalTime(), c.digital);
    }
}

TEST_F(Clock, ANeverStartedCooldownIsBelowEveryRealMoment) {
    // The time of day keeps the sign, as a C++ remainder does: -1000 is not turned into 440. That
    // keeps it below 0, the smallest time of day of an ordinary moment.
    const ClockTime never(-1000);
    EXPECT_EQ(never.Day(), DayEnum::Sun);
    EXPECT_EQ(never.GetTimeOfDay(), -1000);
    EXPECT_LT(never, ClockTime(0));
    EXPECT_LT(never, ClockTime(1439));
    EXPECT_LT(never, ClockTime(5 * 1440 + 1));
}

TEST_F(Clock, ComparisonsIgnoreTheDay) {
    const ClockTime mondayEight(1440 + 480);
    const ClockTime thursdayEight(4 * 1440 + 480);
    EXPECT_EQ(mondayEight, thursdayEight);
    EXPECT_EQ(mondayEight.SpecialSubtract(thursdayEight), 0);
    EXPECT_EQ(mondayEight, ClockTime(480));
    // These reduce to 1380 and 60, so the moment two hours earlier compares as greater. Sorting
    // with these operators therefore does not sort by time across days.
    const ClockTime sundayEleven(1380), mondayOne(1440 + 60);
    EXPECT_GT(sundayEleven, mondayOne);
    EXPECT_LE(mondayOne, sundayEleven);
    EXPECT_NE(sundayEleven, mondayOne);
    EXPECT_EQ(mondayOne.SpecialSubtract(sundayEleven), 60 - 1380);
}

TEST_F(Clock, SubtractionLooksForwardToTheNextOccurrence) {
    // A negative difference is raised by whole days until it is no longer below 0. 480 - 780 is
    // -300 and gives 1140; 480 - 5100 is -4620 and takes four days to reach the same 1140. A
    // positive difference is left alone, even when it exceeds a day.
    struct Case {
        int a, b, minutes;
    } cases[] = {
        {480, 780, 1140},                      // 8 AM minus 1 PM of the same Sunday
        {780, 480, 300},                       // 1 PM minus 8 AM
        {780, 780, 0},                         // the same moment
        {60, 1380, 120},                       // across midnight: 1 AM minus 11 PM
        {480, 3 * 1440 + 780, 1140},           // several days behind: still the next occurrence
        {5 * 1440 + 480, 780, 5 * 1440 - 300}, // ahead by days: the plain difference
        {-1000, 780, 1100},                    // a negative moment, raised by two whole days
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
        EXPECT_EQ((ClockTime(c.a) - ClockTime(c.b)).TotalMinutes(), c.minutes);
    }
}

TEST_F(Clock, SetGameTimeRefusesWhatIsNotOnTheGrid) {
    // The accepted rows have a start on a whole hour from 0 to 1440 and a length in steps of 120
    // from 0 to 1440. 780 is fine as a start but not as a length, since it is six and a half
    // steps.
    struct Case {
        int start, length;
        bool accepted;
    } cases[] = {
        {780, 780, false},  {780, 0, true},     {-60, 120, false}, {0, 1440, true},
        {1440, 120, true},  {1500, 120, false}, {30, 120, false},  {780, 1560, false},
        {780, -120, false}, {60, 240, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.length);
        // Each row needs its own context: a refused call leaves the settings as they were, and the
        // defaults 780 and 1440 are visible only if no earlier row has changed them.
        ScopedGameContext fresh;
        ClockTime::SetGameTime(c.start, c.length);
        EXPECT_EQ(ClockTime::GetStartOffset(), c.accepted ? c.start : 780);
        EXPECT_EQ(ClockTime::GetTotalTime(), c.accepted ? c.length : 1440);
    }
}

TEST_F(Clock, APlayPeriodOfZeroMarksEveryLaterMomentDone) {
    // Done asks for more minutes run than the period holds, so 0 of 0 is not done and 1 of 0 is.
    // Progress must not divide 0 by 0 here.
    ClockTime::SetGameTime(780, 0);
    EXPECT_FALSE(ClockTime(780).Done());
    EXPECT_TRUE(ClockTime(781).Done());
    EXPECT_TRUE((ClockTime(780) + 1).Done());
    EXPECT_FLOAT_EQ(ClockTime(780).Progress(), 0.0f);
}

TEST_F(Clock, TheDoneMarkIsSticky) {
    ClockTime t(780 + 1400);
    EXPECT_FALSE(t.Done());
    EXPECT_FLOAT_EQ(t.Progress(), 1400.0f / 1440.0f);
    // 1400 + 40 lands exactly on the period of 1440; the next minute, 1441, sets the mark.
    ClockTime later = t + 40;
    EXPECT_FALSE(later.Done()); // 1440 is not past the period
    later = later + ClockSpan(1);
    EXPECT_TRUE(later.Done());
    EXPECT_FLOAT_EQ(later.Progress(), 1.0f);
    // Winding back to 10 minutes does not clear the mark, and Progress follows the mark rather
    // than 10 / 1440.
    later.SetRunningMinutes(10);
    EXPECT_TRUE(later.Done());
    EXPECT_FLOAT_EQ(later.Progress(), 1.0f);
    EXPECT_TRUE((later + 1).Done()); // copied into sums
    EXPECT_FALSE(t.Done());          // the original is untouched
}

TEST_F(Clock, ClassWideSettingsBelongToTheContext) {
    ClockTime::SetGameTime(480, 240);
    EXPECT_EQ(ClockTime::GetStartingHour(), 8);
    EXPECT_EQ(ClockTime::GetTotalHours(), 4);
    // The offset in force decides this: under the default of 780 the same minute would give -300.
    EXPECT_EQ(ClockTime(480).RunningMinutes(), 0);
    {
        ScopedGameContext next;
        // The hour is on the twelve-hour dial, so 780 reads as 1, and 720 further down as 12
        // rather than 0.
        EXPECT_EQ(ClockTime::GetStartOffset(), 780);
        EXPECT_EQ(ClockTime::GetTotalTime(), 1440);
        EXPECT_EQ(ClockTime::GetStartingHour(), 1);
    }
    ClockTime::SetGameTime(720, 240);
    EXPECT_EQ(ClockTime::GetStartingHour(), 12);
}

TEST_F(Clock, RestoreKeepsBothFields) {
    // 12 minutes would not be done by themselves; the mark is taken as given, not worked out
    // again.
    const ClockTime t = ClockTime::Restore(12, true);
    EXPECT_EQ(t.RunningMinutes(), 12);
    EXPECT_TRUE(t.Done());
}

// Moving a moment stops at the ends of the whole-number range instead of overflowing, and so
// do the readings of a moment there; every value that fits moves as before.
TEST_F(Clock, MovingAMomentSaturatesAtTheEndsOfTheRange) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    const ClockTime start(780);
    struct Case {
        ClockTime moved;
        std::int32_t running;
        bool done;
    };
    // Some rows land exactly on an end and others would pass it: -1 less the largest value is just
    // the smallest, while ClockTime(least) would need 780 less than that and stops. A move down to
    // the lower end does not set the mark, but a mark already there is kept.
    const Case cases[] = {
        {start + ClockSpan(90), 90, false},
        {start - ClockSpan(90), -90, false},
        {start + 2000, 2000, true},
        {start + -300, -300, false},
        {start + ClockSpan(most), most, true},
        {ClockTime::Restore(most - 5, false) + ClockSpan(most), most, true},
        {ClockTime::Restore(most - 5, false) + 5, most, true},
        {ClockTime::Restore(least + 5, false) - ClockSpan(most), least, false},
        {ClockTime::Restore(least + 5, true) + least, least, true},
        {ClockTime::Restore(-1, false) - ClockSpan(most), least, false},
        {ClockTime(least), least, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.moved.RunningMinutes(), c.running);
        EXPECT_EQ(c.moved.Done(), c.done) << c.running;
    }
    // The absolute minute would be 780 above the maximum, so it is held there. The texts read that
    // held value: 2147483647 leaves 127 minutes after 1491308 whole days, which is 2:07 AM, and
    // that number of days divides by 7, hence Sunday.
    const ClockTime last = ClockTime::Restore(most, false);
    EXPECT_EQ(last.GetTotalMinutes(), most);
    EXPECT_EQ(ClockTime::Restore(least, false).GetTotalMinutes(), least + 780);
    EXPECT_EQ((last - ClockTime::Restore(least, false)).TotalMinutes(), most);
    EXPECT_EQ(last.ToString(), "2:07 AM");
    EXPECT_EQ(last.Day(), DayEnum::Sun);
}

struct SpanCase {
    int minutes;
    const char* shortest;
    const char* shortWords;
    const char* words;
};

TEST(ClockSpanText, ThreeTextForms) {
    // The short words pad the minutes to two digits only when hours stand before them, as in 1 Hr
    // 05 Min against 5 Min. The long words leave out a part that is zero, and no part at all
    // becomes No Time.
    const SpanCase cases[] = {
        {-90, "1:30", "1 Hr 30 Min", "1 Hour 30 Minutes"},
        {0, "0:00", "0 Min", "No Time"},
        {120, "2:00", "2 Hr 00 Min", "2 Hours"},
        {1, "0:01", "1 Min", "1 Minute"},
        {5, "0:05", "5 Min", "5 Minutes"},
        {45, "0:45", "45 Min", "45 Minutes"},
        {60, "1:00", "1 Hr 00 Min", "1 Hour"},
        {61, "1:01", "1 Hr 01 Min", "1 Hour 1 Minute"},
        {65, "1:05", "1 Hr 05 Min", "1 Hour 5 Minutes"},
        {125, "2:05", "2 Hr 05 Min", "2 Hours 5 Minutes"},
        {630, "10:30", "10 Hr 30 Min", "10 Hours 30 Minutes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        const ClockSpan span(c.minutes);
        EXPECT_EQ(span.ShortestTimeWords(), c.shortest);
        EXPECT_EQ(span.ToString(), c.shortest);
        EXPECT_EQ(span.ShortTimeWords(), c.shortWords);
        EXPECT_EQ(span.TimeWords(), c.words);
    }
}

TEST(ClockSpanText, EverySetterStoresTheAbsoluteValue) {
    ClockSpan span(-90);
    EXPECT_EQ(span.TotalMinutes(), 90);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 30);
    span.SetTotalMinutes(-7);
    EXPECT_EQ(static_cast<int>(span), 7);
    // The one value whose absolute value does not fit gives the largest span.
    EXPECT_EQ(ClockSpan(std::numeric_limits<std::int32_t>::min()).TotalMinutes(),
              std::numeric_limits<std::int32_t>::max());
}

TEST(DayText, NamesAreTheText) {
    EXPECT_EQ(ToString(DayEnum::Sun), "Sun");
    EXPECT_EQ(ToString(DayEnum::Wed), "Wed");
    EXPECT_EQ(ToString(DayEnum::Sat), "Sat");
    // A number past Saturday gives empty text.
    EXPECT_EQ(ToString(static_cast<DayEnum>(7)), "");
}

} // namespace
