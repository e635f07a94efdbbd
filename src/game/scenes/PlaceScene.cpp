#include "game/scenes/PlaceScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Collider.h"
#include "game/content/ContentStore.h"
#include "game/content/PlaceData.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <string>

namespace weekwise::scenes {

using namespace kit;
using world::Locations;

namespace {

constexpr Color Wall = ui::Constants::StringToColor("#f1e4cf");
constexpr Color Floor = ui::Constants::StringToColor("#c99f77");
constexpr Color Skirting = ui::Constants::StringToColor("#8d6a4f");

// The place's picture; plain panels of the palette when it is missing, so the room still reads
// as a room (and a full-screen picture is not drawn over two full-screen fills).
void Background(eui::Widget& world, const std::string& picture) {
    const auto& resources = engine::Engine::Current().resources();
    if (!resources.Locate("pictures/" + picture + ".svg").empty() ||
        !resources.Locate("pictures/" + picture + ".png").empty()) {
        auto& art = Picture("Background", world, picture, {1920, 1080}, {0, 0});
        art.SetDepth(-998);
        return;
    }
    auto& wall = Panel("Wall", world, {1920, 1080}, {0, 0}, Wall);
    wall.SetDepth(-1000);
    auto& floor = Panel("Floor", world, {1920, 330}, {0, -375}, Floor);
    floor.SetDepth(-999);
    auto& line = Panel("Skirting", world, {1920, 14}, {0, -203}, Skirting);
    line.SetDepth(-999);
}

eui::Widget& Anchor(const std::string& name, eui::Widget& world, float x, float y) {
    return Node(name, &world.gameObject(), {10, 10}, {x, y});
}

void StaticButton(eui::Widget& world, const content::PlaceData::StaticButton& b, int i) {
    auto& root = Node("StaticButton" + std::to_string(i), &world.gameObject(), {260, 100},
                      {b.X, b.Y});
    auto& face = Panel("Face", root, {260, 100}, {0, 0}, Color::White(), 50);
    Text("Caption", face, b.Caption, 32, {230, 60}, {0, 0}, Color::White(), true);
    root.gameObject().AddComponent<eui::Collider>();
    auto& push = root.gameObject().AddComponent<ui::FunButton>(ui::GameColors::Uses::ToolButton);
    push.ColoredSprites = {&face};
    push.ChangeUse(ui::GameColors::Uses::ToolButton);
    if (b.Dialog) {
        auto& button = root.gameObject().AddComponent<ui::StaticChangeDialogButton>();
        button.DialogToShow = b.Dialog;
        button.Location = {b.Location};
    } else {
        root.gameObject().AddComponent<ui::StaticChangePlacesButton>().Location = b.Location;
    }
}

} // namespace

void BuildPlaceScene(engine::Engine& engine, Locations place) {
    auto record = content::Store().Get<content::PlaceData>(content::PlacePath(place));
    if (!record) {
        engine::Log::Warning("No place record " + content::PlacePath(place));
        return;
    }
    auto& world = Node("Place", nullptr, eui::CanvasSize);
    Background(world, record->Background);
    for (const auto& c : record->Choices) {
        auto& anchor = Anchor("Choice_" + std::string(c.Choice->Name()), world, c.X, c.Y);
        anchor.gameObject().AddComponent<ui::AddChoice>().Choice = c.Choice;
    }
    for (const auto& p : record->ChangePlaces) {
        auto& anchor = Anchor("ChangePlace_" + std::string(world::ToString(p.NewPlace)), world,
                              p.X, p.Y);
        anchor.gameObject().AddComponent<ui::AddChangePlace>().NewPlace = p.NewPlace;
    }
    for (std::size_t i = 0; i < record->StaticButtons.size(); ++i)
        StaticButton(world, record->StaticButtons[i], static_cast<int>(i));
    // The pieces the place keeps for its dialogs' contents (its wardrobe, its mall items).
    const std::string stages = "Stages/" + std::string(world::ToString(place)) + "/";
    for (const auto& entry : TemplateRegistry::All())
        if (entry.path.starts_with(stages))
            engine.resources().Instantiate(entry.path, nullptr);
    auto& ui = Node("UI", nullptr, eui::CanvasSize);
    ui.gameObject().AddComponent<ui::CreateUIParts>(record->TravelDialog, record->DoBottomButtons);
}

void RegisterPlaceScenes(engine::Engine& engine) {
    InstallTemplates(engine);
    ui::StateActions::Install();
    for (int i = 0; i < world::LocationCount; ++i) {
        const auto place = static_cast<Locations>(i);
        if (!content::Store().Get<content::PlaceData>(content::PlacePath(place)))
            continue;
        engine.RegisterScene(std::string(world::ToString(place)),
                             [place](engine::Engine& e) { BuildPlaceScene(e, place); });
    }
    world::TheWorld::Hooks().ChangeToLocation = [](Locations place) {
        auto& e = engine::Engine::Current();
        const std::string name(world::ToString(place));
        if (e.HasScene(name))
            e.LoadScene(name);
        else
            engine::Log::Warning("No scene for the place " + name);
    };
}

bool LoadPlaceScene(engine::Engine& engine, std::string_view placeName) {
    const auto place = world::ParseLocation(placeName);
    if (!place || !content::Store().Get<content::PlaceData>(content::PlacePath(*place))) {
        engine::Log::Warning("No place named " + std::string(placeName));
        return false;
    }
    RegisterPlaceScenes(engine);
    world::TheWorld::SetLocation(*place);
    engine.LoadSceneNow(std::string(world::ToString(*place)));
    return true;
}

} // namespace weekwise::scenes
