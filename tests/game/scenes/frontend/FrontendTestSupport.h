#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/sound/AudioSetup.h"
#include "game/sound/SoundThing.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace weekwise::scenes::testing {

// The game as the program sets it up, with the shipped content: a new week in a place.
class FrontendTest : public ::testing::Test {
protected:
    FrontendTest() : driver(context->Engine()) {
        sound::ConfigureAudio(true);
        driver.Ui().SetDrawEveryFrame(false);
        installed = InstallGame(*context);
        RegisterFrontendScenes(engine);
    }

    // The new week starts before the scene loads, so the scene opens on the new week's state. The
    // seconds that follow let the arrival play out.
    void Enter(world::Locations place) {
        ASSERT_TRUE(installed);
        StartNewWeek(place);
        engine.LoadSceneNow(std::string(world::ToString(place)));
        driver.RunSeconds(2.6);
    }

    sound::SoundThing::MusicTypes Music() { return sound::SoundThing::Thing().CurrentMusic(); }
    bool DialogOpen() { return !ui::StateActions::CheckIfDialogsAreClosed(); }
    // Frames with a little real time between them, for the workers that read the saves.
    bool RunReal(const std::function<bool()>& done, double seconds = 5) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done())
                return true;
            driver.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The order of these members matters: the engine reference and the driver are built from the
    // context, and on destruction the driver goes before it.
    ScopedGameContext context;
    engine::Engine& engine = context->Engine();
    engine::ui::TestDriver driver;
    // Keeps the result of the installation, because a constructor cannot use the fatal assertions.
    // Tests that do not go through Enter have to check it themselves.
    bool installed = false;
};

} // namespace weekwise::scenes::testing
