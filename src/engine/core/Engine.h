#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routines.h"
#include "engine/core/Time.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine {

// The engine's runtime: the scene tree, frame time, routines, scenes, resources, chance and
// the log's listeners and redactions (LogScope). One exists per game context; Current() is the
// one of the context in use, and its log scope is the current one.
//
// One frame, in this order:
//   1. Input hooks (pointer and keyboard events are delivered)
//   2. Update of every enabled component of every active object, depth first in tree order;
//      Start runs right before a component's first Update
//   3. Routines whose wait is over, in the order in which they began waiting
//   4. End-of-frame waits
//   5. Objects destroyed during the frame are removed (OnDestroy, children first)
//   6. A requested scene load is performed
//   7. Draw hooks
// Reparenting and reordering asked for in phases 2 to 5 wait until that phase ends (see
// GameObject), so a walk never skips an object or visits one twice.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    static void SetCurrent(Engine* engine);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Routines& routines() { return routines_; }
    Resources& resources() { return resources_; }

    // --- frames ---
    void Frame();
    void RunFrames(int frames);
    // Runs fixed-step frames until `seconds` of frame time have passed.
    void RunSeconds(double seconds);
    // Runs frames until the condition holds (checked before each frame); false if it still
    // does not after `frameLimit` frames.
    bool RunUntil(const std::function<bool()>& condition, int frameLimit = 60 * 60);

    enum class Hook { Input, Draw };
    int AddHook(Hook phase, std::function<void()> hook);
    void RemoveHook(int id);

    // What the platform says of the app as a whole: the window (or a phone app) gaining or
    // losing focus, and the app about to quit.
    enum class AppEvent { FocusGained, FocusLost, Quit };
    int AddAppListener(std::function<void(AppEvent)> listener);
    void RemoveAppListener(int id);
    void RaiseAppEvent(AppEvent event);

    // --- the tree ---
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The first active object of that name anywhere in the tree, depth first.
    GameObject* Find(std::string_view name) const;
    // An object by its full path of names from a root ("UI/TopBar/Clock").
    GameObject* FindPath(std::string_view path) const;
    // The first active object with that tag, depth first; every one of them, in tree order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T> T* FindComponent(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;

    // --- shared services: alive while someone holds one (the font library) ---
    template <class T> std::shared_ptr<T> Shared() {
        auto& slot = shared_[TypeKey<T>()];
        if (auto held = std::static_pointer_cast<T>(slot.lock()))
            return held;
        auto made = std::make_shared<T>();
        slot = made;
        return made;
    }

    // --- single instances (Component::ClaimInstance) ---
    template <class T> T* Instance() const {
        auto it = instances_.find(TypeKey<T>());
        return it == instances_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Performed between frames: every object that does not survive scene loads is destroyed,
    // then the builder runs. An unknown name is logged and ignored.
    void LoadScene(std::string name);
    // Loads at once; for start-up and tests, never during a frame.
    void LoadSceneNow(std::string name);
    const std::string& ActiveScene() const { return activeScene_; }
    bool SceneLoadPending() const { return !pendingScene_.empty(); }

    // True while a frame is being run.
    bool InFrame() const { return inFrame_; }
    // True while the engine walks the tree: tree changes wait for the end of the phase.
    bool DefersTreeChanges() const { return walking_ > 0; }
    // Changes whenever an object moves, gains a component, is switched on or off or goes:
    // what is worked out from the shape of the tree (a widget's nearest widget above, the
    // widgets to lay out) is kept until it changes.
    std::uint64_t TreeVersion() const { return treeVersion_; }

private:
    friend class GameObject;
    friend class Component;
    struct TreeChange {
        enum Kind { Reparent, Reorder };
        GameObject* object;
        GameObject* parent;
        Kind kind;
        std::size_t index = 0;
    };
    // Marks a phase that walks the tree; the changes asked for meanwhile are applied when the
    // outermost phase ends.
    class Walk {
    public:
        explicit Walk(Engine& e) : e_(e) { ++e_.walking_; }
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Engine& e_;
    };
    void DeferTreeChange(TreeChange change) { treeChanges_.push_back(change); }
    void ApplyTreeChanges();
    void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void UpdateTree(GameObject& object);
    void RemoveDestroyed();
    void PerformSceneLoad();
    void RunHooks(Hook phase);

    LogScope log_; // first made, last gone: the log of this context
    Time time_;
    Random random_;
    Routines routines_;
    Resources resources_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<const void*, Component*> instances_;
    std::map<const void*, std::weak_ptr<void>> shared_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    struct HookEntry {
        int id;
        Hook phase;
        std::function<void()> fn;
    };
    std::vector<HookEntry> hooks_;
    std::vector<std::pair<int, std::function<void(AppEvent)>>> appListeners_;
    std::vector<TreeChange> treeChanges_;
    int walking_ = 0;
    std::uint64_t treeVersion_ = 1;
    int nextHook_ = 1;
    bool destroyPending_ = false;
    bool inFrame_ = false;
};

template <class T> T* Engine::FindComponent(bool includeInactive) const {
    for (const auto& root : roots_)
        if (auto* t = root->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindComponents(bool includeInactive) const {
    std::vector<T*> all;
    for (const auto& root : roots_) {
        auto some = root->GetComponentsInChildren<T>(includeInactive);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

} // namespace weekwise::engine
