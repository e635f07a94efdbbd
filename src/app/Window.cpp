#include "app/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace weekwise::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FrameInterval = 1.0 / 60;
// After any input, keep drawing a little while: buttons fade their colours, and components
// may settle over a few frames.
constexpr double AfterInput = 0.35;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// How long the loop may sleep before the next frame: no time when something moves (beyond
// pacing to 60 frames a second), until the next routine deadline when something waits on
// time, or until an event when nothing does (negative).
double SleepTime(engine::Engine& engine, engine::ui::UiSystem& ui, Clock::time_point lastFrame) {
    if (ui.NeedsNextFrame() || engine.routines().NeedsNextFrame())
        return std::max(0.0, FrameInterval - SecondsSince(lastFrame));
    if (auto deadline = engine.routines().NextDeadline())
        return std::max(0.0, *deadline - engine.time().Seconds());
    return -1;
}

} // namespace

bool HasFont(engine::render::Renderer& renderer) {
    auto& text = renderer.Text();
    text.Width({}, 20, "Weekwise"); // resolves the font
    return text.Available();
}

int RunWindow(GameContext& context, const Options& options, const WindowRun& run) {
    auto& engine = context.Engine();
    engine::render::WindowOptions wo;
    wo.title = run.title;
    wo.fullScreen = options.fullScreen;
    wo.software = options.software;
    wo.assetRoot = engine.resources().AssetRoot();
    wo.font = run.font;
    auto window = engine::render::OpenWindow(wo);
    if (!window) {
        engine::Log::Error("No window could be opened; try --headless");
        return 1;
    }
    if (!HasFont(*window))
        return 1;
    engine::render::WindowRenderer* win = window.get();
    auto& ui = engine::ui::UiSystem::Install(engine, std::move(window));
    engine.time().UseRealClock();
    engine.LoadSceneNow(run.firstScene);

    engine.Frame();
    engine::Log::Message("First frame shown " +
                         std::to_string(static_cast<int>(SecondsSince(run.started) * 1000 + 0.5)) +
                         " ms after start");
    auto lastFrame = Clock::now();
    if (run.drive) {
        const auto step = [&] {
            if (!win->PumpEvents(std::max(0.0, FrameInterval - SecondsSince(lastFrame)), ui.Input()))
                return false;
            lastFrame = Clock::now();
            engine.Frame();
            return true;
        };
        const int status = run.drive(step);
        engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
        if (!options.screenshot.empty()) {
            win->SaveScreenshot(options.screenshot);
            engine.Frame();
        }
        return status;
    }
    const int frameLimit = options.frames.value_or(0);
    while (frameLimit == 0 || engine.time().FrameCount() < frameLimit) {
        // A counted run (--frames) draws its frames one after another, never idling.
        const double sleep = frameLimit > 0 ? std::max(0.0, FrameInterval - SecondsSince(lastFrame))
                                            : SleepTime(engine, ui, lastFrame);
        if (!win->PumpEvents(sleep, ui.Input()))
            break;
        if (ui.Input().HasQueued())
            ui.RequestFrames(AfterInput);
        lastFrame = Clock::now();
        engine.Frame();
    }
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    if (!options.screenshot.empty()) {
        // A window writes the next frame it draws, just before showing it.
        win->SaveScreenshot(options.screenshot);
        engine.Frame();
    }
    return 0;
}

} // namespace weekwise::app
