#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/context/GameContext.h"

using namespace weekwise;

namespace {

constexpr const char* StartScene = "Start";

void RegisterScenes(engine::Engine& engine) {
    // The empty start scene: the first screen arrives with the front end.
    engine.RegisterScene(StartScene, [](engine::Engine& e) { e.CreateObject("Start"); });
}

} // namespace

int main(int argc, char** argv) {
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

    ContextOptions co;
    co.dataFolder = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    co.assetRoot = DefaultAssetRoot();
    co.seed = options.seed.value_or(1);
    co.fixedStep = options.headless;
    GameContext context(co);
    auto& engine = context.Engine();
    RegisterScenes(engine);
    engine.LoadSceneNow(StartScene);

    if (options.headless) {
        engine.RunFrames(options.frames.value_or(1));
        engine::Log::Message("Ran " + std::to_string(engine.time().FrameCount()) + " frames");
        return 0;
    }
    std::fprintf(stderr, "weekwise: the window is not available yet; use --headless\n");
    return 1;
}
