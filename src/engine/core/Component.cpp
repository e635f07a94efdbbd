/*
 * Switches components on and off, passes their routines to the engine and settles who holds a
 * single-instance slot. SetEnabled shares the `enableNotified_` flag with GameObject's activity
 * changes, so OnEnable and OnDisable alternate whichever side causes them. The methods that reach
 * the engine need `object_`, which is set on attaching, so a constructor must not call them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <atomic>

namespace weekwise::engine {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

namespace {
std::atomic<std::uint64_t> enableChanges{0};
}

std::uint64_t Component::EnableChanges() { return enableChanges.load(std::memory_order_relaxed); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    enableChanges.fetch_add(1, std::memory_order_relaxed);
    // On an inactive object only the flag changes; NotifyActivity calls OnEnable when the object
    // becomes active.
    if (!object_->ActiveInHierarchy())
        return;
    if (enabled && !enableNotified_) {
        enableNotified_ = true;
        OnEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() { engine().routines().StopOwnedBy(this); }

bool Component::IsRunning(RoutineId id) const { return engine().routines().IsRunning(id); }

bool Component::ClaimInstanceSlot(const void* type, bool surviveSceneLoads) {
    auto& instances = engine().instances_;
    auto it = instances.find(type);
    // The holder may claim again without harm.
    if (it != instances.end() && it->second != this) {
        object_->Destroy();
        return false;
    }
    instances[type] = this;
    if (surviveSceneLoads) {
        // Only a root can survive scene loads, so the whole tree above is kept.
        GameObject* root = object_;
        while (root->Parent())
            root = root->Parent();
        root->DontDestroyOnLoad();
    }
    return true;
}

} // namespace weekwise::engine
