/*
 * Builds a place's scene from its content record and wires the world's change of place to scene
 * loading. Registration installs the templates and the dialog routing, gives each place with a
 * record a scene builder, and sets the hook that loads a scene by place name. The builder makes
 * two roots: the world, with its camera, background and anchors, and the interface. They are tied
 * together by the camera roles component, which gets its world camera first and its interface root
 * last. The place's name is the shared key, so registering, changing place and loading must all
 * spell it through ToString.
 */
#include "game/scenes/PlaceScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Collider.h"
#include "game/activities/LookAround.h"
#include "game/activities/SceneBits.h"
#include "game/activities/ScreenEffects.h"
#include "game/content/ContentStore.h"
#include "game/content/PlaceData.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/dialogs/DarkenButton.h"
#include "game/ui/dialogs/FunButton.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/TheWorld.h"

#include <string>

namespace weekwise::scenes {

using namespace kit;
using world::Locations;

namespace {

// These three colours are used only by the fallback room, when the place has no picture.
constexpr Color Wall = ui::Constants::StringToColor("#f1e4cf");
constexpr Color Floor = ui::Constants::StringToColor("#c99f77");
constexpr Color Skirting = ui::Constants::StringToColor("#8d6a4f");

// The world is drawn a little larger than the canvas, so there is room to look around.
constexpr float WorldScale = 1.05f;
// 2016 by 1134, which leaves 48 units to spare on the left and right of a 1920 by 1080 view and 27
// above and below.
constexpr Vec2 WorldSize{1920 * WorldScale, 1080 * WorldScale};

// The place's picture; plain panels of the palette when it is missing, so the room still reads
// as a room (and a full-screen picture is not drawn over two full-screen fills).
void Background(eui::Widget& world, const std::string& picture) {
    const auto& resources = engine::Engine::Current().resources();
    if (!resources.Locate("pictures/" + picture + ".svg").empty() ||
        !resources.Locate("pictures/" + picture + ".png").empty()) {
        auto& art = Picture("Background", world, picture, WorldSize, {0, 0});
        art.SetDepth(-998);
        return;
    }
    auto& wall = Panel("Wall", world, WorldSize, {0, 0}, Wall);
    wall.SetDepth(-1000);
    // The floor is 346.5 high and centred at -393.75, so its lower edge falls at -567, exactly the
    // world's bottom edge (half of 1134). Its top is at -220.5, where the skirting begins; the two
    // don't overlap and so can share a depth.
    auto& floor =
        Panel("Floor", world, {WorldSize.x, 330 * WorldScale}, {0, -375 * WorldScale}, Floor);
    floor.SetDepth(-999);
    auto& line = Panel("Skirting", world, {WorldSize.x, 14}, {0, -203 * WorldScale}, Skirting);
    line.SetDepth(-999);
}

// Buttons are interface pieces standing in the world: the camera moves them, the world's
// screen effects leave them alone.
eui::Widget& Anchor(const std::string& name, eui::Widget& world, float x, float y) {
    auto& anchor = Node(name, &world.gameObject(), {10, 10}, {x, y});
    anchor.SetBand(eui::Band::Interface);
    return anchor;
}

// A choice's point of the picture (on the world's scale) and the button pinned to it, which
// fades away while its point is off the canvas.
eui::Widget& PinnedAnchor(const std::string& name, eui::Widget& world, float x, float y) {
    // Records give choice positions for the unscaled canvas, so a choice at (800, -400) lands at
    // (840, -420) and stays on the same spot of the enlarged picture.
    const Vec2 at{x * WorldScale, y * WorldScale};
    // The point takes the part of the name after the first underscore: "Choice_X" gives "Point_X".
    // A name without one is kept whole, because npos + 1 wraps to 0.
    auto& point =
        Node("Point_" + name.substr(name.find('_') + 1), &world.gameObject(), {10, 10}, at);
    auto& pin = Anchor(name, world, at.x, at.y);
    point.gameObject().AddComponent<activities::RealWorldAnchorPoint>().SetAnchoredItem(
        &pin.gameObject().AddComponent<activities::ConnectToAnchor>());
    return pin;
}

// The world's camera, the roles that pinned pieces look for, the drag to look around and the
// fade into colour.
activities::CameraRoleSetup& LookAround(eui::Widget& world) {
    world.SetBand(eui::Band::World);
    // Only the world camera is filled in here. The roles are returned so that the scene builder
    // can add the interface root once it exists.
    auto& roles = world.gameObject().AddComponent<activities::CameraRoleSetup>();
    roles.RealWorldCamera = &world.gameObject().AddComponent<eui::Camera>();
    world.gameObject().AddComponent<activities::BlackAndWhite>();
    world.gameObject().AddComponent<activities::CameraSafeArea>();
    auto& drag = Node("LookAround", &world.gameObject(), WorldSize);
    // One step behind the wall (-1000), so the drag area lies beneath everything the background
    // draws.
    drag.SetDepth(-1001);
    drag.gameObject().AddComponent<eui::Collider>();
    drag.gameObject().AddComponent<activities::PanAround>();
    return roles;
}

// Places a fixed button at the record's X and Y as they stand, without the world scale that
// choices get: 400 stays 400, where a choice would move to 420. The index only makes the object's
// name unique.
void StaticButton(eui::Widget& world, const content::PlaceData::StaticButton& b, int i) {
    auto& root = Node("StaticButton" + std::to_string(i), &world.gameObject(), {260, 100},
                      {b.X, b.Y});
    root.SetBand(eui::Band::Interface);
    auto& face = Panel("Face", root, {260, 100}, {0, 0}, Color::White(), 50);
    Text("Caption", face, b.Caption, 32, {230, 60}, {0, 0}, Color::White(), true);
    root.gameObject().AddComponent<eui::Collider>();
    auto& push = root.gameObject().AddComponent<ui::FunButton>(ui::GameColors::Uses::ToolButton);
    push.ColoredSprites = {&face};
    // The constructor was given the same use, but no sprite was listed then; it is set again now
    // that the face is in ColoredSprites.
    push.ChangeUse(ui::GameColors::Uses::ToolButton);
    root.gameObject().AddComponent<ui::DarkenButton>().Bind(&face);
    // With a dialog in the record the button opens it and hands it the location as a one-entry
    // list; without one it goes straight to that location.
    if (b.Dialog) {
        auto& button = root.gameObject().AddComponent<ui::StaticChangeDialogButton>();
        button.DialogToShow = b.Dialog;
        button.Location = {b.Location};
    } else {
        root.gameObject().AddComponent<ui::StaticChangePlacesButton>().Location = b.Location;
    }
}

} // namespace

// Runs each time a place scene is loaded and reads the record afresh. Without a record it logs a
// warning and leaves before creating any object.
void BuildPlaceScene(engine::Engine& engine, Locations place) {
    auto record = content::Store().Get<content::PlaceData>(content::PlacePath(place));
    if (!record) {
        engine::Log::Warning("No place record " + content::PlacePath(place));
        return;
    }
    auto& world = Node("Place", nullptr, WorldSize);
    auto& roles = LookAround(world);
    Background(world, record->Background);
    for (const auto& c : record->Choices) {
        auto& anchor = PinnedAnchor("Choice_" + std::string(c.Choice->Name()), world, c.X, c.Y);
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
    // The prefix ends in a slash, so a place whose name merely begins with this one's doesn't
    // match. Matching templates are created without a parent, as roots beside the world.
    for (const auto& entry : TemplateRegistry::All())
        if (entry.path.starts_with(stages))
            engine.resources().Instantiate(entry.path, nullptr);
    auto& ui = Node("UI", nullptr, eui::CanvasSize);
    roles.UserInterfaceCamera = &ui;
    ui.gameObject().AddComponent<ui::CreateUIParts>(record->TravelDialog, record->DoBottomButtons);
}

void RegisterPlaceScenes(engine::Engine& engine) {
    InstallTemplates(engine);
    ui::StateActions::Install();
    // The cast relies on the Locations values running from 0 to LocationCount - 1 without gaps.
    // Places without a record are skipped and get no scene.
    for (int i = 0; i < world::LocationCount; ++i) {
        const auto place = static_cast<Locations>(i);
        if (!content::Store().Get<content::PlaceData>(content::PlacePath(place)))
            continue;
        // The place is captured by value because the builder runs long after this loop has ended.
        engine.RegisterScene(std::string(world::ToString(place)),
                             [place](engine::Engine& e) { BuildPlaceScene(e, place); });
    }
    // The hook looks up the current engine when it is called instead of holding on to the one
    // passed in here. A place without a scene only logs a warning, and the present scene stays.
    world::TheWorld::Hooks().ChangeToLocation = [](Locations place) {
        auto& e = engine::Engine::Current();
        const std::string name(world::ToString(place));
        if (e.HasScene(name))
            e.LoadScene(name);
        else
            engine::Log::Warning("No scene for the place " + name);
    };
}

// Both checks come before any change, so a refused name leaves the scenes, the hook and the
// world's location untouched. The record check is the same one registration makes, so the scene
// loaded below is sure to have been registered. The location is set before the load, so the
// scene's pieces are built with the world already at the new place.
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
