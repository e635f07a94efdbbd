/*
 * Provides the life tokens behind Ref and the searches through the running shift. The searches
 * start from GameManager's object and pass over inactive or destroyed ones, so callers must expect
 * null or an empty list.
 */
#include "game/minigame/Refs.h"

#include "engine/core/Engine.h"
#include "game/minigame/GameManager.h"

namespace weekwise::minigame {

std::weak_ptr<int> LifeToken::Of(engine::GameObject& object) {
    auto* token = object.GetComponent<LifeToken>();
    // The token is added on first use and then shared, so all Refs to one object expire together.
    if (!token)
        token = &object.AddComponent<LifeToken>();
    return token->alive_;
}

namespace {
void Collect(engine::GameObject& at, std::string_view tag, std::vector<engine::GameObject*>& out) {
    // Returning here skips the whole subtree, so a tagged child of an inactive object is not
    // found.
    if (!at.ActiveInHierarchy() || at.IsDestroyed())
        return;
    if (at.CompareTag(tag))
        out.push_back(&at);
    for (const auto& child : at.Children())
        Collect(*child, tag, out);
}
} // namespace

std::vector<engine::GameObject*> FindTagged(engine::GameObject& root, std::string_view tag) {
    std::vector<engine::GameObject*> found;
    Collect(root, tag, found);
    return found;
}

engine::GameObject* ShiftRoot() {
    // With no engine or no manager the answer is null, so this can be called outside a shift.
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
