#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/input/Keyboard.h"
#include "game/minigame/DraggableItem.h"
#include "game/minigame/Refs.h"
#include "game/ui/dialogs/ShiftSeam.h"

#include <string>
#include <vector>

namespace weekwise::engine::ui {
class Button;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::minigame {

class BaseTable;
class EndMinigamePanel;
class InfoPanelScript;
class MinigamePanel;
class OrderCounter;

// One slot of the inventory row: items are created as children of its area.
struct InventorySlot {
    engine::ui::Widget* location = nullptr;
    bool occupied = false;
    Ref<DraggableItem> item;
};

// The shift manager: one timed shift of the restaurant. The caller sets the multipliers,
// calls SetGameTime and sets gameIsPlaying; the manager then runs
//   waiting -> ready panel -> playing (pause, resume, speed-up) -> end panel -> done
// and clears gameIsPlaying when the player leaves the end panel (or ends the shift early).
// It also routes the first touch to whatever is being dragged.
//
// While the shift is on screen it takes Escape (a phone's back key): the options must not open
// over a shift whose clock runs, nor save a day whose shift has not been paid yet.
class GameManager final : public engine::Component,
                          public ui::IShiftManager,
                          public engine::input::KeyReceiver {
public:
    static constexpr float BaseGameTime = 60;
    static constexpr float DefaultTableSpeed = 60;

    // The running shift's manager, or null.
    static GameManager* instance();
    static OrderCounter* Orders();
    static bool GamePausedNow();

    // --- set up by the template ---
    engine::GameObject* minigame = nullptr;
    std::vector<BaseTable*> tables; // the order counter is one of them
    OrderCounter* orderCounter = nullptr;
    std::vector<InventorySlot> inventorySlots;
    float tableSpeed = DefaultTableSpeed;
    std::string orderObjectTemplate = "Minigame/InventoryOrder";
    std::string foodObjectTemplate = "Minigame/InventoryFood";
    InfoPanelScript* infoPanel = nullptr;
    MinigamePanel* readyPanel = nullptr;
    MinigamePanel* pausePanel = nullptr;
    EndMinigamePanel* endPanel = nullptr;
    engine::ui::Button* speedUpButton = nullptr;
    engine::ui::Sprite* speedUp = nullptr;
    engine::ui::Widget* inventoryFullCue = nullptr; // flashes when a full inventory refuses

    // --- set by the caller ---
    float tipMultiplier = 1;
    float timeMultiplier = 1;
    bool gameIsPlaying = false;

    bool readyPanelPressed = false;
    bool endPanelPressed = false;
    bool WaitingForTables = false;

    void SetGameTime() override { _totalGameTime *= timeMultiplier; }
    float GetMoneyEarned() const override { return _tips; }
    // The part of the shift's time played, 0 to 1: 1 once the timer has run out.
    float ShareWorked() const override;
    // The dialog window's hand-off.
    void SetMultipliers(float tip, float time) override {
        tipMultiplier = tip;
        timeMultiplier = time;
    }
    void SetPlaying(bool playing) override { gameIsPlaying = playing; }
    bool GameIsPlaying() const override { return gameIsPlaying; }
    void AddToTips(float value);
    bool GamePaused() const { return _gamePaused; }
    float TotalGameTime() const { return _totalGameTime; }
    float RunningTime() const { return _runningTime; }
    // Between the ready panel and the end panel.
    bool ShiftRunning() const { return _running; }
    bool Ended() const { return _ended; }

    void Init();
    void AddToInventory(bool isOrderObject, int tableID, const std::string& type);
    void RemoveFromInventory(DraggableItem* itemToRemove);
    bool HasFreeSlot() const;
    void ShowInventoryFull();
    BaseTable* GetTableFromID(int tableID) const;
    DraggableItem* CurrentDragItem() const { return currentDragItem.get(); }

    // --- the panels' buttons ---
    void OnClick_ReadyPanel();
    void OnClick_EndPanel();
    void OnClick_Pause();
    void OnClick_Resume();
    void OnClick_End();
    void OnSpeedUpButton_Down();
    void OnSpeedUpButton_Up();

    engine::Routine WaitForTables();

    // Escape pauses a running shift and resumes a paused one; the ready panel's instructions
    // close; otherwise it is taken and does nothing.
    bool OnKey(engine::input::Key key) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForGameTrigger();
    engine::Routine StartUpRoutine();
    engine::Routine TimerRoutine();
    engine::Routine EndGame();
    engine::Routine FlashInventoryFull();
    void HandleTouch();
    void SetSpeed(bool fast);

    bool _gamePaused = false;
    float _tips = 0;
    float _totalGameTime = BaseGameTime;
    float _runningTime = 0;
    float _originalTableSpeed = DefaultTableSpeed;
    float _fastTableSpeed = 2 * DefaultTableSpeed;
    engine::Color _speedUpColor;
    engine::Color _speedUpPressed;
    Ref<DraggableItem> currentDragItem;
    bool pointerWasDown_ = false;
    engine::ui::Vec2 lastPointer_{};
    bool _running = false;
    bool _ended = false;
    engine::RoutineId flashRoutine_ = 0;
    int appListener_ = 0;
};

} // namespace weekwise::minigame
