/*
 * Moves orders from note to plate in the counter's slots. A dropped note fills the first empty
 * slot through AddToOrderOnCounter; OrderRoutine then advances each filled slot once per frame,
 * and Cook swaps the note for food when its time is up. The slot stays taken until the plate
 * object is gone. Slot index, note area and food area go together, so both location lists need an
 * entry for each slot.
 */
#include "game/minigame/OrderCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/TableInteraction.h"
#include "game/sound/SoundThing.h"

namespace weekwise::minigame {

namespace eui = engine::ui;
using sound::SoundThing;

namespace {
constexpr eui::Vec2 NoteOffset{0, 40};
}

// Keeps what follows the last slash: "Minigame/CookedFood" gives "CookedFood". A path without a
// slash is returned whole.
std::string OrderCounter::FoodTemplateName() const {
    const auto slash = foodSpawnedTemplate.rfind('/');
    return slash == std::string::npos ? foodSpawnedTemplate : foodSpawnedTemplate.substr(slash + 1);
}

void OrderCounter::Init() {
    canvas = FindInShift("Canvas");
    // Must be set before OrderRoutine starts, since its loop ends as soon as the flag is false.
    _gameIsPlayed = true;
    moveRoutine = StartRoutine(Move());
    orderRoutine = StartRoutine(OrderRoutine());
    // The areas are children of ItemLocations under the counter, so they ride along with it.
    Done = true;
}

void OrderCounter::StartTable() {
    _gameIsPlayed = true;
    // A zero id means that no movement has been started, so there is nothing to restart.
    if (moveRoutine == 0)
        return;
    StopRoutine(moveRoutine);
    StopRoutine(orderRoutine);
    moveRoutine = StartRoutine(Move());
    orderRoutine = StartRoutine(OrderRoutine());
}

bool OrderCounter::AddToOrderOnCounter(int tableID) {
    for (int i = 0; i < SlotCount; ++i) {
        auto& slot = counterSlots[static_cast<std::size_t>(i)];
        if (slot)
            continue;
        SoundThing::PlaySoundEffect(SoundThing::SoundEffects::OrderSlip);
        OrderThing order;
        order.loc = i;
        order.tableID = tableID;
        // The upper bound is exclusive, so the added 1 lets the longest time be drawn: whole
        // seconds from 2 to 9.
        order.totalTime =
            static_cast<float>(engine().random().Range(MinCookSeconds, MaxCookSeconds + 1));
        auto* area = orderLocations[static_cast<std::size_t>(i)];
        if (auto* note = engine().resources().Instantiate(orderNoteTemplate, &area->gameObject())) {
            if (auto* w = note->GetComponent<eui::Widget>())
                w->SetPosition(NoteOffset);
            if (auto* label = note->GetComponentInChildren<eui::Label>())
                label->SetText(std::to_string(tableID));
            order.note = note;
        }
        // The order is stored even if its note could not be built; the note only displays it, and
        // cooking does not depend on it.
        slot = std::move(order);
        return true;
    }
    return false;
}

void OrderCounter::Cook(OrderThing& order, float dt) {
    if (order.foodSpawned)
        return;
    // Time adds up per frame: with a total of 3 s and frames of 0.5 s, the sixth call produces the
    // food.
    order.time += dt;
    if (order.time < order.totalTime)
        return;
    auto* area = foodLocations[static_cast<std::size_t>(order.loc)];
    if (auto* made = engine().resources().Instantiate(foodSpawnedTemplate, &area->gameObject())) {
        made->SetName(FoodTemplateName());
        if (auto* label = made->GetComponentInChildren<eui::Label>())
            label->SetText(std::to_string(order.tableID));
        order.food = made->GetComponentInChildren<PutItemInToInventory>();
        if (auto* food = order.food.get())
            food->BeginInteractable(GameManager::instance()
                                        ? GameManager::instance()->GetTableFromID(order.tableID)
                                        : nullptr);
    }
    if (auto* note = order.note.get())
        note->Destroy();
    // Set even when no food could be built. The food Ref is then null, so OrderRoutine frees the
    // slot in the same pass instead of retrying forever.
    order.foodSpawned = true;
}

engine::Routine OrderCounter::OrderRoutine() {
    while (_gameIsPlayed) {
        const float dt = engine().time().DeltaTime();
        for (auto& slot : counterSlots) {
            if (!slot)
                continue;
            Cook(*slot, dt);
            // food is null both before cooking ends and after the plate is destroyed; foodSpawned
            // tells the two apart, so an order still cooking keeps its slot.
            if (slot->foodSpawned && !slot->food) {
                SoundThing::PlaySoundEffect(SoundThing::SoundEffects::Plate);
                slot.reset();
            }
        }
        co_await engine::Wait::NextFrame();
    }
}

} // namespace weekwise::minigame
