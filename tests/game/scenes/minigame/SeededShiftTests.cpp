// A whole shift played by a simple waiter through drags, from a fixed seed: its tips are
// exact at fixed steps.
#include "engine/core/GameObject.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/InventoryItems.h"
#include "game/minigame/OrderCounter.h"
#include "game/minigame/TableInteraction.h"
#include "game/scenes/minigame/ShiftFixture.h"
#include "game/scenes/minigame/WorkShift.h"

namespace weekwise::scenes::testing {
namespace {

using minigame::TableType;

// Plays one whole shift with a greedy waiter and checks the tips and the bills on the end panel.
// Act looks at the board afresh on each call and makes the first drag it finds: slips to the
// counter, then food to the inventory, then tables by id. The test repeats it until the manager
// reports the end, letting frames pass when nothing can be done.
class SeededShift : public Shift {
protected:
    SeededShift() : Shift(7) {}

    static bool OnScreen(eui::Vec2 p) { return p.x > -880 && p.x < 880; }
    eui::Vec2 Center(engine::GameObject& o) { return o.GetComponent<eui::Widget>()->WorldCenter(); }

    // One useful drag, if there is one to make now.
    bool Act() {
        for (int slot = 0; slot < 4; ++slot) {
            if (auto* slip = InventoryItem<minigame::OrderItem>(slot)) {
                const auto counter = CenterOf("Tables/Counter/ItemLocations/Order1");
                // While slot 3 is taken the slip stays in the inventory, and the search goes on to
                // food and tables, so a full counter doesn't stall the waiter.
                if (OnScreen(counter) && !manager->orderCounter->CounterSlots()[3]) {
                    DragFromTo(Center(slip->gameObject()), counter, 6);
                    return true;
                }
            }
        }
        for (const auto& order : manager->orderCounter->CounterSlots()) {
            auto* food = order && order->food ? order->food.get() : nullptr;
            if (food && manager->HasFreeSlot() && OnScreen(Center(food->gameObject()))) {
                DragFromTo(Center(food->gameObject()), CenterOf("Inventory"), 6);
                return true;
            }
        }
        for (int id = 1; id <= 5; ++id) {
            auto& t = TableById(id);
            if (!t.StateObject() || !OnScreen(StateCenter(t)))
                continue;
            switch (t.type) {
            case TableType::NeedsWaterMenu:
            case TableType::NeedsWaterEating:
                DragFromTo(CenterOf("Pitcher"), StateCenter(t), 6);
                return true;
            case TableType::ReadyToOrder:
                // With no free slot this break leaves only the switch, so the loop tries the next
                // table. Clearing a table skips this check.
                if (!manager->HasFreeSlot())
                    break;
                [[fallthrough]];
            case TableType::CleanOffTable:
                DragFromTo(StateCenter(t), CenterOf("Inventory"), 6);
                return true;
            case TableType::WaitForOrder:
                // A plate goes only to the table whose id it carries; without a match the next
                // table gets its turn.
                for (int slot = 0; slot < 4; ++slot)
                    if (auto* plate = InventoryItem<minigame::FoodItem>(slot);
                        plate && plate->TableID() == id) {
                        DragFromTo(Center(plate->gameObject()), StateCenter(t), 6);
                        return true;
                    }
                break;
            default:
                break;
            }
        }
        return false;
    }
};

// Depends on the seed, the order of choices in Act, the 6-step drags and the 5-frame waits, so
// changing one of them can change this total.
constexpr float PinnedTips = 9;

TEST_F(SeededShift, AWaiterPlaysAWholeShiftAndItsTipsArePinned) {
    StartShift();
    int drags = 0;
    bool snapped = false;
    // The cap counts drags, not idle waits; reaching it before the end fails the assertion below.
    while (!manager->Ended() && drags < 400) {
        if (Act())
            ++drags;
        else
            driver.RunFrames(5);
        if (!snapped && manager->RunningTime() > 30) {
            Snap("shift_busy");
            snapped = true;
        }
    }
    ASSERT_TRUE(manager->Ended());
    // Every table cleared paid its tip, a dollar each at the default multiplier.
    EXPECT_FLOAT_EQ(manager->GetMoneyEarned(), PinnedTips) << "drags " << drags;
    ASSERT_TRUE(driver.RunUntil([&] { return manager->endPanel->CountUpDone(); }, 60 * 10));
    // With 9 in tips the panel must count 20 + 9 = 29 bills.
    EXPECT_EQ(manager->endPanel->BillCount(), 20 + static_cast<int>(PinnedTips));
}

} // namespace
} // namespace weekwise::scenes::testing
