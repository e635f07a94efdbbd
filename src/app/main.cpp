#include "app/Autoplay.h"
#include "app/DriveScript.h"
#include "app/Record.h"
#include "app/Storm.h"
#include "app/Options.h"
#include "app/RunFolder.h"
#include "app/Window.h"
#include "engine/core/Log.h"
#include "engine/device/Position.h"
#include "engine/device/WebView.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Files.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/save/GameSaveSystem.h"
#include "game/save/InspectSave.h"
#include "game/scenes/Gallery.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/LiveContent.h"
#include "game/scenes/PlaceScene.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/scenes/minigame/WorkShift.h"
#include "game/sound/AudioSetup.h"
#include "game/world/Locations.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <iostream>
#include <string>
#include <vector>

using namespace weekwise;

namespace {

void RegisterScenes(engine::Engine& engine) {
    scenes::RegisterGallery(engine);
    scenes::RegisterWorkShiftScene(engine);
    scenes::RegisterPlaceScenes(engine);
    scenes::RegisterFrontendScenes(engine);
}

// The place a new week starts in, when the first scene is one: --place, else the Bedroom until
// the front end's start screen exists. Empty for the gallery and a scene asked for by name.
std::string NewWeekPlace(const app::Options& options, const engine::Engine& engine) {
    if (options.gallery || (!options.scene.empty() && engine.HasScene(options.scene)))
        return {};
    if (!options.place.empty())
        return options.place;
    // The bot starts where a new week does.
    if (options.autoplay)
        return std::string(world::ToString(world::Locations::Bedroom));
    if (engine.HasScene("Start"))
        return {};
    return std::string(world::ToString(world::Locations::Bedroom));
}

// The first scene: the gallery when asked for; a scene asked for by name; a new week's place;
// the start screen once the front end exists. A game without place scenes opens the gallery.
std::string FirstScene(const app::Options& options, const engine::Engine& engine) {
    if (options.gallery)
        return scenes::GalleryScene;
    if (!options.scene.empty() && engine.HasScene(options.scene))
        return options.scene;
    if (const std::string place = NewWeekPlace(options, engine); !place.empty())
        return engine.HasScene(place) || !options.place.empty() ? place : scenes::GalleryScene;
    if (engine.HasScene("Start"))
        return "Start";
    return scenes::GalleryScene;
}

// Starts the week a place's scene needs; false (logged) when the place asked for has no scene.
bool PrepareFirstScene(const app::Options& options, const engine::Engine& engine) {
    const std::string name = NewWeekPlace(options, engine);
    if (name.empty())
        return true;
    const auto place = world::ParseLocation(name);
    if (!place || !engine.HasScene(name)) {
        if (options.place.empty())
            return true; // no place scenes at all: the gallery opens
        engine::Log::Error("The place " + name + " has no scene");
        return false;
    }
    scenes::StartNewWeek(*place);
    return true;
}

// The font: --font, else the stored setting "Font", else the renderer's default.
std::string FontFor(const app::Options& options, GameContext& context) {
    return options.font.empty() ? context.Settings().GetString("Font") : options.font;
}

// Plays a drive script from the first frame on; `step` runs one frame (the window's own step
// in a window, a plain frame headless).
int Drive(engine::Engine& engine, const app::DriveScript& script,
          const std::function<bool()>& step, const app::IdleFunction& idle) {
    engine::ui::TestDriver driver(engine);
    driver.SetFrameStep(step);
    auto& ui = driver.Ui();
    const bool headless = !step;
    const app::ShotFunction shot = [&](const std::filesystem::path& file) {
        auto* renderer = ui.GetRenderer();
        if (!renderer)
            return false;
        if (headless) {
            ui.Draw();
            return renderer->SaveScreenshot(file);
        }
        // A window writes the next frame it draws.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        renderer->SaveScreenshot(file);
        driver.RunFrames(1);
        return std::filesystem::exists(file, ec);
    };
    std::cout.setf(std::ios::unitbuf);
    return app::RunDriveScript(script, driver, std::cout, shot, idle);
}

// The storm's own data folder, when it made one; a crash keeps it for its log.
std::string temporaryDataFolder;

// A storm's own data folder, fresh and removed again, so the player's saves are never touched.
struct StormFolder {
    std::filesystem::path path;
    std::string error;
    StormFolder() : path(app::MakeRunFolder(error)) {}
    ~StormFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// A storm names what it storms before it starts; empty when the scene and place exist.
std::string StormStartFault(const app::Options& options, const engine::Engine& engine) {
    if (!options.scene.empty() && !engine.HasScene(options.scene))
        return "--storm: no scene " + options.scene;
    if (!options.place.empty() && !engine.HasScene(options.place))
        return "--storm: the place " + options.place + " has no scene";
    return {};
}

int Storm(engine::Engine& engine, const app::Options& options, const std::string& temporary) {
    engine::ui::TestDriver driver(engine);
    std::cout.setf(std::ios::unitbuf);
    std::cout << "# storm " << *options.storm << " of " << options.stormCount << " inputs in "
              << engine.ActiveScene() << "\n";
    app::CatchStormCrashes(temporary);
    const app::StormResult result =
        app::RunStorm(driver, *options.storm, options.stormCount, std::cout);
    std::cout << "# drags: " << result.drags << " moved something, " << result.dropped
              << " dropped it on a target, " << result.onGoal << " items of the shift on a goal\n";
    if (result.status == 0)
        std::cout << "survived: " << result.inputs << " inputs\n";
    return result.status;
}

int RunHeadless(GameContext& context, const app::Options& options,
                const app::DriveScript* script, const app::Recording* replay) {
    auto& engine = context.Engine();
    auto renderer = engine::render::CreateOffscreenRenderer(engine.resources().AssetRoot(),
                                                            FontFor(options, context));
    if (!renderer || !app::HasFont(*renderer))
        return 1;
    auto& ui = engine::ui::UiSystem::Install(engine, std::move(renderer));
    engine.LoadSceneNow(FirstScene(options, engine));
    // Only the last frame is painted, and only when it is saved.
    ui.SetDrawEveryFrame(false);
    int status = 0;
    // A run to record: every input from here on, with its frame.
    app::Recording recording;
    std::optional<app::InputRecorder> recorder;
    if (!options.record.empty()) {
        recording.content = app::ContentHash(context.Options().assetRoot / "content");
        recording.seed = options.seed.value_or(1);
        recording.place = NewWeekPlace(options, engine);
        recorder.emplace(engine, recording);
    }
    if (replay) {
        app::PlayRecording(engine, *replay);
    } else if (options.autoplay) {
        engine.Frame();
        engine::ui::TestDriver driver(engine);
        app::HitCounts hits;
        std::optional<app::HitCounter> counting;
        if (!options.hits.empty())
            counting.emplace(hits);
        std::cout.setf(std::ios::unitbuf);
        status = app::RunAutoplay(driver, options.seed.value_or(1), std::cout).status;
        counting.reset();
        if (!options.hits.empty() && !app::WriteHitCounts(hits, options.hits)) {
            std::fprintf(stderr, "weekwise: cannot write %s\n", options.hits.string().c_str());
            status = 1;
        }
    } else if (options.storm) {
        // A drive script first leads the storm to the screen it is for.
        engine.Frame();
        status = script ? Drive(engine, *script, {}, {}) : 0;
        if (status == 0)
            status = Storm(engine, options, temporaryDataFolder);
    } else if (script) {
        engine.Frame();
        status = Drive(engine, *script, {}, {});
        if (options.frames)
            engine.RunFrames(*options.frames);
    } else {
        engine.RunFrames(options.frames.value_or(1));
    }
    if (recorder) {
        recorder.reset();
        recording.frames = static_cast<std::uint64_t>(engine.time().FrameCount());
        std::string error;
        if (!app::WriteRecording(recording, options.record, error)) {
            std::fprintf(stderr, "weekwise: %s\n", error.c_str());
            status = 1;
        }
    }
    // The end state of a recorded or replayed run, for comparing the two.
    if (recorder || replay || !options.record.empty())
        save::GameSaveSystem::SaveGame(app::EndStateSave);
    engine.RaiseAppEvent(engine::Engine::AppEvent::Quit);
    if (!options.screenshot.empty())
        ui.Draw();
    engine::Log::Message("Ran " + std::to_string(engine.time().FrameCount()) + " frames");
    if (!options.screenshot.empty() && !ui.GetRenderer()->SaveScreenshot(options.screenshot))
        return 1;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    app::Options options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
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
    // A faulty script stops the program before anything runs.
    app::DriveScript script;
    if (!options.drive.empty()) {
        script = app::ReadDriveScript(options.drive);
        if (!script.error.empty()) {
            std::fprintf(stderr, "weekwise: %s: %s\n", options.drive.string().c_str(),
                         script.error.c_str());
            return 2;
        }
    }
    const app::DriveScript* drive = options.drive.empty() ? nullptr : &script;
    // A recorded run is checked whole before anything runs, then started as it was.
    std::optional<app::Recording> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = app::ReadRecording(options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "weekwise: %s\n", error.c_str());
            return 2;
        }
        const std::string here = app::ContentHash(DefaultAssetRoot() / "content");
        if (replay->content != here) {
            std::fprintf(stderr,
                         "weekwise: %s was recorded with another content set (%s; this one is "
                         "%s); it is not replayed\n",
                         options.replay.string().c_str(), replay->content.c_str(), here.c_str());
            return 2;
        }
        options.headless = true;
        options.autoplay = false;
        options.drive.clear();
        drive = nullptr;
        options.seed = replay->seed;
        options.place = replay->place;
        options.scene.clear();
    }
    // A recording that cannot be written is said before the run, not after it.
    if (!options.record.empty()) {
        std::string error;
        if (!app::CheckRecordingWritable(options.record, error)) {
            std::fprintf(stderr, "weekwise: %s\n", error.c_str());
            return 2;
        }
    }
    std::filesystem::path dataFolder = options.dataDir;
    std::optional<StormFolder> stormFolder;
    if (dataFolder.empty() && options.storm) {
        stormFolder.emplace();
        if (stormFolder->path.empty()) {
            std::fprintf(stderr, "weekwise: %s\n", stormFolder->error.c_str());
            return 1;
        }
        dataFolder = stormFolder->path;
        temporaryDataFolder = dataFolder.string();
    } else if (dataFolder.empty() && app::IsToolRun(options)) {
        std::string error;
        dataFolder = app::MakeRunFolder(error);
        if (dataFolder.empty()) {
            std::fprintf(stderr, "weekwise: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "weekwise: this run keeps its data in %s (not in yours)\n",
                     dataFolder.string().c_str());
    }

    engine::device::SetCommandLinePosition(options.location);
    // A headless run has nobody to read a page: links are logged, the browser stays shut.
    if (options.headless)
        engine::device::SetBrowserLauncher(engine::device::LoggingLauncher());

    ContextOptions co;
    co.dataFolder = dataFolder.empty() ? engine::DefaultDataFolder() : dataFolder;
    co.assetRoot = DefaultAssetRoot();
    co.seed = options.seed.value_or(1);
    co.fixedStep = options.headless;
    GameContext context(co);
    sound::ConfigureAudio(options.headless || options.mute);
    if (!scenes::InstallGame(context))
        return 1;
    RegisterScenes(context.Engine());
    if (options.storm) {
        if (const std::string fault = StormStartFault(options, context.Engine()); !fault.empty()) {
            std::fprintf(stderr, "weekwise: %s\n", fault.c_str());
            return 2;
        }
    }
    if (options.dev)
        scenes::LiveContent::Start(context.Engine(), co.assetRoot / "content");
    if (!PrepareFirstScene(options, context.Engine()))
        return 1;

    if (options.headless)
        return RunHeadless(context, options, drive, replay ? &*replay : nullptr);
    app::WindowRun run;
    run.title = "Weekwise";
    run.font = FontFor(options, context);
    run.firstScene = FirstScene(options, context.Engine());
    run.started = started;
    if (drive)
        run.drive = [&context, drive](const std::function<bool()>& step,
                                      const app::IdleFunction& idle) {
            return Drive(context.Engine(), *drive, step, idle);
        };
    return app::RunWindow(context, options, run);
}
