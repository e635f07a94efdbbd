/*
 * Keeps two stores of chance events and decides when they happen. Queued events wait in _events
 * until Update finds readiness high enough and fires the first whose predicate holds; travel
 * events are shuffled once by buildEventList and handed out by ShouldDoTravelEvent. The static
 * methods work on the single instance recorded in the game context and do nothing, or report no
 * event, while there is none. Draws come from the engine's seeded generator, so their number and
 * order affect every later draw.
 */
#include "game/events/RandomEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentHooks.h"
#include "game/content/ContentStore.h"
#include "game/content/Evaluate.h"
#include "game/context/GameContext.h"
#include "game/events/EventFacades.h"

#include <algorithm>

namespace weekwise::events {

namespace {

// The one component of the context. Kept here rather than in the engine's instance slot: a new
// start-up replaces the old component at once, before the old object is removed at the end of
// the frame.
struct RandomEventsState {
    RandomEvents* instance = nullptr;
};

RandomEventsState& State() {
    return GameContext::Current().Get<RandomEventsState>();
}

bool Fires(const content::EventPtr& evnt) {
    return evnt && content::HoldsOrEmpty(evnt->Predicate);
}

} // namespace

void RandomEvents::Initialize() {
    auto& state = State();
    if (state.instance) {
        engine::GameObject& old = state.instance->gameObject();
        old.SetActive(false);
        old.Destroy();
        // Cleared before the new component is made; otherwise its Awake would take it for a
        // duplicate and destroy it.
        state.instance = nullptr;
    }
    engine::Engine::Current().CreateObject("Random Events").AddComponent<RandomEvents>();
}

void RandomEvents::Install() {
    world::RegisterStateInitializer(world::InitializerSlot::RandomEvents,
                                    world::PlainInitializer<RandomEventsInitializer>());
}

RandomEvents* RandomEvents::_instance() {
    auto* context = GameContext::CurrentOrNull();
    if (!context)
        return nullptr;
    auto* state = context->Find<RandomEventsState>();
    return state ? state->instance : nullptr;
}

void RandomEvents::Awake() {
    auto& state = State();
    if (state.instance && state.instance != this) {
        gameObject().SetActive(false);
        gameObject().Destroy();
        return;
    }
    state.instance = this;
    gameObject().DontDestroyOnLoad();
    // Built at once, so journeys of this run can meet their events.
    buildEventList();
}

void RandomEvents::OnDestroy() {
    // Find is used instead of State() so that teardown does not create the state anew. The
    // comparison with this matters after a replacement: the old component goes later and must not
    // clear its successor.
    if (auto* context = GameContext::CurrentOrNull())
        if (auto* state = context->Find<RandomEventsState>())
            if (state->instance == this)
                state->instance = nullptr;
}

bool RandomEvents::ShouldDoEvent(float prob) {
    auto* self = _instance();
    if (!self)
        return false;
    // With prob 0.25 a draw of 0.2 passes and one of 0.3 fails. Without a component no draw is
    // spent.
    return prob >= self->engine().random().Value();
}

content::ActionPtr RandomEvents::ReplaceByRandomEvent(const content::ActionPtr& action) {
    // An action without a random event leaves the generator untouched.
    if (!action || !action->RandomEvent)
        return action;
    if (!ShouldDoEvent(action->randomEventProb))
        return action;
    // An absent predicate never lets the event happen; an empty one always does.
    if (!action->RandomEventPredicate || !content::HoldsOrEmpty(action->RandomEventPredicate))
        return action;
    return action->RandomEvent->GetData();
}

void RandomEvents::AddToEventList(const content::EventPtr& evnt) {
    auto* self = _instance();
    if (!self || !evnt)
        return;
    auto& events = self->_events;
    // Compared by pointer. An event already waiting keeps its place, and Update searches from the
    // front, so older entries get the first chance.
    if (std::find(events.begin(), events.end(), evnt) == events.end())
        events.push_back(evnt);
}

void RandomEvents::RemoveFromEventList(const content::EventPtr& evnt) {
    auto* self = _instance();
    if (!self || !evnt)
        return;
    auto& events = self->_events;
    auto it = std::find(events.begin(), events.end(), evnt);
    if (it != events.end())
        events.erase(it);
}

content::EventPtr RandomEvents::ShouldDoTravelEvent(world::TravelType type) {
    engine::Log::Message("This is being done now");
    auto* self = _instance();
    if (!self)
        return nullptr;
    auto& travel = self->_travelEvents;
    // The map is ordered by its random keys, so the first match in key order is a random choice
    // among the suitable events.
    auto it = std::find_if(travel.begin(), travel.end(), [type](const auto& entry) {
        const content::EventPtr& evnt = entry.second;
        return evnt && (evnt->TravelType == world::TravelType::Any || evnt->TravelType == type) &&
               content::HoldsOrEmpty(evnt->Predicate);
    });
    if (it == travel.end())
        return nullptr;
    // The draw always passes (the component exists); it is kept so that chance advances alike.
    ShouldDoEvent(100);
    // Copied out first, since erasing the entry invalidates the iterator.
    content::EventPtr chosen = it->second;
    travel.erase(it);
    return chosen;
}

void RandomEvents::buildEventList() {
    // Nothing is cleared here, so a second call would list the events again under new keys. The
    // content store must be loaded before this runs.
    for (const auto& evnt : content::Store().Under<content::EventData>("Events/")) {
        if (!evnt->DuringTravel || std::dynamic_pointer_cast<content::PhoneCallData>(evnt))
            continue;
        float key = engine().random().Value();
        // A taken key is drawn again, because emplace would silently drop the event.
        while (_travelEvents.count(key))
            key = engine().random().Value();
        _travelEvents.emplace(key, evnt);
    }
}

void RandomEvents::Update() {
    _frameCount = (_frameCount + 1) % 10;
    // While _secondsToNext is 90, a frame of 0.09 s adds 0.001.
    _chanceOfAnEvent += engine().time().DeltaTime() / _secondsToNext;
    if (!(_chanceOfAnEvent > 1 && _frameCount == 0))
        return;
    auto it = std::find_if(_events.begin(), _events.end(), Fires);
    if (it == _events.end())
        return;
    content::EventPtr evnt = *it;
    _chanceOfAnEvent = 0;
    // A draw of 0.5 gives 35 seconds.
    _secondsToNext = 30 + 10 * engine().random().Value();
    // The event leaves the queue before it is performed, so whatever it sets off may change the
    // queue or add the same event again.
    _events.erase(it);
    content::NoteReached(evnt);
    if (auto call = std::dynamic_pointer_cast<content::PhoneCallData>(evnt))
        events::Ring(call->PhoneCall);
    else
        events::ShowAction(evnt->Action);
}

} // namespace weekwise::events
