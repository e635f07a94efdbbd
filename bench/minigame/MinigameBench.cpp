// Frame cost of a busy work shift: every table has a customer, four orders cook on the counter,
// the tray is full and the pitcher is being dragged across the room.
#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/OrderCounter.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

using namespace weekwise;
using engine::Engine;
using engine::input::PointerEvent;
namespace eui = engine::ui;

// CPU time of the whole process in seconds: work on other threads is included and time spent
// asleep is not. 2 s and 500,000,000 ns give 2.5.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Brings a shift into its busiest state and leaves the pointer pressed on the pitcher, so the
// caller only has to move it. The UI system must be installed before this call.
minigame::GameManager& BusyShift(Engine& engine, eui::UiSystem& ui) {
    scenes::RegisterMinigameTemplates(engine.resources());
    auto* manager = scenes::StartWorkShift(nullptr);
    manager->timeMultiplier = 1000; // a shift that outlasts the benchmark
    // Called after the multiplier is changed and before the first frames of the shift run.
    manager->SetGameTime();
    engine.RunFrames(2);
    manager->OnClick_ReadyPanel();
    engine.RunFrames(20);
    for (int i = 0; i < 4; ++i)
        manager->orderCounter->AddToOrderOnCounter(i + 1);
    // Gives tables 1 to 4 an order, food, an order and food in turn.
    for (int i = 0; i < 4; ++i)
        manager->AddToInventory(true, i + 1, i % 2 ? "Food" : "Order");
    for (int id = 1; id <= 5; ++id) {
        auto* t = manager->GetTableFromID(id);
        // The object of the old state is destroyed before the type changes, so that it does not
        // remain beside the state begun below.
        if (auto* o = t->StateObject())
            o->Destroy();
        t->type = minigame::TableType::NeedsWaterEating;
        t->GetTableState();
        t->BeginState(false);
    }
    const eui::Vec2 pitcher = engine.Find("Pitcher")->GetComponent<eui::Widget>()->WorldCenter();
    ui.Input().Push(PointerEvent(PointerEvent::Kind::Down, pitcher, true));
    // The press is only queued by Push; these frames let it take effect before the first move.
    engine.RunFrames(3);
    return *manager;
}

void RunBusyShift(benchmark::State& state, bool draw) {
    ScopedGameContext context;
    sound::ConfigureAudio(true);
    auto& engine = context->Engine();
    auto& ui = eui::UiSystem::Install(
        engine, engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    ui.SetDrawEveryFrame(draw);
    auto& manager = BusyShift(engine, ui);
    int frame = 0;
    for (auto _ : state) {
        // Sweeps from -600 to 590 in steps of 10 and jumps back after 120 frames, so the drag
        // never rests.
        const float x = -600.0f + static_cast<float>(frame++ % 120) * 10;
        // Queued before the clock is read: handling the move counts as frame time, making the
        // event does not.
        ui.Input().Push(PointerEvent(PointerEvent::Kind::Move, {x, 100}, true));
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
    // Reports 1 if the pitcher is still held at the end. A 0 means that the drag was lost and the
    // times do not describe the intended load.
    state.counters["dragging"] = manager.CurrentDragItem() != nullptr;
}

void BM_BusyShiftFrame(benchmark::State& state) {
    RunBusyShift(state, false);
}
// Manual time makes the library use the CPU seconds from SetIterationTime instead of its own
// clock.
BENCHMARK(BM_BusyShiftFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same shift with drawing on; the difference from BM_BusyShiftFrame is what drawing adds to a
// frame.
void BM_BusyShiftFrameDrawn(benchmark::State& state) {
    RunBusyShift(state, true);
}
BENCHMARK(BM_BusyShiftFrameDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
