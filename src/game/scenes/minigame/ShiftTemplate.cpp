// The shift template: the dining room with its conveyor of tables and the kitchen counter.
#include "engine/core/GameObject.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/OrderCounter.h"
#include "game/minigame/RandomlyCreateThingHere.h"
#include "game/minigame/Refs.h"
#include "game/scenes/minigame/ShiftHud.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/scenes/minigame/ShiftTemplates.h"

namespace weekwise::scenes::shift {

namespace {

using engine::GameObject;

// The conveyor: six places 400 units apart, wrapping 1200 units either side of the centre
// (just off screen), moving 60 units a second.
constexpr float Border = 1200;
constexpr float RowY = -90; // the tables' centre
constexpr float Spacing = 400;
constexpr int TableCount = 5;
constexpr float TipSeconds = 0.35f;
constexpr float CounterSlotX[4] = {-165, -55, 55, 165};
constexpr float CurtainWidth = 2000;

// What the places of the row share: the two border widgets and the object they are built under.
struct Row {
    eui::Widget* left;
    eui::Widget* right;
    GameObject* tables;
};

// Builds one table at x and wires its parts into the BaseTable. The spawn point lies 70 + 300 / 2
// = 220 above the table's centre, so a state box centred there has its bottom at 70, the upper
// edge of the 140 high picture.
minigame::BaseTable& BuildTable(const Row& row, int id, float x) {
    auto& sprite = Picture("Table" + std::to_string(id), *row.tables, "Minigame/Table", {280, 140},
                           {x, RowY}, Depth::Tables);
    auto& o = sprite.gameObject();
    auto& table = o.AddComponent<minigame::BaseTable>();
    table.ID = id;
    table.leftBorder = row.left;
    table.rightBorder = row.right;
    // The state's box stands on the table top.
    table.spawnLoc = &Node("SpawnLoc", o, {10, 10}, {0, 70 + StateSize.y / 2}, Depth::States);
    table.tableNo = &NumberBadge(o, {0, 10}, 58, Depth::Tables + 4);
    // Now and then one table of the room has flowers.
    Node("Decoration", o, {44, 66}, {-104, 92}, Depth::Tables + 2)
        .gameObject()
        .AddComponent<minigame::RandomlyCreateThingHere>("Minigame/Vase", 0.3f);
    auto& points = Text("Points", o, "", 44, {240, 60}, {0, 420}, Depth::Hud - 5,
                        ui::Constants::StringToColor("#2e8b3a"));
    points.SetBold(true);
    // The tween goes on the object that Text has just made, found again by its name, so the two
    // "Points" strings must change together.
    auto& pop = o.Find("Points")->AddComponent<eui::TweenScale>(Vec2{1, 1}, Vec2{0, 0}, TipSeconds);
    pop.Curve = eui::Ease::EaseOut;
    pop.JumpToEnd();
    table.points = &points;
    table.pointsTween = &pop;
    return table;
}

// Builds the counter as one more place of the row, with the same borders as the tables. Its ID is
// 0, which no table has, as theirs start at 1.
minigame::OrderCounter& BuildCounter(const Row& row, float x) {
    auto& sprite = Picture("Counter", *row.tables, "Minigame/Counter", {440, 420}, {x, RowY + 160},
                           Depth::Counter);
    auto& o = sprite.gameObject();
    Text("Sign", o, "KITCHEN", 40, {360, 56}, {0, 178}, Depth::Counter + 1, engine::Color::White())
        .SetBold(true);
    auto& counter = o.AddComponent<minigame::OrderCounter>();
    counter.ID = 0;
    counter.leftBorder = row.left;
    counter.rightBorder = row.right;
    auto& items = Node("ItemLocations", o, {440, 420}, {}, Depth::CounterItems);
    counter.ItemLocations = &items.gameObject();
    // Both lists grow in step, so index i means the same column in each, with the order 88 units
    // above its food. SlotCount must not exceed the four entries of CounterSlotX.
    for (int i = 0; i < minigame::OrderCounter::SlotCount; ++i) {
        const std::string n = std::to_string(i);
        auto& order = Node("Order" + n, items.gameObject(), {100, 110}, {CounterSlotX[i], 40},
                           Depth::CounterItems);
        order.gameObject().SetTag("OrderLocations");
        counter.orderLocations.push_back(&order);
        counter.foodLocations.push_back(&Node("Food" + n, items.gameObject(), {100, 90},
                                              {CounterSlotX[i], -48}, Depth::CounterItems));
    }
    return counter;
}

} // namespace

GameObject& BuildWorkShift(GameObject* parent) {
    auto& root = GameObject::Create("WorkShift", parent);
    root.AddComponent<eui::Widget>(eui::CanvasSize);
    auto& manager = root.AddComponent<minigame::GameManager>();
    auto& screen = GameObject::Create("Minigame", &root);
    screen.SetActive(false);
    manager.minigame = &screen;
    auto& canvas = Node("Canvas", screen, eui::CanvasSize, {}, Depth::Room).gameObject();

    // The room takes every touch that falls on it: the place's buttons under the shift (GO OUT,
    // the phone, the options) are out of reach until it is over.
    Picture("Room", canvas, "Minigame/Restaurant", eui::CanvasSize, {}, Depth::Room)
        .gameObject()
        .AddComponent<eui::Collider>();
    auto& tables = Node("Tables", canvas, eui::CanvasSize, {}, Depth::Tables).gameObject();
    Row row{&Node("LeftBorder", tables, {4, 4}, {-Border, RowY}, Depth::Tables),
            &Node("RightBorder", tables, {4, 4}, {Border, RowY}, Depth::Tables), &tables};
    Node("TableObjectPlacer", canvas, eui::CanvasSize, {}, Depth::States);

    // Left to right: a table, the counter, then the other tables, 400 units apart. Five places
    // stand whole on the screen and the sixth waits at the wrap, off it: none starts cut at an
    // edge.
    float x = -2 * Spacing;
    manager.tables.push_back(&BuildTable(row, 1, x));
    x += Spacing;
    manager.orderCounter = &BuildCounter(row, x);
    manager.tables.push_back(manager.orderCounter);
    for (int id = 2; id <= TableCount; ++id) {
        x += Spacing;
        manager.tables.push_back(&BuildTable(row, id, x));
    }

    // A window wider than the canvas shows its sides: the row would slide on past the room's
    // edges and pop out at the wrap there. Both sides are covered in the window's own dark.
    for (float side : {-1.0f, 1.0f})
        Plate(side < 0 ? "LeftCurtain" : "RightCurtain", canvas, {CurtainWidth, eui::CanvasSize.y},
              {side * (eui::CanvasSize.x + CurtainWidth) / 2, 0}, Dim, 0, Depth::Hud - 2);

    BuildHud(canvas, manager);
    BuildTray(canvas, manager);
    BuildReadyPanel(canvas, manager);
    BuildPausePanel(canvas, manager);
    BuildEndPanel(canvas, manager);
    return root;
}

} // namespace weekwise::scenes::shift
