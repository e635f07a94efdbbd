#include "game/world/StateInitializer.h"

#include "engine/core/Engine.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <algorithm>

namespace weekwise::world {

namespace {

// The player statistics' start-up step.
class PlayerStatisticsInitializer : public IStateInitializer {
public:
    void Initialize() override { ThePlayer::Initialize(); }
};

} // namespace

StateInitializers::StateInitializers() {
    slots[static_cast<std::size_t>(InitializerSlot::PlayerStatistics)] =
        PlainInitializer<PlayerStatisticsInitializer>();
}

void RegisterStateInitializer(InitializerSlot slot, InitializerFactory factory) {
    TheWorld::State().initializers.slots[static_cast<std::size_t>(slot)] = std::move(factory);
}

bool StartupRoutine::MoveNext() {
    if (finished_)
        return false;
    auto& world = TheWorld::State();
    if (step_ == 0) {
        world._initialized = false;
        Holder();
    }
    if (step_ < InitializerCount) {
        RunStep(step_);
        ++step_;
        current_ = static_cast<float>(step_) / static_cast<float>(InitializerCount);
        return true;
    }
    if (world.hooks.RestartClockIdle)
        world.hooks.RestartClockIdle();
    world._initialized = true;
    finished_ = true;
    return false;
}

void StartupRoutine::RunStep(int index) {
    auto& world = TheWorld::State();
    // Copied: an initialiser may register others while it runs.
    const InitializerFactory factory = world.initializers.slots[static_cast<std::size_t>(index)];
    if (!factory)
        return;
    const bool wasInitializing = world._initializing;
    world._initializing = true;
    factory(Holder());
    world._initializing = wasInitializing;
}

engine::GameObject& StartupRoutine::Holder() {
    // The holder belongs to the scene and goes with it; a scene load between two steps makes a
    // new one rather than reaching a removed object.
    auto& engine = engine::Engine::Current();
    const auto& roots = engine.Roots();
    const bool alive = holder_ &&
                       std::any_of(roots.begin(), roots.end(),
                                   [this](const auto& root) { return root.get() == holder_; }) &&
                       !holder_->IsDestroyed();
    if (!alive) {
        holder_ = &engine.CreateObject("StateInitializers");
        holder_->SetActive(false);
    }
    return *holder_;
}

} // namespace weekwise::world
