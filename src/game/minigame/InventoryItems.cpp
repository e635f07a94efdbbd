/*
 * Runs the two kinds of draggable item in the inventory, both polling their drop state in Update.
 * An order note asks the counter for a slot once it is dropped on a goal; a plate follows its
 * table's current interaction and completes it when dropped there. Both leave the inventory
 * through GameManager before they start destroying themselves.
 */
#include "game/minigame/InventoryItems.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/OrderCounter.h"
#include "game/minigame/TableInteraction.h"

namespace weekwise::minigame {

namespace eui = engine::ui;

// --- OrderItem ---

void OrderItem::Init(int tableID) {
    _tableID = tableID;
    interact = true;
    if (tableNo)
        tableNo->SetText(std::to_string(tableID));
    if (auto* root = ShiftRoot())
        for (auto* area : FindTagged(*root, "OrderLocations"))
            AddGoal(area->GetComponent<eui::Widget>());
}

void OrderItem::Update() {
    if (!inGoalPosition || Dragging())
        return;
    auto* counter = GameManager::Orders();
    // A true answer means the counter has already filled a slot, so the note is used up only after
    // it; on false nothing has changed and the next frame can ask again.
    if (!counter || !counter->AddToOrderOnCounter(_tableID))
        return;
    interact = false;
    if (auto* manager = GameManager::instance())
        manager->RemoveFromInventory(this);
    DestroyRoutine();
}

// --- FoodItem ---

void FoodItem::Init(int tableID) {
    _tableID = tableID;
    interact = true;
    if (tableNo)
        tableNo->SetText(std::to_string(tableID));
    LookAtTable();
}

void FoodItem::LookAtTable() {
    auto* manager = GameManager::instance();
    auto* t = manager ? manager->GetTableFromID(_tableID) : nullptr;
    auto* current = t ? t->GetCurrentInteraction() : nullptr;
    auto* wants = dynamic_cast<RequireItemFromInventory*>(current);
    if (wants && wants->WantsWater()) {
        state = {};
        meantForState = false;
        return;
    }
    ClearGoals();
    meantForState = false;
    if (!current)
        return;
    // Whatever the table's current interaction is becomes the goal, but meantForState is set only
    // for one that takes an inventory item, and Beckoning needs that flag.
    AddGoal(current->gameObject().GetComponent<eui::Widget>());
    state = wants;
    meantForState = wants != nullptr;
    if (wants)
        wants->SetRequiredItem(this);
}

void FoodItem::Update() {
    // The drop itself completes the table's state (and removes it), so a delivered plate is
    // known by its flag, not by its state still being there.
    if (!(inGoalPosition && meantForState)) {
        // The Ref turns null when its object is destroyed, so the plate looks its table up again
        // each frame until it finds a matching state.
        if (!state)
            LookAtTable();
        return;
    }
    interact = false;
    if (auto* s = state.get())
        s->CompleteInteractable();
    if (auto* manager = GameManager::instance())
        manager->RemoveFromInventory(this);
    DestroyRoutine();
}

} // namespace weekwise::minigame
