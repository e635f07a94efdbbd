#pragma once

#include "game/save/SaveRecords.h"
#include "game/world/DayEnum.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace weekwise::save {

// The calls the save system makes into the event scheduler, which sits above this module. The
// scheduler fills them when it starts; empty members save a fresh StandardEventsSave and restore
// nothing.
struct SaveHooks {
    std::function<StandardEventsSave()> SaveEvents;            // StandardEvents.SaveState
    std::function<void(const StandardEventsSave&)> LoadEvents; // StandardEvents.LoadState
};

// Why the last load applied nothing.
enum class LoadProblem {
    None,         // applied, or nothing tried yet
    StillLoading, // LoadSaveData was asked before the worker had finished
    Missing,      // no save file
    Damaged,      // a file that fails a check of the format
    OtherContent, // a save naming records the content set does not have
};

// Why a day's save cannot be loaded, as the load screen tells the player.
enum class DayFault {
    None,         // it can be loaded
    Missing,      // no save for the day
    Damaged,      // fails a check of the format
    Unreadable,   // there, but reading it failed
    TooLarge,     // larger than any save the game writes
    NotAFile,     // a folder, a device or a pipe in its place
    OtherContent, // names records the content set does not have
};

// A day as the load screen shows it: whether its save can be loaded and the figures of its
// button (Money, Professionalism, WellBeing), from the check point when it is the save's own
// and otherwise worked out from the save itself.
struct DayFigures {
    bool valid = false;
    DayFault fault = DayFault::Missing;
    std::array<float, 3> figures{};
    bool rebuilt = false; // the check point was missing, damaged or from another write
};

// The sizes of the two content holders, which a save's ids must fit; read on the main thread
// and handed to a worker.
struct HolderCounts {
    std::int32_t actions = 0;
    std::int32_t events = 0;
    static HolderCounts Current();
};

// The save system's process-wide state, kept in the game context.
//
// Threads: the main thread does everything but reading a save file. LoadGame starts one worker
// that touches only the file, _saveData and _loading: it puts _saveData in place and then clears
// _loading with release order; the main thread reads _loading with acquire order before it
// touches _saveData. The worker is joined before a new one starts and when the context ends.
// In fixed-step time (headless, tests) a poll from a later frame than the one the worker
// started in waits for its answer (see WorkerAnswerDue).
struct SaveSystemState {
    SaveSystemState() = default;
    SaveSystemState(const SaveSystemState&) = delete;
    SaveSystemState& operator=(const SaveSystemState&) = delete;
    ~SaveSystemState();

    std::thread _loadingThread;
    std::string _loadingSave;
    std::atomic<bool> _loading{false};
    std::int64_t _loadStartedFrame = -1; // fixed-step frame of LoadGame; -1 on the real clock
    std::filesystem::path _persistentDataPath;
    std::unique_ptr<SaveData> _saveData; // read and not yet applied
    LoadProblem _problem = LoadProblem::None; // written by the worker before _loading falls
    SaveHooks hooks;
};

class GameSaveSystem {
public:
    static SaveSystemState& State();
    static SaveHooks& Hooks() { return State().hooks; }

    // A SaveData of the live objects (the player's statistics, the world's SaveWorldState, the
    // scheduler's state); nothing is copied deeply.
    static SaveData Save();
    // The cash and the two groups' percentages x 1000.
    static CheckPointData SaveCheckPointData();

    // Writes the save file and then its check-point file, each crash-safely, on the calling
    // thread. A failed write is logged as an error and leaves the previous file as it was; when
    // the save file fails, its check point is not written either, so the pair stays one day's.
    // The player is not told; the answer (both files written) is for callers that care.
    static bool SaveGame(std::string_view saveFile);

    // Starts reading the save file on a worker and returns at once; IsLoading() is true from
    // here until the worker has put its result in place.
    static void LoadGame(std::string_view saveFile);
    static bool IsLoading();
    // On the main thread once loading has ended: resets the world and takes over the statistics,
    // the world state and the scheduler's state from the data read, then drops it. Nothing when
    // no data was read, while loading is still under way, or when the data names holder records
    // that the content set does not have (logged as a warning). True when the save was applied,
    // so the load screen can tell the player when it was not.
    static bool LoadSaveData();
    // Why the last LoadSaveData applied nothing (None after one that applied).
    static LoadProblem LastLoadProblem();

    // The check point of a save file: Money, Professionalism, WellBeing; none when the file is
    // missing or cannot be read.
    static std::optional<std::array<float, 3>> GetDataDump(std::string_view saveFile);

    // "<data folder>/<saveFile>" and the same with "point" appended.
    static std::filesystem::path SavePath(std::string_view saveFile);
    static std::filesystem::path CheckPointPath(std::string_view saveFile);
};

// The save file of a day: its name followed by ".save" ("Wed.save"). A night's sleep saves
// into the file of the day on which the player wakes.
std::string SaveFileName(world::DayEnum day);

// The check-point file name of a save file name: "Mon.save" gives "Mon.savepoint".
std::string CheckPointName(std::string_view saveFile);

// Reads a day's save and its check point in `folder` and works out its figures. Safe on a
// worker: `scratch` (made on the main thread) receives the save, `counts` were read there.
DayFigures ReadDayFigures(const std::filesystem::path& folder, std::string_view saveFile,
                          SaveData& scratch, HolderCounts counts);

// Fixed-step frames take no real time, so how many of them a worker needs would depend on the
// machine. There a worker's answer is due at the first frame after the one it started in: a
// poll from then on waits for it, and every run of the same inputs is the same run. The frame
// to note when a worker starts: -1 on the real clock, where nothing waits.
std::int64_t WorkerStartFrame();
bool WorkerAnswerDue(std::int64_t startFrame);

// The load screen's test of a day: a worker reads the day's save and check point
// (ReadDayFigures), writes the answer and then clears the waiting flag (release); the main
// thread polls Waiting() (acquire) each frame and reads the answer once it is false.
class CheckPointProbe {
public:
    CheckPointProbe() = default;
    CheckPointProbe(const CheckPointProbe&) = delete;
    CheckPointProbe& operator=(const CheckPointProbe&) = delete;
    ~CheckPointProbe();

    // On the main thread.
    void Start(std::filesystem::path folder, std::string_view saveFile);
    bool Waiting() const;
    // A save that can be loaded.
    bool Exists() const { return _day.valid; }
    const DayFigures& Day() const { return _day; }

private:
    std::thread _worker;
    DayFigures _day;
    std::atomic<bool> _waiting{true};
    std::int64_t _startFrame = -1;
};

} // namespace weekwise::save
