#include "app/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "engine/ui/FrameLoop.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace weekwise::app {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The quit listeners have written what must last (every file the game writes is written
// whole when it is written; the log is flushed line by line). Tearing the scene, the audio
// thread (joining it alone costs 55-60 ms) and the libraries down one by one would only make
// the process linger after its window has gone.
[[noreturn]] void QuitAtOnce() {
    engine::Log::Message("Quit");
    std::fflush(nullptr);
    std::_Exit(0);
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
    wo.gl = options.gl;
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
    const int frameLimit = options.frames.value_or(0);
    engine::ui::FrameLoop loop(engine, ui);
    const auto pump = [win, &ui](double timeout) { return win->PumpEvents(timeout, ui.Input()); };
    if (run.drive) {
        // A driven run paces its frames like a counted one: every frame is drawn.
        const auto step = [&] { return loop.Step(pump, true); };
        const auto idle = [&](double seconds) {
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            for (;;) {
                const double left = std::chrono::duration<double>(end - Clock::now()).count();
                if (left <= 0)
                    return true;
                const auto capped = [&](double timeout) {
                    return pump(timeout < 0 ? left : std::min(timeout, left));
                };
                if (!loop.Step(capped))
                    return false;
            }
        };
        const int status = run.drive(step, idle);
        engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
        if (!options.screenshot.empty()) {
            win->SaveScreenshot(options.screenshot);
            engine.Frame();
        }
        return status;
    }
    // A counted run (--frames) draws its frames one after another, never idling.
    while (frameLimit == 0 || engine.time().FrameCount() < frameLimit)
        if (!loop.Step(pump, frameLimit > 0))
            break;
    if (!options.screenshot.empty()) {
        // A window writes the next frame it draws, just before showing it.
        win->SaveScreenshot(options.screenshot);
        engine.Frame();
    }
    // The window goes first: what follows happens off screen.
    win->Hide();
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    QuitAtOnce();
}

} // namespace weekwise::app
