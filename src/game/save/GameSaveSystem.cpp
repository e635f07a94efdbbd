/*
 * Saves the running game as a save file plus a small check point, and reads saves back on worker
 * threads that the main thread polls. The check point carries a CRC of the save's bytes, which
 * ties the two files together. Loading takes two steps: LoadGame reads and checks the file on a
 * worker, then LoadSaveData applies the result on the main thread once the busy flag has fallen.
 * CheckPointProbe follows the same pattern of flag and join to work out one day's figures without
 * applying the save to the running world.
 */
#include "game/save/GameSaveSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Crc32.h"
#include "engine/storage/Files.h"
#include "engine/storage/SaveFile.h"
#include "game/content/Holders.h"
#include "game/context/GameContext.h"
#include "game/save/SaveGraph.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <system_error>

namespace weekwise::save {

using content::DataInterface;
using engine::Log;
using world::ThePlayer;
using world::TheWorld;

namespace {

// Joining a thread that was not started or is already joined would throw, so the test lets callers
// use this at any time.
void Join(std::thread& thread) {
    if (thread.joinable())
        thread.join();
}

// The worker: reads and checks the whole file, then hands the result over. It reads into a
// SaveData made on the main thread, since making one reads the game context's clock settings.
void ReadOnWorker(SaveSystemState& state, std::filesystem::path path,
                  std::unique_ptr<SaveData> data) {
    const engine::RawFile raw = engine::ReadRawFile(path);
    if (raw.status == engine::GraphFileStatus::Missing) {
        Log::Warning("No save file exists.");
        // An empty pointer marks the failure for the test further down; _problem carries the
        // reason.
        data.reset();
        state._problem = LoadProblem::Missing;
    } else if (raw.status == engine::GraphFileStatus::Invalid) {
        Log::Warning("The save file cannot be read: " + raw.error);
        data.reset();
        state._problem = LoadProblem::Damaged;
    } else if (const std::string error = ReadSaveDataInto(raw.bytes, *data); !error.empty()) {
        Log::Warning("The save file " + path.filename().string() + " is not usable: " + error);
        data.reset();
        state._problem = LoadProblem::Damaged;
    } else {
        state._problem = LoadProblem::None;
    }
    // A file that is missing or unusable leaves the data of an earlier read in place.
    if (data)
        state._saveData = std::move(data);
    // Must follow the writes to _saveData and _problem, since the release publishes them to a
    // reader that sees false. The notification comes after the store, because a waiter woken while
    // the flag is still true would go back to sleep.
    state._loading.store(false, std::memory_order_release);
    state._loading.notify_all();
}

// A poll of `busy`: from the frame after the worker started, in fixed-step time, it waits.
bool StillBusy(const std::atomic<bool>& busy, std::int64_t startFrame) {
    // On the real clock WorkerAnswerDue is false, so this is a plain load that does not block. In
    // fixed-step time wait(true) returns once the worker has cleared the flag.
    if (busy.load(std::memory_order_acquire) && WorkerAnswerDue(startFrame))
        busy.wait(true, std::memory_order_acquire);
    return busy.load(std::memory_order_acquire);
}

} // namespace

std::int64_t WorkerStartFrame() {
    const engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine && engine->time().IsFixedStep() ? engine->time().FrameCount() : -1;
}

// A worker started in frame 10 is not due in frame 10 but is due in frame 11. A start of -1 is not
// due in any frame.
bool WorkerAnswerDue(std::int64_t startFrame) {
    const std::int64_t now = WorkerStartFrame();
    return startFrame >= 0 && now > startFrame;
}

// The worker holds a reference to this state, and destroying a std::thread that is still joinable
// ends the program.
SaveSystemState::~SaveSystemState() {
    Join(_loadingThread);
}

SaveSystemState& GameSaveSystem::State() {
    return GameContext::Current().Get<SaveSystemState>();
}

std::string SaveFileName(world::DayEnum day) {
    return std::string(world::ToString(day)) + ".save";
}

std::string CheckPointName(std::string_view saveFile) {
    return std::string(saveFile) + "point";
}

std::filesystem::path GameSaveSystem::SavePath(std::string_view saveFile) {
    return GameContext::Current().DataFolder() / std::string(saveFile);
}

std::filesystem::path GameSaveSystem::CheckPointPath(std::string_view saveFile) {
    return GameContext::Current().DataFolder() / CheckPointName(saveFile);
}

// --- saving ------------------------------------------------------------------------------------

SaveData GameSaveSystem::Save() {
    SaveData data;
    data.savedStats = ThePlayer::stats();
    data.savedWorld = TheWorld::SaveWorldState();
    if (const auto& saveEvents = Hooks().SaveEvents)
        data.savedEvents = saveEvents();
    return data;
}

CheckPointData GameSaveSystem::SaveCheckPointData() {
    CheckPointData point;
    point.Money = TheWorld::Money()->Cash();
    // The same factor is used in ReadDayFigures, so stored and rebuilt figures share one scale: a
    // Percentage() of 0.5 gives 500.
    point.Professionalism = ThePlayer::professionalismStats().Percentage() * 1000.0f;
    point.WellBeing = ThePlayer::wellBeingStats().Percentage() * 1000.0f;
    return point;
}

bool GameSaveSystem::SaveGame(std::string_view saveFile) {
    const SaveData data = Save();
    CheckPointData point = SaveCheckPointData();
    const auto savePath = SavePath(saveFile);
    // The data is turned into bytes once, so the stamp is taken over exactly what is written to
    // the file.
    const std::string bytes = WriteSaveData(data);
    point.SaveStamp = engine::Crc32(bytes);
    if (auto written = engine::WriteFileAtomic(savePath, bytes); !written) {
        Log::Error("The game could not be saved to " + std::string(saveFile) + ": " +
                   written.error);
        return false;
    }
    // If this write fails, the new save is already in place beside the older check point. The
    // answer is false, yet the save can still be loaded: ReadDayFigures finds that the stamp
    // differs and rebuilds the figures.
    if (auto written = engine::WriteFileAtomic(CheckPointPath(saveFile), WriteCheckPoint(point));
        !written) {
        Log::Error("The check point of " + std::string(saveFile) +
                   " could not be saved: " + written.error);
        return false;
    }
    Log::Message("Saved " + std::string(saveFile));
    return true;
}

// --- loading -----------------------------------------------------------------------------------

void GameSaveSystem::LoadGame(std::string_view saveFile) {
    SaveSystemState& state = State();
    // One worker at a time: an earlier read finishes before the next starts.
    Join(state._loadingThread);
    state._loadingSave = std::string(saveFile);
    state._persistentDataPath = GameContext::Current().DataFolder();
    // Set before the thread starts; set afterwards, it could overwrite the worker's false and
    // leave the load busy for good. Relaxed order is enough because starting a thread already
    // makes earlier writes visible to it.
    state._loading.store(true, std::memory_order_relaxed);
    state._loadStartedFrame = WorkerStartFrame();
    state._loadingThread =
        std::thread(ReadOnWorker, std::ref(state), state._persistentDataPath / state._loadingSave,
                    std::make_unique<SaveData>());
}

bool GameSaveSystem::IsLoading() {
    const SaveSystemState& state = State();
    return StillBusy(state._loading, state._loadStartedFrame);
}

bool GameSaveSystem::LoadSaveData() {
    SaveSystemState& state = State();
    if (StillBusy(state._loading, state._loadStartedFrame)) {
        state._problem = LoadProblem::StillLoading;
        return false; // the worker still owns _saveData
    }
    Join(state._loadingThread);
    // Moving the data out means one read is applied at most once; a refusal below drops it as
    // well.
    std::unique_ptr<SaveData> data = std::move(state._saveData);
    if (!data) {
        // A reason left by the worker, such as Damaged, is kept. None and StillLoading do not
        // explain missing data, so a second call after a successful load reports Missing.
        if (state._problem == LoadProblem::None || state._problem == LoadProblem::StillLoading)
            state._problem = LoadProblem::Missing;
        return false;
    }
    // Checked before the reset, so a save that does not fit the content leaves the running world
    // as it was.
    if (const std::string problem = CheckHolderIds(*data); !problem.empty()) {
        Log::Warning("The save file " + state._loadingSave +
                     " does not match the content set: " + problem);
        state._problem = LoadProblem::OtherContent;
        return false;
    }
    state._problem = LoadProblem::None;
    // The checks that can refuse the save are all above; from here on the old state is being
    // replaced.
    TheWorld::Reset();
    ThePlayer::LoadSave(data->savedStats);
    TheWorld::LoadSavedStates(data->savedWorld);
    if (const auto& loadEvents = Hooks().LoadEvents)
        loadEvents(data->savedEvents);
    return true;
}

LoadProblem GameSaveSystem::LastLoadProblem() {
    return State()._problem;
}

// Reads the check point alone, so SaveStamp is not compared with the save here. A missing file
// gives an empty answer without a log line.
std::optional<std::array<float, 3>> GameSaveSystem::GetDataDump(std::string_view saveFile) {
    const auto file =
        engine::LoadGraphFile<CheckPointData>(CheckPointPath(saveFile), CheckPointKind);
    if (!file) {
        if (file.status == engine::GraphFileStatus::Invalid)
            Log::Warning("The check point cannot be read: " + file.error);
        return std::nullopt;
    }
    return std::array<float, 3>{file.value->Money, file.value->Professionalism,
                                file.value->WellBeing};
}

// --- a day's figures ---------------------------------------------------------------------------

HolderCounts HolderCounts::Current() {
    HolderCounts counts;
    counts.actions = static_cast<std::int32_t>(DataInterface::Actions()->allActionData.size());
    counts.events = static_cast<std::int32_t>(DataInterface::Events()->allEventData.size());
    return counts;
}

// Failures come back as a fault in the result. The save alone decides whether the day is valid;
// the check point affects just the figures and the rebuilt mark.
DayFigures ReadDayFigures(const std::filesystem::path& folder, std::string_view saveFile,
                          SaveData& scratch, HolderCounts counts) {
    DayFigures day;
    // Read here rather than through the graph reader, so the panel can tell why a file was
    // refused.
    engine::ReadResult raw =
        engine::ReadBoundedFile(folder / std::string(saveFile), engine::FileCap::Save);
    switch (raw.status) {
    case engine::ReadStatus::Ok:
        break;
    case engine::ReadStatus::Missing:
        // A new DayFigures already has the fault Missing, so there is nothing to set, and an
        // absent save is not logged.
        return day;
    case engine::ReadStatus::NotAFile:
        day.fault = DayFault::NotAFile;
        break;
    case engine::ReadStatus::TooLarge:
        day.fault = DayFault::TooLarge;
        break;
    case engine::ReadStatus::Failed:
        day.fault = DayFault::Unreadable;
        break;
    }
    if (!raw) {
        Log::Warning("The save file " + std::string(saveFile) + " is refused: " + raw.error);
        return day;
    }
    if (const std::string error = ReadSaveDataInto(raw.bytes, scratch); !error.empty()) {
        Log::Warning("The save file " + std::string(saveFile) + " is not usable: " + error);
        day.fault = DayFault::Damaged;
        return day;
    }
    // Uses the counts passed in rather than asking the content holders, because this may run on a
    // worker.
    if (const std::string problem = CheckHolderIds(scratch, counts.actions, counts.events);
        !problem.empty()) {
        Log::Warning("The save file " + std::string(saveFile) +
                     " does not match the content set: " + problem);
        day.fault = DayFault::OtherContent;
        return day;
    }
    day.valid = true;
    day.fault = DayFault::None;
    const auto point = engine::LoadGraphFile<CheckPointData>(
        folder / CheckPointName(saveFile), CheckPointKind);
    // The CRC of the bytes just read has to equal the stamp SaveGame stored; otherwise the check
    // point belongs to another write and its figures are passed over.
    if (point && point.value->SaveStamp == static_cast<std::int64_t>(engine::Crc32(raw.bytes))) {
        day.figures = {point.value->Money, point.value->Professionalism, point.value->WellBeing};
        return day;
    }
    // No check point of this write: the figures the check point would hold, from the save.
    day.rebuilt = true;
    // Combines the statistics found in the save; a type that is absent is skipped.
    const auto group = [&](std::initializer_list<world::StatType> types) {
        world::CombinedStat combined;
        for (const auto type : types)
            if (auto it = scratch.savedStats.find(type); it != scratch.savedStats.end())
                combined.AddToStats(it->second);
        return combined.Percentage() * 1000.0f;
    };
    using world::StatType;
    // The order must stay Money, Professionalism, WellBeing, as in the check-point branch. A save
    // without a wallet shows 0 for money.
    day.figures = {
        scratch.savedWorld.wallet ? scratch.savedWorld.wallet->Cash() : 0.0f,
        group({StatType::Employability, StatType::Appearance, StatType::Punctuality}),
        group({StatType::Social, StatType::Comfort, StatType::Health}),
    };
    return day;
}

// --- check-point probe -------------------------------------------------------------------------

CheckPointProbe::~CheckPointProbe() {
    // The worker writes to _day and _waiting through this, so it has to end before the members do.
    Join(_worker);
}

// Before the first Start this answers true without blocking, since _waiting begins as true and
// _startFrame as -1.
bool CheckPointProbe::Waiting() const {
    return StillBusy(_waiting, _startFrame);
}

void CheckPointProbe::Start(std::filesystem::path folder, std::string_view saveFile) {
    // An earlier worker may still be writing _day, so it has to finish before the lines below
    // reset the members.
    Join(_worker);
    _waiting.store(true, std::memory_order_relaxed);
    _startFrame = WorkerStartFrame();
    _day = {};
    // The name is copied into a string because the caller's view may not outlive this call. The
    // scratch save and the holder counts are made here, on the calling thread, and handed over.
    _worker = std::thread(
        [this](std::filesystem::path where, std::string file, std::unique_ptr<SaveData> scratch,
               HolderCounts counts) {
            _day = ReadDayFigures(where, file, *scratch, counts);
            // Freed before the flag falls, so once Waiting() is false the worker no longer holds a
            // SaveData.
            scratch.reset();
            _waiting.store(false, std::memory_order_release);
            _waiting.notify_all();
        },
        std::move(folder), std::string(saveFile), std::make_unique<SaveData>(),
        HolderCounts::Current());
}

} // namespace weekwise::save
