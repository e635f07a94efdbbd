#pragma once

#include "engine/core/Component.h"
#include "game/minigame/MinigameConstants.h"
#include "game/minigame/Refs.h"

#include <string>

namespace weekwise::engine::ui {
class Label;
class Tween;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::minigame {

class TableInteraction;

// One restaurant table on the conveyor, hosting one customer at a time through the table
// states. It moves left at the shift's speed while the shift plays and wraps from the left
// border to the right one; its state object (a child of "TableObjectPlacer") moves with it.
class BaseTable : public engine::Component {
public:
    // --- set up by the template ---
    int ID = 0;
    engine::ui::Label* tableNo = nullptr;
    engine::ui::Label* points = nullptr;
    engine::ui::Tween* pointsTween = nullptr; // forward: the tip shrinks away; reverse: grows in
    engine::ui::Widget* spawnLoc = nullptr;
    engine::ui::Widget* leftBorder = nullptr;
    engine::ui::Widget* rightBorder = nullptr;

    // --- the current customer ---
    TableType type = TableType::DoNothingMenu;
    CharacterType character = CharacterType::Character_00;
    bool served = false;
    bool orderTaken = false;
    bool Done = false;

    virtual void Init();
    virtual void End();
    virtual void StartTable();
    virtual void CompleteState();

    TableInteraction* GetCurrentInteraction() const { return interaction.get(); }
    engine::GameObject* StateObject() const { return interactionObject.get(); }
    const TableState* CurrentTableState() const { return tableType; }
    bool GameIsPlayed() const { return _gameIsPlayed; }
    bool ShowingTip() const { return _showingTip; }
    void GetTableState();
    void BeginState(bool isEndState);

    // The tip text: "+ $1.50" for 1.5 (cents cut, not rounded).
    static std::string TipText(float tip);

protected:
    engine::Routine Move();
    engine::Routine ShowTips();
    // One conveyor step of `dx` units for the table and everything riding on it.
    virtual void Slide(float dx);
    engine::ui::Widget& Self() const;
    bool Wraps(float x) const;

    Ref<engine::GameObject> canvas;
    TableState* tableType = nullptr;
    Ref<TableInteraction> interaction;
    Ref<engine::GameObject> interactionObject;
    engine::RoutineId moveRoutine = 0;
    bool _gameIsPlayed = false;
    bool _showingTip = false;
};

} // namespace weekwise::minigame
