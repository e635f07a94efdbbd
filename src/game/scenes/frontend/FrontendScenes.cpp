/*
 * Registers the builders of the game's scenes with the engine and supplies the names players read
 * for places. Registration only stores functions; widgets are created when the engine runs one. A
 * place goes through BuildPlace, which picks the scene from its place file or the bare fallback
 * and then adds the music object. Travel, feedback, start and loading scenes are registered
 * separately with their own builders.
 */
#include "game/scenes/frontend/FrontendScenes.h"

#include "engine/core/Engine.h"
#include "game/content/ContentStore.h"
#include "game/content/PlaceData.h"
#include "game/frontend/LocationChange.h"
#include "game/frontend/SetLocation.h"
#include "game/frontend/Travel.h"
#include "game/scenes/PlaceScene.h"
#include "game/scenes/TemplateKit.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/world/TheWorld.h"

namespace weekwise::scenes {

using namespace kit;
using world::Locations;

namespace {

constexpr const char* TownMap = "Dialogs/Travel/Town";

// The places built from their place file (the trip, the feedback and the shift have scenes of
// their own making).
bool IsPlace(Locations place) {
    // These three are left out of the loop in RegisterFrontendScenes, so a new location with its
    // own scene must be added here too.
    return place != Locations::Traveling && place != Locations::Feedback &&
           place != Locations::Work_Minigame;
}

// Needs a fresh object in each scene that wants music; the feedback, start and loading builders
// are registered without it.
void Music() {
    engine::GameObject::Create("Music").AddComponent<frontend::SetLocation>();
}

// The fallback for a place with no place file: a plain wall, the background if there is one, and
// the town map handed to CreateUIParts.
void BuildBarePlace(Locations place) {
    auto& world = Node("Place", nullptr, eui::CanvasSize);
    const std::string picture = "Places/" + std::string(world::ToString(place));
    auto& wall = Panel("Wall", world, {1920, 1080}, {0, 0}, Paper);
    wall.SetDepth(-1000);
    // A missing picture is no error; the paper-coloured wall at -1000 remains visible.
    if (!engine::Engine::Current().resources().Locate("pictures/" + picture + ".svg").empty()) {
        auto& art = Picture("Background", world, picture, {1920, 1080}, {0, 0});
        art.SetDepth(-998);
    }
    auto map = content::Store().Get<content::ChoiceDialogData>(TownMap);
    auto& ui = Node("UI", nullptr, eui::CanvasSize);
    ui.gameObject().AddComponent<ui::CreateUIParts>(map, true);
}

// The content store decides the branch each time the scene is built, not at registration.
void BuildPlace(engine::Engine& engine, Locations place) {
    if (content::Store().Get<content::PlaceData>(content::PlacePath(place)))
        BuildPlaceScene(engine, place);
    else
        BuildBarePlace(place);
    Music();
}

} // namespace

// The four rooms share one name, since they are all the player's home. A place without a case
// falls back to its enum name, so a new one reads as its identifier until it is added.
std::string PlaceTitle(Locations place) {
    switch (place) {
    case Locations::Bedroom:
    case Locations::Bathroom:
    case Locations::Kitchen:
    case Locations::LivingRoom:
        return "home";
    case Locations::TheInterview:
        return "the Brightline interview";
    case Locations::Library:
        return "the library";
    case Locations::COFFEE:
        return "The Daily Grind";
    case Locations::Outside:
        return "Maple Street";
    case Locations::FastFood:
        return "Rocket Burger";
    case Locations::Work:
        return "Burger Barn";
    case Locations::GroceryStore:
        return "FreshMart";
    case Locations::FriendHouse:
        return "Sam's place";
    case Locations::Mall:
        return "Westfield Mall";
    case Locations::Concert:
        return "the concert";
    case Locations::LifeCoach:
        return "Ms. Ortiz's office";
    default:
        return std::string(world::ToString(place));
    }
}

void RegisterFrontendScenes(engine::Engine& engine) {
    RegisterPlaceScenes(engine);
    for (int i = 0; i < world::LocationCount; ++i) {
        const auto place = static_cast<Locations>(i);
        if (!IsPlace(place))
            continue;
        // The place is captured by value because the builder runs after this loop iteration has
        // ended.
        engine.RegisterScene(std::string(world::ToString(place)),
                             [place](engine::Engine& e) { BuildPlace(e, place); });
    }
    engine.RegisterScene(frontend::LocationChange::DrivingScene, [](engine::Engine& e) {
        BuildTravelScene(e);
        Music();
    });
    engine.RegisterScene(frontend::LocationChange::FeedbackScene,
                         [](engine::Engine& e) { BuildFeedbackScene(e); });
    engine.RegisterScene(StartScene, [](engine::Engine& e) { BuildStartScene(e); });
    // Each scenario is copied into its builder, so the scene does not depend on the loop's
    // reference.
    for (const auto& s : AllScenarios())
        engine.RegisterScene(LoadingSceneOf(s), [s](engine::Engine& e) { BuildLoadingScene(e, s); });
    frontend::LocationChange::Install();
    frontend::Travel::Install();
}

} // namespace weekwise::scenes
