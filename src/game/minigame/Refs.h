#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace weekwise::minigame {

// Tells the pieces of a shift when an object they point at is gone. Objects are freed at the
// end of the frame they were destroyed in, and tables, notes, plates and icons come and go all
// shift long; a Ref answers null from the moment its object is destroyed.
class LifeToken final : public engine::Component {
public:
    static std::weak_ptr<int> Of(engine::GameObject& object);

protected:
    void OnDestroy() override { alive_.reset(); }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(1);
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) { // NOLINT: a Ref stands for a pointer
        if (target) {
            object_ = &Object(*target);
            alive_ = LifeToken::Of(*object_);
        }
    }
    // Needs no complete T, so headers can test a Ref of a type they only declare.
    T* get() const {
        if (!target_ || alive_.expired() || object_->IsDestroyed())
            return nullptr;
        return target_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    static engine::GameObject& Object(T& t) {
        if constexpr (std::is_base_of_v<engine::GameObject, T>)
            return t;
        else
            return t.gameObject();
    }
    T* target_ = nullptr;
    engine::GameObject* object_ = nullptr;
    std::weak_ptr<int> alive_;
};

// Every active object below `root` (itself included) with the tag ("Water",
// "OrderLocations"), in tree order.
std::vector<engine::GameObject*> FindTagged(engine::GameObject& root, std::string_view tag);

// The root of the running shift (the object of the shift manager's template), or null.
engine::GameObject* ShiftRoot();
// The first active object of that name inside the shift ("Canvas", "TableObjectPlacer",
// "Inventory"); null when there is none.
engine::GameObject* FindInShift(std::string_view name);

} // namespace weekwise::minigame
