// What the two screen looks add to a frame at 1920 x 1080: the Bedroom drawn with no look, in
// half grey, in grey on old paper and on paper alone, offscreen (software) and in a window
// (software, and GL where the display has it); and the pixel pass alone. Each case reports the
// median of 300 frames in CPU time of the process.
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/ScreenEffects.h"
#include "game/context/GameContext.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/scenes/PlaceScene.h"
#include "game/sound/AudioSetup.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

using namespace weekwise;
using engine::ui::Band;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Paper alone is a trip once its colour has come in.
enum Look { Off = 0, Grey = 1, GreyOnPaper = 2, Paper = 3 };

bool BuildBedroom(engine::Engine& engine) {
    sound::ConfigureAudio(true);
    world::NonrelativistcTime::Install();
    events::RandomEvents::Install();
    events::StandardEvents::Install();
    world::TheWorld::initialize();
    if (!scenes::LoadPlaceScene(engine, "Bedroom"))
        return false;
    engine.RunFrames(180); // in colour, buttons up, caches warm
    return true;
}

void SetLook(engine::ui::UiSystem& ui, Look look) {
    activities::effects::Set(ui, Band::World, "_Amount",
                             look == Grey || look == GreyOnPaper ? 0.5f : 0.f);
    activities::effects::Set(ui, Band::World, "_Vignette", 0.55f);
    activities::effects::Set(ui, Band::World, "_MultiplyThirty", 0.35f);
    activities::effects::Set(ui, Band::World, "_BlendFifteen", 0.5f);
    activities::effects::Set(ui, Band::World, "_Blink", 0.04f);
    activities::effects::Set(ui, Band::World, "_Paper", look >= GreyOnPaper ? 1.f : 0.f);
}

void Measure(benchmark::State& state, engine::Engine& engine, Look look) {
    auto& ui = *engine::ui::UiSystem::Of(engine);
    SetLook(ui, look);
    engine.RunFrames(5);
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        // The grain moves on as in play.
        activities::effects::Set(ui, Band::World, "_Frame", static_cast<float>(++frame % 64));
        const double t0 = CpuSeconds();
        ui.Draw();
        const double t = CpuSeconds() - t0;
        state.SetIterationTime(t);
        frames.push_back(t);
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
}

void BM_BedroomOffscreen(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    engine::ui::UiSystem::Install(
        engine, engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    if (!BuildBedroom(engine)) {
        state.SkipWithError("no Bedroom");
        return;
    }
    Measure(state, engine, static_cast<Look>(state.range(0)));
}
BENCHMARK(BM_BedroomOffscreen)
    ->ArgName("look")
    ->DenseRange(0, 3)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// First argument: the look; second: 1 a software window, 0 a GL one.
void BM_BedroomWindow(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    engine::render::WindowOptions wo;
    wo.assetRoot = engine.resources().AssetRoot();
    wo.software = state.range(1) == 1;
    wo.gl = state.range(1) == 0;
    wo.width = 1920;
    wo.height = 1080;
    auto window = engine::render::OpenWindow(wo);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    engine::ui::UiSystem::Install(engine, std::move(window));
    if (!BuildBedroom(engine)) {
        state.SkipWithError("no Bedroom");
        return;
    }
    Measure(state, engine, static_cast<Look>(state.range(0)));
}
BENCHMARK(BM_BedroomWindow)
    ->ArgNames({"look", "software"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The pass alone over a 1920 x 1080 layer.
void BM_PixelPass(benchmark::State& state) {
    std::vector<std::uint32_t> px(1920 * 1080, 0xff8a6a4au);
    engine::render::Effect effect;
    engine::render::EffectParams params = {{"_Amount", state.range(0) == 1 ? 0.f : 0.5f},
                                           {"_Vignette", 0.55f},
                                           {"_MultiplyThirty", 0.35f},
                                           {"_BlendFifteen", 0.5f},
                                           {"_Blink", 0.04f},
                                           {"_Paper", state.range(0) ? 1.f : 0.f}};
    // The tables are made on the first frame and kept, as in play.
    ScopedGameContext context;
    engine::ui::UiSystem::Install(context->Engine(), nullptr);
    auto& ui = *engine::ui::UiSystem::Of(context->Engine());
    for (const auto& [k, v] : params)
        activities::effects::Set(ui, Band::World, k.c_str(), v);
    auto& band = ui.BandEffect(Band::World);
    std::vector<double> frames;
    for (auto _ : state) {
        engine::render::Pixels p{px.data(), 1920, 1080, 1920};
        const double t0 = CpuSeconds();
        band.apply(p, band.params);
        const double t = CpuSeconds() - t0;
        state.SetIterationTime(t);
        frames.push_back(t);
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1000;
}
// 0: grey alone; 1: paper alone (a trip in colour); 2: both.
BENCHMARK(BM_PixelPass)
    ->ArgName("look")
    ->DenseRange(0, 2)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
