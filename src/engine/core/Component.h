#pragma once

#include "engine/core/Routine.h"

#include <cstdint>

namespace weekwise::engine {

class Engine;
class GameObject;

// A behaviour attached to a GameObject. The engine calls, per component:
//   Awake      when it is added
//   Start      before its first Update (in the first frame its object is active)
//   Update     once per frame while it is enabled and its object is active in the tree
//   OnDestroy  when its object is removed at the end of the frame it was destroyed in
// OnEnable/OnDisable follow the enabled flag and the object's activity.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Counts the switches of any component on or off: with the tree version it tells a cache
    // of what is laid out or shown that it still holds.
    static std::uint64_t EnableChanges();
    // Enabled and on an object that is active in the tree.
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then belongs to this component's object.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;

    // The single-instance pattern: the first component of type T claims the engine's slot
    // (and, when surviving, is kept across scene loads); a later one destroys its own object
    // and answers false. Call it first thing in Awake.
    template <class T> bool ClaimInstance(bool surviveSceneLoads = true);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}

private:
    friend class GameObject;
    friend class Engine;
    bool ClaimInstanceSlot(const void* type, bool surviveSceneLoads);

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool enableNotified_ = false;
};

template <class T> const void* TypeKey() {
    static const char key = 0;
    return &key;
}

template <class T> bool Component::ClaimInstance(bool surviveSceneLoads) {
    return ClaimInstanceSlot(TypeKey<T>(), surviveSceneLoads);
}

} // namespace weekwise::engine
