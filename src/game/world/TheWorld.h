#pragma once

#include "game/world/CalendarPair.h"
#include "game/world/ClockSpan.h"
#include "game/world/ClockTime.h"
#include "game/world/Locations.h"
#include "game/world/StateInitializer.h"
#include "game/world/StateValue.h"
#include "game/world/TheWorldState.h"
#include "game/world/Transaction.h"
#include "game/world/Wallet.h"
#include "game/world/WorldHooks.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace weekwise::world {

std::uint64_t NextStatesRevision();

// Everything about the world but the player's statistics, kept in the game context.
struct WorldData {
    WorldData();

    std::int32_t startTime = 780;
    ClockTime _time;
    WalletPtr _wallet = std::make_shared<Wallet>(100.0f);
    std::shared_ptr<StateMap> _states = std::make_shared<StateMap>();
    // Changes whenever the states might have: every write, and every change of the dictionary
    // object. Unique across all worlds of the process, so a reader may cache what it found
    // under a revision.
    std::uint64_t statesRevision = NextStatesRevision();
    bool _initialized = false;
    std::shared_ptr<CalendarMap> calendarItems = std::make_shared<CalendarMap>();
    Locations Location = Locations::Bedroom;
    Locations CarLocation = Locations::Bedroom;
    // Hunger and tiredness: elapsed minutes as negative numbers (see TheWorld::SetNow).
    std::int32_t MinutesSinceSlept = 0;
    std::int32_t MinutesSinceAte = 0;
    std::int32_t LengthOfLastSleep = 0;
    std::int32_t SleepMinimum = 180;
    bool tutorialShown = false;
    std::int32_t BusCost = 3;

    WorldHooks hooks;
    StateInitializers initializers;
    // True while a start-up step runs, so that a read inside a step does not start another one.
    bool _initializing = false;
};

// The static facade over the world of the current game context.
//
// States: a name that contains "Perm" or "AlarmClock.IsSet" survives the nightly reset, which
// removes every other flag (counters, moments and travel modes always survive). An empty name
// stands for no name: setting it does nothing and reading it gives the default.
class TheWorld {
public:
    static WorldData& State();
    static WorldHooks& Hooks() { return State().hooks; }

    // --- states ---
    // Present whatever the value: a flag set to false is present.
    static bool HasState(std::string_view thing);
    // The stored value as it is, without a read's start-up rule; null when absent.
    static const StateValue* PeekState(std::string_view thing);
    // Adds or replaces. "Eaten" = true also resets the hunger cooldown.
    static void SetState(std::string_view thing, StateValue state);
    // A text is not a state; without this it would turn into a flag.
    template <class P>
    requires std::is_pointer_v<P>
    static void SetState(std::string_view thing, P state) = delete;
    // Adds only when absent.
    static void InitializeState(std::string_view thing, StateValue state);
    template <class P>
    requires std::is_pointer_v<P>
    static void InitializeState(std::string_view thing, P state) = delete;
    // The stored value as T, or T's default; see the rules in the .cpp. For text (std::string)
    // a value of another kind answers its text form ("True", "3", "6 AM", "Bus").
    template <class T> static T GetState(std::string_view thing);
    // The boxed value itself (the "any object" reading); nothing when absent.
    static std::optional<StateValue> GetStateValue(std::string_view thing);
    static void RemoveState(std::string_view thing);
    static void ResetStateByName(std::string_view name) { RemoveState(name); }
    // The nightly reset: removes every flag whose name holds neither "Perm" nor
    // "AlarmClock.IsSet".
    static void ResetAllNonPermanentStates();
    // A sleep of more than SleepMinimum minutes: sleep cooldown reset, nightly reset, "Slept".
    static void SetSleptState(std::int32_t minutes);
    // Writable access counts as a change of the states.
    static StateMap& States() {
        auto& world = State();
        world.statesRevision = NextStatesRevision();
        return *world._states;
    }
    static const StateMap& ReadStates() { return *State()._states; }
    static std::uint64_t StatesRevision() { return State().statesRevision; }

    // --- time, money, place ---
    static ClockTime Now() { return State()._time; }
    // Moves the clock and the hunger and tiredness counters with it, unless it went back by
    // 100 minutes or more.
    static void SetNow(ClockTime value);
    // One minute forward, counters untouched (the clock's fast-forward).
    static void TickTock();

    static WalletPtr Money() { return State()._wallet; }
    // Cash of 0 or less stores a new wallet of 0.
    static void SetMoney(WalletPtr value);
    static void SetMoney(const Wallet& value) { SetMoney(std::make_shared<Wallet>(value)); }

    static Locations Location() { return State().Location; }
    static void SetLocation(Locations place) { State().Location = place; }
    static Locations CarLocation() { return State().CarLocation; }
    static void SetCarLocation(Locations place) { State().CarLocation = place; }
    static void ChangeToLocation();
    static bool HasSpeedShoes() { return HasState("WorkShoesPerm"); }
    static CalendarMap& calendarItems() { return *State().calendarItems; }

    static std::int32_t MinutesSinceSlept() { return State().MinutesSinceSlept; }
    static void SetMinutesSinceSlept(std::int32_t v) { State().MinutesSinceSlept = v; }
    static std::int32_t MinutesSinceAte() { return State().MinutesSinceAte; }
    static void SetMinutesSinceAte(std::int32_t v) { State().MinutesSinceAte = v; }

    // Every action whose last use compares later than now (by time of day), or every action when
    // forced, gets ClockTime(-1000): a cooldown that never started.
    static void ResetCooldownsOnAllActions(bool force);

    // --- life cycle ---
    static bool isInitialized() { return State()._initialized; }
    static StartupRoutine InitializeAll() { return StartupRoutine(); }
    // The whole start-up at once.
    static void initialize();
    // States emptied, the scheduler's events reset, not initialised. Nothing else.
    static void Reset();
    // Now = start time, 100 dollars, marks and statistics 0, last sleep 480, tutorial not shown,
    // place Bedroom. States, calendar, car and counters stay.
    static void ResetForNewGame();
    static TheWorldState SaveWorldState();
    static void LoadSavedStates(const TheWorldState& loadedState);

private:
    // The stored value for a read, after the empty-name and start-up rules; null when absent.
    static const StateValue* FindForRead(std::string_view thing);
};

template <class T> T TheWorld::GetState(std::string_view thing) {
    const StateValue* value = FindForRead(thing);
    if (!value)
        return T{};
    if constexpr (std::is_same_v<T, std::string>) {
        return ToText(*value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                         std::is_same_v<T, ClockTime> || std::is_same_v<T, TravelType>) {
        if (const T* stored = std::get_if<T>(value))
            return *stored;
        return T{};
    } else {
        // ClockSpan, Transaction and other kinds are never stored.
        return T{};
    }
}

} // namespace weekwise::world
