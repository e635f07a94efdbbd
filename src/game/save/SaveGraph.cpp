/*
 * Converts the saved records to and from a graph of named, versioned fields, with one to_graph and
 * from_graph pair for each type, and ends with the functions that turn a whole save or check point
 * into bytes and back. The pairs nest: a field whose type has its own pair is handled by that
 * pair, so one call on the root walks everything below it. Both halves of a pair must use the same
 * field names. The readers also refuse values that decode but would break later code, and several
 * dereference what they have just checked, so they rely on Fail not returning.
 */
#include "game/save/SaveGraph.h"

#include "game/expr/Expression.h"

#include <cmath>
#include <type_traits>
#include <variant>

using weekwise::engine::GraphReader;
using weekwise::engine::GraphWriter;

namespace weekwise::save {
namespace {

// An expression is saved as its source text alone; no expression at all is saved as null.
void WriteExpr(GraphWriter& w, std::string_view name, const content::ExprPtr& e) {
    // The key goes out first in both cases, so a missing expression still leaves a field holding
    // null instead of no field at all.
    w.Key(name);
    if (e)
        w.Write(e->Contents());
    else
        w.WriteNull();
}

// Builds a new Expression from the text, so records that shared one expression before saving each
// get their own after loading. Only a null gives a null pointer, and that replaces whatever e held
// before.
void ReadExpr(GraphReader& r, std::string_view name, content::ExprPtr& e) {
    std::optional<std::string> text;
    r.Field(name, text);
    e = text ? std::make_shared<expr::Expression>(std::move(*text)) : nullptr;
}

// Lists and objects that live records dereference without a check are never null in a file
// this game writes; a file that says otherwise is rejected rather than crash the game later.
template <class T>
void RequireObject(const GraphReader& r, const std::shared_ptr<T>& p, const char* what) {
    if (!p)
        r.Fail(std::string(what) + " is missing");
}

// Moments, spans and the world's minute counters of a real week lie within a few thousand
// minutes; a value far outside would overflow the clock's arithmetic later.
constexpr std::int32_t MinuteLimit = 1 << 20;

// Both limits are themselves allowed: 1 << 20 is 1048576 minutes, about 728 days, so 1048576
// passes while 1048577 and -1048577 fail. Negative values pass, so a reader that cannot accept
// them must test for that itself, as the one for ClockSpan does.
void RequireMinutes(const GraphReader& r, std::int32_t minutes, const char* what) {
    if (minutes < -MinuteLimit || minutes > MinuteLimit)
        r.Fail(std::string(what) + " " + std::to_string(minutes) + " is out of range");
}

// Refuses NaN and both infinities. A NaN balance, for instance, would stay NaN through every later
// sum and make every ordering comparison false. Finite amounts pass whatever their size or sign.
void RequireFinite(const GraphReader& r, float value, const char* what) {
    if (!std::isfinite(value))
        r.Fail(std::string(what) + " is not a finite amount");
}

// Looks only at the entries, through a reference to the list, so a list held by pointer must pass
// RequireObject before it is dereferenced for this call. An empty list passes.
template <class T>
void RequireEach(const GraphReader& r, const std::vector<std::shared_ptr<T>>& list,
                 const char* what) {
    for (const auto& item : list)
        if (!item)
            r.Fail(std::string(what) + " holds a missing entry");
}

} // namespace
} // namespace weekwise::save

// --- world -------------------------------------------------------------------------------------

namespace weekwise::world {

// Gives the reader a Stats to fill. The unnamed pointer is never used and serves only to pick this
// overload by type. Employability carries no meaning here, since from_graph replaces it once _type
// has been read.
std::shared_ptr<Stats> GraphMake(Stats*) {
    return std::make_shared<Stats>(StatType::Employability);
}

void to_graph(GraphWriter& w, const ClockTime& v) {
    w.Version(1);
    w.Field("_runningMinutes", v.RunningMinutes());
    w.Field("_done", v.Done());
}
// Reads into locals and checks the minutes before building the clock, so v is assigned only once
// both fields have been accepted. The done flag is restored as saved and not worked out again from
// the minutes.
void from_graph(GraphReader& r, ClockTime& v) {
    r.Version(1);
    std::int32_t running = 0;
    bool done = false;
    r.Field("_runningMinutes", running);
    r.Field("_done", done);
    save::RequireMinutes(r, running, "_runningMinutes");
    v = ClockTime::Restore(running, done);
}

void to_graph(GraphWriter& w, const ClockSpan& v) {
    w.Version(1);
    w.Field("_totalMinutes", v.TotalMinutes());
}
void from_graph(GraphReader& r, ClockSpan& v) {
    r.Version(1);
    std::int32_t minutes = 0;
    r.Field("_totalMinutes", minutes);
    // This test has to stand beside RequireMinutes, which alone would let -5 through because its
    // range reaches below zero.
    if (minutes < 0)
        r.Fail("a span cannot be negative");
    save::RequireMinutes(r, minutes, "_totalMinutes");
    v.SetTotalMinutes(minutes);
}

void to_graph(GraphWriter& w, const Wallet& v) {
    w.Version(1);
    w.Field("_cash", v.Cash());
}
void from_graph(GraphReader& r, Wallet& v) {
    r.Version(1);
    float cash = 0;
    r.Field("_cash", cash);
    save::RequireFinite(r, cash, "_cash");
    v = Wallet(cash);
}

void to_graph(GraphWriter& w, const StatChangeData& v) {
    w.Version(1);
    w.Field("Type", v.Type);
    w.Field("Amount", v.Amount);
}
void from_graph(GraphReader& r, StatChangeData& v) {
    r.Version(1);
    r.Field("Type", v.Type);
    r.Field("Amount", v.Amount);
}

void to_graph(GraphWriter& w, const Stats& v) {
    w.Version(1);
    w.Field("_type", v.Type());
    w.Field("_stat", v.Stat());
    w.Field("_description", v.Description());
    w.Field("_icon", v.Icon());
    w.Field("_hidden", v.Hidden());
    w.Field("_statChanges", v.StatChanges());
    w.Field("Stars", v.Stars());
}
void from_graph(GraphReader& r, Stats& v) {
    r.Version(1);
    StatType type = StatType::Employability;
    r.Field("_type", type);
    // This assignment replaces the whole object, so it must come before the setters below; placed
    // after them it would wipe what they had stored.
    v = Stats(type);
    std::int32_t stat = 0;
    r.Field("_stat", stat);
    // Both ends are allowed: 0 and 1000 pass, while -1 and 1001 stop the load before SetStat is
    // called.
    if (stat < 0 || stat > 1000)
        r.Fail("a statistic lies within 0 to 1000");
    v.SetStat(stat);
    // One buffer serves both texts, so the description has to be handed over before the icon is
    // read into it.
    std::string text;
    r.Field("_description", text);
    v.SetDescription(text);
    r.Field("_icon", text);
    v.SetIcon(text);
    bool hidden = false;
    r.Field("_hidden", hidden);
    v.SetHidden(hidden);
    // The list is filled in place through its accessor, where the other fields go through a local
    // and a setter.
    r.Field("_statChanges", v.StatChanges());
    std::int32_t stars = 0;
    r.Field("Stars", stars);
    v.SetStars(stars);
}

void to_graph(GraphWriter& w, const StateValue& v) {
    w.Version(1);
    std::visit(
        [&w](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // The branch is chosen at compile time from the type the variant holds. The last else
            // takes whatever is not named above it, so a new alternative in StateValue would be
            // labelled TravelType until it gets its own branch here and a matching kind in
            // from_graph.
            if constexpr (std::is_same_v<T, bool>)
                w.Field("kind", "Boolean");
            else if constexpr (std::is_same_v<T, std::int32_t>)
                w.Field("kind", "Int32");
            else if constexpr (std::is_same_v<T, ClockTime>)
                w.Field("kind", "ClockTime");
            else
                w.Field("kind", "TravelType");
            w.Field("value", value);
        },
        v);
}
// The kind is read first because it decides the type in which the value must be decoded. A saved
// integer 42 carries the kind Int32, so read is called with a std::int32_t, the field is decoded
// as one, and v ends up holding that alternative and not a bool or a TravelType.
void from_graph(GraphReader& r, StateValue& v) {
    r.Version(1);
    std::string kind;
    r.Field("kind", kind);
    // The argument only fixes the type to decode. What is passed in (false, 0, Drive) is
    // overwritten by the field before it reaches v.
    const auto read = [&r, &v](auto value) {
        r.Field("value", value);
        v = value;
    };
    if (kind == "Boolean")
        read(false);
    else if (kind == "Int32")
        read(std::int32_t{0});
    else if (kind == "ClockTime")
        read(ClockTime{});
    else if (kind == "TravelType")
        read(TravelType::Drive);
    else
        r.Fail("unknown kind of state \"" + kind + "\"");
}

void to_graph(GraphWriter& w, const CalendarPair& v) {
    w.Version(1);
    w.Field("days", v.days);
    w.Field("type", v.type);
}
void from_graph(GraphReader& r, CalendarPair& v) {
    r.Version(1);
    r.Field("days", v.days);
    save::RequireObject(r, v.days, "days");
    // The list may be dereferenced here only because the line above has refused a null one; the
    // two checks cannot change places.
    save::RequireEach(r, *v.days, "days");
    r.Field("type", v.type);
}

void to_graph(GraphWriter& w, const TheWorldState& v) {
    w.Version(1);
    w.Field("startTime", v.startTime);
    w.Field("time", v.time);
    w.Field("wallet", v.wallet);
    w.Field("states", v.states);
    w.Field("calendarItems", v.calendarItems);
    w.Field("Location", v.Location);
    w.Field("CarLocation", v.CarLocation);
    w.Field("MinutesSinceSlept", v.MinutesSinceSlept);
    w.Field("MinutesSinceAte", v.MinutesSinceAte);
    w.Field("LengthOfLastSleep", v.LengthOfLastSleep);
    w.Field("tutorialShown", v.tutorialShown);
}
// The wallet, the states and the calendar items are held by pointer and must exist after a load,
// so each is checked as soon as it is read. The three minute counters take the same range check as
// the clock, which bounds them on both sides but does not demand that they be positive.
void from_graph(GraphReader& r, TheWorldState& v) {
    r.Version(1);
    r.Field("startTime", v.startTime);
    r.Field("time", v.time);
    r.Field("wallet", v.wallet);
    save::RequireObject(r, v.wallet, "wallet");
    r.Field("states", v.states);
    save::RequireObject(r, v.states, "states");
    r.Field("calendarItems", v.calendarItems);
    save::RequireObject(r, v.calendarItems, "calendarItems");
    r.Field("Location", v.Location);
    r.Field("CarLocation", v.CarLocation);
    r.Field("MinutesSinceSlept", v.MinutesSinceSlept);
    save::RequireMinutes(r, v.MinutesSinceSlept, "MinutesSinceSlept");
    r.Field("MinutesSinceAte", v.MinutesSinceAte);
    save::RequireMinutes(r, v.MinutesSinceAte, "MinutesSinceAte");
    r.Field("LengthOfLastSleep", v.LengthOfLastSleep);
    save::RequireMinutes(r, v.LengthOfLastSleep, "LengthOfLastSleep");
    r.Field("tutorialShown", v.tutorialShown);
}

} // namespace weekwise::world

// --- content -----------------------------------------------------------------------------------

namespace weekwise::content {

void to_graph(GraphWriter& w, const ScheduleDay& v) {
    w.Version(1);
    w.Field("day", v.day);
    save::WriteExpr(w, "startTime", v.startTime);
    save::WriteExpr(w, "endTime", v.endTime);
    w.Field("triggeredOnThisDay", v.triggeredOnThisDay);
    w.Field("type", v.type);
}
// A null time is a valid record here: ReadExpr restores it as a null pointer and no check follows.
void from_graph(GraphReader& r, ScheduleDay& v) {
    r.Version(1);
    r.Field("day", v.day);
    save::ReadExpr(r, "startTime", v.startTime);
    save::ReadExpr(r, "endTime", v.endTime);
    r.Field("triggeredOnThisDay", v.triggeredOnThisDay);
    r.Field("type", v.type);
}

void to_graph(GraphWriter& w, const Consequences& v) {
    w.Version(1);
    save::WriteExpr(w, "timeUntilConsequence", v.timeUntilConsequence);
    w.Field("consequenceEventID", v.consequenceEventID);
    w.Field("noLongerAvailable", v.noLongerAvailable);
    w.Field("triggered", v.triggered);
}
// consequenceEventID is taken as it stands. Its upper bound depends on how many events the holder
// has, which the graph does not know, so CheckHolderIds tests it as a separate step.
void from_graph(GraphReader& r, Consequences& v) {
    r.Version(1);
    save::ReadExpr(r, "timeUntilConsequence", v.timeUntilConsequence);
    r.Field("consequenceEventID", v.consequenceEventID);
    r.Field("noLongerAvailable", v.noLongerAvailable);
    r.Field("triggered", v.triggered);
}

} // namespace weekwise::content

// --- save records ------------------------------------------------------------------------------

namespace weekwise::save {

void to_graph(GraphWriter& w, const CheckPointData& v) {
    // Version 2 is the one with SaveStamp. The reader still takes a check point without that
    // field, so a further field needs the same optional reading if older files are to load.
    w.Version(2);
    w.Field("Money", v.Money);
    w.Field("Professionalism", v.Professionalism);
    w.Field("WellBeing", v.WellBeing);
    w.Field("SaveStamp", v.SaveStamp);
}
void from_graph(GraphReader& r, CheckPointData& v) {
    r.Version(2);
    r.Field("Money", v.Money);
    r.Field("Professionalism", v.Professionalism);
    r.Field("WellBeing", v.WellBeing);
    // A first-version check point has no stamp: it is never taken as its save's own.
    v.SaveStamp = -1;
    r.OptionalField("SaveStamp", v.SaveStamp);
    RequireFinite(r, v.Money, "Money");
    RequireFinite(r, v.Professionalism, "Professionalism");
    RequireFinite(r, v.WellBeing, "WellBeing");
}

// Dialogs nest by value: each button holds another ChoiceDialogSaver in OtherTaskToDo, so this
// function and the one for ActionButtonDataSaver call each other down the tree until a dialog has
// no buttons. A missing dialog is written with all its fields too, and isNull tells it apart from
// an empty one.
void to_graph(GraphWriter& w, const ChoiceDialogSaver& v) {
    w.Version(1);
    WriteExpr(w, "Title", v.Title);
    WriteExpr(w, "SubTitle", v.SubTitle);
    w.Field("Buttons", v.Buttons);
    w.Field("SpecialContentName", v.SpecialContentName);
    w.Field("isNull", v.isNull);
}
// The fields are read in full even when isNull turns out to be true, because the writer puts them
// out in either case. Restore is where the flag takes effect.
void from_graph(GraphReader& r, ChoiceDialogSaver& v) {
    r.Version(1);
    ReadExpr(r, "Title", v.Title);
    ReadExpr(r, "SubTitle", v.SubTitle);
    r.Field("Buttons", v.Buttons);
    r.Field("SpecialContentName", v.SpecialContentName);
    r.Field("isNull", v.isNull);
}

void to_graph(GraphWriter& w, const ActionButtonDataSaver& v) {
    w.Version(1);
    w.Field("Type", v.Type);
    WriteExpr(w, "Predicate", v.Predicate);
    WriteExpr(w, "Title", v.Title);
    WriteExpr(w, "MinuteCost", v.MinuteCost);
    WriteExpr(w, "MoneyCost", v.MoneyCost);
    w.Field("ActionID", v.ActionID);
    w.Field("OtherTaskToDo", v.OtherTaskToDo);
    w.Field("TravelMode", v.TravelMode);
    w.Field("Location", v.Location);
}
void from_graph(GraphReader& r, ActionButtonDataSaver& v) {
    r.Version(1);
    r.Field("Type", v.Type);
    ReadExpr(r, "Predicate", v.Predicate);
    ReadExpr(r, "Title", v.Title);
    ReadExpr(r, "MinuteCost", v.MinuteCost);
    ReadExpr(r, "MoneyCost", v.MoneyCost);
    r.Field("ActionID", v.ActionID);
    // Only the lower bound can be tested without the content: -1 and above pass here, -2 does not.
    // Whether the id is below the number of actions is left to CheckHolderIds.
    if (v.ActionID < -1)
        r.Fail("ActionID " + std::to_string(v.ActionID) + " is not an id");
    r.Field("OtherTaskToDo", v.OtherTaskToDo);
    r.Field("TravelMode", v.TravelMode);
    r.Field("Location", v.Location);
}

void to_graph(GraphWriter& w, const PhoneCallSaver& v) {
    w.Version(1);
    w.Field("PhoneCall", v.PhoneCall);
    WriteExpr(w, "DayExpression", v.DayExpression);
}
void from_graph(GraphReader& r, PhoneCallSaver& v) {
    r.Version(1);
    r.Field("PhoneCall", v.PhoneCall);
    ReadExpr(r, "DayExpression", v.DayExpression);
}

void to_graph(GraphWriter& w, const ScheduledEventSaver& v) {
    w.Version(1);
    w.Field("calendarName", v.calendarName);
    w.Field("scheduledDays", v.scheduledDays);
    w.Field("triggered", v.triggered);
    w.Field("dailyEvent", v.dailyEvent);
    w.Field("showOnCalendar", v.showOnCalendar);
    w.Field("hasPreAction", v.hasPreAction);
    w.Field("start", v.start);
    w.Field("aliveTime", v.aliveTime);
    w.Field("consequences", v.consequences);
    w.Field("TriggerName", v.TriggerName);
    w.Field("ActionAvailableName", v.ActionAvailableName);
    w.Field("addedToCalendar", v.addedToCalendar);
    w.Field("effectedStat", v.effectedStat);
}
// Both lists must be present and free of null entries, though either may be empty.
// ScheduledEventSaver::Restore hands these very lists to the live event, so a gap let through here
// would reach the running game.
void from_graph(GraphReader& r, ScheduledEventSaver& v) {
    r.Version(1);
    r.Field("calendarName", v.calendarName);
    r.Field("scheduledDays", v.scheduledDays);
    RequireObject(r, v.scheduledDays, "scheduledDays");
    RequireEach(r, *v.scheduledDays, "scheduledDays");
    r.Field("triggered", v.triggered);
    r.Field("dailyEvent", v.dailyEvent);
    r.Field("showOnCalendar", v.showOnCalendar);
    r.Field("hasPreAction", v.hasPreAction);
    r.Field("start", v.start);
    r.Field("aliveTime", v.aliveTime);
    r.Field("consequences", v.consequences);
    RequireObject(r, v.consequences, "consequences");
    RequireEach(r, *v.consequences, "consequences");
    r.Field("TriggerName", v.TriggerName);
    r.Field("ActionAvailableName", v.ActionAvailableName);
    r.Field("addedToCalendar", v.addedToCalendar);
    r.Field("effectedStat", v.effectedStat);
}

void to_graph(GraphWriter& w, const PreActionScheduleEventSaver& v) {
    w.Version(1);
    WriteExpr(w, "Predicate", v.Predicate);
    WriteExpr(w, "DayOfWeek", v.DayOfWeek);
    WriteExpr(w, "TriggerTime", v.TriggerTime);
    w.Field("SignUpForEvent", v.SignUpForEvent);
    w.Field("SignUpForEventCall", v.SignUpForEventCall);
    w.Field("Event", v.Event);
    w.Field("NoConsequenceID", v.NoConsequenceID);
    w.Field("isBasedOnCall", v.isBasedOnCall);
    w.Field("aliveTime", v.aliveTime);
}
// SignUpForEventCall and Event may be absent, so neither is checked, and Restore turns an absent
// one into nullptr. SignUpForEvent is held by value and marks its own absence with isNull.
void from_graph(GraphReader& r, PreActionScheduleEventSaver& v) {
    r.Version(1);
    ReadExpr(r, "Predicate", v.Predicate);
    ReadExpr(r, "DayOfWeek", v.DayOfWeek);
    ReadExpr(r, "TriggerTime", v.TriggerTime);
    r.Field("SignUpForEvent", v.SignUpForEvent);
    r.Field("SignUpForEventCall", v.SignUpForEventCall);
    r.Field("Event", v.Event);
    r.Field("NoConsequenceID", v.NoConsequenceID);
    // The same lower bound as for ActionID, this time for an id in the event holder.
    if (v.NoConsequenceID < -1)
        r.Fail("NoConsequenceID " + std::to_string(v.NoConsequenceID) + " is not an id");
    r.Field("isBasedOnCall", v.isBasedOnCall);
    r.Field("aliveTime", v.aliveTime);
}

void to_graph(GraphWriter& w, const MessageStruct& v) {
    w.Version(1);
    w.Field("Title", v.Title);
    w.Field("Date", v.Date);
    w.Field("Message", v.Message);
    w.Field("data", v.data);
    w.Field("preActionSaver", v.preActionSaver);
}
// preActionSaver may be absent, and CheckHolderIds tests for that before following it.
void from_graph(GraphReader& r, MessageStruct& v) {
    r.Version(1);
    r.Field("Title", v.Title);
    r.Field("Date", v.Date);
    r.Field("Message", v.Message);
    r.Field("data", v.data);
    r.Field("preActionSaver", v.preActionSaver);
}

void to_graph(GraphWriter& w, const StandardEventsSave& v) {
    w.Version(1);
    w.Field("scheduledEventsQueue", v.scheduledEventsQueue);
    w.Field("triggerActions", v.triggerActions);
    w.Field("activeEvents", v.activeEvents);
    w.Field("unansweredCalls", v.unansweredCalls);
    w.Field("hoursNotEaten", v.hoursNotEaten);
}
// The first three lists are held by value, so they can be empty but not null. The missed calls and
// hoursNotEaten are held by pointer and therefore need the check.
void from_graph(GraphReader& r, StandardEventsSave& v) {
    r.Version(1);
    r.Field("scheduledEventsQueue", v.scheduledEventsQueue);
    r.Field("triggerActions", v.triggerActions);
    r.Field("activeEvents", v.activeEvents);
    r.Field("unansweredCalls", v.unansweredCalls);
    RequireObject(r, v.unansweredCalls, "unansweredCalls");
    r.Field("hoursNotEaten", v.hoursNotEaten);
    RequireObject(r, v.hoursNotEaten, "hoursNotEaten");
}

void to_graph(GraphWriter& w, const SaveData& v) {
    w.Version(1);
    w.Field("savedStats", v.savedStats);
    w.Field("savedWorld", v.savedWorld);
    w.Field("savedEvents", v.savedEvents);
}
void from_graph(GraphReader& r, SaveData& v) {
    r.Version(1);
    r.Field("savedStats", v.savedStats);
    for (const auto& [type, stats] : v.savedStats) {
        // Null has to be ruled out first, since the next test calls Type() through the pointer.
        if (!stats)
            r.Fail("savedStats: a statistic is missing");
        // A statistic's type is stored twice, as the map key and inside the record, and the two
        // must agree. Otherwise a lookup by key would hand back a record that describes a
        // different statistic.
        if (stats->Type() != type)
            r.Fail("savedStats: " + std::string(world::ToString(stats->Type())) +
                   " is filed under " + std::string(world::ToString(type)));
    }
    // Read only once the statistics have passed. If one of them fails, v already holds the new
    // savedStats but still has its former world and events.
    r.Field("savedWorld", v.savedWorld);
    r.Field("savedEvents", v.savedEvents);
}

// The kind names the root of the graph, so the reader has to pass the same constant as the writer.
std::string WriteSaveData(const SaveData& data) {
    return engine::WriteGraph(SaveDataKind, data);
}

// A result that reads without error has met the rules of the from_graph functions only. Its ids
// have not yet been compared with the loaded actions and events.
engine::GraphResult<SaveData> ReadSaveData(std::string_view bytes) {
    return engine::ReadGraph<SaveData>(SaveDataKind, bytes);
}

// Applies the same kind and the same from_graph functions as ReadSaveData, but fills an object
// that the caller owns and that must stay alive for the whole call.
std::string ReadSaveDataInto(std::string_view bytes, SaveData& into) {
    return engine::ReadGraphInto(SaveDataKind, bytes, into);
}

std::string WriteCheckPoint(const CheckPointData& data) {
    return engine::WriteGraph(CheckPointKind, data);
}

// A check point without a stamp is still read, and comes back with SaveStamp at -1.
engine::GraphResult<CheckPointData> ReadCheckPoint(std::string_view bytes) {
    return engine::ReadGraph<CheckPointData>(CheckPointKind, bytes);
}

} // namespace weekwise::save
