/*
 * Runs one shift as a chain of routines: wait for the game to be switched on, wait for the ready
 * press, count down the time, then stop the tables and show the pay. The ready and end buttons set
 * flags that these routines wait on. A pause holds the tables and the countdown, while Update
 * turns the pointer's state into drags of one item at a time. Tips add up here until the shift has
 * ended.
 */
#include "game/minigame/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "game/minigame/BaseTable.h"
#include "game/minigame/EndMinigamePanel.h"
#include "game/minigame/InfoPanelScript.h"
#include "game/minigame/InventoryItems.h"
#include "game/minigame/MinigamePanel.h"
#include "game/minigame/OrderCounter.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cmath>

namespace weekwise::minigame {

namespace eui = engine::ui;
using weekwise::ui::GameColors;

// Gives null without an engine, without a claimed manager, or once its object is destroyed, so the
// result needs a test at each use.
GameManager* GameManager::instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    auto* m = engine ? engine->Instance<GameManager>() : nullptr;
    return m && !m->gameObject().IsDestroyed() ? m : nullptr;
}

OrderCounter* GameManager::Orders() {
    auto* m = instance();
    return m ? m->orderCounter : nullptr;
}

bool GameManager::GamePausedNow() {
    auto* m = instance();
    return m && m->GamePaused();
}

// --- lifecycle ---

void GameManager::Awake() {
    ClaimInstance<GameManager>(false);
}

void GameManager::Start() {
    if (speedUpButton)
        speedUpButton->gameObject().SetActive(world::TheWorld::HasSpeedShoes());
    // Both speeds are fixed here because SetSpeed later overwrites tableSpeed: 100 gives 100 and
    // 200. Doubling the live value instead would grow with each press.
    _originalTableSpeed = tableSpeed;
    _fastTableSpeed = 2 * tableSpeed;
    _speedUpColor = GameColors::CHOICE_BUTTON;
    _speedUpPressed = GameColors::Darken(_speedUpColor);
    appListener_ = engine().AddAppListener([this](engine::Engine::AppEvent e) {
        // Leaving the window must not let the customers wait unattended.
        if (e == engine::Engine::AppEvent::FocusLost && _running && !_gamePaused)
            OnClick_Pause();
    });
    if (auto* ui = eui::UiSystem::Of(engine()))
        ui->Input().Focus(this, this);
    StartRoutine(WaitForGameTrigger());
}

void GameManager::OnDestroy() {
    // The listener captured this object's pointer, so it must be removed before the object goes;
    // the input focus taken in Start is given back for the same reason.
    if (appListener_)
        engine().RemoveAppListener(appListener_);
    appListener_ = 0;
    if (auto* ui = eui::UiSystem::Of(engine()))
        ui->Input().Unfocus(this);
}

// Escape resumes, pauses or steps back from the instructions, whichever applies first. It counts
// as handled even when none does, as on the end panel.
bool GameManager::OnKey(engine::input::Key key) {
    if (key != engine::input::Key::Escape)
        return false;
    if (_gamePaused)
        OnClick_Resume();
    else if (_running)
        OnClick_Pause();
    else if (readyPanel && !readyPanelPressed && readyPanel->InstructionsShowing())
        readyPanel->OnClick_Back();
    return true;
}

float GameManager::ShareWorked() const {
    // A shift of no length counts as fully worked, which also avoids dividing by zero. Otherwise
    // 45 seconds of 180 gives 0.25.
    if (_totalGameTime <= 0)
        return 1;
    return std::clamp(_runningTime / _totalGameTime, 0.0f, 1.0f);
}

engine::Routine GameManager::WaitForGameTrigger() {
    co_await engine::Wait::While([this] { return !gameIsPlaying; });
    if (readyPanel)
        readyPanel->SetShown();
    if (endPanel)
        endPanel->SetHidden();
    if (pausePanel)
        pausePanel->SetHidden();
    if (minigame)
        minigame->SetActive(true);
    if (infoPanel) {
        infoPanel->UpdateTipValue(0);
        infoPanel->UpdateTimerValue(_totalGameTime);
    }
    StartRoutine(StartUpRoutine());
}

engine::Routine GameManager::StartUpRoutine() {
    co_await engine::Wait::While([this] { return !readyPanelPressed; });
    // The tables are filled only after the ready press, so no customer waits behind the panel.
    // Pausing and dragging stay refused until _running is set on the next line.
    Init();
    _running = true;
    StartRoutine(TimerRoutine());
}

void GameManager::Init() {
    for (auto* t : tables)
        t->Init();
}

engine::Routine GameManager::TimerRoutine() {
    while (_runningTime <= _totalGameTime) {
        co_await engine::Wait::EndOfFrame();
        if (_gamePaused) {
            // A paused shift is a still screen: nothing to count until it resumes.
            co_await engine::Wait::While([this] { return _gamePaused; });
            continue;
        }
        _runningTime += engine().time().DeltaTime();
        if (infoPanel)
            infoPanel->UpdateTimerValue(std::max(0.0f, _totalGameTime - _runningTime));
    }
    // The last step can run past the end, say to 180.01 of 180; the stored time is cut back to the
    // total.
    _runningTime = _totalGameTime;
    if (infoPanel)
        infoPanel->UpdateTimerValue(0);
    StartRoutine(EndGame());
}

engine::Routine GameManager::EndGame() {
    // With _running off no new drag or pause can begin, and with _ended on AddToTips drops late
    // tips. Both are set before the pay is read below.
    _running = false;
    _ended = true;
    for (auto* t : tables)
        t->End();
    // A plate in the hand at the whistle goes back where it came from.
    if (auto* held = currentDragItem.get())
        held->EndDrag({1e6f, 1e6f});
    // The point passed above lies far from every goal, so the drop misses and the icon flies home.
    // Clearing the item keeps the finger's real release from ending the drag a second time.
    currentDragItem = {};
    if (endPanel) {
        endPanel->Show();
        // The tips are passed in whole dollars beside the base pay of 20: 12.75 becomes 12.
        endPanel->DoRoutine(20, static_cast<int>(std::floor(_tips)));
    }
    co_await engine::Wait::While([this] { return !endPanelPressed; });
    gameIsPlaying = false;
}

engine::Routine GameManager::WaitForTables() {
    WaitingForTables = true;
    for (;;) {
        co_await engine::Wait::NextFrame();
        WaitingForTables = false;
        for (auto* t : tables)
            if (!t->Done)
                WaitingForTables = true;
        if (!WaitingForTables)
            break;
    }
    co_await EndGame();
}

void GameManager::AddToTips(float value) {
    // The end panel shows the pay as the whistle blows, and that is what the shift pays: a tip
    // still on its way from a table cleared in the last moment does not count.
    if (_ended)
        return;
    _tips += value;
    if (infoPanel)
        infoPanel->UpdateTipValue(_tips);
}

// --- buttons ---

void GameManager::OnClick_ReadyPanel() {
    if (readyPanelPressed)
        return;
    readyPanelPressed = true;
    if (readyPanel)
        readyPanel->Hide();
}

void GameManager::OnClick_EndPanel() {
    endPanelPressed = true;
}

void GameManager::OnClick_Pause() {
    if (!_running || _gamePaused)
        return;
    _gamePaused = true;
    // End halts a table's conveyor and pulses but keeps its customer, so it serves for a pause
    // too, and StartTable undoes it on resume.
    for (auto* t : tables)
        t->End();
    if (pausePanel)
        pausePanel->Show();
    // A finger may still hold the speed-up button, so the speed drops to normal here and a new
    // press is needed after the resume.
    SetSpeed(false);
}

void GameManager::OnClick_Resume() {
    if (!_gamePaused)
        return;
    _gamePaused = false;
    for (auto* t : tables)
        t->StartTable();
    if (pausePanel)
        pausePanel->Hide();
    SetSpeed(false);
}

void GameManager::OnClick_End() {
    gameIsPlaying = false;
}

void GameManager::OnSpeedUpButton_Down() {
    if (!_gamePaused)
        SetSpeed(true);
}

void GameManager::OnSpeedUpButton_Up() {
    SetSpeed(false);
}

void GameManager::SetSpeed(bool fast) {
    tableSpeed = fast ? _fastTableSpeed : _originalTableSpeed;
    if (speedUp)
        speedUp->SetColor(fast ? _speedUpPressed : _speedUpColor);
}

// --- inventory ---

bool GameManager::HasFreeSlot() const {
    for (const auto& slot : inventorySlots)
        if (!slot.occupied)
            return true;
    return false;
}

void GameManager::AddToInventory(bool isOrderObject, int tableID, const std::string& type) {
    if (!isOrderObject || type == "Clean")
        return;
    // The first free slot that has a location takes the item, one per call. With none left the
    // call does nothing and reports nothing; HasFreeSlot tells that beforehand.
    for (auto& slot : inventorySlots) {
        if (slot.occupied || !slot.location)
            continue;
        slot.occupied = true;
        auto& resources = engine().resources();
        auto* parent = &slot.location->gameObject();
        if (type == "Order") {
            if (auto* o = resources.Instantiate(orderObjectTemplate, parent))
                if (auto* item = o->GetComponent<OrderItem>()) {
                    slot.item = item;
                    item->Init(tableID);
                }
        } else if (type == "Food") {
            if (auto* o = resources.Instantiate(foodObjectTemplate, parent))
                if (auto* item = o->GetComponent<FoodItem>()) {
                    slot.item = item;
                    item->Init(tableID);
                }
        }
        return;
    }
}

void GameManager::RemoveFromInventory(DraggableItem* itemToRemove) {
    for (auto& slot : inventorySlots)
        if (slot.occupied && slot.item.get() == itemToRemove) {
            slot.occupied = false;
            slot.item = {};
            return;
        }
}

void GameManager::ShowInventoryFull() {
    if (!inventoryFullCue)
        return;
    // A flash under way is stopped first, since two routines setting the same alpha would break up
    // each other's blinks.
    if (flashRoutine_)
        StopRoutine(flashRoutine_);
    flashRoutine_ = StartRoutine(FlashInventoryFull());
}

engine::Routine GameManager::FlashInventoryFull() {
    // Three red blinks over the tray: "no room".
    for (int i = 0; i < 3; ++i) {
        inventoryFullCue->SetAlpha(1);
        co_await engine::Wait::Seconds(0.15);
        inventoryFullCue->SetAlpha(0);
        co_await engine::Wait::Seconds(0.1);
    }
}

BaseTable* GameManager::GetTableFromID(int tableID) const {
    for (auto* t : tables)
        if (t->ID == tableID)
            return t;
    return nullptr;
}

// --- touch ---

void GameManager::Update() {
    HandleTouch();
}

void GameManager::HandleTouch() {
    auto* ui = eui::UiSystem::Of(engine());
    if (!ui)
        return;
    auto& input = ui->Input();
    const bool down = input.PointerDown();
    const eui::Vec2 at = input.PointerPosition();
    const bool began = down && !pointerWasDown_;
    const bool moved = down && pointerWasDown_ && !(at == lastPointer_);
    const bool ended = !down && pointerWasDown_;
    // Stored before anything is decided, and during a pause too: a finger put down while paused
    // and still held at the resume does not count as a new press and picks up nothing.
    pointerWasDown_ = down;
    lastPointer_ = at;

    if (began && _running && !_gamePaused && !currentDragItem) {
        for (auto* hit : input.HitTestAll(at)) {
            // The item is looked for before the panel and button test, so a hit that is both gets
            // dragged. A hit that is neither lets the search go on to the next one.
            if (auto* item = hit->gameObject().GetComponent<DraggableItem>()) {
                currentDragItem = item;
                item->BeginDrag(at);
                break;
            }
            // A panel or a button above the row takes the touch.
            if (hit->gameObject().GetComponentInParent<MinigamePanel>() ||
                hit->gameObject().GetComponent<eui::Button>())
                break;
        }
    }
    auto* item = currentDragItem.get();
    if (moved && item)
        item->Drag(at);
    if (ended) {
        if (item)
            item->EndDrag(at);
        currentDragItem = {};
    }
}

} // namespace weekwise::minigame
