#include "app/Options.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/save/InspectSave.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/GameSetup.h"
#include "game/sound/AudioSetup.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace weekwise;

namespace {

void RegisterScenes(engine::Engine& engine) {
    scenes::RegisterGallery(engine);
}

// The first scene. Until the front end's start screen exists, the game opens the gallery.
std::string FirstScene(const app::Options& options, const engine::Engine& engine) {
    if (!options.gallery && engine.HasScene("Start"))
        return "Start";
    return scenes::GalleryScene;
}

// The font: --font, else the stored setting "Font", else the renderer's default.
std::string FontFor(const app::Options& options, GameContext& context) {
    return options.font.empty() ? context.Settings().GetString("Font") : options.font;
}

int RunHeadless(GameContext& context, const app::Options& options) {
    auto& engine = context.Engine();
    auto renderer = engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot(),
                                                            FontFor(options, context));
    if (!renderer || !app::HasFont(*renderer))
        return 1;
    auto& ui = engine::ui::UiSystem::Install(engine, std::move(renderer));
    engine.LoadSceneNow(FirstScene(options, engine));
    // Only the last frame is painted, and only when it is saved.
    ui.SetDrawEveryFrame(false);
    engine.RunFrames(options.frames.value_or(1));
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    if (!options.screenshot.empty())
        ui.Draw();
    engine::Log::Message("Ran " + std::to_string(engine.time().FrameCount()) + " frames");
    if (!options.screenshot.empty() && !ui.GetRenderer()->SaveScreenshot(options.screenshot))
        return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "weekwise: %s\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("weekwise %s\n", WEEKWISE_VERSION);
        return 0;
    }
    if (!options.inspectSave.empty())
        return save::InspectSave(options.inspectSave, std::cout);

    ContextOptions co;
    co.dataFolder = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    co.assetRoot = DefaultAssetRoot();
    co.seed = options.seed.value_or(1);
    co.fixedStep = options.headless;
    GameContext context(co);
    sound::ConfigureAudio(options.headless || options.mute);
    if (!scenes::InstallGame(context))
        return 1;
    RegisterScenes(context.Engine());

    if (options.headless)
        return RunHeadless(context, options);
    app::WindowRun run;
    run.title = "Weekwise";
    run.font = FontFor(options, context);
    run.firstScene = FirstScene(options, context.Engine());
    run.started = started;
    return app::RunWindow(context, options, run);
}
