// Frame cost of a place: the Bedroom with its top bar, six choice buttons and the bed's dialog
// open, updated and drawn with warm caches, offscreen and in a window (software and
// accelerated where the display offers it). CPU time of the process per frame.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/PlaceScene.h"
#include "game/sound/AudioSetup.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

using namespace weekwise;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The Bedroom's five choices and a sixth, the bed's dialog up and settled.
bool BuildPlace(engine::Engine& engine) {
    sound::ConfigureAudio(true);
    world::NonrelativistcTime::Install();
    events::RandomEvents::Install();
    events::StandardEvents::Install();
    world::TheWorld::initialize();
    if (!scenes::LoadPlaceScene(engine, "Bedroom"))
        return false;
    auto* place = engine.FindPath("Place");
    auto& anchor = engine::GameObject::Create("Choice_Extra", place);
    anchor.AddComponent<engine::ui::Widget>(engine::ui::Vec2{10, 10}).SetPosition(600, 300);
    anchor.AddComponent<ui::AddChoice>().Choice =
        content::Store().Get<content::ChoiceData>("Choices/Kitchen/Sink");
    engine.RunFrames(180);
    ui::StateActions::ShowDialog(content::Store().Get<content::ChoiceDialogData>("Dialogs/Bedroom/Bed"));
    engine.RunFrames(180);
    return true;
}

void Measure(benchmark::State& state, engine::Engine& engine) {
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
}

void BM_PlaceWithDialogOffscreen(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    engine::ui::UiSystem::Install(
        engine, engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    if (!BuildPlace(engine)) {
        state.SkipWithError("no Bedroom");
        return;
    }
    Measure(state, engine);
}
BENCHMARK(BM_PlaceWithDialogOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Arg 1: software renderer; 0: accelerated where the display has it.
void BM_PlaceWithDialogWindow(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    engine::render::WindowOptions wo;
    wo.assetRoot = engine.resources().AssetRoot();
    wo.software = state.range(0) == 1;
    auto window = engine::render::OpenWindow(wo);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    engine::ui::UiSystem::Install(engine, std::move(window));
    if (!BuildPlace(engine)) {
        state.SkipWithError("no Bedroom");
        return;
    }
    Measure(state, engine);
}
BENCHMARK(BM_PlaceWithDialogWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
