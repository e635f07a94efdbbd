#include "game/minigame/Refs.h"

#include "engine/core/Engine.h"
#include "game/minigame/GameManager.h"

namespace weekwise::minigame {

std::weak_ptr<int> LifeToken::Of(engine::GameObject& object) {
    auto* token = object.GetComponent<LifeToken>();
    if (!token)
        token = &object.AddComponent<LifeToken>();
    return token->alive_;
}

void SetTag(engine::GameObject& object, std::string_view tag) {
    if (auto* t = object.GetComponent<ShiftTag>())
        t->tag = tag;
    else
        object.AddComponent<ShiftTag>(std::string(tag));
}

bool HasTag(const engine::GameObject& object, std::string_view tag) {
    auto* t = object.GetComponent<ShiftTag>();
    return t && t->tag == tag;
}

std::vector<engine::GameObject*> FindTagged(engine::GameObject& root, std::string_view tag) {
    std::vector<engine::GameObject*> found;
    for (auto* t : root.GetComponentsInChildren<ShiftTag>())
        if (t->tag == tag && !t->gameObject().IsDestroyed())
            found.push_back(&t->gameObject());
    return found;
}

engine::GameObject* ShiftRoot() {
    auto* engine = engine::Engine::CurrentOrNull();
    auto* manager = engine ? engine->Instance<GameManager>() : nullptr;
    return manager ? &manager->gameObject() : nullptr;
}

engine::GameObject* FindInShift(std::string_view name) {
    auto* root = ShiftRoot();
    auto* found = root ? root->FindInChildren(name) : nullptr;
    return found && found->ActiveInHierarchy() && !found->IsDestroyed() ? found : nullptr;
}

} // namespace weekwise::minigame
