/*
 * Builds the moving street of the travel scene and the police car, and registers a template for
 * each roadside piece while the program's static objects are set up. The roadside's line refers to
 * those templates by path, so the table of pieces serves both the registration and the line. A
 * mover on the roadside's carrier sets the pace, and the backdrop copies it each frame. The police
 * car finds that same mover by searching the world, so the roadside has to be built before the
 * police.
 */
#include "game/scenes/travel/TravelParts.h"

#include "engine/core/Engine.h"
#include "engine/ui/View.h"
#include "game/activities/Roadside.h"
#include "game/activities/SceneBits.h"
#include "game/activities/TravelPieces.h"
#include "game/frontend/HorizontalMover.h"
#include "game/scenes/TemplateKit.h"
#include "game/scenes/Templates.h"
#include "game/ui/palette/GameColors.h"

#include <string>
#include <vector>

namespace weekwise::scenes::travel {

using namespace kit;
using activities::XMove;

namespace {

// The pieces stand on the pavement, their feet at its middle.
constexpr float PieceHeight = 300;
// Measured from the middle of the canvas, with negative values below it.
constexpr float Pavement = -244;

// Describes one piece. The path has to begin with "Roadside/", because MakePiece skips that many
// characters to get the object's name.
struct Piece {
    const char* path;
    const char* picture;
    float width;
};
// The line takes its paths from the whole table, but the registrations below go by index, so a new
// entry needs its own registration too.
constexpr Piece Pieces[] = {
    {"Roadside/Lamp", "Travel/Roadside_Lamp", 240},
    {"Roadside/Tree", "Travel/Roadside_Tree", 320},
    {"Roadside/Bench", "Travel/Roadside_Bench", 400},
    {"Roadside/Hedge", "Travel/Roadside_Hedge", 480},
    {"Roadside/BusStop", "Travel/Roadside_BusStop", 560},
};

engine::GameObject& MakePiece(const Piece& piece, engine::GameObject* parent) {
    // "Roadside/" has nine characters, so "Roadside/Lamp" gives the name "Lamp". The centre lies
    // at -244 + 150 = -94, which puts the lower edge of a piece 300 tall at -244.
    auto& root =
        Node(piece.path + 9, parent, {piece.width, PieceHeight}, {0, Pavement + PieceHeight / 2});
    auto& art = Picture("Art", root, piece.picture, {piece.width, PieceHeight}, {0, 0});
    art.SetDepth(-950);
    root.SetDepth(-950);
    // The pieces differ in width, from 240 for the lamp to 560 for the bus stop, so each carries
    // its own.
    root.gameObject().AddComponent<activities::XPoint>().Width = piece.width;
    return root.gameObject();
}

// The lambda captures nothing, as the table is a constant of the file; the index must be the same
// for the path and the piece.
const RegisterTemplate lamp(Pieces[0].path, [](engine::GameObject* p) -> engine::GameObject& {
    return MakePiece(Pieces[0], p);
});
const RegisterTemplate tree(Pieces[1].path, [](engine::GameObject* p) -> engine::GameObject& {
    return MakePiece(Pieces[1], p);
});
const RegisterTemplate bench(Pieces[2].path, [](engine::GameObject* p) -> engine::GameObject& {
    return MakePiece(Pieces[2], p);
});
const RegisterTemplate hedge(Pieces[3].path, [](engine::GameObject* p) -> engine::GameObject& {
    return MakePiece(Pieces[3], p);
});
const RegisterTemplate busStop(Pieces[4].path, [](engine::GameObject* p) -> engine::GameObject& {
    return MakePiece(Pieces[4], p);
});

// The backdrop's tiles keep the road's pace, so a police stop halts the whole street.
class BackdropFollowsRoad : public engine::Component {
public:
    // Both pointers are used without a check, so they have to be set before Start runs;
    // BuildRoadside does it right after adding the component.
    frontend::HorizontalMover* Backdrop = nullptr;
    XMove* Road = nullptr;

protected:
    // The road takes its first speed from the backdrop, and from then on the backdrop takes its
    // speed from the road. The signs are opposite: a backdrop at 300 starts the road at -300, and
    // a road set to 0 brings the backdrop to 0 in the next update.
    void Start() override { Road->Speed = -Backdrop->Speed; }
    void Update() override { Backdrop->Speed = -Road->Speed; }
};

} // namespace

void BuildRoadside(eui::Widget& world, frontend::HorizontalMover& backdrop) {
    auto& carrier = Node("Roadside", &world.gameObject(), eui::CanvasSize);
    carrier.SetDepth(-950);
    auto& move = carrier.gameObject().AddComponent<XMove>();
    auto& follow = carrier.gameObject().AddComponent<BackdropFollowsRoad>();
    follow.Backdrop = &backdrop;
    follow.Road = &move;
    auto& row = Node("Line", &carrier.gameObject(), eui::CanvasSize);
    auto& line = row.gameObject().AddComponent<activities::XLine>();
    line.ScreenCamera = &world;
    for (const auto& piece : Pieces)
        line.Templates.emplace_back(piece.path);
}

// Each x position along the road is multiplied by `direction`, so a trip home mirrors the whole
// course: the car starts at -1300 and stops at -520 on the way out, at 1300 and 520 on the way
// home.
void BuildPolice(eui::Widget& world, eui::Widget& lane, float direction) {
    constexpr float Lane = -330;
    auto marker = [&](const char* name, float x) -> eui::Widget& {
        return Node(name, &lane.gameObject(), {10, 10}, {x * direction, Lane});
    };
    auto& initial = marker("PoliceStop", -520);
    auto& pass = marker("PolicePass", 460);
    auto& leave = marker("PoliceLeave", 1300);
    auto& car = Node("Police", &lane.gameObject(), {420, 220}, {-1300 * direction, Lane});
    car.SetDepth(-905);
    // A negative x scale flips the car with its picture and lights, so the lights' offsets below
    // need no direction.
    car.SetScale({direction, 1});
    auto& body = Picture("Body", car, "Travel/Police", {420, 220}, {0, 0});
    body.SetDepth(-905);
    struct Light {
        const char* name;
        float x;
        Color color;
        float interval;
    };
    // The intervals differ so the lights do not flash in step; they line up again after 2.0, four
    // times 0.5 and five times 0.4.
    for (const Light& l : {Light{"Red", 14, ui::GameColors::CANCEL_RED, 0.5f},
                           Light{"Blue", 66, ui::GameColors::TOOL_BUTTON, 0.4f}}) {
        auto& light = Picture(l.name, car, "Travel/Police_Light", {72, 48}, {l.x, 88});
        light.SetColor(l.color);
        light.SetDepth(-904);
        light.gameObject().AddComponent<activities::Blink>().Interval = l.interval;
    }
    auto& police = car.gameObject().AddComponent<activities::PoliceCar>();
    police.InitialTarget = &initial;
    police.PassTarget = &pass;
    police.LeaveTarget = &leave;
    // Finds the mover on the roadside's carrier, which exists only once BuildRoadside has run.
    police.Mover = world.gameObject().GetComponentInChildren<XMove>();
    // Films the stop for the dialog: the stretch of road round both cars, at the content's
    // aspect; the road is drawn where it stands too.
    auto& view = world.gameObject().AddComponent<eui::View>();
    view.Exclusive = false;
    // Counted from the pan as its centre, the frame reaches from -862 to 262 on a trip out, which
    // holds the police car at its stop (-730 to -310).
    view.Frame = {1124, 700};
    view.Pan = {-300 * direction, -190};
    police.RenderCamera = &view;
}

} // namespace weekwise::scenes::travel
