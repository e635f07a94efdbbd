#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace weekwise::engine {

// A node of the scene tree: a name, a tag, children and components. Objects are owned by
// their parent (roots by the engine) and are never deleted during a frame: Destroy() marks the
// object and the engine removes it, with its children, at the end of the frame.
//
// Tree changes wait for the walk: SetParent, SetSiblingIndex, BringToFront and SendToBack
// asked for while the engine walks the tree (an Update, a routine, an OnDestroy) take effect
// when that phase ends, in the order asked, so every object of the walk is visited exactly
// once. Outside a frame (building a scene, tests) they take effect at once.
class GameObject {
public:
    // A new active object, a child of `parent` or a root of the engine of the current context.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);

    GameObject(Engine& engine, std::string name, GameObject* parent);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    // Names from the root, joined by '/'.
    std::string Path() const;

    // A label shared by many objects ("Water", "OrderLocations"); empty by default.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    GameObject* Parent() const { return parent_; }
    // Moves this object under another parent (or to the roots when null), as its last child.
    // Deferred during a walk (see above); Parent() reads the old parent until then.
    void SetParent(GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Child(std::string_view name) const;
    // A descendant by its path of names relative to this object ("Panel/Ok").
    GameObject* Find(std::string_view path) const;
    // The first descendant of that name, depth first; this object included.
    GameObject* FindInChildren(std::string_view name);
    std::size_t SiblingIndex() const;
    // Moves this object among its siblings (clamped to the last place). Among widgets of equal
    // depth, later siblings are drawn on top: BringToFront is the last place, SendToBack the
    // first. Deferred during a walk.
    void SetSiblingIndex(std::size_t index);
    void BringToFront();
    void SendToBack();

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Survives scene loads; only roots can (a child moves with its root).
    void DontDestroyOnLoad();
    bool SurvivesSceneLoads() const { return persistent_; }

    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    Component& Attach(std::unique_ptr<Component> component);
    void NotifyActivity(bool active);
    void MarkDestroyed();
    void CallOnDestroy();
    void ApplyParent(GameObject* parent);
    void ApplySiblingIndex(std::size_t index);
    template <class T> void Collect(std::vector<T*>& out, bool includeInactive) const;
    // This object's own components of type T, added to `out` in the order they were added.
    template <class T> void AppendComponents(std::vector<T*>& out) const;

    Engine& engine_;
    std::string name_;
    std::string tag_;
    GameObject* parent_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    // GetComponent answers by type, found or not: screens ask for the same few types of
    // every object every frame, and a failed dynamic_cast compares type names. Components
    // are only ever added (and all dropped with the object), so adding clears it.
    struct Lookup {
        const std::type_info* type;
        void* first; // the first component of that type, or null
        bool more;   // a second one follows
    };
    template <class T> const Lookup& Find() const;
    void ForgetLookups() const;
    // The first few in the object itself, where the walks find them without another miss.
    static constexpr std::size_t NearLookups = 6;
    mutable std::array<Lookup, NearLookups> near_{};
    mutable std::size_t nearCount_ = 0;
    mutable std::vector<Lookup> far_;
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> const GameObject::Lookup& GameObject::Find() const {
    const std::type_info* key = &typeid(T);
    for (std::size_t i = 0; i < nearCount_; ++i)
        if (near_[i].type == key)
            return near_[i];
    // Plain pointers: this runs for every object in every frame, also in unoptimised builds.
    const Lookup* const begin = far_.data();
    for (const Lookup *l = begin, *end = begin + far_.size(); l != end; ++l)
        if (l->type == key)
            return *l;
    Lookup l{key, nullptr, false};
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (l.first) {
                l.more = true;
                break;
            }
            l.first = t;
        }
    if (nearCount_ < NearLookups)
        return near_[nearCount_++] = l;
    return far_.emplace_back(l);
}

template <class T> T* GameObject::GetComponent() const {
    using Plain = std::remove_const_t<T>;
    return static_cast<Plain*>(Find<Plain>().first);
}

template <class T> void GameObject::AppendComponents(std::vector<T*>& out) const {
    if (const Lookup& l = Find<std::remove_const_t<T>>(); l.more) {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    } else if (l.first) {
        out.push_back(static_cast<T*>(l.first));
    }
}

template <class T> void GameObject::Collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !active_)
        return;
    AppendComponents(out);
    for (const auto& child : children_)
        child->Collect(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> all;
    Collect(all, includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> all;
    Collect(all, includeInactive);
    return all;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

} // namespace weekwise::engine
