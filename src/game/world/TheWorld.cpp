#include "game/world/TheWorld.h"

#include "game/context/GameContext.h"
#include "game/world/ThePlayer.h"

#include <atomic>
#include <vector>

namespace weekwise::world {

namespace {

bool SurvivesNight(const std::string& name) {
    return name.find("Perm") != std::string::npos ||
           name.find("AlarmClock.IsSet") != std::string::npos;
}

template <class F, class... Args> void Call(const F& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

WorldData::WorldData() : _time(startTime) {}

std::uint64_t NextStatesRevision() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

WorldData& TheWorld::State() {
    return GameContext::Current().Get<WorldData>();
}

// --- states ---

bool TheWorld::HasState(std::string_view thing) {
    const auto& states = ReadStates();
    return states.find(thing) != states.end();
}

const StateValue* TheWorld::PeekState(std::string_view thing) {
    const auto& states = ReadStates();
    auto it = states.find(thing);
    return it == states.end() ? nullptr : &it->second;
}

void TheWorld::SetState(std::string_view thing, StateValue state) {
    if (thing.empty())
        return;
    const bool ate =
        thing == "Eaten" && std::holds_alternative<bool>(state) && std::get<bool>(state);
    States().insert_or_assign(std::string(thing), std::move(state));
    if (ate) {
        State().MinutesSinceAte = 0;
        Call(Hooks().ResetHungerCooldown);
    }
}

void TheWorld::InitializeState(std::string_view thing, StateValue state) {
    if (thing.empty())
        return;
    States().try_emplace(std::string(thing), std::move(state));
}

// The rules of a read, in order:
//   1. an empty name gives the default, before anything else;
//   2. a world that is not initialised runs the whole start-up first (not from inside it);
//   3. an absent name gives the default;
//   4. a value of the asked kind is returned; text asks for any value's text form;
//   5. otherwise the default.
const StateValue* TheWorld::FindForRead(std::string_view thing) {
    if (thing.empty())
        return nullptr;
    auto& world = State();
    if (!world._initialized && !world._initializing)
        initialize();
    const auto& states = *State()._states;
    auto it = states.find(thing);
    return it == states.end() ? nullptr : &it->second;
}

std::optional<StateValue> TheWorld::GetStateValue(std::string_view thing) {
    const StateValue* value = FindForRead(thing);
    return value ? std::optional<StateValue>(*value) : std::nullopt;
}

void TheWorld::RemoveState(std::string_view thing) {
    auto& states = States();
    if (auto it = states.find(thing); it != states.end())
        states.erase(it);
}

void TheWorld::ResetAllNonPermanentStates() {
    auto& states = States();
    std::vector<std::string> doomed;
    for (const auto& [name, value] : states)
        if (std::holds_alternative<bool>(value) && !SurvivesNight(name))
            doomed.push_back(name);
    for (const auto& name : doomed)
        states.erase(name);
}

void TheWorld::SetSleptState(std::int32_t minutes) {
    auto& world = State();
    if (minutes <= world.SleepMinimum)
        return;
    world.MinutesSinceSlept = 0;
    Call(world.hooks.ResetSleepCooldown);
    ResetAllNonPermanentStates();
    SetState("Slept", true);
}

// --- time, money, place ---

void TheWorld::SetNow(ClockTime value) {
    auto& world = State();
    const std::int32_t back = world._time.GetTotalMinutes() - value.GetTotalMinutes();
    world._time = value;
    // A jump back of 100 minutes or more is a reload or a new day, not time lived.
    if (back >= 100)
        return;
    world.MinutesSinceAte += back;
    world.MinutesSinceSlept += back;
}

void TheWorld::TickTock() {
    auto& world = State();
    world._time = world._time + 1;
}

void TheWorld::SetMoney(WalletPtr value) {
    if (!value || value->Cash() <= 0)
        value = std::make_shared<Wallet>(0.0f);
    State()._wallet = std::move(value);
}

void TheWorld::ChangeToLocation() {
    Call(Hooks().ChangeToLocation, State().Location);
}

void TheWorld::ResetCooldownsOnAllActions(bool force) {
    const auto& visitAll = Hooks().ForEachActionLastUsed;
    if (!visitAll)
        return;
    const ClockTime now = Now();
    visitAll([&](ClockTime& lastUsed) {
        if (force || lastUsed > now)
            lastUsed = ClockTime(-1000);
    });
}

// --- life cycle ---

void TheWorld::initialize() {
    StartupRoutine routine = InitializeAll();
    while (routine.MoveNext()) {
    }
}

void TheWorld::Reset() {
    auto& world = State();
    States().clear();
    Call(world.hooks.ResetEvents);
    world._initialized = false;
}

void TheWorld::ResetForNewGame() {
    auto& world = State();
    Call(world.hooks.ClearMessages);
    // Directly, not through SetNow: a new game leaves the counters as they are.
    world._time = ClockTime(world.startTime);
    world._wallet = std::make_shared<Wallet>(100.0f);
    ThePlayer::SetFired(false);
    ThePlayer::SetConcert(false);
    ThePlayer::Reset();
    world.LengthOfLastSleep = 480;
    world.tutorialShown = false;
    world.Location = Locations::Bedroom;
}

TheWorldState TheWorld::SaveWorldState() {
    const auto& world = State();
    TheWorldState saved;
    saved.startTime = world.startTime;
    saved.time = world._time;
    saved.wallet = world._wallet;
    saved.states = world._states;
    saved.calendarItems = world.calendarItems;
    saved.Location = world.Location;
    saved.CarLocation = world.CarLocation;
    saved.MinutesSinceSlept = world.MinutesSinceSlept;
    saved.MinutesSinceAte = world.MinutesSinceAte;
    saved.tutorialShown = world.tutorialShown;
    saved.LengthOfLastSleep = world.LengthOfLastSleep;
    return saved;
}

void TheWorld::LoadSavedStates(const TheWorldState& loadedState) {
    auto& world = State();
    world.tutorialShown = loadedState.tutorialShown;
    world.Location = loadedState.Location;
    // A loaded day counts as past the play period: every moment set from here on is "done".
    ClockTime::SetGameTime(world.startTime, 0);
    SetNow(ClockTime(world.startTime));
    world._time = loadedState.time;
    // The loaded objects themselves; a record without one gets a fresh empty one.
    world._wallet = loadedState.wallet ? loadedState.wallet : std::make_shared<Wallet>(0.0f);
    world._states = loadedState.states ? loadedState.states : std::make_shared<StateMap>();
    world.statesRevision = NextStatesRevision();
    world.calendarItems =
        loadedState.calendarItems ? loadedState.calendarItems : std::make_shared<CalendarMap>();
    Call(world.hooks.RebuildCalendar);
    world.CarLocation = loadedState.CarLocation;
    world.MinutesSinceSlept = loadedState.MinutesSinceSlept;
    world.MinutesSinceAte = loadedState.MinutesSinceAte;
    world.LengthOfLastSleep = loadedState.LengthOfLastSleep;
    ResetCooldownsOnAllActions(false);
}

} // namespace weekwise::world
