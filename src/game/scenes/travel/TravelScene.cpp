/*
 * Builds the travel screen from the trip that Travel holds when the scene is made: its type,
 * destination and minutes give the card's texts, and the destination also gives the police car's
 * direction. The world is built from back to front, with the scenery and its mover first, then the
 * roadside, the vehicles, the police and the card. The Travel component receives pointers to the
 * vehicles and the mover, so it can work on them once the scene runs. The interface stands in a
 * separate root outside the world.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Tween.h"
#include "game/activities/SceneBits.h"
#include "game/activities/ScreenEffects.h"
#include "game/content/ContentStore.h"
#include "game/frontend/HorizontalMover.h"
#include "game/frontend/Travel.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/frontend/FrontendScenes.h"
#include "game/scenes/travel/TravelParts.h"
#include "game/ui/dialogs/CreateUIParts.h"
#include "game/ui/palette/GameColors.h"

#include <string>

namespace weekwise::scenes {

using namespace kit;
using frontend::Travel;
using world::TravelType;

namespace {

constexpr float Tile = 1920;
// The tiles lie side by side in one strip of 5760.
constexpr int Tiles = 3;

// Home is a range of the enum, from Bedroom to LivingRoom, so the order of the locations matters:
// a value placed between them counts as home. A walk there gives "Walking home", elsewhere
// "Walking to " and the place's title. Types without a case of their own read as driving.
std::string Headline(TravelType type, world::Locations to) {
    const bool home = to >= world::Locations::Bedroom && to <= world::Locations::LivingRoom;
    const std::string where = home ? "home" : "to " + PlaceTitle(to);
    switch (type) {
    case TravelType::Bus:
        return "Taking the bus " + where;
    case TravelType::Bike:
        return "Cycling " + where;
    case TravelType::Walk:
        return "Walking " + where;
    default:
        return "Driving " + where;
    }
}

// From 60 up the time is split into hours and minutes, and a zero rest is left out: 60 gives "1 h"
// and 75 gives "1 h 15 min". Below that, 1 gives "1 minute" and 0 gives "0 minutes".
std::string Minutes(std::int32_t minutes) {
    if (minutes >= 60) {
        const auto h = minutes / 60, m = minutes % 60;
        return std::to_string(h) + " h" + (m ? " " + std::to_string(m) + " min" : "");
    }
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// A vehicle with a gentle bounce, as the road is never quite flat.
engine::GameObject* Vehicle(eui::Widget& parent, const std::string& name, Vec2 size, Vec2 at,
                            float bounce, float period) {
    // The bounce moves the picture inside this holder, so the holder's own position stays free for
    // other movement. The name serves for both the object and its picture under "Travel/".
    auto& holder = Node(name, &parent.gameObject(), size, at);
    auto& body = Picture("Body", holder, "Travel/" + name, size, {0, 0});
    auto& bob = body.gameObject().AddComponent<eui::TweenPosition>(Vec2{0, 0}, Vec2{0, bounce},
                                                                   period);
    bob.Mode = eui::Tween::Style::PingPong;
    bob.Curve = eui::Ease::EaseInOut;
    bob.PlayForward();
    return &holder.gameObject();
}

} // namespace

void BuildTravelScene(engine::Engine&) {
    const auto& trip = Travel::State();
    auto& world = Node("Road", nullptr, eui::CanvasSize);
    world.SetBand(eui::Band::World);
    // These effects sit on the world's root; the interface below has a root of its own and is not
    // under them.
    world.gameObject().AddComponent<activities::BlackAndWhite>();
    world.gameObject().AddComponent<activities::ApplyPaper>();
    auto& scenery = Node("Scenery", &world.gameObject(), {Tile * Tiles, 1080});
    scenery.SetDepth(-1000);
    for (int i = 0; i < Tiles; ++i) {
        // The centres come out at -1920, 0 and 1920. Each tile is 2 wider than its step, so
        // neighbours overlap and no seam shows.
        auto& tile = Picture("Tile" + std::to_string(i), scenery, "Places/Traveling", {Tile + 2, 1080},
                             {(static_cast<float>(i) - 1) * Tile, 0});
        tile.SetDepth(-1000);
    }
    auto& mover = scenery.gameObject().AddComponent<frontend::HorizontalMover>();
    mover.Period = Tile * Tiles;
    // Needs the mover made above, and must come before BuildPolice, which looks for the road's
    // mover under the world.
    travel::BuildRoadside(world, mover);

    auto& lane = Node("Vehicles", &world.gameObject(), eui::CanvasSize);
    lane.SetDepth(-900);
    auto& travel = world.gameObject().AddComponent<Travel>();
    // All four vehicles are built whatever the trip's type. The heights differ with where each one
    // travels: the car's lower edge is at -482 (-372 less 110), the walker's at -272, close to the
    // pavement.
    travel.Car = Vehicle(lane, "Car", {420, 220}, {-80, -372}, 4, 0.22f);
    travel.Bus = Vehicle(lane, "Bus", {640, 300}, {-80, -340}, 5, 0.3f);
    travel.Bike = Vehicle(lane, "Bike", {260, 280}, {-40, -248}, 6, 0.35f);
    travel.Walker = Vehicle(lane, "Walker", {160, 300}, {-40, -122}, 8, 0.4f);
    travel.Mover = &mover;
    travel::BuildPolice(world, lane, Travel::HeadsHome(trip._toLocation) ? -1.f : 1.f);
    // The walker strides as the road goes by.
    auto* legs = travel.Walker->Find("Body");
    auto& stride = legs->AddComponent<eui::Animator>();
    // Vehicle already put a position tween on this object; this one changes the scale, so the two
    // run together without disturbing each other.
    auto& step = legs->AddComponent<eui::TweenScale>(Vec2{1, 1}, Vec2{1.04f, 0.96f}, 0.2f);
    // "Stand" gets no tween, so nothing strides in it; "Walk" repeats the 0.2 step.
    stride.AddState("Stand");
    stride.AddState("Walk").Add(step).Loop = true;
    legs->AddComponent<activities::Walker>();
    travel.SpeedAction = content::Store().Get<content::ActionData>(Travel::SpeedActionPath);

    // Where the trip goes, on a card under the top bar.
    auto& card = Node("Where", &world.gameObject(), {1120, 168}, {0, 290});
    // Lies in front of the vehicles at -900 and the roadside at -950.
    card.SetDepth(-800);
    auto& shadow = Panel("Shadow", card, {1120, 168}, {0, -8}, Color{0, 0, 0, 0.22f}, 24);
    (void)shadow;
    Panel("Face", card, {1120, 168}, {0, 0}, ui::GameColors::TOOL_BAR, 24);
    Text("Headline", card, Headline(trip._type, trip._toLocation), 52, {1040, 72}, {0, 26},
         Color::White(), true);
    Text("Minutes", card, Minutes(trip._minutes), 34, {1040, 48}, {0, -42},
         ui::GameColors::TIME_CAPSULE);

    // Has no parent, so it forms a second root beside the world.
    auto& ui = Node("UI", nullptr, eui::CanvasSize);
    ui.gameObject().AddComponent<ui::CreateUIParts>(nullptr, false);
}

} // namespace weekwise::scenes
