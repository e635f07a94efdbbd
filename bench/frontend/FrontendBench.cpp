// Continuing a saved day: from the press on a day of the start screen's continue panel to the
// day's place shown (its first frame drawn), offscreen. Goal: under 100 ms of CPU beyond the
// waits the load has on purpose (the loading screen's 0.2 s fade, the start-up's frames); the
// CPU time of the whole process over those frames is measured, the workers' included, and the
// frames they took are reported as "frames".
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/frontend/LoadGameButton.h"
#include "game/frontend/StartScreen.h"
#include "game/save/GameSaveSystem.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/sound/AudioSetup.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace weekwise;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Frames(engine::Engine& engine, const std::function<bool()>& until) {
    for (int i = 0; i < 600 && !until(); ++i) {
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

frontend::LoadGameButton* Monday(engine::Engine& engine) {
    for (auto* day : engine.FindComponents<frontend::LoadGameButton>())
        if (day->day == world::DayEnum::Mon)
            return day;
    return nullptr;
}

void BM_ContinueToPlace(benchmark::State& state) {
    engine::Log::SetStandardError(false);
    ScopedGameContext context;
    auto& engine = context->Engine();
    sound::ConfigureAudio(true);
    auto& ui = engine::ui::UiSystem::Install(
        engine, engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    ui.SetDrawEveryFrame(false);
    if (!scenes::InstallGame(*context)) {
        state.SkipWithError("the content does not load");
        return;
    }
    scenes::RegisterFrontendScenes(engine);
    scenes::StartNewWeek(world::Locations::Bedroom);
    engine.LoadSceneNow("Bedroom");
    engine.RunFrames(200);
    save::GameSaveSystem::SaveGame("Mon.save");
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.LoadSceneNow(scenes::StartScene);
        engine.RunFrames(2);
        engine.FindComponent<frontend::StartGameManager>()->OnClick_Continue();
        Frames(engine, [&] { return Monday(engine) && Monday(engine)->Checked(); });
        ui.Draw();
        const std::int64_t first = engine.time().FrameCount();
        const double t0 = CpuSeconds();
        Monday(engine)->LoadButton_OnClick();
        Frames(engine, [&] { return engine.ActiveScene() == "Bedroom"; });
        engine.Frame();
        ui.Draw();
        state.SetIterationTime(CpuSeconds() - t0);
        frames = engine.time().FrameCount() - first;
        engine.RunFrames(120);
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_ContinueToPlace)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
