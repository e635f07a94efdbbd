#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/MinigameConstants.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace weekwise::scenes::testing {

namespace eui = engine::ui;

inline constexpr const char* Canvas = "WorkShift/Minigame/Canvas";

// A shift built from its template, played through the test driver at fixed steps.
class Shift : public ::testing::Test {
protected:
    explicit Shift(std::uint64_t seed = 1);

    // Taps START on the ready panel and lets its fade end.
    void StartShift();
    minigame::BaseTable& TableById(int id);
    // Puts the table's customer into `type` at once (the test sets the board).
    void SetState(minigame::BaseTable& table, minigame::TableType type, bool served = false,
                  bool orderTaken = false);
    // Drags from one canvas point to another in `steps` frames.
    void DragFromTo(eui::Vec2 from, eui::Vec2 to, int steps = 8);
    // The centre of the table's state object on the canvas.
    eui::Vec2 StateCenter(minigame::BaseTable& table);
    eui::Vec2 CenterOf(const std::string& path);
    // The first inventory item of that kind, or null.
    template <class T> T* InventoryItem(int slot);
    void Snap(const std::string& name);

    ScopedGameContext context;
    eui::TestDriver driver;
    minigame::GameManager* manager = nullptr;
};

template <class T> T* Shift::InventoryItem(int slot) {
    auto& s = manager->inventorySlots.at(static_cast<std::size_t>(slot));
    return s.location ? s.location->gameObject().GetComponentInChildren<T>() : nullptr;
}

} // namespace weekwise::scenes::testing
