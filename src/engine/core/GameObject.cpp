/*
 * Keeps the tree of objects: ownership, order, activity and the life of the components on them.
 * Each parent's child list, or the engine's root list, owns its objects, while `parent_` only
 * points back. Moves asked for while the engine walks the tree are queued and applied later;
 * destruction marks a subtree at once and leaves removal to the engine. Changes to what walks
 * visit raise the engine's tree version, which tells caches to start afresh.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"

namespace weekwise::engine {

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = parent ? parent->engine() : Engine::Current();
    return engine.CreateObject(std::move(name), parent);
}

GameObject::GameObject(Engine& engine, std::string name, GameObject* parent)
    : engine_(engine), name_(std::move(name)), parent_(parent) {}

GameObject::~GameObject() {
    // Children go first, then this object's components in reverse order of adding.
    children_.clear();
    while (!components_.empty()) {
        auto* c = components_.back().get();
        // Any instance slot the component holds is cleared first, so Engine::Instance cannot
        // return a freed component.
        for (auto it = engine_.instances_.begin(); it != engine_.instances_.end();) {
            if (it->second == c)
                it = engine_.instances_.erase(it);
            else
                ++it;
        }
        // Its routines are stopped while the component still exists, as they are found by its
        // address.
        engine_.routines().StopOwnedBy(c);
        ForgetLookups();
        components_.pop_back();
    }
}

void GameObject::ForgetLookups() const {
    nearCount_ = 0;
    far_.clear();
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetParent(GameObject* parent) {
    assert((!parent || &parent->engine_ == &engine_) && "objects of two engines do not mix");
    // Until the queued change is applied, the object keeps its old parent.
    if (engine_.DefersTreeChanges())
        engine_.DeferTreeChange({this, parent, Engine::TreeChange::Reparent});
    else
        ApplyParent(parent);
}

void GameObject::ApplyParent(GameObject* parent) {
    // Tested here and not in SetParent, because a queued request may find the tree changed by the
    // time it is applied.
    if (parent == parent_ || destroyed_)
        return;
    // Moved under an object that is going away: it goes with it, where it stands.
    if (parent && parent->destroyed_) {
        Destroy();
        return;
    }
    for (auto* p = parent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // Taken before the move and compared after it, so hooks run only if the new place changes the
    // object's activity.
    const bool wasActive = ActiveInHierarchy();
    // `self` owns the object between the two lists; without it the object would be freed.
    auto self = engine_.Detach(*this);
    parent_ = parent;
    ++engine_.treeVersion_;
    // Surviving scene loads is a matter for roots, so an object that gains a parent gives it up.
    if (parent)
        persistent_ = false;
    engine_.Adopt(std::move(self), parent);
    if (wasActive != ActiveInHierarchy())
        NotifyActivity(ActiveInHierarchy());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (engine_.DefersTreeChanges())
        engine_.DeferTreeChange({this, nullptr, Engine::TreeChange::Reorder, index});
    else
        ApplySiblingIndex(index);
}

void GameObject::BringToFront() {
    // The largest index, which ApplySiblingIndex clamps to the last place.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

void GameObject::SendToBack() {
    SetSiblingIndex(0);
}

void GameObject::ApplySiblingIndex(std::size_t index) {
    if (destroyed_)
        return;
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    const std::size_t from = SiblingIndex();
    // The index is the final position: moving A to 2 in A B C D first leaves B C D, then gives B C
    // A D.
    const std::size_t to = std::min(index, list.size() - 1);
    if (from == to)
        return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

GameObject* GameObject::Child(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name && !child->destroyed_)
            return child.get();
    return nullptr;
}

// Takes one name per step: "TopBar/Clock" looks for TopBar among the children, then Clock among
// its children. An empty path gives this object, and a missing step gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        at = at->Child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindInChildren(std::string_view name) {
    if (name_ == name && !destroyed_)
        return this;
    for (const auto& child : children_)
        if (auto* found = child->FindInChildren(name))
            return found;
    return nullptr;
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    return 0;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active)
        return;
    // Under an inactive parent the object is inactive both before and after, so no hook is due.
    const bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    active_ = active;
    ++engine_.treeVersion_; // what the walks visit has changed
    if (parentActive)
        NotifyActivity(active);
}

void GameObject::NotifyActivity(bool active) {
    // Called when this object's activity in the tree changed; children that are inactive
    // themselves saw no change.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto& c = *components_[i];
        if (!c.enabled_)
            continue;
        if (active && !c.enableNotified_) {
            // Set before the hook runs, so a SetEnabled or SetActive call inside it does not
            // announce the same change twice.
            c.enableNotified_ = true;
            c.OnEnable();
        } else if (!active && c.enableNotified_) {
            c.enableNotified_ = false;
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_)
            children_[i]->NotifyActivity(active);
}

void GameObject::DontDestroyOnLoad() {
    assert(!parent_ && "only a root object can survive scene loads");
    persistent_ = true;
}

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    ++engine_.treeVersion_; // paths and screen listings name it
}

void GameObject::Destroy() {
    if (destroyed_)
        return;
    // The whole subtree is marked now, so lookups such as Child skip it, but the objects stay in
    // memory until the engine removes them.
    MarkDestroyed();
    engine_.destroyPending_ = true;
    ++engine_.treeVersion_; // the walks skip it from now on
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& child : children_)
        child->MarkDestroyed();
}

void GameObject::CallOnDestroy() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->CallOnDestroy();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto& c = *components_[i];
        // OnDisable comes before OnDestroy, and only for components whose last notice was
        // OnEnable.
        if (c.enableNotified_) {
            c.enableNotified_ = false;
            c.OnDisable();
        }
        c.OnDestroy();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // Awake may use the engine and look up components, so the owner is set and the component
    // listed before it runs. `ref` stays valid if Awake adds more, since the vector holds only
    // pointers.
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    ForgetLookups();
    ++engine_.treeVersion_;
    ref.Awake();
    // Awake may have destroyed the object (a lost ClaimInstance does), disabled the component or
    // already caused OnEnable, so each is checked again.
    if (!destroyed_ && ref.enabled_ && ActiveInHierarchy() && !ref.enableNotified_) {
        ref.enableNotified_ = true;
        ref.OnEnable();
    }
    return ref;
}

} // namespace weekwise::engine
