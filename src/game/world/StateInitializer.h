#pragma once

#include "engine/core/GameObject.h"

#include <array>
#include <functional>

namespace weekwise::world {

// A piece of the world's start-up.
class IStateInitializer {
public:
    virtual ~IStateInitializer() = default;
    virtual void Initialize() = 0;
};

// The five start-up steps, in the order they run.
enum class InitializerSlot : int {
    GameClock = 0,
    RandomEvents = 1,
    PlayerStatistics = 2,
    AlarmClock = 3,
    LaptopResearch = 4,
};
inline constexpr int InitializerCount = 5;

// Runs one initialiser; component initialisers attach themselves to the hidden holder object.
using InitializerFactory = std::function<void(engine::GameObject& holder)>;

// The registered initialisers of the current game context. The player statistics are always
// there; the others are registered by their modules at start-up. An empty slot is a step that
// does nothing.
struct StateInitializers {
    StateInitializers();
    std::array<InitializerFactory, InitializerCount> slots;
};

void RegisterStateInitializer(InitializerSlot slot, InitializerFactory factory);

// A scene component (derived from engine::Component and IStateInitializer) added to the holder.
template <class T> InitializerFactory ComponentInitializer() {
    return [](engine::GameObject& holder) { holder.AddComponent<T>().Initialize(); };
}
// A plain initialiser made with its default constructor.
template <class T> InitializerFactory PlainInitializer() {
    return [](engine::GameObject&) {
        T initializer;
        initializer.Initialize();
    };
}

// The stepwise start-up (TheWorld::InitializeAll). Nothing runs until the first MoveNext():
//   advance 1      `_initialized` = false, the hidden holder is made, step 1 runs; Current 0.2
//   advance 2..5   steps 2..5; Current k / 5
//   advance 6      the clock's idle routine restarts, `_initialized` = true; answers false
class StartupRoutine {
public:
    // Runs the next step; false once the routine has ended.
    bool MoveNext();
    // The fraction of steps done.
    float Current() const { return current_; }
    bool Finished() const { return finished_; }

private:
    void RunStep(int index);
    engine::GameObject& Holder();

    int step_ = 0;
    float current_ = 0;
    bool finished_ = false;
    engine::GameObject* holder_ = nullptr;
};

} // namespace weekwise::world
