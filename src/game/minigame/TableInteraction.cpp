/*
 * Runs the interactions that bring a table's current state to its end: a timed wait, an object
 * dragged to the inventory, or an item dropped at the table. BeginInteractable stores the table
 * and prepares the goal or timer; CompleteInteractable then tells the table to move on, with
 * interactionComplete blocking a repeat.
 */
#include "game/minigame/TableInteraction.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/OrderCounter.h"

namespace weekwise::minigame {

namespace eui = engine::ui;

// --- TableInteraction ---

void TableInteraction::BeginInteractable(BaseTable* t) {
    table = t;
}

void TableInteraction::CompleteInteractable() {
    auto* t = table.get();
    if (interactionComplete || !t || dynamic_cast<OrderCounter*>(t))
        return;
    // A cooked plate is recognised by its object name and must not complete the state of a table.
    if (auto* counter = GameManager::Orders();
        counter && gameObject().Name().find(counter->FoodTemplateName()) != std::string::npos)
        return;
    t->CompleteState();
    interactionComplete = true;
}

// --- DoNothing ---

void DoNothing::BeginInteractable(BaseTable* t) {
    TableInteraction::BeginInteractable(t);
    interact = false;
    _time = static_cast<float>(engine().random().Range(MinSeconds, MaxSeconds + 1));
    StartRoutine(Wait());
}

engine::Routine DoNothing::Wait() {
    _waited = 0;
    while (_waited <= _time) {
        // Paused time is not counted: with a wait of 3 s, a pause after 1 s leaves _waited at 1,
        // and about 2 s more must be played.
        if (GameManager::GamePausedNow()) {
            co_await engine::Wait::While([] { return GameManager::GamePausedNow(); });
            continue;
        }
        _waited += engine().time().DeltaTime();
        co_await engine::Wait::EndOfFrame();
    }
    CompleteInteractable();
}

// --- PutItemInToInventory ---

void PutItemInToInventory::BeginInteractable(BaseTable* t) {
    TableInteraction::BeginInteractable(t);
    interact = true;
    if (auto* inventory = FindInShift("Inventory"))
        AddGoal(inventory->GetComponent<eui::Widget>());
}

bool PutItemInToInventory::AcceptDrop(eui::Widget& goal) {
    (void)goal;
    auto* manager = GameManager::instance();
    // "Clean" is accepted even when no slot is free; other types are refused then, and the player
    // gets the full-inventory cue.
    if (type == "Clean" || !manager || manager->HasFreeSlot())
        return true;
    manager->ShowInventoryFull();
    return false;
}

void PutItemInToInventory::Update() {
    if (!inGoalPosition || complete)
        return;
    if (auto* manager = GameManager::instance())
        manager->AddToInventory(true, table ? table->ID : -1, type);
    // For a cooked plate this call changes nothing at the table, yet the plate is still added and
    // removed. Setting complete keeps a later Update from adding it twice.
    CompleteInteractable();
    complete = true;
    DestroyRoutine();
}

// --- RequireItemFromInventory ---

void RequireItemFromInventory::BeginInteractable(BaseTable* t) {
    TableInteraction::BeginInteractable(t);
    interact = false;
    theTransform = gameObject().GetComponent<eui::Widget>();
    if (!WantsWater())
        return;
    auto* root = ShiftRoot();
    auto pitchers = root ? FindTagged(*root, "Water") : std::vector<engine::GameObject*>{};
    if (pitchers.empty())
        return;
    requiredItem = pitchers.front()->GetComponent<DraggableItem>();
    if (auto* pitcher = requiredItem.get())
        pitcher->AddGoal(theTransform.get());
}

void RequireItemFromInventory::SetRequiredItem(DraggableItem* item) {
    // A state that wants water took its pitcher in BeginInteractable, so an item offered here is
    // ignored.
    if (!WantsWater())
        requiredItem = item;
}

void RequireItemFromInventory::CompleteInteractable() {
    auto* item = requiredItem.get();
    // One pitcher can have several tables' states as goals, so it must lie in this very one to
    // count.
    if (!item || !item->InGoalPosition() || !theTransform ||
        item->ContainedTransform() != theTransform.get())
        return;
    const bool before = interactionComplete;
    TableInteraction::CompleteInteractable();
    // Destroyed only if this call completed the interaction; when the base refuses, the object
    // stays.
    if (!before && interactionComplete)
        gameObject().Destroy();
}

} // namespace weekwise::minigame
