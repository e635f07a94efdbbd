#pragma once

#include "game/minigame/DraggableItem.h"

namespace weekwise::engine::ui {
class Label;
}

namespace weekwise::minigame {

class RequireItemFromInventory;

// An order note in the inventory; dropped on a free counter slot, it starts the cooking.
// When the counter is full it stays in its slot and keeps trying each frame.
class OrderItem final : public DraggableItem {
public:
    engine::ui::Label* tableNo = nullptr;

    void Init(int tableID);
    int TableID() const { return _tableID; }

protected:
    void Update() override;

private:
    int _tableID = 0;
};

// A plate of food in the inventory, meant for one table: its only goal is that table's state
// while the table waits for its food.
class FoodItem final : public DraggableItem {
public:
    engine::ui::Label* tableNo = nullptr;

    void Init(int tableID);
    int TableID() const { return _tableID; }
    RequireItemFromInventory* State() const { return state.get(); }
    // Only once its table waits for it: before that a drop there is refused.
    bool Beckoning() const override { return meantForState && state && DraggableItem::Beckoning(); }

protected:
    void Update() override;

private:
    void LookAtTable();
    int _tableID = 0;
    Ref<RequireItemFromInventory> state;
    bool meantForState = false;
};

} // namespace weekwise::minigame
