/*
 * Checks saving from the live world to the files and back, including damaged files, failed writes
 * and killed processes. A save is a pair, the full ".save" and a small ".savepoint" with the
 * figures for the load screen. Loading takes two steps: LoadGame starts a worker that reads the
 * file while frames run, and LoadSaveData later applies the result and returns whether it did.
 * Tests therefore wait between the two, usually after changing the world so that restored values
 * can be told from old ones. The world, the player and GameSaveSystem are reached through static
 * calls, so they are shared state, and the scheduler double shows what reached the event side.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Files.h"
#include "game/save/SaveGraph.h"
#include "game/save/SaveTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace weekwise;
using namespace weekwise::save;
using namespace weekwise::world;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// LoadAndWait covers only the reading step. The world stays as it is until the test calls
// LoadSaveData itself.
class GameSave : public save::testing::SaveTest {
protected:
    // Frames as the load screen runs them, until the worker is done (fixed-step frames take no
    // real time, so real time is given between them).
    void WaitFor(const std::function<bool()>& done) {
        // The limit makes a stuck worker a failed test instead of a hang. The condition is tested
        // before each frame, so no frame runs if it already holds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            context_->Engine().RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // In a helper, ASSERT returns from the helper only, and the calling test goes on. The
        // condition is evaluated once more here, so it must be harmless to repeat.
        ASSERT_TRUE(done());
    }
    void LoadAndWait(std::string_view file) {
        GameSaveSystem::LoadGame(file);
        WaitFor([] { return !GameSaveSystem::IsLoading(); });
    }
    static std::string Bytes(const std::filesystem::path& p) {
        // A file that cannot be read gives the same empty string as an empty file.
        return engine::ReadFile(p).value_or("");
    }
};

TEST_F(GameSave, ASleepEndingWednesdayMorningWritesTheWednesdayFilesWithTheFigures) {
    PlayIntoTheWeek();
    // The fixture sets the clock to 3 * 1440 + 7 * 60 = 4740 minutes, which is day 3 at 7:00, and
    // the file name follows from that day.
    const std::string file = SaveFileName(TheWorld::Now().Day());
    EXPECT_EQ(file, "Wed.save");
    ASSERT_TRUE(GameSaveSystem::SaveGame(file));

    EXPECT_TRUE(std::filesystem::is_regular_file(context_.DataFolder() / "Wed.save"));
    EXPECT_TRUE(std::filesystem::is_regular_file(context_.DataFolder() / "Wed.savepoint"));
    const auto figures = GameSaveSystem::GetDataDump("Wed.save");
    ASSERT_TRUE(figures);
    // The figures are the cash and two averages: Employability, Appearance and Punctuality give
    // 1350 / 3 = 450, and Social, Comfort and Health give 1800 / 3 = 600.
    EXPECT_FLOAT_EQ((*figures)[0], 97.5f);
    EXPECT_FLOAT_EQ((*figures)[1], (450 + 300 + 600) / 3.0f);
    EXPECT_FLOAT_EQ((*figures)[2], (700 + 500 + 600) / 3.0f);
    EXPECT_FALSE(GameSaveSystem::GetDataDump("Thu.save"));
}

TEST_F(GameSave, ALoadedGameHasTheStatisticsTheWorldAndTheSchedulerOfTheSave) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    // Play on, then go back to the morning.
    ThePlayer::SetStat(StatType::Health, 10);
    // The new values differ from the saved ones, so the checks below can pass only if the load put
    // the old ones back.
    TheWorld::SetMoney(Wallet(3));
    TheWorld::SetState("HasCarPerm", false);
    TheWorld::SetLocation(Locations::Mall);

    LoadAndWait("Wed.save");
    EXPECT_TRUE(GameSaveSystem::LoadSaveData());
    // Health is still 600 although the fixture added entries of -5 and 10 to it; those come back
    // as the two details counted below.
    EXPECT_EQ(ThePlayer::GetStat(StatType::Health), 600);
    EXPECT_EQ(ThePlayer::GetStat(StatType::Employability), 450);
    EXPECT_EQ(ThePlayer::GetStatDetails(StatType::Health).size(), 2u);
    EXPECT_EQ(ThePlayer::SelectStat(StatType::Social).Description(),
              std::string(Stats::Details(StatType::Social)[2]));
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 97.5f);
    EXPECT_EQ(TheWorld::Now().Day(), DayEnum::Wed);
    EXPECT_EQ(TheWorld::Now().Hours(), 7);
    EXPECT_TRUE(TheWorld::GetState<bool>("HasCarPerm"));
    EXPECT_EQ(TheWorld::Location(), Locations::Kitchen);
    EXPECT_EQ(TheWorld::CarLocation(), Locations::Work);
    EXPECT_EQ(TheWorld::MinutesSinceAte(), -95);
    // The load hook ran once, and the 3 offers and 4 missed calls are the fixture's default
    // counts.
    ASSERT_EQ(scheduler.loads, 1);
    EXPECT_EQ(scheduler.loaded->triggerActions.size(), 3u);
    EXPECT_EQ(scheduler.loaded->unansweredCalls->size(), 4u);
    EXPECT_EQ(*scheduler.loaded->hoursNotEaten, (HourList{19, 20}));
    // The data was dropped: a second apply changes nothing.
    TheWorld::SetMoney(Wallet(5));
    EXPECT_FALSE(GameSaveSystem::LoadSaveData());
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 5.0f);
}

TEST_F(GameSave, ARoundTripIsExact) {
    PlayIntoTheWeek(12, 20);
    // The comparison is between bytes, not objects: writing, reading and writing again must give
    // the same file, so a written field that is lost or reordered on the way shows up. The larger
    // counts exercise longer lists, and every second of the 20 calls carries an offer, so both the
    // filled and the empty optional are covered.
    const std::string first = WriteSaveData(GameSaveSystem::Save());
    auto read = ReadSaveData(first);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(WriteSaveData(*read.value), first);
}

TEST_F(GameSave, ClockTimeAndTravelTypeStatesComeBackWithTheirKinds) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    // After the reset the states can only come from the file.
    TheWorld::Reset();
    LoadAndWait("Wed.save");
    GameSaveSystem::LoadSaveData();
    const StateMap& states = TheWorld::States();
    // The kind is asserted before the value because std::get throws on another alternative. A
    // clock time of 360 minutes, which is 6:00, must not come back as a plain integer.
    ASSERT_TRUE(std::holds_alternative<ClockTime>(states.at("AlarmClock.SetTime")));
    EXPECT_EQ(std::get<ClockTime>(states.at("AlarmClock.SetTime")).GetTotalMinutes(), 360);
    ASSERT_TRUE(std::holds_alternative<TravelType>(states.at("LastTravelMode")));
    EXPECT_EQ(std::get<TravelType>(states.at("LastTravelMode")), TravelType::Bus);
    ASSERT_TRUE(std::holds_alternative<std::int32_t>(states.at("ShiftsDone")));
    EXPECT_EQ(std::get<std::int32_t>(states.at("ShiftsDone")), 2);
    ASSERT_TRUE(std::holds_alternative<bool>(states.at("AteBreakfast")));
    EXPECT_FALSE(std::get<bool>(states.at("AteBreakfast")));
}

TEST_F(GameSave, ACalendarEntryAndItsEventStillShareTheirDaysAfterLoading) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    LoadAndWait("Wed.save");
    GameSaveSystem::LoadSaveData();

    ASSERT_TRUE(scheduler.loaded);
    const auto event = scheduler.loaded->scheduledEventsQueue.at(0).Restore();
    const auto& entry = TheWorld::calendarItems().at("Work");
    // These compare pointers, not contents: the calendar entry and the restored event must hold
    // the same list object, and it must not be the one from before the save.
    EXPECT_EQ(entry.days, event->scheduledDays);
    EXPECT_NE(entry.days, shift->scheduledDays) << "a new list from the file";
    ASSERT_FALSE(entry.days->at(1)->triggeredOnThisDay);
    // Marking the day through the event and seeing it through the calendar entry proves the
    // sharing in use. Index 1 is Wednesday's entry, and index 0 must stay untouched.
    event->SetDayTriggered(); // today is Wednesday
    EXPECT_TRUE(entry.days->at(1)->triggeredOnThisDay);
    EXPECT_FALSE(entry.days->at(0)->triggeredOnThisDay);
}

TEST_F(GameSave, AMissingFileEndsLoadingWithNoDataAndLeavesTheWorldAsItWas) {
    PlayIntoTheWeek();
    LogCapture log;
    LoadAndWait("Fri.save");
    EXPECT_TRUE(log.Contains("No save file exists."));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(GameSaveSystem::LoadSaveData());
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 97.5f);
    EXPECT_TRUE(TheWorld::HasState("HasCarPerm"));
    EXPECT_EQ(scheduler.loads, 0);
}

TEST_F(GameSave, ALaterLoadOfAMissingFileKeepsTheDataReadBefore) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    TheWorld::SetMoney(Wallet(1));
    // This load is not waited for; the one for Saturday starts right on top of it. Saturday has no
    // file, so the data from Wednesday has to survive both the overlap and the failure.
    GameSaveSystem::LoadGame("Wed.save");
    LoadAndWait("Sat.save");
    GameSaveSystem::LoadSaveData();
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 97.5f);
}

TEST_F(GameSave, ADamagedOrForeignFileIsRejectedWithItsReasonAndNothingIsApplied) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const auto path = GameSaveSystem::SavePath("Wed.save");
    std::string bytes = Bytes(path);
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    std::string flipped = bytes;
    // Flips one bit in the middle and leaves the length alone, so the checksum has to find it and
    // not a length check.
    flipped[bytes.size() / 2] ^= 0x10;
    // The check point is an undamaged file of the wrong type, so it must be turned away for what
    // it holds. The reasons are parts of the log text, which shows that each case fails at its own
    // check.
    const Case cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), "truncated"},
        {"bit flip", flipped, "CRC mismatch"},
        {"a check point", Bytes(GameSaveSystem::CheckPointPath("Wed.save")),
         "holds a CheckPointData, not a SaveData"},
        {"empty", "", "too short"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::WriteFileAtomic(path, c.file));
        // A marker that is neither the saved 97.5 nor left over from play: if it is still there
        // after the attempt, nothing was applied.
        TheWorld::SetMoney(Wallet(42));
        LogCapture log;
        LoadAndWait("Wed.save");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name << ": " << log.All();
        EXPECT_FALSE(GameSaveSystem::LoadSaveData()) << c.name;
        EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 42.0f) << c.name;
    }
    EXPECT_EQ(scheduler.loads, 0);
}

TEST_F(GameSave, ASaveNamingRecordsTheContentDoesNotHaveIsNotApplied) {
    PlayIntoTheWeek();
    SaveData data = GameSaveSystem::Save();
    // With 7 records the valid ids run from 0 to 6, so 7 is the first one past the end.
    // WriteSaveData then makes a well-formed file around it, so only the check against the content
    // can reject it.
    data.savedEvents.triggerActions.at(1).NoConsequenceID = 7; // the event holder has 7 records
    ASSERT_TRUE(engine::WriteFileAtomic(GameSaveSystem::SavePath("Wed.save"), WriteSaveData(data)));
    TheWorld::SetMoney(Wallet(42));
    LogCapture log;
    LoadAndWait("Wed.save");
    EXPECT_FALSE(GameSaveSystem::LoadSaveData());
    EXPECT_TRUE(log.Contains("triggerActions[1].NoConsequenceID: id 7 is not in the event holder"))
        << log.All();
    EXPECT_FLOAT_EQ(TheWorld::Money()->Cash(), 42.0f);
    EXPECT_EQ(scheduler.loads, 0);
}

TEST_F(GameSave, AFailedWriteLogsAnErrorAndKeepsThePreviousPair) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const std::string save = Bytes(GameSaveSystem::SavePath("Wed.save"));
    const std::string point = Bytes(GameSaveSystem::CheckPointPath("Wed.save"));
    TheWorld::SetMoney(Wallet(12));

    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead, and that is the path under test.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    small.rlim_cur = 512; // the check point fits, the save does not
    ::setrlimit(RLIMIT_FSIZE, &small);
    LogCapture log;
    // The result is kept and checked later, so that the limit and the signal handler are restored
    // before any expectation runs or the test writes anything else.
    const bool saved = GameSaveSystem::SaveGame("Wed.save");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(saved);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    // Both files are compared because the new check point would fit within the limit: one that
    // replaced the old one would show 12 dollars beside a save of 97.5.
    EXPECT_EQ(Bytes(GameSaveSystem::SavePath("Wed.save")), save);
    EXPECT_EQ(Bytes(GameSaveSystem::CheckPointPath("Wed.save")), point);
    EXPECT_FLOAT_EQ((*GameSaveSystem::GetDataDump("Wed.save"))[0], 97.5f);
}

// Truncations at every 64th byte and single-bit flips at 200 random positions of a real save:
// every one rejected, none crashes.
TEST_F(GameSave, EveryTruncationAndBitFlipOfARealSaveIsRejected) {
    PlayIntoTheWeek(12, 20);
    const std::string good = WriteSaveData(GameSaveSystem::Save());
    // The undamaged bytes must read first, or the rejections below would prove nothing.
    ASSERT_TRUE(ReadSaveData(good));
    int tried = 0;
    for (std::size_t length = 0; length < good.size(); length += 64, ++tried)
        EXPECT_FALSE(ReadSaveData(good.substr(0, length))) << "truncated to " << length;
    // A fixed seed, so that a failing position can be met again on the next run.
    engine::Random chance(11);
    for (int flip = 0; flip < 200; ++flip, ++tried) {
        std::string damaged = good;
        // Used as an index, so this relies on Range leaving out its upper bound; the shift by 0 to
        // 7 below relies on the same.
        const auto at = static_cast<std::size_t>(chance.Range(0, static_cast<int>(good.size())));
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << chance.Range(0, 8)));
        const auto read = ReadSaveData(damaged);
        EXPECT_FALSE(read) << "bit flip at " << at;
        EXPECT_FALSE(read.error.empty());
    }
    // Guards against loops that ran too few times. The lengths 0, 64, 128 and so on below the size
    // number size / 64 rounded up: 130 bytes give 3, which is (130 + 63) / 64.
    EXPECT_EQ(tried, static_cast<int>((good.size() + 63) / 64) + 200);
}

// The day buttons' test: a day is there when its save can be loaded; its figures come from
// its check point when that is the save's own, and from the save otherwise.
TEST_F(GameSave, TheLoadScreenProbeTellsLoadableDaysAndTheirFiguresFromTheSaveItself) {
    PlayIntoTheWeek();
    const auto folder = context_.DataFolder();
    // Each call uses a new probe. The deduced return type is a value, so the figures are copied
    // out before the probe is destroyed.
    const auto probe = [&](const char* file) {
        CheckPointProbe p;
        p.Start(folder, file);
        WaitFor([&] { return !p.Waiting(); });
        return p.Day();
    };
    const auto copy = [&](const std::string& from, const std::string& to) {
        ASSERT_TRUE(engine::WriteFileAtomic(folder / to, Bytes(folder / from)));
    };
    // Wednesday: a whole pair of 97.5 dollars.
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const std::array<float, 3> wednesday = {97.5f, 450.0f, 600.0f};
    // Monday: a new save (12 dollars, Employability 900) beside the check point of an earlier
    // write, as a kill between the two renames leaves it.
    ASSERT_TRUE(GameSaveSystem::SaveGame("Mon.save"));
    TheWorld::SetMoney(Wallet(12));
    ThePlayer::SetStat(StatType::Employability, 900);
    // The check point of the 97.5 dollar write is kept aside, the second save replaces both files,
    // and the old check point is then put back beside the newer save.
    const std::string point = Bytes(GameSaveSystem::CheckPointPath("Mon.save"));
    ASSERT_TRUE(GameSaveSystem::SaveGame("Mon.save"));
    ASSERT_TRUE(engine::WriteFileAtomic(GameSaveSystem::CheckPointPath("Mon.save"), point));
    // Employability 900 with Appearance 300 and Punctuality 600 averages 600, where the stale
    // check point would say 450 and 97.5 dollars.
    const std::array<float, 3> monday = {12.0f, 600.0f, 600.0f};
    // Tuesday: the same save with no check point; Thursday: one with a damaged check point.
    copy("Mon.save", "Tue.save");
    copy("Mon.save", "Thu.save");
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Thu.savepoint", "not a check point"));
    // Friday: a check point alone; Saturday: a damaged save beside its own check point;
    // Sunday: a save naming an event the content does not have.
    copy("Wed.savepoint", "Fri.savepoint");
    std::string damaged = Bytes(folder / "Wed.save");
    damaged[damaged.size() / 2] ^= 0x20;
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sat.save", damaged));
    copy("Wed.savepoint", "Sat.savepoint");
    // The file is intact and a readable check point lies beside it, so the day can be refused only
    // by looking into the save itself.
    SaveData foreign = GameSaveSystem::Save();
    foreign.savedEvents.triggerActions.at(1).NoConsequenceID = 7;
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sun.save", WriteSaveData(foreign)));
    copy("Wed.savepoint", "Sun.savepoint");
    // What stands where a save should: a folder, a pipe, a device, a file past any save's size.
    namespace fs = std::filesystem;
    fs::create_directory(folder / "Folder.save");
    // Opening a pipe for reading normally blocks until someone writes to it, and the device below
    // never reaches an end. The probe has to recognise both by their type, for the device through
    // the link, without trying to read them whole.
    ASSERT_EQ(mkfifo((folder / "Pipe.save").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "Device.save");
    { std::ofstream(folder / "Large.save") << "x"; }
    // One byte over the cap, the smallest size that has to be refused.
    fs::resize_file(folder / "Large.save", engine::FileCap::Save + 1);

    using F = save::DayFault;
    struct Case {
        const char* file;
        bool valid;
        F fault;
        // True when the figures had to be worked out from the save because the check point was
        // absent, unreadable or from another write.
        bool rebuilt;
        std::array<float, 3> figures;
    };
    const Case cases[] = {
        {"Wed.save", true, F::None, false, wednesday},
        {"Mon.save", true, F::None, true, monday},
        {"Tue.save", true, F::None, true, monday},
        {"Thu.save", true, F::None, true, monday},
        {"Fri.save", false, F::Missing, false, {}},
        {"Sat.save", false, F::Damaged, false, {}},
        {"Sun.save", false, F::OtherContent, false, {}},
        {"Folder.save", false, F::NotAFile, false, {}},
        {"Pipe.save", false, F::NotAFile, false, {}},
        {"Device.save", false, F::NotAFile, false, {}},
        {"Large.save", false, F::TooLarge, false, {}},
    };
    for (const auto& c : cases) {
        const DayFigures day = probe(c.file);
        EXPECT_EQ(day.valid, c.valid) << c.file;
        EXPECT_EQ(day.fault, c.fault) << c.file;
        // An invalid day has no figures to compare, so the empty arrays in the table are only
        // fillers.
        if (!c.valid)
            continue;
        EXPECT_EQ(day.rebuilt, c.rebuilt) << c.file;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(day.figures[i], c.figures[i], 1e-3f) << c.file << " figure " << i;
    }
}

TEST_F(GameSave, AFailedLoadSaysWhy) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    SaveData foreign = GameSaveSystem::Save();
    foreign.savedEvents.scheduledEventsQueue.clear();
    // Clearing the queue and using id 99 still leaves a well-formed file, so the problem reported
    // must be the content and not damage.
    foreign.savedEvents.triggerActions.at(0).NoConsequenceID = 99;
    const auto folder = context_.DataFolder();
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sun.save", WriteSaveData(foreign)));
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sat.save", Bytes(folder / "Wed.save").substr(0, 40)));
    struct Case {
        const char* file;
        bool applied;
        LoadProblem problem;
    };
    // The good file comes last, which shows that a successful load resets the problem to None
    // after three different failures.
    const Case cases[] = {
        {"Fri.save", false, LoadProblem::Missing},
        {"Sat.save", false, LoadProblem::Damaged},
        {"Sun.save", false, LoadProblem::OtherContent},
        {"Wed.save", true, LoadProblem::None},
    };
    for (const auto& c : cases) {
        LoadAndWait(c.file);
        EXPECT_EQ(GameSaveSystem::LoadSaveData(), c.applied) << c.file;
        EXPECT_EQ(GameSaveSystem::LastLoadProblem(), c.problem) << c.file;
    }
    GameSaveSystem::LoadGame("Wed.save");
    // The load may already be over at this point, so the early call is checked only while it is
    // seen running. Asking too early must not cancel it: the same load is applied after the wait.
    if (GameSaveSystem::IsLoading()) {
        EXPECT_FALSE(GameSaveSystem::LoadSaveData());
        EXPECT_EQ(GameSaveSystem::LastLoadProblem(), LoadProblem::StillLoading);
    }
    WaitFor([] { return !GameSaveSystem::IsLoading(); });
    EXPECT_TRUE(GameSaveSystem::LoadSaveData());
}

// A process killed at a random moment of its saving leaves a pair that loads, and a day
// button whose figures are the save's own, however the kill fell between the two files.
TEST_F(GameSave, AKillDuringASaveLeavesALoadablePairWhoseFiguresMatchTheSave) {
    PlayIntoTheWeek();
    ASSERT_TRUE(GameSaveSystem::SaveGame("Wed.save"));
    const auto folder = context_.DataFolder();
    engine::Random chance(11);
    int rebuilt = 0;
    for (int round = 0; round < 24; ++round) {
        // The child starts with a copy of the game state and writes to the same folder. Its loop
        // has no exit, so it never gets back into the test code, and SIGKILL ends it without any
        // cleanup.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves with ever new figures until it is killed.
            for (int i = 1;; ++i) {
                // The two values change with each save and wrap at different points: i = 501 gives
                // 1 dollar and Health 501. Files from two neighbouring writes thus differ, and a
                // mixed pair can be noticed.
                TheWorld::SetMoney(Wallet(static_cast<float>(i % 500)));
                ThePlayer::SetStat(StatType::Health, i % 1000);
                GameSaveSystem::SaveGame("Wed.save");
            }
        }
        // Between about 2 and 22 milliseconds, so that the kills fall at different points of a
        // save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + chance.Range(0, 20000)));
        ::kill(child, SIGKILL);
        // Waiting for the child also makes sure that it is gone, so nothing changes the files
        // while they are read below.
        int status = 0;
        ::waitpid(child, &status, 0);

        // The save itself is the reference: it must read whole after each kill, and the figures
        // shown for the day are then compared with its contents.
        const auto read = ReadSaveData(Bytes(folder / "Wed.save"));
        ASSERT_TRUE(read) << "round " << round << ": " << read.error;
        CheckPointProbe probe;
        probe.Start(folder, "Wed.save");
        WaitFor([&] { return !probe.Waiting(); });
        ASSERT_TRUE(probe.Exists()) << "round " << round;
        const auto& saved = *read.value;
        EXPECT_FLOAT_EQ(probe.Day().figures[0], saved.savedWorld.wallet->Cash()) << round;
        // The percentages are fractions, brought back to the scale of the figures: 0.7, 0.5 and
        // 0.3 add up to 1.5, which gives 500.
        const float wb = (saved.savedStats.at(StatType::Social)->StatPercentage() +
                          saved.savedStats.at(StatType::Comfort)->StatPercentage() +
                          saved.savedStats.at(StatType::Health)->StatPercentage()) /
                         3 * 1000;
        EXPECT_NEAR(probe.Day().figures[2], wb, 1e-2f) << round;
        rebuilt += probe.Day().rebuilt ? 1 : 0;
    }
    // Printed but not checked, since how often a kill lands between the two files depends on the
    // machine's timing.
    std::cout << "check points from another write: " << rebuilt << " of 24\n";
}

} // namespace

namespace {

// Headless frames take no real time, so a worker may need any number of them: the frame after
// the one a worker started in waits for its answer. A worker held up in its log line stands
// for a loaded machine.
class SlowWorkers : public GameSave {
protected:
    void SetUp() override {
        GameSave::SetUp();
        // Captured by value, because the listener runs on whichever thread logs and has to tell
        // the workers from the main thread. Only workers are held up, for 300 milliseconds per
        // line.
        const auto main = std::this_thread::get_id();
        listener_ = engine::Log::AddListener([main](LogLevel, std::string_view) {
            if (std::this_thread::get_id() != main)
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
    }
    void TearDown() override {
        // Taken out before the base class tears down, in the reverse order of SetUp.
        engine::Log::RemoveListener(listener_);
        GameSave::TearDown();
    }
    int listener_ = 0;
};

TEST_F(SlowWorkers, TheFrameAfterALoadStartedHasItsAnswer) {
    GameSaveSystem::LoadGame("Fri.save"); // missing: the worker logs why
    EXPECT_TRUE(GameSaveSystem::IsLoading()); // raised before the worker runs
    // A single frame has to be enough even though the worker sleeps in its log line; a frame that
    // did not wait would leave the load unfinished here.
    context_->Engine().RunFrames(1);
    EXPECT_FALSE(GameSaveSystem::IsLoading());
    EXPECT_FALSE(GameSaveSystem::LoadSaveData());
    EXPECT_EQ(GameSaveSystem::LastLoadProblem(), LoadProblem::Missing);
}

TEST_F(SlowWorkers, TheFrameAfterADayIsProbedHasItsFigures) {
    PlayIntoTheWeek();
    SaveData foreign = GameSaveSystem::Save();
    // The bad id has a second use: a probe that finds nothing wrong might log nothing, and then
    // the listener would not slow it down.
    foreign.savedEvents.triggerActions.at(0).NoConsequenceID = 99; // the worker logs why
    const auto folder = context_.DataFolder();
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "Sun.save", WriteSaveData(foreign)));
    CheckPointProbe probe;
    probe.Start(folder, "Sun.save");
    context_->Engine().RunFrames(1);
    EXPECT_FALSE(probe.Waiting());
    EXPECT_FALSE(probe.Exists());
}

// A window's frames follow the real clock: there the frame never waits for a worker.
TEST_F(SlowWorkers, WithTheRealClockAFrameDoesNotWait) {
    context_->Engine().time().UseRealClock();
    GameSaveSystem::LoadGame("Fri.save");
    context_->Engine().RunFrames(1);
    // The worker is still held in its log line, so a frame that returned without waiting finds the
    // load unfinished.
    EXPECT_TRUE(GameSaveSystem::IsLoading());
    // Lets the worker finish before TearDown removes the listener and the fixture goes away.
    WaitFor([] { return !GameSaveSystem::IsLoading(); });
}

} // namespace
