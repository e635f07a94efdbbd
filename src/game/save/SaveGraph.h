#pragma once

// How each saved type writes and reads its fields in the save graph (engine/storage/Graph.h).
// The world's and the content's value types are saved here, in the save module, rather than
// beside their definitions: their modules know nothing of files. Each function lives in its
// type's namespace, where the serialiser finds it.

#include "engine/storage/Graph.h"
#include "game/save/SaveRecords.h"
#include "game/world/StateValue.h"
#include "game/world/Wallet.h"

namespace weekwise::world {

constexpr int GraphEnumCount(StatType) {
    return StatTypeCount;
}
constexpr int GraphEnumCount(PrimaryStat) {
    return 2;
}
constexpr int GraphEnumCount(Locations) {
    return LocationCount;
}
constexpr int GraphEnumCount(TravelType) {
    return 5;
}
constexpr int GraphEnumCount(DayEnum) {
    return 7;
}

std::shared_ptr<Stats> GraphMake(Stats*);

void to_graph(engine::GraphWriter& w, const ClockTime& v);
void from_graph(engine::GraphReader& r, ClockTime& v);
void to_graph(engine::GraphWriter& w, const ClockSpan& v);
void from_graph(engine::GraphReader& r, ClockSpan& v);
void to_graph(engine::GraphWriter& w, const Wallet& v);
void from_graph(engine::GraphReader& r, Wallet& v);
void to_graph(engine::GraphWriter& w, const StatChangeData& v);
void from_graph(engine::GraphReader& r, StatChangeData& v);
void to_graph(engine::GraphWriter& w, const Stats& v);
void from_graph(engine::GraphReader& r, Stats& v);
// A boxed state with its kind: {"kind": "Boolean" | "Int32" | "ClockTime" | "TravelType", ...}.
void to_graph(engine::GraphWriter& w, const StateValue& v);
void from_graph(engine::GraphReader& r, StateValue& v);
void to_graph(engine::GraphWriter& w, const CalendarPair& v);
void from_graph(engine::GraphReader& r, CalendarPair& v);
void to_graph(engine::GraphWriter& w, const TheWorldState& v);
void from_graph(engine::GraphReader& r, TheWorldState& v);

} // namespace weekwise::world

namespace weekwise::content {

constexpr int GraphEnumCount(ActionButtonData::ButtonType) {
    return 12;
}

void to_graph(engine::GraphWriter& w, const ScheduleDay& v);
void from_graph(engine::GraphReader& r, ScheduleDay& v);
void to_graph(engine::GraphWriter& w, const Consequences& v);
void from_graph(engine::GraphReader& r, Consequences& v);

} // namespace weekwise::content

namespace weekwise::save {

// The root kinds written in the files' payloads.
inline constexpr std::string_view SaveDataKind = "SaveData";
inline constexpr std::string_view CheckPointKind = "CheckPointData";

void to_graph(engine::GraphWriter& w, const CheckPointData& v);
void from_graph(engine::GraphReader& r, CheckPointData& v);
void to_graph(engine::GraphWriter& w, const ChoiceDialogSaver& v);
void from_graph(engine::GraphReader& r, ChoiceDialogSaver& v);
void to_graph(engine::GraphWriter& w, const ActionButtonDataSaver& v);
void from_graph(engine::GraphReader& r, ActionButtonDataSaver& v);
void to_graph(engine::GraphWriter& w, const PhoneCallSaver& v);
void from_graph(engine::GraphReader& r, PhoneCallSaver& v);
void to_graph(engine::GraphWriter& w, const ScheduledEventSaver& v);
void from_graph(engine::GraphReader& r, ScheduledEventSaver& v);
void to_graph(engine::GraphWriter& w, const PreActionScheduleEventSaver& v);
void from_graph(engine::GraphReader& r, PreActionScheduleEventSaver& v);
void to_graph(engine::GraphWriter& w, const MessageStruct& v);
void from_graph(engine::GraphReader& r, MessageStruct& v);
void to_graph(engine::GraphWriter& w, const StandardEventsSave& v);
void from_graph(engine::GraphReader& r, StandardEventsSave& v);
void to_graph(engine::GraphWriter& w, const SaveData& v);
void from_graph(engine::GraphReader& r, SaveData& v);

// The file bytes of a save and of a check point, and their reading (every check of the format).
std::string WriteSaveData(const SaveData& data);
engine::GraphResult<SaveData> ReadSaveData(std::string_view bytes);
// Into a SaveData made by the caller (a worker reads into one made on the main thread); the
// error, or empty.
std::string ReadSaveDataInto(std::string_view bytes, SaveData& into);
std::string WriteCheckPoint(const CheckPointData& data);
engine::GraphResult<CheckPointData> ReadCheckPoint(std::string_view bytes);

} // namespace weekwise::save
