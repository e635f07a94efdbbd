#include "game/events/StandardEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ContentStore.h"
#include "game/content/Evaluate.h"
#include "game/events/EventFacades.h"
#include "game/events/RandomEvents.h"
#include "game/expr/ActiveTriggers.h"
#include "game/world/TheWorld.h"

#include <algorithm>
#include <cstdlib>

namespace weekwise::events {

using content::ScheduledEventPtr;
using world::TheWorld;
namespace Wait = engine::Wait;

namespace {

template <class T> bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T> void EraseFirst(std::vector<T>& list, const T& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// Index of the last entry, in list order, that passes; -1 for none.
template <class T, class P> int FindLast(const std::vector<T>& list, P passes) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (list[static_cast<std::size_t>(i)] && passes(*list[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// Removes `item`, preferably at `index` (where it was found before a call out that may have
// changed the list).
template <class T> void EraseAt(std::vector<T>& list, int index, const T& item) {
    const auto i = static_cast<std::size_t>(index);
    if (index >= 0 && i < list.size() && list[i] == item)
        list.erase(list.begin() + index);
    else
        EraseFirst(list, item);
}

constexpr std::int32_t MidnightWindowEnd = 10;
constexpr std::int32_t SleptRemovedAt = 1200;
constexpr std::int32_t NoSleepMinutes = 1860;
constexpr std::int32_t NoEatMinutes = 1140;

} // namespace

StandardEvents* StandardEvents::instance() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->Instance<StandardEvents>() : nullptr;
}

void StandardEvents::Install() {
    auto& hooks = TheWorld::Hooks();
    hooks.ResetHungerCooldown = [] {
        if (auto* self = instance())
            self->ResetEatCooldown();
    };
    hooks.ResetSleepCooldown = [] {
        if (auto* self = instance())
            self->ResetSleepCooldown();
    };
    hooks.ResetEvents = [] {
        if (auto* self = instance())
            self->ResetEvents();
    };
    expr::ActiveTriggers::Hooks().GetAllAvailableTriggers = [] {
        auto* self = instance();
        return self ? self->GetAllAvailableTriggers() : std::vector<std::string>{};
    };
}

void StandardEvents::Awake() {
    if (!ClaimInstance<StandardEvents>()) {
        gameObject().SetActive(false);
        return;
    }
}

// --- filling ---

void StandardEvents::BuildEvents() {
    if (gameObject().ActiveInHierarchy())
        StartRoutine(Fill());
}

void StandardEvents::ResetEvents() {
    _scheduledEventsQueue.clear();
    _triggerActions.clear();
    _activeEvents.clear();
    BuildEvents();
}

engine::Routine StandardEvents::Fill() {
    while (!TopBarExists())
        co_await Wait::NextFrame();
    for (const auto& e : initialScheduledEvents) {
        if (!e)
            continue;
        e->addedToCalendar = false;
        if (!Contains(_scheduledEventsQueue, e))
            _scheduledEventsQueue.push_back(e);
        if (e->Name() == "ConcertEvent")
            e->AddToCalendar();
    }
    for (const auto& offer : initialPreActionScheduleEvents) {
        if (!offer)
            continue;
        engine::Log::Message(std::string(content::SourceText(offer->TriggerTime)));
        _triggerActions.push_back(offer);
    }
    for (const auto& call : initialCalls) {
        if (!call)
            continue;
        engine::Log::Message("got call");
        _phoneCalls.push_back(call);
    }
    auto& store = content::Store();
    noSleepEvent = store.Get<content::EventData>("ConsequenceEvents/NoSleepEvent");
    noEatEvent = store.Get<content::EventData>("ConsequenceEvents/NoEatEvent");
    for (const auto& e : _scheduledEventsQueue)
        for (const auto& day : *e->scheduledDays)
            if (day)
                day->triggeredOnThisDay = false;
    if (SkipTutorial())
        for (const auto& call : tutorialCalls)
            EraseFirst(_phoneCalls, call);
}

void StandardEvents::AddEventToSchedule(const ScheduledEventPtr& e) {
    if (!e)
        return;
    for (const auto& day : *e->scheduledDays)
        if (day)
            day->triggeredOnThisDay = false;
    if (!Contains(_scheduledEventsQueue, e))
        _scheduledEventsQueue.push_back(e);
    if (e->showOnCalendar)
        e->AddToCalendar();
}

std::vector<std::string> StandardEvents::GetAllAvailableTriggers() const {
    std::vector<std::string> names;
    names.reserve(_activeEvents.size());
    for (const auto& e : _activeEvents)
        names.push_back(e->TriggerName);
    return names;
}

// --- each frame ---

void StandardEvents::Update() {
    if (!TheWorld::isInitialized())
        return;
    const std::int32_t timeOfDay = TheWorld::Now().GetTimeOfDay();
    if (timeOfDay >= 0 && timeOfDay <= MidnightWindowEnd)
        TheWorld::ResetAllNonPermanentStates();
    if (timeOfDay == SleptRemovedAt)
        TheWorld::RemoveState("Slept");
    _frameCount = (_frameCount + 1) % 10;
    if (_frameCount != 0)
        return;
    RunChecks();
}

void StandardEvents::RunChecks() {
    MakeOffer();
    StartOccurrence();
    EndOccurrences();
    RingCall();
    CheckHungerAndTiredness();
}

void StandardEvents::MakeOffer() {
    const int index = FindLast(_triggerActions, [](const content::PreActionScheduleEvent& offer) {
        return offer.CheckTriggered();
    });
    if (index < 0)
        return;
    OfferPtr offer = _triggerActions[static_cast<std::size_t>(index)];
    offer->TriggerEvent();
    EraseAt(_triggerActions, index, offer);
}

void StandardEvents::StartOccurrence() {
    const world::ClockTime now = TheWorld::Now();
    ScheduledEventPtr chosen;
    int index = -1;
    for (std::size_t i = 0; i < _scheduledEventsQueue.size(); ++i) {
        const ScheduledEventPtr& e = _scheduledEventsQueue[i];
        if (!e)
            continue;
        if (e->TriggerName == "GoToWork" && TheWorld::HasState("GotWorkSchedulePerm"))
            e->AddToCalendar();
        if (e->StartTime() <= now && e->EndTime() >= now && e->TriggersToday()) {
            chosen = e;
            index = static_cast<int>(i);
            break;
        }
    }
    if (!chosen)
        return;
    EraseAt(_scheduledEventsQueue, index, chosen);
    chosen->Init();
    _activeEvents.push_back(chosen);
}

void StandardEvents::EndOccurrences() {
    std::vector<ScheduledEventPtr> ending;
    for (const auto& e : _activeEvents) {
        if (!e)
            continue;
        e->UpdateTime();
        const bool available = TheWorld::HasState(e->ActionAvailableName);
        const bool done = available && TheWorld::GetState<bool>(e->TriggerName);
        // The nightly reset took the flag: the day is over even when no consequence is due
        // (past midnight the time alive counts from 0 again, so none may ever be).
        const bool dayOver = !available && !e->ActionAvailableName.empty();
        if (done || dayOver || e->TriggerConsequence())
            ending.push_back(e);
    }
    for (const auto& e : ending) {
        EraseFirst(_activeEvents, e);
        e->Reset();
        if (!e->dailyEvent)
            continue;
        if (e->removedPerm) {
            // Ended for good: nothing more is offered or scheduled in this game.
            _scheduledEventsQueue.clear();
            _triggerActions.clear();
            _activeEvents.clear();
            return;
        }
        _scheduledEventsQueue.push_back(e);
    }
}

void StandardEvents::RingCall() {
    const int index = FindLast(_phoneCalls, [](const content::PhoneCallData& call) {
        return content::EvalTruth(call.Predicate) && content::EvalTruth(call.DayExpression);
    });
    if (index < 0)
        return;
    CallPtr call = _phoneCalls[static_cast<std::size_t>(index)];
    ShowYesOrNoChoicePhone(call, nullptr);
    EraseAt(_phoneCalls, index, call);
}

void StandardEvents::CheckHungerAndTiredness() {
    if (noSleepEvent && std::abs(TheWorld::MinutesSinceSlept()) >= NoSleepMinutes) {
        RandomEvents::AddToEventList(noSleepEvent);
        TheWorld::SetMinutesSinceSlept(0);
    }
    const std::int32_t sinceFood = std::abs(TheWorld::MinutesSinceAte());
    if (noEatEvent && sinceFood >= NoEatMinutes) {
        const std::int32_t hour = sinceFood / 60;
        if (!Contains(hoursNotEaten, hour)) {
            hoursNotEaten.push_back(hour);
            RandomEvents::AddToEventList(noEatEvent);
        }
    }
}

void StandardEvents::ResetEatCooldown() {
    RandomEvents::RemoveFromEventList(noEatEvent);
    TheWorld::SetMinutesSinceAte(0);
    hoursNotEaten.clear();
}

void StandardEvents::ResetSleepCooldown() {
    RandomEvents::RemoveFromEventList(noSleepEvent);
    TheWorld::SetMinutesSinceSlept(0);
}

} // namespace weekwise::events
