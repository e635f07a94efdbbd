/*
 * Carries one table through its customers: Init draws a starting state and character, BeginState
 * puts that state's object on screen, and CompleteState removes it and moves on. The served and
 * orderTaken flags help choose what follows. Clearing a table goes through ShowTips, which pays
 * the tip and only then seats someone new or closes the table. Meanwhile Move slides the table
 * each frame until End clears the playing flag; StartTable sets it going again.
 */
#include "game/minigame/BaseTable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/minigame/GameManager.h"
#include "game/minigame/InfoPanelScript.h"
#include "game/minigame/TableInteraction.h"
#include "game/sound/SoundThing.h"

namespace weekwise::minigame {

namespace eui = engine::ui;
using sound::SoundThing;

eui::Widget& BaseTable::Self() const {
    return *gameObject().GetComponent<eui::Widget>();
}

std::string BaseTable::TipText(float tip) {
    return "+ " + InfoPanelScript::MoneyText(tip);
}

// --- seating and the conveyor ---

void BaseTable::Init() {
    Done = false;
    canvas = FindInShift("TableObjectPlacer");
    auto& random = engine().random();
    type = static_cast<TableType>(random.Range(0, TableTypeCount));
    character = static_cast<CharacterType>(random.Range(0, CharacterTypeCount));
    served = orderTaken = true;
    // No customer starts out waiting for food, since no order was taken for one; the draw repeats
    // until it gives another state.
    while (type == TableType::WaitForOrder)
        type = static_cast<TableType>(random.Range(0, TableTypeCount));
    // With these three the order is still to come, so both flags start false; in the other
    // starting states the customer counts as served.
    if (type == TableType::NeedsWaterMenu || type == TableType::DoNothingMenu ||
        type == TableType::ReadyToOrder)
        served = orderTaken = false;
    GetTableState();
    BeginState(false);
    if (tableNo)
        tableNo->SetText(std::to_string(ID));
    _gameIsPlayed = true;
    moveRoutine = StartRoutine(Move());
}

namespace {
// A stopped table holds still, its bubble too: a pulse behind the pause or end panel would keep
// that screen drawing. Only the looping tweens are held; a fade under way ends as it would.
void HoldPulses(engine::GameObject* state, bool hold) {
    if (!state)
        return;
    for (auto* t : state->GetComponentsInChildren<eui::Tween>()) {
        if (t->Mode == eui::Tween::Style::Once)
            continue;
        if (hold && t->Playing())
            t->Stop();
        else if (!hold && !t->Playing())
            t->PlayForward();
    }
}
} // namespace

void BaseTable::End() {
    _gameIsPlayed = false;
    HoldPulses(StateObject(), true);
}

void BaseTable::StartTable() {
    _gameIsPlayed = true;
    HoldPulses(StateObject(), false);
    if (moveRoutine == 0)
        return;
    StopRoutine(moveRoutine); // a pause and resume within one frame must not leave two
    moveRoutine = StartRoutine(Move());
}

engine::Routine BaseTable::Move() {
    while (_gameIsPlayed) {
        auto* manager = GameManager::instance();
        // The speed is read anew each frame, so the manager can change it mid-ride: 120 units a
        // second over a 1/60 s frame moves the table 2 units.
        if (manager)
            Slide(manager->tableSpeed * engine().time().DeltaTime());
        co_await engine::Wait::NextFrame();
    }
}

bool BaseTable::Wraps(float x) const {
    return leftBorder && rightBorder && x < leftBorder->Position().x;
}

void BaseTable::Slide(float dx) {
    auto& self = Self();
    const float oldX = self.Position().x;
    // A wrap drops this step's dx. With borders at -600 and 600, a table at -601 lands on 600 and
    // its state object shifts by the same 1201, as it hangs under the placer, not the table.
    const float newX = Wraps(oldX) ? rightBorder->Position().x : oldX - dx;
    self.SetPosition(newX, self.Position().y);
    // The state object keeps its place on the table, wrap included.
    if (auto* obj = interactionObject.get())
        if (auto* w = obj->GetComponent<eui::Widget>())
            w->SetPosition(w->Position().x + (newX - oldX), w->Position().y);
}

// --- states ---

void BaseTable::GetTableState() {
    tableType = &MinigameConstants::Get().For(type);
}

void BaseTable::BeginState(bool isEndState) {
    if (!tableType || !spawnLoc)
        return;
    auto* object =
        tableType->SetTableState(spawnLoc->gameObject(), CharacterTypeName(character), isEndState);
    if (!object)
        return;
    if (auto* placer = canvas.get()) {
        auto* w = object->GetComponent<eui::Widget>();
        auto* placerWidget = placer->GetComponent<eui::Widget>();
        // The centre is taken before the change of parent and then turned into the placer's own
        // coordinates, so the object stays where it was on screen.
        const eui::Vec2 at = w ? w->WorldCenter() : eui::Vec2{};
        object->SetParent(placer);
        if (w && placerWidget)
            w->SetPosition(placerWidget->WorldToLocal(at));
    }
    interactionObject = object;
    interaction = object->GetComponentInChildren<TableInteraction>();
    if (auto* i = interaction.get())
        i->BeginInteractable(this);
}

void BaseTable::CompleteState() {
    if (auto* obj = interactionObject.get())
        obj->Destroy();
    interactionObject = {};
    interaction = {};
    if (type == TableType::CleanOffTable) {
        StartRoutine(ShowTips());
        served = orderTaken = false;
        return;
    }
    if (type == TableType::WaitForOrder)
        served = true;
    if (type == TableType::ReadyToOrder) {
        served = false;
        orderTaken = true;
    }
    // The finished state is asked for its successor, so the flags must be up to date and tableType
    // not yet refreshed.
    type = tableType->GetNextTableState(served, orderTaken);
    GetTableState();
    BeginState(false);
}

engine::Routine BaseTable::ShowTips() {
    _showingTip = true;
    auto* manager = GameManager::instance();
    const float tip = manager ? manager->tipMultiplier : 1.0f;
    const float duration = pointsTween ? pointsTween->Duration : 0.0f;
    if (points)
        points->SetText(TipText(tip));
    if (pointsTween)
        pointsTween->PlayReverse();
    SoundThing::PlaySoundEffect(SoundThing::SoundEffects::Tip);
    co_await engine::Wait::Seconds(duration);
    // The first wait covers the growing in, the second leaves the text readable. With a duration
    // of 0.5 the tip is paid at 1.0 s and has shrunk away at 1.5 s.
    co_await engine::Wait::Seconds(duration);
    if (auto* m = GameManager::instance())
        m->AddToTips(tip);
    if (pointsTween)
        pointsTween->PlayForward();
    co_await engine::Wait::Seconds(duration);

    type = MinigameConstants::Get().CleanOffTable.GetNextTableState(false, false);
    _showingTip = false;
    // When the manager is waiting for the tables to finish, this one shows its empty state and
    // takes no further customer.
    if (auto* m = GameManager::instance(); m && m->WaitingForTables) {
        Done = true;
        tableType = &MinigameConstants::Get().EmptyTable;
        BeginState(true);
        co_return;
    }
    character = static_cast<CharacterType>(engine().random().Range(0, CharacterTypeCount));
    GetTableState();
    BeginState(false);
}

} // namespace weekwise::minigame
