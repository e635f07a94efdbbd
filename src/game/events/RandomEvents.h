#pragma once

#include "engine/core/Component.h"
#include "game/content/ActionData.h"
#include "game/world/Locations.h"
#include "game/world/StateInitializer.h"

#include <map>
#include <vector>

namespace weekwise::events {

// Chance beyond the player's plans: events queued by the scheduler (too long without food or
// sleep) fire at random moments some tens of seconds apart, and journeys may meet a travel
// event of their kind, each at most once per run.
//
// The component lives on its own object "Random Events", made by the world's start-up and
// replaced by the next one; it survives scene loads.
//
// Readiness grows by frame time / SecondsToNext each frame (90 s for the first event, then a
// draw from 30 to 40 s). On a tenth frame with readiness above 1, the first pending event whose
// predicate holds fires: a call rings, any other event performs its action; readiness starts
// again from 0. While none may fire, readiness keeps growing, so one added later fires at the
// next tenth frame.
class RandomEvents : public engine::Component {
public:
    // The start-up step: replaces any random-event object by a new one.
    static void Initialize();
    // Registers that step second among the world's start-up steps.
    static void Install();
    static RandomEvents* _instance();

    // True when the component exists and `prob` is at least a uniform draw from [0, 1].
    static bool ShouldDoEvent(float prob);
    // The action to perform instead of `action` when its random event happens; `action`
    // itself otherwise. The draw comes before the predicate, which must be present.
    static content::ActionPtr ReplaceByRandomEvent(const content::ActionPtr& action);
    // Added once; removed if there.
    static void AddToEventList(const content::EventPtr& evnt);
    static void RemoveFromEventList(const content::EventPtr& evnt);
    // The travel event for a journey of that kind, taken out of the list; null for none.
    static content::EventPtr ShouldDoTravelEvent(world::TravelType type);

    // Every event under "Events/" that is not a call and can happen on a journey, in a random
    // order fixed now.
    void buildEventList();

    const std::vector<content::EventPtr>& PendingEvents() const { return _events; }
    const std::map<float, content::EventPtr>& TravelEvents() const { return _travelEvents; }
    float ChanceOfAnEvent() const { return _chanceOfAnEvent; }
    float SecondsToNext() const { return _secondsToNext; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _chanceOfAnEvent = 0;
    float _secondsToNext = 90;
    int _frameCount = 0;
    std::vector<content::EventPtr> _events;
    std::map<float, content::EventPtr> _travelEvents;
};

class RandomEventsInitializer : public world::IStateInitializer {
public:
    void Initialize() override { RandomEvents::Initialize(); }
};

} // namespace weekwise::events
