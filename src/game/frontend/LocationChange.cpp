#include "game/frontend/LocationChange.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/activities/ScreenEffects.h"
#include "game/content/ContentStore.h"
#include "game/content/PlaceData.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/phone/PhoneCallButton.h"
#include "game/world/TheWorld.h"

namespace weekwise::frontend {

using engine::Routine;
using world::Locations;
namespace Wait = engine::Wait;

namespace {

// The time the place's buttons take to shrink away.
constexpr float ButtonTakeDown = 0.3f;

// The next place's background, rasterised while the buttons shrink and the colour fades, so
// its first frame is a copy. Every place draws its background at the size of the one shown
// now; where nothing is shown (a trip, the start) there is nothing to go by.
void PrepareNextPlace(engine::Engine& engine, Locations next) {
    auto* ui = engine::ui::UiSystem::Of(engine);
    auto* renderer = ui ? ui->GetRenderer() : nullptr;
    auto* shown = engine.Find("Place");
    auto* now = shown ? shown->Find("Background") : nullptr;
    auto* widget = now ? now->GetComponent<engine::ui::Widget>() : nullptr;
    if (!renderer || !widget)
        return;
    auto record = content::Store().Get<content::PlaceData>(content::PlacePath(next));
    if (record && !record->Background.empty())
        renderer->PreparePicture(record->Background, engine::Rect::FromCenter({0, 0}, widget->Size()));
}

} // namespace

LocationChange* LocationChange::_instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<LocationChange>() : nullptr;
}

void LocationChange::Install() {
    world::TheWorld::Hooks().ChangeToLocation = [](Locations place) { Change(place); };
}

void LocationChange::Awake() {
    ClaimInstance<LocationChange>();
}

std::string LocationChange::SceneFor(Locations location) {
    auto& engine = engine::Engine::Current();
    switch (location) {
    case Locations::Traveling:
        return DrivingScene;
    case Locations::Feedback:
        return FeedbackScene;
    case Locations::Work_Minigame:
        return ShiftScene;
    default:
        break;
    }
    std::string name(world::ToString(location));
    if (name.empty() || !engine.HasScene(name))
        return engine.ActiveScene();
    return name;
}

void LocationChange::Change(Locations newLocation) {
    auto* changer = _instance();
    if (!changer) {
        auto& object = engine::Engine::Current().CreateObject(ObjectName);
        changer = &object.AddComponent<LocationChange>();
    }
    const std::string scene = SceneFor(newLocation);
    PrepareNextPlace(changer->engine(), newLocation);
    world::TheWorld::SetLocation(newLocation);
    changer->StartRoutine(changer->ChangeRoutine(scene));
}

// The wait applies only when the current scene is Driving or the target is Feedback; between two
// other places an open dialog is closed by force instead.
Routine LocationChange::ChangeRoutine(std::string scene) {
    // Leaving a trip, or ending the week, waits for the player to finish what is open.
    while (!(ui::StateActions::CheckIfDialogsAreClosed() ||
             (engine().ActiveScene() != DrivingScene && scene != FeedbackScene)))
        co_await Wait::NextFrame();
    ui::PhoneCallButton::MissCall();
    ui::StateActions::ForceClose();
    bool popped = false;
    for (auto* button : engine().FindComponents<ui::ChoiceButton>()) {
        button->Pop();
        popped = true;
    }
    // The pause is spent only if a button was there to shrink.
    if (popped)
        co_await Wait::Seconds(ButtonTakeDown);
    co_await ui::CreateUIParts::CloseAllParts();
    co_await activities::BlackAndWhite::RemoveColor();
    // SceneFor returns the driving, feedback and shift names without asking whether they exist, so
    // the check is made here.
    if (!engine().HasScene(scene)) {
        engine::Log::Warning("No scene named " + scene);
        co_return;
    }
    engine().LoadScene(scene);
}

} // namespace weekwise::frontend
