// Saving and loading a late-week game: every calendar entry of the content, a dozen offers and
// twenty missed calls, statistics with their recorded changes and some fifty world states.
// Goal: under 5 ms each. The file's size is reported as the counter "bytes".
//
// Save: the records built from the live game and encoded (Encode), and the whole SaveGame with
// its two crash-safe writes (SaveGame, which includes the file system's syncs). Load: the
// worker's reading and checking of the file (Decode), and LoadGame through to LoadSaveData
// applied on the main thread (LoadGame).

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/save/GameSaveSystem.h"
#include "game/save/SaveGraph.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace weekwise;
using namespace weekwise::world;

struct LateWeek {
    ScopedGameContext context;
    save::StandardEventsSave scheduler;

    LateWeek() {
        engine::Log::SetStandardError(false);
        auto report = content::Store().LoadFolder(std::filesystem::path(WEEKWISE_SOURCE_DIR) /
                                                  "tests/game/content/fixture");
        if (!report.ok()) {
            std::fprintf(stderr, "the fixture content does not load\n");
            std::abort();
        }
        ThePlayer::Initialize();
        for (int t = 0; t < StatTypeCount; ++t) {
            const auto type = static_cast<StatType>(t);
            ThePlayer::SetStat(type, 300 + 90 * t);
            for (int change : {-15, -5, 10, 25, 40})
                ThePlayer::AddToStat(type, {type, change});
            ThePlayer::SelectStat(type).StatStars();
        }
        TheWorld::SetNow(ClockTime(6 * 1440 + 7 * 60));
        TheWorld::SetMoney(Wallet(61.25f));
        for (int i = 0; i < 40; ++i)
            TheWorld::SetState("Flag" + std::to_string(i) + (i % 3 ? "" : "Perm"), i % 2 == 0);
        for (int i = 0; i < 6; ++i)
            TheWorld::SetState("Counter" + std::to_string(i), std::int32_t{i * 7});
        TheWorld::SetState("AlarmClock.SetTime", ClockTime(390));
        TheWorld::SetState("AlarmClock.IsSet", true);
        TheWorld::SetState("LastTravelMode", TravelType::Bus);

        // Every scheduled event of the content: on the calendar and in the schedule, sharing
        // their days.
        for (const auto& event : content::Store().Under<content::ScheduledEvent>("Schedule/")) {
            TheWorld::calendarItems()[event->CalendarName] =
                CalendarPair(event->scheduledDays, event->effectedStat);
            scheduler.scheduledEventsQueue.emplace_back(*event);
        }
        auto offer = content::Store().Get<content::PreActionScheduleEvent>("Offers/ShiftOffer");
        auto call = content::Store().Get<content::PhoneCallData>("Calls/FriendCall");
        for (int i = 0; i < 12; ++i)
            scheduler.triggerActions.emplace_back(*offer);
        for (int i = 0; i < 20; ++i)
            scheduler.unansweredCalls->push_back(
                {"FRIEND " + std::to_string(i), "SAT", "Hang out?", save::PhoneCallSaver(*call),
                 i % 4 == 0 ? std::optional(save::PreActionScheduleEventSaver(*offer))
                            : std::nullopt});
        scheduler.hoursNotEaten->assign({19, 20, 21});
        save::GameSaveSystem::Hooks().SaveEvents = [this] { return scheduler; };
        save::GameSaveSystem::Hooks().LoadEvents = [](const save::StandardEventsSave&) {};
    }
};

void BM_Encode(benchmark::State& state) {
    LateWeek week;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = save::WriteSaveData(save::GameSaveSystem::Save());
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_SaveGame(benchmark::State& state) {
    LateWeek week;
    for (auto _ : state)
        benchmark::DoNotOptimize(save::GameSaveSystem::SaveGame("Sat.save"));
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(save::GameSaveSystem::SavePath("Sat.save")));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
    LateWeek week;
    const std::string file = save::WriteSaveData(save::GameSaveSystem::Save());
    for (auto _ : state) {
        auto read = save::ReadSaveData(file);
        if (!read)
            state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.value);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
    LateWeek week;
    save::GameSaveSystem::SaveGame("Sat.save");
    for (auto _ : state) {
        save::GameSaveSystem::LoadGame("Sat.save");
        while (save::GameSaveSystem::IsLoading())
            std::this_thread::yield();
        save::GameSaveSystem::LoadSaveData();
    }
    if (TheWorld::Now().Day() != DayEnum::Sat)
        state.SkipWithError("the save was not applied");
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
