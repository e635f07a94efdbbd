#pragma once

#include "game/minigame/DraggableItem.h"

#include <string>

namespace weekwise::minigame {

class BaseTable;

// What a table's state object does: it tells its table once that the state is complete.
class TableInteraction : public DraggableItem {
public:
    virtual void BeginInteractable(BaseTable* t);
    // Reports completion to the table once; never for the order counter, nor for the cooked
    // food waiting on the counter (that food belongs to the counter until it is taken).
    virtual void CompleteInteractable();

    BaseTable* Table() const { return table.get(); }
    bool InteractionComplete() const { return interactionComplete; }

protected:
    Ref<BaseTable> table;
    bool interactionComplete = false;
};

// A state that completes by itself: the customer reads the menu or eats for 4 to 9 seconds.
// The wait stands still while the shift is paused.
class DoNothing final : public TableInteraction {
public:
    static constexpr int MinSeconds = 4;
    static constexpr int MaxSeconds = 9;

    void BeginInteractable(BaseTable* t) override;
    float WaitTime() const { return _time; }
    float Waited() const { return _waited; }

private:
    engine::Routine Wait();
    float _time = 0;
    float _waited = 0;
};

// A thing to drag into the inventory: an order ("Order"), cooked food on the counter ("Food")
// or a dirty table ("Clean", nothing is stored).
class PutItemInToInventory final : public TableInteraction {
public:
    explicit PutItemInToInventory(std::string type = "Order") : type(std::move(type)) {}
    std::string type;

    void BeginInteractable(BaseTable* t) override;

protected:
    void Update() override;
    // A full inventory refuses an order or food: the customer would wait for ever for
    // something that can no longer reach them.
    bool AcceptDrop(engine::ui::Widget& goal) override;

private:
    bool complete = false;
};

// A drop target that wants one item: the pitcher ("Water") or this table's plate of food.
class RequireItemFromInventory final : public TableInteraction {
public:
    explicit RequireItemFromInventory(std::string tag = "Water")
        : requiredItemTag(std::move(tag)) {}
    std::string requiredItemTag;

    void BeginInteractable(BaseTable* t) override;
    void CompleteInteractable() override;
    void SetRequiredItem(DraggableItem* item);
    DraggableItem* GetRequiredItem() const { return requiredItem.get(); }
    bool WantsWater() const { return requiredItemTag == "Water"; }

private:
    Ref<DraggableItem> requiredItem;
    Ref<engine::ui::Widget> theTransform;
};

} // namespace weekwise::minigame
