#pragma once

#include "game/minigame/BaseTable.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace weekwise::minigame {

class PutItemInToInventory;

// One order being cooked in a counter slot.
struct OrderThing {
    int loc = 0;
    float time = 0;
    float totalTime = 0;
    Ref<PutItemInToInventory> food;
    int tableID = 0;
    Ref<engine::GameObject> note;
    bool foodSpawned = false;
};

// The kitchen counter: it rides the conveyor like a table, takes order notes into its four
// slots, cooks each for 2 to 9 seconds (standing still while the shift is paused) and then
// offers the plate to be dragged into the inventory.
class OrderCounter final : public BaseTable {
public:
    static constexpr int SlotCount = 4;
    static constexpr int MinCookSeconds = 2;
    static constexpr int MaxCookSeconds = 9;

    // --- set up by the template ---
    std::vector<engine::ui::Widget*> orderLocations; // tagged "OrderLocations"
    std::vector<engine::ui::Widget*> foodLocations;
    engine::GameObject* ItemLocations = nullptr;
    std::string orderNoteTemplate = "Minigame/OrderNote";
    std::string foodSpawnedTemplate = "Minigame/CookedFood";

    void Init() override;
    void StartTable() override;
    void CompleteState() override {}

    bool AddToOrderOnCounter(int tableID);
    // The object name the cooked food carries, so that a table does not take it as its state.
    std::string FoodTemplateName() const;
    const std::array<std::optional<OrderThing>, SlotCount>& CounterSlots() const {
        return counterSlots;
    }

private:
    engine::Routine OrderRoutine();
    void Cook(OrderThing& order, float dt);

    std::array<std::optional<OrderThing>, SlotCount> counterSlots;
    engine::RoutineId orderRoutine = 0;
};

} // namespace weekwise::minigame
