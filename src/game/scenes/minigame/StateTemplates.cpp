// The table states of each customer, the end-of-shift table, and the small things that move
// between the tables, the counter and the tray.
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Sprite.h"
#include "game/minigame/Beckon.h"
#include "game/minigame/InventoryItems.h"
#include "game/minigame/MinigameConstants.h"
#include "game/minigame/TableInteraction.h"
#include "game/scenes/minigame/ShiftKit.h"
#include "game/scenes/minigame/ShiftTemplates.h"

namespace weekwise::scenes::shift {

namespace {

using engine::GameObject;
using minigame::TableType;

// What a state expects from the player. Order and Clean are picked up at the table, Water and Food
// are brought to it, and Wait expects nothing.
enum class Kind { Wait, Water, Order, Food, Clean };

struct Look {
    const char* pose;   // the customer's picture in their folder; null: nobody at the table
    const char* bubble; // what the customer asks for; null: nothing
    bool plate;         // a plate of food in front of them
    Kind kind;
};

// Maps a state to its pictures and its kind, the one place where the two are paired.
// NeedsWaterEating, for example, gives a customer eating behind a plate, a water bubble and
// Kind::Water.
Look LookOf(TableType type) {
    switch (type) {
    case TableType::DoNothingMenu:
        return {"Read", "Bubble_Think", false, Kind::Wait};
    case TableType::NeedsWaterMenu:
        return {"Read", "Bubble_Water", false, Kind::Water};
    case TableType::ReadyToOrder:
        return {"Raise", "Bubble_Order", false, Kind::Order};
    case TableType::WaitForOrder:
        return {"Wait", "Bubble_Food", false, Kind::Food};
    case TableType::DoNothingFood:
        return {"Eat", nullptr, true, Kind::Wait};
    case TableType::NeedsWaterEating:
        return {"Eat", "Bubble_Water", true, Kind::Water};
    case TableType::CleanOffTable:
        return {nullptr, "Bubble_Clean", false, Kind::Clean};
    }
    // A type without a case above becomes a waiting customer with no bubble and nothing to do.
    return {"Wait", nullptr, false, Kind::Wait};
}

// The interaction of a state: what completes it.
void AddInteraction(GameObject& root, Kind kind, eui::Sprite* dragPicture) {
    switch (kind) {
    case Kind::Wait:
        root.AddComponent<minigame::DoNothing>();
        return;
    case Kind::Water:
        root.AddComponent<minigame::RequireItemFromInventory>("Water");
        return;
    case Kind::Food:
        root.AddComponent<minigame::RequireItemFromInventory>("Food");
        return;
    // Both kinds start a drag from the table itself, so they need a picture to drag and a collider
    // to take the touch. They differ in the name of the item they put into the inventory.
    case Kind::Order:
    case Kind::Clean: {
        auto& put = root.AddComponent<minigame::PutItemInToInventory>(
            kind == Kind::Order ? "Order" : "Clean");
        put.draggableImage = dragPicture;
        root.AddComponent<eui::Collider>();
        return;
    }
    }
}

// Builds one state from its Look: customer, plate, drag picture, bubble, then the interaction,
// which comes last because it needs the drag picture. The folder chooses whose poses are used; the
// plate, dishes and bubbles are the same for all customers.
GameObject& BuildState(GameObject* parent, TableType type, const std::string& folder) {
    const Look look = LookOf(type);
    auto& root =
        Node(std::string(minigame::TableTypeName(type)), *parent, StateSize, {}, Depth::States);
    auto& o = root.gameObject();
    if (look.pose)
        Picture("Customer", o, "Minigame/" + folder + "/" + look.pose, {220, 240}, {0, -30},
                Depth::States);
    if (look.plate)
        Picture("Plate", o, "Minigame/Plate", {130, 95}, {-18, -122}, Depth::States + 2);
    // Stays null for states that give nothing to drag. The two types tested below must be the ones
    // LookOf marks as Clean and Order, since those are the kinds for which AddInteraction hands
    // the picture on.
    eui::Sprite* drag = nullptr;
    if (type == TableType::CleanOffTable) {
        Picture("Dishes", o, "Minigame/Dirty_Dishes", {220, 120}, {0, -100}, Depth::States + 1);
        drag = &Picture("DragPicture", o, "Minigame/Dirty_Dishes", {220, 120}, {}, Depth::States);
    } else if (type == TableType::ReadyToOrder) {
        drag = &Picture("DragPicture", o, "Minigame/Slip", {110, 130}, {}, Depth::States);
    }
    if (drag)
        drag->SetAlpha(0); // only the dragged icon shows it
    if (look.bubble) {
        // With a customer present the bubble sits up and to the right, by the head; over an
        // abandoned table it comes down towards the dishes.
        const Vec2 at = look.pose ? Vec2{84, 104} : Vec2{70, 30};
        auto& bubble = Picture("Bubble", o, std::string("Minigame/") + look.bubble, {140, 132}, at,
                               Depth::States + 3);
        // A pulse marks a bubble the player can act on. DoNothingMenu also has a bubble, but its
        // kind is Wait, so that one keeps still.
        if (look.kind != Kind::Wait)
            Pulse(bubble);
    }
    AddInteraction(o, look.kind, drag);
    return o;
}

GameObject& BuildEmptyTable(GameObject* parent) {
    auto& root = Node("EmptyTable", *parent, StateSize, {}, Depth::States);
    Picture("Closed", root.gameObject(), "Minigame/Closed", {150, 100}, {0, -100}, Depth::States);
    return root.gameObject();
}

// The note is for display: it has no collider and no item component, unlike the slip of
// BuildInventoryOrder. Its number starts empty.
GameObject& BuildOrderNote(GameObject* parent) {
    auto& note =
        Picture("OrderNote", *parent, "Minigame/Order_Note", {90, 110}, {}, Depth::CounterItems);
    auto& number =
        Text("Number", note.gameObject(), "", 34, {80, 44}, {0, 18}, Depth::CounterItems + 1);
    number.SetBold(true);
    return note.gameObject();
}

// A plate with its table's number on a flag, for the counter and for the tray.
eui::Sprite& NumberedPlate(GameObject* parent, const std::string& name, int depth) {
    auto& plate = Picture(name, *parent, "Minigame/Plate", {130, 95}, {}, depth);
    // A white rim keeps the dark badge readable against the kitchen's dark back wall.
    Plate("Rim", plate.gameObject(), {60, 60}, {48, 34}, Paper, 30, depth + 1);
    NumberBadge(plate.gameObject(), {48, 34}, 50, depth + 2);
    return plate;
}

// The plate as it stands on the counter. It puts "Food" into the inventory, the same name that the
// WaitForOrder state requires, so the two strings must stay equal. The plate serves as its own
// drag picture and remains visible, unlike the hidden ones in BuildState.
GameObject& BuildCookedFood(GameObject* parent) {
    auto& plate = NumberedPlate(parent, "CookedFood", Depth::CounterItems);
    auto& put = plate.gameObject().AddComponent<minigame::PutItemInToInventory>("Food");
    put.draggableImage = &plate;
    auto& hit = plate.gameObject().AddComponent<eui::Collider>();
    // The touch area reaches 10 units beyond the picture, which makes the plate easier to grab.
    hit.SetPadding(10);
    plate.gameObject().AddComponent<minigame::Beckon>();
    return plate.gameObject();
}

GameObject& BuildInventoryFood(GameObject* parent) {
    auto& plate = NumberedPlate(parent, "InventoryFood", Depth::Inventory + 2);
    auto& food = plate.gameObject().AddComponent<minigame::FoodItem>();
    food.draggableImage = &plate;
    // NumberedPlate returns the plate and not its badge, so the number is looked up among the
    // children. Another label placed ahead of the badge would be found in its stead.
    food.tableNo = plate.gameObject().GetComponentInChildren<eui::Label>();
    plate.gameObject().AddComponent<eui::Collider>().SetPadding(10);
    plate.gameObject().AddComponent<minigame::Beckon>();
    return plate.gameObject();
}

GameObject& BuildInventoryOrder(GameObject* parent) {
    auto& slip =
        Picture("InventoryOrder", *parent, "Minigame/Slip", {88, 104}, {}, Depth::Inventory + 2);
    auto& number =
        Text("Number", slip.gameObject(), "", 40, {80, 50}, {-4, -8}, Depth::Inventory + 3);
    number.SetBold(true);
    auto& order = slip.gameObject().AddComponent<minigame::OrderItem>();
    order.draggableImage = &slip;
    // The slip is 88 by 104 in the tray but is dragged at 110 by 130, the size of the slip dragged
    // from a table in BuildState, so both drags look alike.
    order.specifiedDragSize = true;
    order.dragSize = {110, 130};
    order.tableNo = &number;
    slip.gameObject().AddComponent<eui::Collider>().SetPadding(12);
    slip.gameObject().AddComponent<minigame::Beckon>();
    return slip.gameObject();
}

// The flowers that BuildTable asks for by the path "Minigame/Vase", in the size of its Decoration
// node.
GameObject& BuildVase(GameObject* parent) {
    return Picture("Vase", *parent, "Minigame/Vase", {44, 66}, {}, Depth::Tables + 2).gameObject();
}

GameObject& BuildBill(GameObject* parent) {
    return Picture("Bill", *parent, "Minigame/Bill", {200, 24}, {}, Depth::Panels + 20)
        .gameObject();
}

} // namespace

// Lists a builder for each pair of customer and state, then the seven shared templates. A state's
// path is "Minigame/", the customer's folder, "/" and the state's name, while the object it builds
// bears the state's name alone.
std::vector<std::pair<std::string, engine::Resources::Template>> StateTemplates() {
    std::vector<std::pair<std::string, engine::Resources::Template>> all;
    for (int c = 0; c < minigame::CharacterTypeCount; ++c) {
        const std::string folder(
            minigame::CharacterTypeName(static_cast<minigame::CharacterType>(c)));
        for (int t = 0; t < minigame::TableTypeCount; ++t) {
            // The casts here and in the outer loop need both enums to count up from 0 without
            // gaps, matching their Count constants.
            const auto type = static_cast<TableType>(t);
            // The builder runs long after this loop has ended, so it holds its own copies of the
            // type and the folder name.
            all.emplace_back("Minigame/" + folder + "/" +
                                 std::string(minigame::TableTypeName(type)),
                             [type, folder](GameObject* parent) -> GameObject& {
                                 return BuildState(parent, type, folder);
                             });
        }
    }
    all.emplace_back("Minigame/EmptyTable", BuildEmptyTable);
    all.emplace_back("Minigame/OrderNote", BuildOrderNote);
    all.emplace_back("Minigame/CookedFood", BuildCookedFood);
    all.emplace_back("Minigame/InventoryFood", BuildInventoryFood);
    all.emplace_back("Minigame/InventoryOrder", BuildInventoryOrder);
    all.emplace_back("Minigame/Bill", BuildBill);
    all.emplace_back("Minigame/Vase", BuildVase);
    return all;
}

} // namespace weekwise::scenes::shift
