#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine {
class GameObject;
}

namespace weekwise::minigame {

// The customer states of a table.
enum class TableType : std::int32_t {
    CleanOffTable = 0,    // customer gone, table must be cleared
    NeedsWaterMenu = 1,   // wants water before ordering
    NeedsWaterEating = 2, // wants water while eating
    DoNothingMenu = 3,    // reading the menu
    DoNothingFood = 4,    // eating
    ReadyToOrder = 5,     // ready to give the order
    WaitForOrder = 6,     // waiting for the ordered food
};
inline constexpr int TableTypeCount = 7;
std::string_view TableTypeName(TableType type);

// A customer's look; the name is the folder of the customer's templates.
enum class CharacterType : std::int32_t { Character_00, Character_01, Character_02, Character_03 };
inline constexpr int CharacterTypeCount = 4;
std::string_view CharacterTypeName(CharacterType type);

// One state of the table machine, shared by every table in it.
class TableState {
public:
    TableState(std::vector<TableType> NextState, std::string templateName, TableType currentState);

    // Builds "Minigame/" + (unless the end state) the character folder + "/" + the template,
    // under `tableLocation` at (0, 0). Null (and a warning) when there is no such template.
    engine::GameObject* SetTableState(engine::GameObject& tableLocation,
                                      std::string_view characterFolder, bool isEndState) const;

    // Draws the state that follows this one for the current customer, and plays this state's
    // completion sound.
    TableType GetNextTableState(bool wasServed, bool orderTaken);

    TableType CurrentState() const { return _currentState; }
    const std::vector<TableType>& NextStates() const { return _nextStates; }
    TableType NextState() const { return _nextState; }
    const std::string& TemplateName() const { return _templateName; }

private:
    void PickNext();

    TableType _currentState;
    std::vector<TableType> _nextStates;
    TableType _nextState;
    std::string _templateName;
};

// The shared state records, made once per game context in this order.
struct MinigameConstants {
    TableState CleanOffTable{{TableType::DoNothingMenu}, "CleanOffTable", TableType::CleanOffTable};
    TableState NeedsWaterMenu{{TableType::ReadyToOrder, TableType::DoNothingMenu},
                              "NeedsWaterMenu",
                              TableType::NeedsWaterMenu};
    TableState NeedsWaterEating{{TableType::DoNothingFood, TableType::CleanOffTable},
                                "NeedsWaterEating",
                                TableType::NeedsWaterEating};
    TableState DoNothingFood{{TableType::CleanOffTable, TableType::NeedsWaterEating},
                             "DoNothingFood",
                             TableType::DoNothingFood};
    TableState DoNothingMenu{{TableType::NeedsWaterMenu, TableType::ReadyToOrder},
                             "DoNothingMenu",
                             TableType::DoNothingMenu};
    TableState WaitForOrder{{TableType::DoNothingFood, TableType::NeedsWaterEating},
                            "WaitForOrder",
                            TableType::WaitForOrder};
    TableState ReadyToOrder{{TableType::NeedsWaterMenu}, "ReadyToOrder", TableType::ReadyToOrder};
    // A table with nobody at it, for a shift draining its tables; not a state of its own.
    TableState EmptyTable{{TableType::NeedsWaterMenu}, "EmptyTable", TableType::ReadyToOrder};

    static MinigameConstants& Get();
    TableState& For(TableType type);
};

inline constexpr const char* MINIGAME_LOCATION = "Minigame/";

} // namespace weekwise::minigame
