#include "game/scenes/GameSetup.h"

#include "engine/core/GameObject.h"
#include "game/activities/AlarmClock.h"
#include "game/activities/LaptopResearch.h"
#include "game/content/ContentStore.h"
#include "game/context/GameContext.h"
#include "game/events/RandomEvents.h"
#include "game/events/StandardEvents.h"
#include "game/platform/CurrentZentrant.h"
#include "game/platform/SignInFlow.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"
#include "game/world/TheWorld.h"
#include "game/world/clock/NonrelativistcTime.h"

namespace weekwise::scenes {

bool InstallGame(GameContext& context) {
    if (!content::LoadContentOrReport(context.Options().assetRoot / "content"))
        return false;
    // The clock first: it is the first of the world's start-up steps.
    world::NonrelativistcTime::Install();
    events::RandomEvents::Install();
    activities::AlarmClock::Install();
    activities::LaptopResearch::Install();
    events::StandardEvents::Install();
    events::StandardEvents::Create();

    // The first run stores a dozen values: write the settings once for all of them.
    engine::Settings::Batch batch(context.Settings());
    platform::WebComms::Init();
    platform::GenerateUUID::Init();
    engine::GameObject::Create("ZentrioManager").AddComponent<platform::ZentrioManager>();
    // The session is counted by a successful sign-in. The sign-in's place is the start scene;
    // until it exists, the first scene loaded.
    platform::SignInFlow::StartAutomaticSignInAfterSceneLoad();
    return true;
}

void StartNewWeek(world::Locations place) {
    using world::TheWorld;
    TheWorld::Reset();
    TheWorld::ResetForNewGame();
    TheWorld::SetState("HasCarPerm", world::StateValue(true));
    TheWorld::SetState("HasInternetPerm", world::StateValue(true));
    TheWorld::initialize();
    TheWorld::SetLocation(place);
    if (auto* scheduler = events::StandardEvents::instance())
        scheduler->BuildEvents();
}

} // namespace weekwise::scenes
