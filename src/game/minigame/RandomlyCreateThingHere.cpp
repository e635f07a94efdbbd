/*
 * Rolls once, on Awake, whether this spot gets its decoration, and remembers the created object in
 * the game context so that other spots hold back while it is active.
 */
#include "game/minigame/RandomlyCreateThingHere.h"

#include "engine/core/Engine.h"
#include "engine/ui/Widget.h"
#include "game/context/GameContext.h"

namespace weekwise::minigame {

namespace {
struct LastThing {
    Ref<engine::GameObject> _lastInstance;
};
} // namespace

engine::GameObject* RandomlyCreateThingHere::LastInstance() {
    // A destroyed or inactive decoration counts as none, which lets a later spot create a new one.
    auto* last = GameContext::Current().Get<LastThing>()._lastInstance.get();
    return last && last->ActiveInHierarchy() ? last : nullptr;
}

void RandomlyCreateThingHere::Awake() {
    if (Template.empty() || LastInstance())
        return;
    // With a chance of 0.5, a draw of 0.7 creates nothing and a draw of 0.3 goes on.
    if (engine().random().Value() > ChanceOfCreate)
        return;
    auto* thing = engine().resources().Instantiate(Template, &gameObject());
    if (!thing)
        return;
    if (auto* w = thing->GetComponent<engine::ui::Widget>()) {
        w->SetPosition(0, 0);
        w->SetScale(1);
    }
    GameContext::Current().Get<LastThing>()._lastInstance = thing;
}

} // namespace weekwise::minigame
