/*
 * Evaluates short expression texts against prepared worlds and pins the value, or the failure,
 * that comes back. The table tests hand their rows to ExpectCase, which opens a fresh game
 * context, applies the row's WorldSetup, parses the text and compares the line made by Show, so no
 * row depends on the one before it. Tests that keep one parsed expression while the world changes,
 * draw many random numbers or need the exact failure message open a ScopedGameContext themselves
 * before evaluating. A row expecting plain "failure" accepts whatever reason is given, so the
 * wording is pinned in a test of its own.
 */
#include "game/expr/ExprTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace weekwise::expr::testing {
namespace {

using world::DayEnum;

// Leaves the clock where TheWorld::initialize puts it, but Apply still writes the Bedroom as the
// place of both player and car and installs an empty trigger list.
const WorldSetup Empty{};
// Takes a minute of the week, not of the day: with Sunday 00:00 as 0, At(DayEnum::Mon, 8) is 1440
// + 480 = 1920. The other parts keep the defaults of WorldSetup.
WorldSetup Now(std::int32_t minuteOfWeek) {
    return WorldSetup{.now = minuteOfWeek};
}

// Both after and before include the exact minute, so at 8:00 both are true. They look at the time
// of day alone: Saturday 23:59 is after 8:00, and Tuesday 0:00 is not. until wraps over midnight
// instead of going negative: at 21:00 the way to 7:00 is 420 - 1260 = -840, plus 1440 makes 600,
// and one minute past the target it is 1439.
TEST(ExpressionFunctions, ClockFunctionsCompareTimesOfDayAndLookForward) {
    // The am or pm piece ignores case but not blanks: "PM" turns 8:15 into 20 * 60 + 15 = 1215,
    // while " pm" leaves 8:00 at 480. Hours and minutes that are not numbers count as 0, so x:y:pm
    // is noon, 720. One piece is a plain count of minutes, and two pieces give 0. The running
    // minutes start at 780, hence 480 - 780 = -300. A span drops its sign, and since 2147483648
    // does not fit, span[-2147483648] stops at 2147483647. A cost keeps its sign.
    const std::vector<Case> cases = {
        {"after[time[8:00:am]]", AsBool, Now(At(DayEnum::Mon, 8)), "bool: true"},
        {"before[time[8:00:am]]", AsBool, Now(At(DayEnum::Mon, 8)), "bool: true"},
        {"before[time[8:00:am]]", AsBool, Now(At(DayEnum::Thu, 8, 1)), "bool: false"},
        {"after[time[8:00:am]]", AsBool, Now(At(DayEnum::Thu, 7, 59)), "bool: false"},
        {"after[time[8:00:am]]", AsBool, Now(At(DayEnum::Sat, 23, 59)), "bool: true"},
        {"after[time[8:00:am]]", AsBool, Now(At(DayEnum::Tue, 0)), "bool: false"},
        {"until[time[8:00:am]]", AsSpan, Now(At(DayEnum::Mon, 8)), "span: 0"},
        {"until[time[8:00:am]]", AsSpan, Now(At(DayEnum::Mon, 8, 1)), "span: 1439"},
        {"until[time[7:00:am]]", AsSpan, Now(At(DayEnum::Wed, 21)), "span: 600"},
        {"until[time[7:00:am]]", AsText, Now(At(DayEnum::Wed, 21)), "text: 10:00"},
        {"until[time[7:00:am]]", AsInt, Now(At(DayEnum::Wed, 21)), "int: 600"},
        {"time[8:00:am]", AsTime, Empty, "time: 480"},
        {"time[12:30:am]", AsTime, Empty, "time: 30"},
        {"time[12:00:am]", AsTime, Empty, "time: 0"},
        {"time[12:00:pm]", AsTime, Empty, "time: 720"},
        {"time[8:15:PM]", AsTime, Empty, "time: 1215"},
        {"time[8:00: pm]", AsTime, Empty, "time: 480"},
        {"time[1230]", AsTime, Empty, "time: 1230"},
        {"time[8:00pm]", AsTime, Empty, "time: 0"},
        {"time[x:y:pm]", AsTime, Empty, "time: 720"},
        {"time[]", AsTime, Empty, "time: 0"},
        {"time[8:30:am]", AsText, Empty, "text: 8:30 AM"},
        // As a whole number, the running minutes from Sunday 1:00 PM.
        {"time[8:00:am]", AsInt, Empty, "int: -300"},
        {"time[{span[5]}]", AsTime, Empty, "time: 0"}, // "0:05" is two pieces, not a number
        // Whole numbers of any length are read as the decimal numbers they are, stopping at the
        // ends of the range.
        {"time[99999999999]", AsTime, Empty, "time: 1073741823"},
        {"span[00000000060]", AsSpan, Empty, "span: 60"},
        {"span[-000000000000000090]", AsSpan, Empty, "span: 90"},
        {"span[99999999999]", AsSpan, Empty, "span: 2147483647"},
        {"span[-99999999999]", AsSpan, Empty, "span: 2147483647"},
        {"00000000060", AsInt, Empty, "int: 60"},
        {"-123456789012345678901234567890", AsInt, Empty, "int: -2147483648"},
        {"2147483648", AsInt, Empty, "int: 2147483647"},
        {"0x10", AsInt, Empty, "int: 0"},
        {"span[90]", AsText, Empty, "text: 1:30"},
        {"span[0]", AsText, Empty, "text: 0:00"},
        {"span[-15]", AsSpan, Empty, "span: 15"},
        {"span[-2147483648]", AsSpan, Empty, "span: 2147483647"},
        {"span[abc]", AsSpan, Empty, "span: 0"},
        {"cost[12]", AsText, Empty, "text: $12"},
        {"cost[12]", AsMoney, Empty, "money: 12"},
        {"cost[12]", AsInt, Empty, "int: 12"},
        {"cost[0]", AsText, Empty, "text: $0"},
        {"cost[-3]", AsMoney, Empty, "money: -3"},
    };
    // ExpectCase uses EXPECT checks, so a row that mismatches does not stop the later ones; the
    // message names the row by its text and requested type.
    for (const Case& c : cases)
        ExpectCase(c);
}

// A function asked for a type it cannot give raises an EvaluationError instead of returning a
// default, and Show turns that into a "failure: " line. This differs from a text that cannot be
// parsed, which evaluates to an error message or a default value.
TEST(ExpressionFunctions, RequestsTheDeliveryTableRefusesFail) {
    // random gives a whole number and nothing else here, and wrapping it in braces or in display
    // text does not convert it. The last row works because span asks its argument for a whole
    // number; the range 7 to 8 excludes its upper end, so the draw can only be 7. In the if rows,
    // the random branch fails only when On selects it.
    const std::vector<Case> cases = {
        {"random[1|10]", AsText, Empty, "failure"},
        {"{random[1|10]}", AsText, Empty, "failure"},
        {"Roll {random[1|10]}", AsText, Empty, "failure"},
        {"random[1|10]", AsBool, Empty, "failure"},
        {"random[1|10]", AsSpan, Empty, "failure"},
        {"random[1|10]", AsTime, Empty, "failure"},
        {"random[1|10]", AsMoney, Empty, "failure"},
        {"after[time[8:00:am]]", AsSpan, Empty, "failure"},
        {"not[x]", AsInt, Empty, "failure"},
        {"in[Kitchen]", AsTime, Empty, "failure"},
        {"a&b", AsMoney, Empty, "failure"},
        {"span[5]", AsBool, Empty, "failure"},
        {"span[5]", AsTime, Empty, "failure"},
        {"span[5]", AsMoney, Empty, "failure"},
        {"until[time[8:00:am]]", AsTime, Empty, "failure"},
        {"time[8:00:am]", AsBool, Empty, "failure"},
        {"time[8:00:am]", AsSpan, Empty, "failure"},
        {"time[8:00:am]", AsMoney, Empty, "failure"},
        {"cost[1]", AsBool, Empty, "failure"},
        {"cost[1]", AsSpan, Empty, "failure"},
        {"cost[1]", AsTime, Empty, "failure"},
        // The values the table allows.
        {"not[x]", AsText, Empty, "text: True"},
        {"in[Kitchen]", AsText, Empty, "text: False"},
        // if and a brace group pass the request through to what they choose.
        {"if[On|random[1|2]|x]", AsText, {.states = {{"On", true}}}, "failure"},
        {"if[On|random[1|2]|x]", AsText, Empty, "text: x"},
        {"span[{random[7|8]}]", AsSpan, Empty, "span: 7"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, FailuresNameTheExpressionAndTheReason) {
    ScopedGameContext context;
    // The message is the text of the refusing expression, a colon and the reason. The table rows
    // would accept a wrong reason, so the full string is compared here.
    EXPECT_EQ(Show(Expression("random[1|10]"), AsText),
              "failure: random[1|10]: gives a whole number, which cannot be read as text");
    // An operator reports its whole text, both operands included, because it is the And that was
    // asked for a span and not one of its sides.
    EXPECT_EQ(Show(Expression("has[A:1]&not[B]"), AsSpan),
              "failure: has[A:1]&not[B]: gives a truth value, which cannot be read as a span");
    EXPECT_EQ(Show(Expression("days[Monday]"), AsBool),
              "failure: days[Monday]: not a day name: \"Monday\" (Sun, Mon, Tue, Wed, Thu, Fri, "
              "Sat)");
    // Clauses are cut at the comma without trimming. The second one therefore starts with a blank,
    // and its first word, where the statistic name belongs, is empty. The value of Health does not
    // matter, since a clause that is false does not keep later names from being read.
    EXPECT_EQ(Show(Expression("requirestats[Health >= 3, Social < 2]"), AsBool),
              "failure: requirestats[Health >= 3, Social < 2]: not a statistic name: \"\"");
}

// An upper bound at or below the lower one is replaced by the lower bound plus 100, so random[5|5]
// draws 5 to 104 and random[9|2] draws 9 to 108.
TEST(ExpressionFunctions, RandomDrawsFromItsRangeOrAHundredValuesFromTheLowerBound) {
    ScopedGameContext context;
    struct Range {
        const char* text;
        int lo;
        // The end that applies after that replacement, which is why it can differ from the second
        // number in the text.
        int hi; // excluded
    };
    for (const Range& r : {Range{"random[20|40]", 20, 40}, Range{"random[5|5]", 5, 105},
                           Range{"random[9|2]", 9, 109}, Range{"random[-3|-1]", -3, -1}}) {
        // Parsed once for the whole loop; the draws repeat on the same tree.
        const Expression e(r.text);
        // Both start just outside the range on the opposite side, so the first draw within the
        // range replaces them.
        int low = r.hi;
        int high = r.lo - 1;
        // With even odds over 100 values, one given end stays undrawn in 3000 tries with a chance
        // of about 0.99^3000, roughly 1 in 10^13. Far fewer draws would make the exact checks
        // below fail now and then.
        for (int i = 0; i < 3000; ++i) {
            const int v = e.GetInt();
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Equality tests two things at once: no draw fell below the lower bound, and the bound
        // itself was reached. The check on high does the same for the last value before the
        // excluded end.
        EXPECT_EQ(low, r.lo) << r.text;
        EXPECT_EQ(high, r.hi - 1) << r.text;
    }
    // A call may be the argument of another; the inner draw becomes the number of minutes. The
    // assertions end the test at the first draw out of range instead of reporting up to 200 of
    // them.
    const Expression span("span[random[20|40]]");
    for (int i = 0; i < 200; ++i) {
        const int minutes = span.GetSpan().TotalMinutes();
        ASSERT_GE(minutes, 20);
        ASSERT_LT(minutes, 40);
    }
    // At the top of the range the hundred values are cut short at the largest number.
    EXPECT_EQ(Expression("random[2147483647|0]").GetInt(), 2147483647);
}

// In the first two rows the left side alone would settle the answer, Off for & and On for #, so
// the failure of days[Monday] can only come from evaluating the right side too.
TEST(ExpressionFunctions, OperatorsEvaluateBothSidesAndCompareWholeNumbers) {
    const WorldSetup flags{.states = {{"On", true}, {"Off", false}, {"Coffee", 50}}};
    // Comparisons ask both sides for whole numbers: as texts, "10" would sort before "3" and the 3
    // and 10 rows would turn round. The state Coffee is 50, yet the bare name reads 0 and 0 < 10
    // holds, while has[Coffee:0] reads the stored 50. & asks for truth values instead, so a count
    // of 2 passes the threshold 2 but not 3.
    const std::vector<Case> cases = {
        // No short-circuit: the failing right side is reached.
        {"Off&days[Monday]", AsBool, flags, "failure"},
        {"On#days[Monday]", AsBool, flags, "failure"},
        {"On&On", AsBool, flags, "bool: true"},
        {"On&Off", AsBool, flags, "bool: false"},
        {"Off#On", AsBool, flags, "bool: true"},
        {"Off#Off", AsBool, flags, "bool: false"},
        {"3<10", AsBool, flags, "bool: true"},
        {"10<3", AsBool, flags, "bool: false"},
        {"5>3", AsBool, flags, "bool: true"},
        {"3>3", AsBool, flags, "bool: false"},
        {"Coffee<10", AsBool, flags, "bool: true"}, // a bare name is 0 as a whole number
        {"has[Coffee:0]<10", AsBool, flags, "bool: false"},
        {"has[Coffee:0]>49", AsBool, flags, "bool: true"},
        {"has[Coffee:2]&has[Coffee:3]", AsBool, {.states = {{"Coffee", 2}}}, "bool: false"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, PlaceCarAndLastJourney) {
    // Kitchen and Bedroom differ as locations but count as the same place for "here". "away"
    // compares the plain locations, so in this world both words are true and neither may be
    // treated as the negation of the other.
    const WorldSetup kitchenCarInBedroom{.place = Locations::Kitchen, .car = Locations::Bedroom};
    const WorldSetup mallCarHome{.place = Locations::Mall, .car = Locations::Bedroom};
    const WorldSetup bothAtMall{.place = Locations::Mall, .car = Locations::Mall};
    // The journey is read from the state LastTravelMode, which holds a TravelType and not its
    // name. Without that state, lasttravel[Bus] is false.
    const WorldSetup byBus{.states = {{"LastTravelMode", TravelType::Bus}}};
    // in trims its argument and ignores case; lasttravel ignores case but does not trim, so " bus"
    // matches nothing.
    const std::vector<Case> cases = {
        {"in[kitchen]", AsBool, kitchenCarInBedroom, "bool: true"},
        {"in[ Kitchen ]", AsBool, kitchenCarInBedroom, "bool: true"},
        {"in[Bedroom]", AsBool, kitchenCarInBedroom, "bool: false"},
        {"in[work_minigame]", AsBool, {.place = Locations::Work_Minigame}, "bool: true"},
        {"in[coffee]", AsBool, {.place = Locations::COFFEE}, "bool: true"},
        {"in[]", AsBool, Empty, "bool: false"},
        {"carlocation[here]", AsBool, kitchenCarInBedroom, "bool: true"},
        {"carlocation[away]", AsBool, kitchenCarInBedroom, "bool: true"},
        {"carlocation[here]", AsBool, mallCarHome, "bool: false"},
        {"carlocation[away]", AsBool, mallCarHome, "bool: true"},
        {"carlocation[here]", AsBool, bothAtMall, "bool: true"},
        {"carlocation[away]", AsBool, bothAtMall, "bool: false"},
        {"carlocation[Here]", AsBool, bothAtMall, "bool: false"}, // "here" is case-sensitive
        {"lasttravel[Bus]", AsBool, byBus, "bool: true"},
        {"lasttravel[bus]", AsBool, byBus, "bool: true"},
        {"lasttravel[ bus]", AsBool, byBus, "bool: false"},
        {"lasttravel[Walk]", AsBool, byBus, "bool: false"},
        {"lasttravel[Bus]", AsBool, Empty, "bool: false"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, HasReadsCountsAndFlags) {
    const WorldSetup coffee{.states = {{"Coffee", 3}, {"Printed", true}, {"Dressed", true}}};
    // With a threshold, the state must exist and its count must reach the number: has[Missing:0]
    // is false although 0 would be enough. Without a threshold, the truth value is false even for
    // a flag that is set, while the text and time requests read the stored value. That form trims
    // its name: " Alarm " finds Alarm, but a state stored with a leading blank is not found, which
    // leaves 13 * 60 = 780.
    const std::vector<Case> cases = {
        {"has[Coffee:3]", AsBool, coffee, "bool: true"},
        {"has[Coffee:4]", AsBool, coffee, "bool: false"},
        {"has[Coffee:x]", AsBool, coffee, "bool: true"}, // threshold 0
        {"has[Printed:0]", AsBool, coffee, "bool: true"},
        {"has[Printed:1]", AsBool, coffee, "bool: false"}, // a flag reads 0
        {"has[Printed]", AsBool, coffee, "bool: false"},
        {"has[Printed]", AsBool, Empty, "bool: false"},
        {"has[Missing:0]", AsBool, coffee, "bool: false"},
        {"has[ Coffee:0]", AsBool, coffee, "bool: false"}, // the name is not trimmed
        {"has[Coffee:0]", AsInt, coffee, "int: 3"},
        {"has[Missing:0]", AsInt, coffee, "int: 0"},
        {"has[ Dressed ]", AsText, coffee, "text: True"},
        {"has[Missing]", AsText, coffee, "none"},
        // The default moment is running minute 0: Sunday 1:00 PM.
        {"has[Alarm]", AsTime, {.states = {{" Alarm", ClockTime(360)}}}, "time: 780"},
        {"has[ Alarm ]", AsTime, {.states = {{"Alarm", ClockTime(360)}}}, "time: 360"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

// Plain text reads a state of its name; the evaluation that found none must see a state
// made, removed or replaced afterwards.
TEST(ExpressionFunctions, PlainTextSeesEveryChangeOfTheStates) {
    ScopedGameContext context;
    TheWorld::initialize();
    // One expression serves the whole test. The first check evaluates it without a state, so it
    // falls back to its own text, and a miss remembered from there would show in the checks that
    // follow.
    const Expression e("Coffee");
    EXPECT_EQ(Show(e, AsText), "text: Coffee");
    TheWorld::SetState("Coffee", 3);
    EXPECT_EQ(Show(e, AsText), "text: 3");
    TheWorld::RemoveState("Coffee");
    EXPECT_EQ(Show(e, AsText), "text: Coffee");

    // Loading brings in a whole set of states at once, without a SetState call for Coffee.
    world::TheWorldState loaded;
    (*loaded.states)["Coffee"] = StateValue(true);
    TheWorld::LoadSavedStates(loaded);
    EXPECT_EQ(Show(e, AsText), "text: True");
    // Coffee came from the loaded states and is not kept by this reset, so the text shows itself
    // again.
    TheWorld::ResetAllNonPermanentStates();
    EXPECT_EQ(Show(e, AsText), "text: Coffee");
    // Writes through the map itself. Noticing changes only inside SetState and RemoveState would
    // miss this one.
    TheWorld::States()["Coffee"] = StateValue(7);
    EXPECT_EQ(Show(e, AsText), "text: 7");
    {
        // A second context is current until the closing brace. The Coffee of 7 belongs to the
        // outer world and must not be seen through the expression that has just read it.
        ScopedGameContext other;
        TheWorld::initialize();
        EXPECT_EQ(Show(e, AsText), "text: Coffee") << "another world, its own states";
    }
}

TEST(ExpressionFunctions, DaysReadsEveryPiece) {
    // Pieces are trimmed, so "Mon, Wed" works, but names are case-sensitive. All pieces are read
    // before the answer is given: "Mon,Monday" fails on a Monday although its first piece already
    // matches.
    const std::vector<Case> cases = {
        {"days[Mon,Wed,Fri]", AsBool, Now(At(DayEnum::Wed, 9)), "bool: true"},
        {"days[Mon,Wed,Fri]", AsBool, Now(At(DayEnum::Tue, 9)), "bool: false"},
        {"days[Mon, Wed]", AsBool, Now(At(DayEnum::Wed, 9)), "bool: true"},
        {"days[Sun]", AsBool, Empty, "bool: true"}, // a new week starts on Sunday
        {"days[Monday]", AsBool, Now(At(DayEnum::Mon, 9)), "failure"},
        {"days[Mon,Monday]", AsBool, Now(At(DayEnum::Mon, 9)), "failure"},
        {"days[mon]", AsBool, Now(At(DayEnum::Mon, 9)), "failure"},
        {"days[]", AsBool, Empty, "failure"},
        {"days[Mon,Wed]", AsText, Now(At(DayEnum::Mon, 9)), "text: True"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, RequireStatsChecksEveryClause) {
    const WorldSetup stats{.stats = {{StatType::Health, 300}, {StatType::Social, 100}}};
    // The values sit exactly on the limits, so >= 300 and > 300 give different answers. A clause
    // is cut at blanks into name, operator and number, and further words are ignored. An unknown
    // operator such as => makes the clause false but the check goes on, so Bogus after it still
    // fails. A clause with fewer than three words ends the check at once with false.
    const std::vector<Case> cases = {
        {"requirestats[Health >= 300,Social < 200]", AsBool, stats, "bool: true"},
        {"requirestats[Health > 300,Social < 200]", AsBool, stats, "bool: false"},
        {"requirestats[Health >= 300,Social < 100]", AsBool, stats, "bool: false"},
        {"requirestats[Health == 300]", AsBool, stats, "bool: true"},
        {"requirestats[Health != 300]", AsBool, stats, "bool: false"},
        {"requirestats[Health <= 300]", AsBool, stats, "bool: true"},
        {"requirestats[Social > x]", AsBool, stats, "bool: true"}, // a number that is not one is 0
        {"requirestats[Health >= 300, Social < 200]", AsBool, stats, "failure"},
        {"requirestats[Health => 300]", AsBool, stats, "bool: false"},
        {"requirestats[Health => 300,Bogus > 1]", AsBool, stats, "failure"},
        {"requirestats[Health]", AsBool, stats, "bool: false"},
        // A short clause ends the check before a bad name is read.
        {"requirestats[Health,Bogus > 1]", AsBool, stats, "bool: false"},
        {"requirestats[health >= 1]", AsBool, stats, "failure"},
        {"requirestats[Health >= 300 extra,Social < 200]", AsBool, stats, "bool: true"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, TriggerMatchesAnActiveTriggerNameExactly) {
    // The name is neither trimmed nor matched without regard to case. The lists reach the
    // expression through the hook that WorldSetup::Apply installs.
    const std::vector<Case> cases = {
        {"trigger[Shift]", AsBool, {.triggers = {"Call", "Shift"}}, "bool: true"},
        {"trigger[shift]", AsBool, {.triggers = {"Call", "Shift"}}, "bool: false"},
        {"trigger[ Shift]", AsBool, {.triggers = {"Call", "Shift"}}, "bool: false"},
        {"trigger[Shift]", AsBool, {.triggers = {}}, "bool: false"},
    };
    for (const Case& c : cases)
        ExpectCase(c);
}

TEST(ExpressionFunctions, TriggerListIsEmptyUntilTheSchedulerInstallsIt) {
    // ExpectCase and WorldSetup are left out on purpose of the setup, because Apply would install
    // a trigger list before the first check.
    ScopedGameContext context;
    const Expression e("trigger[Shift]");
    EXPECT_FALSE(e.GetBool());
    ActiveTriggers::Hooks().GetAllAvailableTriggers = [] {
        return std::vector<std::string>{"Shift"};
    };
    // The expression has already been evaluated once, so this also shows that the hook is asked
    // again on each of the two evaluations.
    EXPECT_TRUE(e.GetBool());
}

} // namespace
} // namespace weekwise::expr::testing
