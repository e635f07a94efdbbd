// Frame cost of a busy screen: 300 widgets (40 of them labels, 20 pictures), the rest panels and
// buttons, updated and drawn with warm caches by the offscreen renderer.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <string>

namespace {

using namespace weekwise;
using namespace weekwise::engine;

void BuildBusyScreen(Engine& engine) {
    auto& root = engine.CreateObject("Busy").AddComponent<ui::Widget>(ui::CanvasSize);
    const char* pictures[] = {"Star_Fill", "Star_Outline", "Icon_Clock", "Icon_Coffee", "Icon_Bus"};
    int labels = 0, images = 0;
    for (int i = 0; i < 300; ++i) {
        const float x = -900.f + static_cast<float>(i % 20) * 94;
        const float y = 500.f - static_cast<float>(i / 20) * 70;
        auto& o = GameObject::Create("W" + std::to_string(i), &root.gameObject());
        ui::Widget* w = nullptr;
        if (i % 15 == 0 && images < 20) {
            w = &o.AddComponent<ui::Sprite>(pictures[images++ % 5]);
        } else if (i % 7 == 0 && labels < 40) {
            auto& l = o.AddComponent<ui::Label>("Label number " + std::to_string(labels++));
            l.SetFontSize(22);
            w = &l;
        } else {
            auto& s = o.AddComponent<ui::Sprite>();
            s.SetCornerRadius(i % 2 ? 12.f : 0.f);
            s.SetColor({0.2f + (i % 5) * 0.15f, 0.5f, 0.8f, 1});
            if (i % 3 == 0)
                o.AddComponent<ui::Button>();
            w = &s;
        }
        w->SetSize(88, 60);
        w->SetPosition(x, y);
        w->SetDepth(i % 4);
    }
}

// CPU time per frame (update, layout, draw), the process's own clock.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_BusyScreenFrameOffscreen(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    ui::UiSystem::Install(engine, render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    BuildBusyScreen(engine);
    engine.RunFrames(3); // warm: every picture and text rasterised
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
    state.counters["widgets"] = 300;
}
BENCHMARK(BM_BusyScreenFrameOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same in a window (accelerated where the display offers it; under Xvfb that is software).
// Presenting waits for nothing: no vertical sync in the benchmark's figures.
void BM_BusyScreenFrameWindow(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    render::WindowOptions wo;
    wo.assetRoot = engine.resources().AssetRoot();
    wo.software = state.range(0) == 1;
    wo.gl = state.range(0) == 0;
    auto window = render::OpenWindow(wo);
    if (!window) {
        state.SkipWithError("no display");
        return;
    }
    ui::UiSystem::Install(engine, std::move(window));
    engine.time().UseRealClock();
    BuildBusyScreen(engine);
    engine.RunFrames(3);
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
}
BENCHMARK(BM_BusyScreenFrameWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The busy screen built with the kit: a grid of 12 nine-slice cards, each a stack of a label,
// a row of buttons and a meter-like bar, an animator looping on every card, and two text
// fields: the containers arrange and the animators sample every frame.
void BuildKitScreen(Engine& engine) {
    auto& root = engine.CreateObject("Kit").AddComponent<ui::Widget>(ui::CanvasSize);
    auto& cards = ui::AddChild<ui::Widget>(root, "Cards");
    ui::Fill(cards, ui::Insets::All(24));
    cards.gameObject().AddComponent<ui::Grid>(4, Vec2{0, 0}, Vec2{24, 24});
    for (int i = 0; i < 12; ++i) {
        auto& card = ui::AddChild<ui::NineSlice>(cards, "Card" + std::to_string(i), "Panel_Card",
                                                 ui::Insets::All(24));
        card.gameObject().AddComponent<ui::Stack>(12.f, ui::Insets::All(20)).Cross =
            ui::Align::Stretch;
        auto& title = ui::AddChild<ui::Label>(card, "Title", "Card " + std::to_string(i));
        title.SetSize(100, 40);
        title.SetFontSize(28);
        auto& row = ui::AddChild<ui::Widget>(card, "Row");
        row.SetSize(100, 60);
        row.gameObject().AddComponent<ui::Row>(12.f);
        for (int b = 0; b < 3; ++b) {
            auto& s = ui::AddChild<ui::Sprite>(row, "B" + std::to_string(b));
            s.SetSize(88, 60);
            s.SetCornerRadius(14);
            s.gameObject().AddComponent<ui::Button>();
        }
        auto& bar = ui::AddChild<ui::Sprite>(card, "Bar");
        bar.SetSize(100, 24);
        auto& pulse = bar.gameObject().AddComponent<ui::TweenAlpha>(0.4f, 1.f, 1.f);
        auto& animator = card.gameObject().AddComponent<ui::Animator>();
        animator.AddState("Pulse").Add(pulse).Loop = true;
        if (i < 2) {
            auto& field = ui::AddChild<ui::TextField>(card, "Field");
            field.SetSize(100, 72);
            field.SetText("Some text " + std::to_string(i));
        }
    }
}

void BM_KitScreenFrameOffscreen(benchmark::State& state) {
    ScopedGameContext context;
    auto& engine = context->Engine();
    ui::UiSystem::Install(engine, render::CreateOffscreenRenderer(engine.resources().AssetRoot()));
    BuildKitScreen(engine);
    engine.RunFrames(3);
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        engine.Frame();
        state.SetIterationTime(CpuSeconds() - t0);
    }
}
BENCHMARK(BM_KitScreenFrameOffscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One canvas-sized layer drawn and composited per frame in the software renderer: a panel
// drawn into it, the layer copied onto the frame. Range 0: an opaque layer (the world band),
// 1: a transparent one (cleared and blended where the panel was drawn), 2: opaque through an
// effect that leaves the pixels as they are (adds the read-back and the upload), 3: a
// transparent one covered by a translucent canvas-sized panel (the worst case: every pixel
// cleared, filled and blended), 4: the world layer as a place draws it, opaque, a
// canvas-sized background picture drawn into it; 5: the same through the identity effect,
// said to be shown where it is drawn, as the world band with a look is (drawn in place on the
// frame, the effect run on the frame's pixels).
void BM_CanvasLayerSoftware(benchmark::State& state) {
    ScopedGameContext context;
    auto renderer = render::CreateOffscreenRenderer(context->Engine().resources().AssetRoot());
    render::Effect identity;
    identity.apply = [](render::Pixels&, const render::EffectParams&) {};
    const render::Effect* effect =
        state.range(0) == 2 || state.range(0) == 5 ? &identity : nullptr;
    renderer->BeginFrame(Color::Black()); // the background rasterised before the figures
    renderer->DrawPicture("Places/Bedroom", ui::CanvasRect, Color::White());
    renderer->EndFrame();
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        if (state.range(0) == 5)
            renderer->BeginLayer(ui::CanvasRect, true, &ui::CanvasRect);
        else
            renderer->BeginLayer(ui::CanvasRect, state.range(0) % 2 == 0);
        if (state.range(0) == 3)
            renderer->FillRect(ui::CanvasRect, {0.2f, 0.6f, 0.9f, 0.5f});
        else if (state.range(0) >= 4)
            renderer->DrawPicture("Places/Bedroom", ui::CanvasRect, Color::White());
        else
            renderer->FillRect({-40, -30, 40, 30}, {0.2f, 0.6f, 0.9f, 1});
        renderer->EndLayer(ui::CanvasRect, Color::White(), effect);
        state.SetIterationTime(CpuSeconds() - t0);
    }
}
BENCHMARK(BM_CanvasLayerSoftware)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
