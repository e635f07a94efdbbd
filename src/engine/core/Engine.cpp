/*
 * Owns the tree of objects and drives it frame by frame: clock, input hooks, updates, routines,
 * removal of destroyed objects, a pending scene load, then draw hooks. Callbacks may ask for
 * changes at nearly any point, so the larger ones wait. Destroyed objects stay in the tree until
 * RemoveDestroyed, a scene name waits in pendingScene_, and moves queued in treeChanges_ are
 * applied when the outermost Walk ends. This keeps the index loops over roots and children from
 * losing their place.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace weekwise::engine {

namespace {
Engine* g_current = nullptr;
} // namespace

Engine::Engine() : routines_(time_) {}

// Becomes the current engine while its objects go, so that an OnDestroy calling Current() gets
// this one. Afterwards the engine that was current before takes over again, or none if it was this
// one.
Engine::~Engine() {
    Engine* previous = g_current;
    g_current = this;
    log_.Activate();
    ++walking_; // the tree is going: nothing asked for now is applied
    // All roots are marked before the first OnDestroy runs. Both loops use indexes because roots_
    // may grow during the calls.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->MarkDestroyed();
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->CallOnDestroy();
    while (!roots_.empty())
        roots_.pop_back();
    g_current = previous == this ? nullptr : previous;
    if (g_current)
        g_current->log_.Activate();
    else
        LogScope::ActivateProcess();
}

Engine& Engine::Current() {
    assert(g_current && "no engine: create a GameContext first");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::SetCurrent(Engine* engine) {
    g_current = engine;
    if (engine)
        engine->log_.Activate();
    else
        LogScope::ActivateProcess();
}

// --- frames ---

void Engine::Frame() {
    assert(!inFrame_ && "frames do not nest");
    inFrame_ = true;
    time_.Advance();
    RunHooks(Hook::Input);
    {
        // Each phase has a Walk of its own, so moves queued during the updates are in place before
        // routines resume.
        Walk walk(*this);
        for (std::size_t i = 0; i < roots_.size(); ++i)
            UpdateTree(*roots_[i]);
    }
    {
        Walk walk(*this);
        routines_.ResumeReady();
    }
    {
        Walk walk(*this);
        routines_.ResumeEndOfFrame();
    }
    // Removal comes before the scene load, and both come before drawing, so the draw hooks find a
    // new scene already built.
    RemoveDestroyed();
    PerformSceneLoad();
    RunHooks(Hook::Draw);
    inFrame_ = false;
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame();
}

void Engine::RunSeconds(double seconds) {
    // The small margin absorbs rounding: ten steps of 0.1 can add up to 0.9999999999999999, and
    // without it a run of 1 second would take an eleventh frame.
    const double end = time_.Seconds() + seconds - 1e-7;
    while (time_.Seconds() < end)
        Frame();
}

// Tests the condition before each frame and once more after the last, so a limit of 0 runs no
// frame but still answers.
bool Engine::RunUntil(const std::function<bool()>& condition, int frameLimit) {
    for (int i = 0; i < frameLimit; ++i) {
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

int Engine::AddHook(Hook phase, std::function<void()> hook) {
    // Hooks and app listeners draw their ids from the same counter, so an id given to the wrong
    // remove method matches nothing.
    hooks_.push_back({nextHook_, phase, std::move(hook)});
    return nextHook_++;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

int Engine::AddAppListener(std::function<void(AppEvent)> listener) {
    appListeners_.emplace_back(nextHook_, std::move(listener));
    return nextHook_++;
}

void Engine::RemoveAppListener(int id) {
    std::erase_if(appListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::RaiseAppEvent(AppEvent event) {
    // Copied so that a listener may add or remove listeners; one removed during the event is still
    // called this time.
    auto listeners = appListeners_;
    for (auto& [id, listener] : listeners)
        listener(event);
}

void Engine::RunHooks(Hook phase) {
    // Copied: a hook may add or remove hooks.
    auto hooks = hooks_;
    for (auto& h : hooks)
        if (h.phase == phase)
            h.fn();
}

void Engine::UpdateTree(GameObject& object) {
    if (!object.active_ || object.destroyed_)
        return;
    // Indexes, not iterators: an Update may add components and children, which then take
    // their turn in this same walk.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Tested anew for each component, since the one before may have disabled this one or
        // switched off or destroyed the object.
        if (!c.enabled_ || !object.active_ || object.destroyed_)
            continue;
        if (!c.started_) {
            // Set before the call, so Start is not run a second time if the object is walked
            // again.
            c.started_ = true;
            c.Start();
            // Start may have switched off the component or its object; its first Update then waits
            // for a later walk.
            if (!c.enabled_ || !object.active_)
                continue;
        }
        c.Update();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        UpdateTree(*object.children_[i]);
}

// --- the tree ---

Engine::Walk::~Walk() {
    // Walks may nest, and only the end of the outermost applies the queue. The engine's destructor
    // raises the count by one itself, so there it never gets back to 0.
    if (--e_.walking_ == 0)
        e_.ApplyTreeChanges();
}

void Engine::ApplyTreeChanges() {
    // Only OnEnable and OnDisable run here, outside any walk, so what they ask for is done at
    // once.
    for (std::size_t i = 0; i < treeChanges_.size(); ++i) {
        // Taken in the order queued, so an index asked for after a move is applied under the new
        // parent.
        const TreeChange c = treeChanges_[i];
        if (c.kind == TreeChange::Reparent)
            c.object->ApplyParent(c.parent);
        else
            c.object->ApplySiblingIndex(c.index);
    }
    treeChanges_.clear();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), parent);
    // Adopt moves the pointer, not the object, so this reference stays good after the list takes
    // ownership.
    GameObject& ref = *object;
    Adopt(std::move(object), parent);
    return ref;
}

void Engine::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    object->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
}

// Passes ownership to the caller. parent_ still names the old parent until Adopt sets it.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    assert(it != list.end());
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

GameObject* Engine::Find(std::string_view name) const {
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
        // Returning here hides the whole subtree, so testing each object's own flag on the way
        // down is enough.
        if (!o.active_ || o.destroyed_)
            return nullptr;
        if (o.name_ == name)
            return &o;
        for (auto& child : o.children_)
            if (auto* found = walk(*child))
                return found;
        return nullptr;
    };
    for (const auto& root : roots_)
        if (auto* found = walk(*root))
            return found;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    const auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> found;
    // An empty tag would otherwise match every object whose tag_ is empty.
    if (tag.empty())
        return found;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if ((!includeInactive && !o.active_) || o.destroyed_)
            return;
        if (o.tag_ == tag)
            found.push_back(&o);
        for (auto& child : o.children_)
            walk(*child);
    };
    for (const auto& root : roots_)
        walk(*root);
    return found;
}

// For "a/b/c" the root must be named "a", and "b/c" is searched below it. Roots may share a name,
// so a failed search moves on to the next one. Inactive roots count too, unlike in Find.
GameObject* Engine::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const auto rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ != rootName || root->destroyed_)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        if (auto* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Engine::RemoveDestroyed() {
    // OnDestroy may destroy further objects: repeat until the tree is clean.
    while (destroyPending_) {
        // Cleared before the callbacks, so that an object destroyed by one of them can raise it
        // again for another round.
        destroyPending_ = false;
        std::vector<std::unique_ptr<GameObject>> removed;
        std::function<void(std::vector<std::unique_ptr<GameObject>>&)> collect =
            [&](std::vector<std::unique_ptr<GameObject>>& list) {
                for (auto it = list.begin(); it != list.end();) {
                    if ((*it)->destroyed_) {
                        // The object leaves with its whole subtree, so only the children of
                        // survivors are searched. It is out of the tree before OnDestroy runs, but
                        // stays alive in removed until all those calls are done.
                        removed.push_back(std::move(*it));
                        it = list.erase(it);
                    } else {
                        collect((*it)->children_);
                        ++it;
                    }
                }
            };
        collect(roots_);
        {
            // Applied before the removed objects are deleted: no change may outlive them.
            Walk walk(*this);
            for (auto& object : removed)
                object->CallOnDestroy();
        }
        removed.clear();
        ++treeVersion_;
    }
}

// --- scenes ---

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Engine::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Log::Warning("No scene named " + name);
        return;
    }
    // Only noted here: a second request before the load replaces the first.
    pendingScene_ = std::move(name);
}

void Engine::LoadSceneNow(std::string name) {
    assert(!inFrame_ && "use LoadScene during a frame");
    LoadScene(std::move(name));
    PerformSceneLoad();
}

void Engine::PerformSceneLoad() {
    if (pendingScene_.empty())
        return;
    // Emptied before the old scene goes, so a LoadScene made by an OnDestroy or by the builder is
    // kept for the next load.
    const std::string name = std::exchange(pendingScene_, {});
    for (auto& root : roots_)
        if (!root->persistent_)
            root->Destroy();
    // Old objects are gone before the builder runs, and during their OnDestroy activeScene_ still
    // has the old name.
    RemoveDestroyed();
    activeScene_ = name;
    // LoadScene accepts only registered names, so the lookup finds a builder.
    scenes_.find(name)->second(*this);
}

} // namespace weekwise::engine
