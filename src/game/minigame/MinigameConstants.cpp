/*
 * Decides what a table does next. Each record names a template and lists the states that may
 * follow it; SetTableState builds the template under a table, and GetNextTableState plays the
 * completion sound and returns a random follower, adjusted by what the customer has had so far.
 * Tables share these records, so the stored next state is that of the latest draw, whichever table
 * made it.
 */
#include "game/minigame/MinigameConstants.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundThing.h"

#include <array>

namespace weekwise::minigame {

using sound::SoundThing;

// The names are indexed by enum value, so their order must match TableType. A negative value wraps
// to a huge index and gets the fallback name.
std::string_view TableTypeName(TableType type) {
    static constexpr std::array<std::string_view, TableTypeCount> names = {
        "CleanOffTable", "NeedsWaterMenu", "NeedsWaterEating", "DoNothingMenu",
        "DoNothingFood", "ReadyToOrder",   "WaitForOrder"};
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : "CleanOffTable";
}

std::string_view CharacterTypeName(CharacterType type) {
    static constexpr std::array<std::string_view, CharacterTypeCount> names = {
        "Character_00", "Character_01", "Character_02", "Character_03"};
    const auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : "Character_00";
}

// The list must not be empty, because front() reads it. _nextStates is declared before _nextState
// in the class, so it is already filled when front() runs.
TableState::TableState(std::vector<TableType> NextState, std::string templateName,
                       TableType currentState)
    : _currentState(currentState), _nextStates(std::move(NextState)),
      _nextState(_nextStates.front()), _templateName(std::move(templateName)) {
    PickNext();
}

void TableState::PickNext() {
    // The upper bound is exclusive: two followers give index 0 or 1.
    const int i = engine::Engine::Current().random().Range(0, static_cast<int>(_nextStates.size()));
    _nextState = _nextStates[static_cast<std::size_t>(i)];
}

engine::GameObject* TableState::SetTableState(engine::GameObject& tableLocation,
                                              std::string_view characterFolder,
                                              bool isEndState) const {
    std::string path = MINIGAME_LOCATION;
    // A customer state gives "Minigame/Character_01/NeedsWaterMenu"; the end state has no customer
    // folder and gives "Minigame/CleanOffTable".
    if (!isEndState) {
        path += characterFolder;
        path += '/';
    }
    path += _templateName;
    return tableLocation.engine().resources().Instantiate(path, &tableLocation);
}

TableType TableState::GetNextTableState(bool wasServed, bool orderTaken) {
    PickNext();
    switch (_currentState) {
    case TableType::WaitForOrder:
        SoundThing::PlaySoundEffect(SoundThing::SoundEffects::Plate);
        break;
    case TableType::NeedsWaterMenu:
    case TableType::NeedsWaterEating:
        SoundThing::PlaySoundEffect(SoundThing::SoundEffects::PourWater);
        break;
    case TableType::ReadyToOrder:
        SoundThing::PlaySoundEffect(SoundThing::SoundEffects::OrderSlip);
        break;
    default:
        break;
    }
    const bool water = _currentState == TableType::NeedsWaterMenu;
    // With the order already taken, unserved water leads straight to waiting for the food,
    // whatever was drawn above.
    if (water && !wasServed && orderTaken)
        _nextState = TableType::WaitForOrder;
    // Redraws so that a customer who has ordered is not sent to order again. The loop can end
    // because this record also lists DoNothingMenu.
    while (orderTaken && water && _nextState == TableType::ReadyToOrder)
        PickNext();
    return _nextState;
}

MinigameConstants& MinigameConstants::Get() {
    return GameContext::Current().Get<MinigameConstants>();
}

// Hands out the shared record itself, not a copy. EmptyTable has no enum value of its own, so it
// cannot be reached from here.
TableState& MinigameConstants::For(TableType type) {
    switch (type) {
    case TableType::CleanOffTable:
        return CleanOffTable;
    case TableType::NeedsWaterMenu:
        return NeedsWaterMenu;
    case TableType::NeedsWaterEating:
        return NeedsWaterEating;
    case TableType::DoNothingMenu:
        return DoNothingMenu;
    case TableType::DoNothingFood:
        return DoNothingFood;
    case TableType::ReadyToOrder:
        return ReadyToOrder;
    case TableType::WaitForOrder:
        return WaitForOrder;
    }
    return CleanOffTable;
}

} // namespace weekwise::minigame
